// TQRPrinter: the drawing target of a report run. It hands out the current
// page's canvas, turns tenths of a millimetre into device pixels, and sends
// finished pages to the platform printer or into the page store, from which
// they are previewed, saved, loaded and printed later.
#pragma once

#include "engine/errors.h"
#include "engine/pages/page_list.h"
#include "engine/pages/printer_settings.h"
#include "framework/core/events.h"
#include "framework/core/exceptions.h"
#include "framework/core/object.h"

#include <QEvent>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QObject;

namespace lum {

class TCanvas;
class TMetafile;
class TMetafileCanvas;
class TPainterCanvas;
class TPrinters;
class TQRExportFilter;
class TQRPrinter;

LUM_ENUM(TQRPrinterDestination, qrdMetafile, qrdPrinter)
LUM_ENUM(TQRPrinterStatus, mpReady, mpBusy, mpFinished)

// The notices a printer posts to its client and master, numbered as the
// window messages they stand for; Value() carries the message's parameter.
constexpr int kQRProgressMessage = 0x400;       // to the client: progress percent
constexpr int kQRPageAvailableMessage = 0x401;  // to the client: pages available
constexpr int kQRPrintMessage = 0x402;          // to the master: run the report again, to the printer
constexpr int kQRPreviewClosedMessage = 0x404;  // to the master: the preview closed

class TQRMessageEvent : public QEvent {
public:
    TQRMessageEvent(int message, int value) : QEvent(static_cast<QEvent::Type>(message)), value_(value) {}
    int Message() const { return static_cast<int>(type()); }
    int Value() const { return value_; }

private:
    int value_;
};

// Shows a preview of a printer's pages; the preview windows install it.
using TQRPreviewInterface = std::function<void(TQRPrinter& printer)>;
TQRPreviewInterface& QRPreviewInterface();

class TQRPrinter : public TObject {
    LUM_OBJECT(TQRPrinter, TObject)
public:
    // Prints through printers (the program-wide list by default).
    explicit TQRPrinter(TPrinters* printers = nullptr);
    ~TQRPrinter() override;

    TQRPrinterDestination Destination() const { return destination_; }
    void SetDestination(TQRPrinterDestination value) { destination_ = value; }
    TQRPrinterStatus Status() const { return status_; }
    int PageCount() const { return pageCount_; }
    int PageNumber() const { return pageNumber_; }
    int AvailablePages() const { return availablePages_; }
    int Progress() const { return progress_; }
    bool Cancelled() const { return cancelled_; }
    const QString& Title() const { return title_; }
    void SetTitle(const QString& value) { title_ = value; }
    // The pages that reach the printer; 0 leaves that end open.
    int FirstPage() const { return firstPage_; }
    void SetFirstPage(int value) { firstPage_ = value; }
    int LastPage() const { return lastPage_; }
    void SetLastPage(int value) { lastPage_ = value; }
    bool Compression() const { return compression_; }
    void SetCompression(bool value) { compression_ = value; }
    bool ShowingPreview() const { return showingPreview_; }
    void SetShowingPreview(bool value);
    bool ReportLoaded() const { return reportLoaded_; }
    // True when there is at least one printer to print on.
    bool PrinterOK() const;

    // Device pixels per tenth of a millimetre, and the unprintable border
    // (tenths of a millimetre) that positions are measured from.
    double XFactor() const { return xFactor_; }
    double YFactor() const { return yFactor_; }
    int LeftWaste() const { return leftWaste_; }
    int TopWaste() const { return topWaste_; }
    int XPos(double x) const;
    int YPos(double y) const;
    int XSize(double w) const;
    int YSize(double h) const;

    // Paper of the settings in tenths of a millimetre, portrait, and as the
    // page is seen (landscape swaps them).
    int GetPaperWidth() const;
    int GetPaperLength() const;
    int VisibleWidth() const;
    int VisibleLength() const;

