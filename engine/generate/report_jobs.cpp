/*
 * Runs a report to the printer, into a preview, or through an export filter. Each job builds a
 * fresh TQRPrinter with MakePrinter and makes it the report's printer while the generator's
 * CreateReport runs. Print and ExportToFilter hold a TRunScope, so the report's earlier printer,
 * filter and final-pass flag come back even when the run throws. Preview keeps its printer in
 * previewPrinter_ after the run and spins the event loop until the preview closes.
 * ClosePreviewPrinter moves that printer to retired_ and frees it on a later queued call.
 * TQRMessageEvent notices handled in event drive page capture, printing and preview closing.
 */
#include "engine/generate/report_jobs.h"

#include "engine/pages/export_filter.h"
#include "engine/generate/generator.h"
#include "engine/pages/printer.h"
#include "engine/model/report.h"
#include "framework/core/exceptions.h"
#include "framework/graphics/metafile.h"
#include "framework/graphics/painter_canvas.h"
#include "framework/system/ui_services.h"

#include <QCoreApplication>
#include <QImage>

namespace lum {

namespace {

// Puts the report's printer, filter and pass back however the run ended.
class TRunScope {
public:
    // Captures the three settings at construction, before the caller swaps in its own printer or
    // filter.
    explicit TRunScope(TCustomQReport& report)
        : report_(report), printer_(report.QRPrinter()), filter_(report.ExportFilter()),
          finalPass_(report.FinalPass())
    {
    }
    // Restores the captured settings during stack unwinding as well, so a throwing CreateReport
    // still leaves the report as it was.
    ~TRunScope()
    {
        report_.SetQRPrinter(printer_);
        report_.SetExportFilter(filter_);
        report_.SetFinalPass(finalPass_);
    }
    // Not copyable, so the restore runs exactly once per scope.
    TRunScope(const TRunScope&) = delete;
    TRunScope& operator=(const TRunScope&) = delete;

private:
    TCustomQReport& report_;
    TQRPrinter* printer_;
    TQRExportFilter* filter_;
    bool finalPass_;
};

}  // namespace

// A function-local static, built on first call; it stays an empty std::function until something
// assigns to it, and callers test it for that.
TQRProgressInterface& QRProgressInterface()
{
    static TQRProgressInterface progress;
    return progress;
}

TQROutputCheck& QROutputCheck()
{
    static TQROutputCheck check;
    return check;
}

// Holds references only, so the report and generator must outlive the jobs object.
TQRReportJobs::TQRReportJobs(TCustomQReport& report, TQRGenerator& generator)
    : report_(report), generator_(generator)
{
}

// Gives the report back its pre-preview printer only if it still points at the preview printer
// about to be destroyed with this object.
TQRReportJobs::~TQRReportJobs()
{
    if (previewPrinter_ && report_.QRPrinter() == previewPrinter_.get())
        report_.SetQRPrinter(beforePreview_);
}

// Builds an unrun printer wired back to this report; previous, when given, only lends its client.
std::unique_ptr<TQRPrinter> TQRReportJobs::MakePrinter(TQRPrinter* previous)
{
    auto printer = std::make_unique<TQRPrinter>();
    if (previous)
        printer->SetClient(previous->Client());
    printer->SetMaster(this);
    // The lambdas capture this, so the printer must not outlive the jobs object.
    printer->OnAfterPreview = TNotifyEvent::FromFunction([this](TObject*) {
        if (report_.AfterPreview)
            report_.AfterPreview(&report_);
    });
    printer->OnAfterPrint = TNotifyEvent::FromFunction([this](TObject*) {
        if (report_.AfterPrint)
            report_.AfterPrint(&report_);
    });
    // With no check installed, the printer gets an empty string for every file name.
    printer->OnCheckOutput = [this](const QString& fileName) {
        return QROutputCheck() ? QROutputCheck()(&report_, fileName) : QString();
    };
    printer->OnPrintSetup = TEvent<bool(TObject*)>::FromFunction([this](TObject*) { return PrinterSetup(); });
    printer->OnExportToFilter =
        TEvent<void(TQRExportFilter*)>::FromFunction([this](TQRExportFilter* filter) { ExportToFilter(filter); });
    // Copies the report's current preview handler into the printer at creation.
    printer->OnPreview = report_.OnPreview;
    return printer;
}

void TQRReportJobs::Print()
{
    // Nothing is printed while the generator reports itself unavailable.
    if (!generator_.Available())
        return;
    std::unique_ptr<TQRPrinter> printer = MakePrinter(report_.QRPrinter());
    // The printer is checked before the report is touched, so a failing check leaves the report's
    // printer unchanged.
    if (!printer->PrinterOK())
        return;
    printer->SetDestination(qrdPrinter);
    // Declared after the new printer, so it is destroyed first and hands back the old printer
    // before the new one is freed.
    TRunScope scope(report_);
    report_.SetQRPrinter(printer.get());
    std::function<void()> closeProgress;
    // The returned closer is called on both the normal and the throwing path, so the progress
    // window never outlives the run.
    if (report_.ShowProgress() && QRProgressInterface())
        closeProgress = QRProgressInterface()(*printer, QStringLiteral("Printing progress"));
    try {
        generator_.CreateReport(false);
    } catch (...) {
        if (closeProgress)
            closeProgress();
        throw;
    }
    if (closeProgress)
        closeProgress();
}

void TQRReportJobs::Preview()
{
    if (!generator_.Available())
        return;
    // Retires any earlier preview first, so only one preview printer is live at a time.
    ClosePreviewPrinter();
    TQRPrinter* previous = report_.QRPrinter();
    std::unique_ptr<TQRPrinter> printer = MakePrinter(previous);
    printer->SetDestination(qrdMetafile);
    TQRPrinter* running = printer.get();
    // Remembered so ClosePreviewPrinter and the destructor can hand the report back its earlier
    // printer.
    beforePreview_ = previous;
    previewPrinter_ = std::move(printer);
    report_.SetQRPrinter(running);
    // The preview window opens as soon as the generator begins the document, while the pages are
    // still being produced.
    generator_.OnDocBegun = [running] { running->Preview(); };
    try {
        generator_.CreateReport(false);
    } catch (...) {
        generator_.OnDocBegun = nullptr;
        ClosePreviewPrinter();
        throw;
    }
    generator_.OnDocBegun = nullptr;
    // The preview owns the pages until it closes; the report keeps them
    // as its printer meanwhile, so the preview's commands reach them.
    while (previewPrinter_.get() == running && running->ShowingPreview() && !QCoreApplication::closingDown())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // ClosePreviewPrinter may already have restored the printer during the loop; the earlier one
    // is put back only when that has not happened.
    if (report_.QRPrinter() == running)
        report_.SetQRPrinter(previous);
}

// Detaches the live preview printer without destroying it at once; with no preview printer this
// does nothing.
void TQRReportJobs::ClosePreviewPrinter()
{
    if (!previewPrinter_)
        return;
    if (report_.QRPrinter() == previewPrinter_.get())
        report_.SetQRPrinter(beforePreview_);
    // The notice may come from inside the printer or its preview: free it
    // once they are done.
    retired_.push_back(std::move(previewPrinter_));
    // Queued, the clear runs only after the current notice has returned, and it frees every
    // printer retired so far.
    beforePreview_ = nullptr;
    QMetaObject::invokeMethod(this, [this] { retired_.clear(); }, Qt::QueuedConnection);
}

void TQRReportJobs::ExportToFilter(TQRExportFilter* filter)
{
    // A null filter or an unavailable generator returns before the report is changed.
    if (!filter || !generator_.Available())
        return;
    TQRPrinter* previous = report_.QRPrinter();
    std::unique_ptr<TQRPrinter> printer = MakePrinter(previous);
    printer->SetDestination(qrdMetafile);
    // The filter learns the report and the printer that was in place before this run.
    filter->SetReport(&report_);
    filter->SetOriginalQRPrinter(previous);
    TRunScope scope(report_);
    report_.SetQRPrinter(printer.get());
    report_.SetExportFilter(filter);
    // The export runs as a non-final pass; TRunScope restores the earlier flag afterwards.
    report_.SetFinalPass(false);
    generator_.CreateReport(false);
}

bool TQRReportJobs::PrinterSetup()
{
    TQReportPrinterSettings& settings = *report_.PrinterSettings();
    TPrintDialogData data;
    // Without a finished run the dialog offers pages 0 to 9999; once the printer's status is
    // mpFinished, the range becomes 1 to PageCount with all pages chosen.
    data.options = kPrintOptPageNums | kPrintOptWarning;
    data.printerIndex = settings.PrinterIndex();
    data.copies = settings.Copies();
    data.orientation = report_.Page()->Orientation();
    data.title = report_.ReportTitle();
    data.minPage = 0;
    data.maxPage = 9999;
    if (TQRPrinter* printer = report_.QRPrinter(); printer && printer->Status() == mpFinished) {
        data.minPage = 1;
        data.maxPage = printer->PageCount();
        data.fromPage = 1;
        data.toPage = printer->PageCount();
        data.printRange = TPrintRange::AllPages;
    }
    // A cancelled dialog returns false and leaves every setting unchanged.
    if (!Ui().PrintDialog(data))
        return false;
    settings.SetCopies(data.copies);
    settings.SetPrinterIndex(data.printerIndex);
    // The page turns with it, so a paper size from the table swaps its sides.
    if (data.orientation != report_.Page()->Orientation())
        report_.Page()->SetOrientation(data.orientation);
    // Only an explicit page range sets first and last page; any other choice resets both to 0.
    if (data.printRange == TPrintRange::PageNums) {
        settings.SetFirstPage(data.fromPage);
        settings.SetLastPage(data.toPage);
    } else {
        settings.SetFirstPage(0);
        settings.SetLastPage(0);
    }
    return true;
}

// Renders page 1 of the current printer into a white RGB32 image and hands it to the report as its
// preview page.
void TQRReportJobs::KeepFirstPage()
{
    TQRPrinter* printer = report_.QRPrinter();
    if (!printer)
        return;
    std::unique_ptr<TMetafile> page = printer->GetPage(1);
    // A missing page, or one with no width or height, leaves the preview page as it was.
    if (!page || page->Width() <= 0 || page->Height() <= 0)
        return;
    QImage image(page->Width(), page->Height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the canvas before the finished image is passed to the report.
        TPainterCanvas canvas(&image, printer->XFactor() * 254, printer->YFactor() * 254);
        page->Draw(canvas, TRect{0, 0, page->Width(), page->Height()});
        canvas.End();
    }
    report_.SetPreviewPage(image);
}

// Non-TQRMessageEvent events go to QObject; every message event is handled here and reported as
// handled.
bool TQRReportJobs::event(QEvent* event)
{
    auto* message = dynamic_cast<TQRMessageEvent*>(event);
    if (!message)
        return QObject::event(event);
    // Nothing thrown here may cross the event loop.
    try {
        switch (message->Message()) {
        case kQRPageAvailableMessage:
            // Only the notice for page 1 triggers a capture.
            if (message->Value() == 1)
                KeepFirstPage();
            break;
        case kQRPrintMessage:
            Print();
            break;
        case kQRPreviewClosedMessage:
            // When the preview closes while the generator is unavailable, the run is cancelled;
            // otherwise the finished preview printer is retired.
            if (!generator_.Available())
                generator_.Cancel();
            else
                ClosePreviewPrinter();
            break;
        default: break;
        }
    } catch (const Exception& e) {
        // Errors from a job show as a message box instead of propagating out of the event handler.
        Ui().ShowMessage(e.Message());
    } catch (const std::exception& e) {
        Ui().ShowMessage(QString::fromLocal8Bit(e.what()));
    }
    return true;
}

}  // namespace lum
