// The report's jobs: printing, previewing and exporting each run the
// generator on a fresh printer; the print setup dialog; and the notices the
// printer and the preview send back to the report.
#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace lum {

class TCustomQReport;
class TQRExportFilter;
class TQRGenerator;
class TQRPrinter;

// Shows a progress window that follows printer while a report prints; the
// result closes it. The window library installs it; without one no window
// shows.
using TQRProgressInterface = std::function<std::function<void()>(TQRPrinter& printer, const QString& title)>;
TQRProgressInterface& QRProgressInterface();

// Why a report's pages may not be written to fileName: the program refuses
// an output that is one of the files the report's run reads. The document
// layer installs it; unset, every name may be written.
using TQROutputCheck = std::function<QString(TCustomQReport* report, const QString& fileName)>;
TQROutputCheck& QROutputCheck();

class TQRReportJobs : public QObject {
public:
    TQRReportJobs(TCustomQReport& report, TQRGenerator& generator);
    ~TQRReportJobs() override;

    // Runs the report to the platform printer; nothing while a run is
    // active or when there is no usable printer.
    void Print();
    // Runs the report into stored pages and shows them; returns when the
    // preview closed (at once when no preview window shows).
    void Preview();
    // Runs the report once more, not final, feeding filter.
    void ExportToFilter(TQRExportFilter* filter);
    // The print dialog for the report's printer settings: true for OK.
    bool PrinterSetup();

    // The stored pages of the last preview run until the preview closes.
    TQRPrinter* PreviewPrinter() const { return previewPrinter_.get(); }

    // Progress, page-available, print and preview-closed notices.
    bool event(QEvent* event) override;

private:
    std::unique_ptr<TQRPrinter> MakePrinter(TQRPrinter* previous);
    void KeepFirstPage();
    void ClosePreviewPrinter();

    TCustomQReport& report_;
    TQRGenerator& generator_;
    std::unique_ptr<TQRPrinter> previewPrinter_;
    TQRPrinter* beforePreview_ = nullptr;
    // Closed previews' printers, freed once the notice that closed them is handled.
    std::vector<std::unique_ptr<TQRPrinter>> retired_;
};

}  // namespace lum