    // The selected printer's settings; a printer chosen since is bound
    // (with its own settings) first.
    TPrinterSettings& Settings();
    const TPrinterSettings& Settings() const { return settings_; }
    // The settings that a run hands over, passed on to Settings().
    TQRPaperSize PaperSize() const { return settings_.PaperSize(); }
    void SetPaperSize(TQRPaperSize value) { Settings().SetPaperSize(value); }
    TPrinterOrientation Orientation() const { return settings_.Orientation(); }
    void SetOrientation(TPrinterOrientation value) { Settings().SetOrientation(value); }
    int PrinterIndex() const;
    // Selects a printer (-1 the default) when printers are usable, and re-reads its settings.
    void SetPrinterIndex(int index);

    // The page being drawn; null outside a page.
    TCanvas* Canvas() const { return canvas_; }
    // The page shown (SetPageNumber) or being recorded.
    TMetafile* Page() const { return page_.get(); }
    TQRPageList& PageList() const { return *pageList_; }

    // Receives the progress and page-available notices (posted); the master,
    // the report, receives the print request and the preview-closed notice.
    void SetClient(QObject* client) { client_ = client; }
    QObject* Client() const { return client_; }
    void SetMaster(QObject* master) { master_ = master; }
    QObject* Master() const { return master_; }

    void BeginDoc();
    void NewPage();
    void EndDoc();
    void Abort();
    void Cancel() { cancelled_ = true; }
    void SetProgress(int percent);

    // A new picture of stored page n, or null.
    std::unique_ptr<TMetafile> GetPage(int n) const;
    void SetPageNumber(int n);

    // Prints the stored pages (FirstPage to LastPage) on the selected printer.
    void Print();
    // Copies the stored pages into a saved-report file (only when finished).
    void Save(const QString& fileName);
    // Opens a saved report as this printer's stored pages.
    void Load(const QString& fileName);
    void Preview();
    void ClosePreview();
    void ExportToFilter(TQRExportFilter* filter);
    // The report's printer dialog: true for OK.
    bool PrinterSetup();
    // The fonts offered while designing for this printer.
    QStringList GetPrinterFonts() const;
    // Why the pages may not be written to fileName (it is one of the run's
    // inputs); empty when they may, and always without a report to ask.
    QString CheckOutput(const QString& fileName) const;

    // Set by the report.
    TNotifyEvent OnAfterPreview;
    TNotifyEvent OnAfterPrint;
    TEvent<bool(TObject* sender)> OnPrintSetup;
    TEvent<void(TQRExportFilter* filter)> OnExportToFilter;
    std::function<QString(const QString& fileName)> OnCheckOutput;
    TNotifyEvent OnPreview;

private:
    TPrinters& Printers() const;
    TPrinterDevice* Device() const;
    bool InRange(int page) const;
    void UseScreenFactors();
    void UsePrinterFactors();
    void OpenPage();
    void ClosePage();
    qsizetype ExpectedPageBytes() const;
    void PostToClient(int message, int value);
    void DropPage();

    TPrinters* printers_;
    TPrinterSettings settings_;
    std::unique_ptr<TQRPageList> pageList_;
    TQRPrinterDestination destination_ = qrdMetafile;
    TQRPrinterStatus status_ = mpReady;
    int pageCount_ = 0;
    int pageNumber_ = 0;
    int availablePages_ = 0;
    int progress_ = 0;
    bool cancelled_ = false;
    QString title_;
    int firstPage_ = 0;
    int lastPage_ = 0;
    bool compression_ = false;
    double xFactor_ = 0;
    double yFactor_ = 0;
    int leftWaste_ = 0;
    int topWaste_ = 0;
    bool showingPreview_ = false;
    bool reportLoaded_ = false;
    QPointer<QObject> client_;
    QPointer<QObject> master_;

    // The printer of the running print job, found once when it begins.
    TPrinterDevice* jobDevice_ = nullptr;

    // The open page: recorded as a metafile (stored pages, and printer pages
    // outside the range), or painted straight on the printer's sheet.
    std::unique_ptr<TMetafile> page_;
    std::unique_ptr<TMetafileCanvas> recorder_;
    std::unique_ptr<TPainterCanvas> printedCanvas_;
    TCanvas* canvas_ = nullptr;
    // The size of the last recorded page, to make room for the next.
    qsizetype lastPageBytes_ = 0;
};

}  // namespace lum
