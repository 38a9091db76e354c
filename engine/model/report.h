// The report: a page-shaped panel holding bands, with its page, options,
// printer settings, data set and expression environment. It orders its bands
// by kind and link, lays them out on the page and paints its design look.
#pragma once

#include "engine/model/frame.h"
#include "engine/model/paper.h"
#include "framework/controls/custom_controls.h"

#include <QImage>

#include <functional>
#include <memory>
#include <vector>

namespace lum {

class TDataSet;
class TQRController;
class TQRCustomBand;
class TQREvEnvironment;
class TQRExportFilter;
class TQRGenerator;
class TQRPrinter;
class TQRReportJobs;
class TQReportBands;
class TQReportPrinterSettings;
class TStrings;
enum TQRBandType : int;

// The designer's unique-name service: a name for a new component of owner
// from a base ("TitleBand"). Empty without a designer; set by the designer.
using TQRDesignerNameHook = std::function<QString(TComponent* owner, const QString& base)>;
TQRDesignerNameHook& QRDesignerUniqueName();
// base + the smallest number from 1 that no component of owner uses.
QString QRUniqueName(const TComponent* owner, const QString& base);
// The designer's name when there is a designer, else QRUniqueName.
QString QRNewComponentName(TComponent* owner, const QString& base);

// Shows "Circular linking not allowed" for a link refused at design time.
void QRCircularLinkRefused(const TComponent* component);

// A panel of a report (the report and its bands): a frame, a zoom, and the
// design look.
class TQRBasePanel : public TCustomPanel {
    LUM_OBJECT(TQRBasePanel, TCustomPanel)
public:
    explicit TQRBasePanel(TComponent* owner);
    ~TQRBasePanel() override;

    TQRFrame* Frame() const { return frame_.get(); }
    void SetFrame(TQRFrame* frame) { frame_->Assign(frame); }
    int Zoom() const { return zoom_; }
    virtual void SetZoom(int zoom);
    // The font size the Characters ruler of a panel without a report uses.
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }
    // Rulers for the unit.
    virtual void PaintDesignInfo(TCanvas& canvas, TQRUnit unit);

protected:
    std::unique_ptr<TQRFrame> frame_;
    int zoom_ = 100;
    int fontSize_ = 12;
};

LUM_ENUM(TQROption, FirstPageHeader, LastPageFooter, Compression)
using TQROptions = TSet<TQROption>;

using TQRReportBeforePrintEvent = TEvent<void(TObject* sender, bool& printReport)>;
using TQRNeedDataEvent = TEvent<void(TObject* sender, bool& moreData)>;

class TCustomQReport : public TQRBasePanel {
    LUM_OBJECT(TCustomQReport, TQRBasePanel)
public:
    explicit TCustomQReport(TComponent* owner);
    ~TCustomQReport() override;

    // Passes the unit to the page, every band's size and every printable's.
    virtual void SetUnits(TQRUnit unit);
    // The run; the generator overrides these.
    virtual void Execute() {}
    // One generation run into the report's printer (forDesign: prepared at
    // design time).
    virtual void CreateReport(bool forDesign = false);
    virtual void PaintColumns(TCanvas& canvas);
    virtual void PaintMargins(TCanvas& canvas);
    virtual void PaintFrame(TCanvas& canvas);
    // Hands the report's own bands to its controller.
    virtual void SetupController() {}
    virtual void SetPrintIfEmpty(bool value);
    // Builds controller, lists, Functions, Bands, Page and PrinterSettings;
    // runs once from the constructor.
    virtual void CreateReportComponent();
    // Objects told (BandNotify operation 0) when the controller advances.
    virtual void AddNotifyClient(TObject* client);
    void RemoveNotifyClient(TObject* client);

    TQRUnit Units() const;
    TQRPage* Page() const { return page_.get(); }
    void SetPage(TQRPage* page) { page_->Assign(page); }
    TQReportBands* Bands() const { return bands_.get(); }
    void SetBands(TQReportBands* bands);
    TQRController* Controller() const { return controller_.get(); }
    TQREvEnvironment* Functions() const { return functions_.get(); }
    void SetFunctions(TQREvEnvironment* functions);
    TStrings* Description() const;
    void SetDescription(TStrings* lines);
    TQReportPrinterSettings* PrinterSettings() const { return printerSettings_.get(); }
    void SetPrinterSettings(TQReportPrinterSettings* settings);
    TDataSet* DataSet() const;
    void SetDataSet(TDataSet* dataSet);
    TQROptions Options() const { return options_; }
    void SetOptions(TQROptions v) { options_ = v; }
    bool PrintIfEmpty() const;
    const QString& ReportTitle() const { return reportTitle_; }
    void SetReportTitle(const QString& v) { reportTitle_ = v; }
    bool ShowProgress() const { return showProgress_; }
    void SetShowProgress(bool v) { showProgress_ = v; }
    bool SnapToGrid() const { return snapToGrid_; }
    void SetSnapToGrid(bool v) { snapToGrid_ = v; }
    int HideBands() const { return hideBands_; }
    void SetHideBands(int v);
    int RotateBands() const { return rotateBands_; }
    void SetRotateBands(int v);
    // Accepts 1 to 300 only.
    void SetZoom(int zoom) override;

    // The bands in print order.
    const std::vector<TQRCustomBand*>& BandList() const { return bandList_; }
    void AddBand(TQRCustomBand* band);
    void RemoveBand(TQRCustomBand* band);
    // Changes whenever any report's bands join, leave or are ordered again
    // (a child band's parent orders them too): what was found in a band list
    // holds while it stays the same.
    static uint64_t BandsSerial();
    // The first band of a kind, or nullptr.
    TQRCustomBand* BandOfKind(TQRBandType kind) const;
    // A new band of a kind on this report, owned by the report's owner (the
    // report itself without one) and named for its kind.
    TQRCustomBand* CreateBand(TQRBandType kind);
    void OrderBands();
    void LayoutBands();
    bool LayingOut() const { return layingOut_; }
    // Loading, except inside the report's own Loaded.
    bool Loading() const { return IsLoading() && !inLoaded_; }

    // Height of "A" and width + 1 of text in font, on the screen device.
    int TextHeight(const TFont* font, const QString& text) const;
    int TextWidth(const TFont* font, const QString& text) const;

    bool Modified() const { return modified_; }
    void SetModified(bool v);
    // A page image shown behind the design (dropped when modified).
    const QImage& PreviewPage() const { return previewPage_; }
    void SetPreviewPage(const QImage& page) { previewPage_ = page; Invalidate(); }

    // Runs to the printer, into a preview, or once more into an export
    // filter; the print dialog for the report's printer settings (true for OK).
    void Print();
    void Preview();
    void ExportToFilter(TQRExportFilter* filter);
    bool PrinterSetup();
    // Stops a running run at its next record.
    void Cancel();
    // The generator's page work, for printables: whether the band can grow
    // by extra, growing it, and the space left on the page (tenths of a mm).
    bool CanExpand(TQRCustomBand* band, double extra) const;
    bool ExpandBand(TQRCustomBand* band, double& newExtent, bool& hasExpanded, double extra);
    int AvailableSpace() const;
    void NewPage();
    void NewColumn();
    void PrintBand(TQRCustomBand* band);
    TQRGenerator& Generator() const { return *generator_; }
    TQRReportJobs& Jobs() const { return *jobs_; }

    // Run state the printables read (the generator sets it).
    TQRPrinter* QRPrinter() const { return printer_; }
    void SetQRPrinter(TQRPrinter* printer) { printer_ = printer; }
    bool FinalPass() const { return finalPass_; }
    void SetFinalPass(bool v) { finalPass_ = v; }
    TQRExportFilter* ExportFilter() const { return exportFilter_; }
    void SetExportFilter(TQRExportFilter* filter) { exportFilter_ = filter; }
    bool Exporting() const { return exportFilter_ != nullptr; }
    // Up while the report prepares at design time.
    bool Preparing() const { return preparing_; }
    void SetPreparing(bool v) { preparing_ = v; }
    const std::vector<TObject*>& NotifyClients() const { return notifyClients_; }

    TQRReportBeforePrintEvent BeforePrint;
    TNotifyEvent AfterPrint;
    TNotifyEvent AfterPreview;
    TQRNeedDataEvent OnNeedData;
    TNotifyEvent OnPreview;
    TNotifyEvent OnStartPage;
    TNotifyEvent OnEndPage;

    void SetBounds(int left, int top, int width, int height) override;
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;
    void Paint(TCanvas& canvas) override;
    void PaintDesignInfo(TCanvas& canvas, TQRUnit unit) override;

    // For the published tables.
    bool IsDescriptionStored() const;
    const TQRReportBeforePrintEvent& GetBeforePrint() const { return BeforePrint; }
    void SetBeforePrint(const TQRReportBeforePrintEvent& e) { BeforePrint = e; }
    const TNotifyEvent& GetAfterPrint() const { return AfterPrint; }
    void SetAfterPrint(const TNotifyEvent& e) { AfterPrint = e; }
    const TNotifyEvent& GetAfterPreview() const { return AfterPreview; }
    void SetAfterPreview(const TNotifyEvent& e) { AfterPreview = e; }
    const TQRNeedDataEvent& GetOnNeedData() const { return OnNeedData; }
    void SetOnNeedData(const TQRNeedDataEvent& e) { OnNeedData = e; }
    const TNotifyEvent& GetOnPreview() const { return OnPreview; }
    void SetOnPreview(const TNotifyEvent& e) { OnPreview = e; }
    const TNotifyEvent& GetOnStartPage() const { return OnStartPage; }
    void SetOnStartPage(const TNotifyEvent& e) { OnStartPage = e; }
    const TNotifyEvent& GetOnEndPage() const { return OnEndPage; }
    void SetOnEndPage(const TNotifyEvent& e) { OnEndPage = e; }

protected:
    void BeforeDestruction() override;

private:
    std::unique_ptr<TQRPage> page_;
    std::unique_ptr<TQReportBands> bands_;
    std::unique_ptr<TQRController> controller_;
    std::unique_ptr<TQREvEnvironment> functions_;
    std::unique_ptr<TStrings> description_;
    std::unique_ptr<TQReportPrinterSettings> printerSettings_;
    TWeak<TDataSet> dataSet_;
    TQROptions options_{FirstPageHeader, LastPageFooter};
    QString reportTitle_;
    bool showProgress_ = true;
    bool snapToGrid_ = true;
    int hideBands_ = 0;
    int rotateBands_ = 0;
    std::vector<TQRCustomBand*> bandList_;
    bool layingOut_ = false;
    bool ordering_ = false;
    bool inLoaded_ = false;
    bool modified_ = false;
    QImage previewPage_;
    TQRPrinter* printer_ = nullptr;
    bool finalPass_ = true;
    TQRExportFilter* exportFilter_ = nullptr;
    bool preparing_ = false;
    std::vector<TObject*> notifyClients_;
    std::unique_ptr<TQRGenerator> generator_;
    std::unique_ptr<TQRReportJobs> jobs_;  // holds the generator: goes first
};

class TQReport : public TCustomQReport {
    LUM_OBJECT(TQReport, TCustomQReport)
public:
    explicit TQReport(TComponent* owner);
    // Detail, title and summary bands to the controller.
    void SetupController() override;
};

// The report's Has... switches: on creates the band of the kind, off frees it.
class TQReportBands : public TPersistent {
    LUM_OBJECT(TQReportBands, TPersistent)
public:
    explicit TQReportBands(TCustomQReport* report = nullptr) : report_(report) {}

    // 1 title, 2 page header, 3 column header, 4 detail, 6 page footer,
    // 7 summary; 5 (a column footer) never holds a band.
    bool HasBand(int index) const;
    void SetHasBand(int index, bool on);
    TPersistent* GetOwner() const override;

private:
    TCustomQReport* report_;
};

}  // namespace lum
