/*
 * Runs a report's output down one of two paths chosen by destination_. For qrdPrinter, each page
 * in the FirstPage..LastPage range is painted straight on the platform printer's sheet, and pages
 * outside the range are recorded into a metafile and then thrown away. For qrdMetafile, each page
 * is recorded and appended to the page list, for later preview, saving or printing. A run calls
 * BeginDoc, then NewPage for each page, then EndDoc or Abort, while status_ moves from mpReady to
 * mpBusy to mpFinished. Positions arrive in tenths of a millimetre and are scaled by xFactor_ and
 * yFactor_, which follow the screen or the printer resolution.
 */
#include "engine/pages/printer.h"

#include "framework/format/rounding.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/metafile.h"
#include "framework/graphics/metafile_canvas.h"
#include "framework/graphics/painter_canvas.h"
#include "framework/system/printers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace lum {

LUM_REGISTER(TQRPrinter)

namespace {

// Passed to the stream that BeginDoc makes for each stored-page run.
constexpr int64_t kPageStreamMemoryLimit = 100000;

// How often printing stored pages lets events through, in milliseconds.
constexpr qint64 kEventInterval = 50;

}  // namespace

// One program-wide preview hook, built on first use; Preview falls back to it when the report sets
// no OnPreview.
TQRPreviewInterface& QRPreviewInterface()
{
    static TQRPreviewInterface preview;
    return preview;
}

// Binding the settings reads the selected printer's values. An EPrinter thrown on the way is
// swallowed, so a printer that fails to open does not stop construction. Screen factors give the
// sizes meaning before any job starts.
TQRPrinter::TQRPrinter(TPrinters* printers) : printers_(printers), pageList_(std::make_unique<TQRPageList>())
{
    if (PrinterOK()) {
        try {
            settings_.SetPrinter(&Printers().Printer());
        } catch (const EPrinter&) {
            // A printer that cannot be opened leaves the settings unbound.
        }
    }
    UseScreenFactors();
}

TQRPrinter::~TQRPrinter()
{
    // A job still running is cancelled and its page canvases are dropped, and a live printer job
    // is aborted so the printer is not left mid-document.
    if (status_ == mpBusy) {
        cancelled_ = true;
        DropPage();
        if (destination_ == qrdPrinter && jobDevice_ && jobDevice_->Printing())
            jobDevice_->Abort();
    }
    // The page store goes with its stream and temporary file.
    pageList_->ReleaseStream();
}

// Falls back to the program-wide list when the constructor was given none.
TPrinters& TQRPrinter::Printers() const { return printers_ ? *printers_ : TPrinters::Instance(); }

bool TQRPrinter::PrinterOK() const { return Printers().Count() > 0; }

TPrinterDevice* TQRPrinter::Device() const
{
    if (!PrinterOK())
        return nullptr;
    return &Printers().Printer();
}

TPrinterSettings& TQRPrinter::Settings()
{
    // The settings hold the device they read; after another selection the
    // list has made a new one.
    TPrinterDevice* device = Device();
    if (device != settings_.Printer())
        settings_.SetPrinter(device);
    return settings_;
}

int TQRPrinter::PrinterIndex() const { return PrinterOK() ? Printers().PrinterIndex() : -1; }

void TQRPrinter::SetPrinterIndex(int index)
{
    if (!PrinterOK())
        return;
    Printers().SetPrinterIndex(index);
    // Rebinding rereads every setting from the newly selected printer, so earlier changes to
    // paper, copies or bin are replaced.
    settings_.SetPrinter(&Printers().Printer());
}

// ---------------------------------------------------------------- geometry

void TQRPrinter::UseScreenFactors()
{
    // An inch is 254 tenths of a millimetre, so at 96 pixels per inch the factor is 96/254 ≈
    // 0.378, and an A4 width of 2100 tenths becomes about 794 pixels. Screen pages have no
    // unprintable border, so the waste is zero.
    xFactor_ = ScreenPixelsPerInch() / 254.0;
    yFactor_ = ScreenPixelsPerInch() / 254.0;
    leftWaste_ = 0;
    topWaste_ = 0;
}

void TQRPrinter::UsePrinterFactors()
{
    // During a job this uses the device found in BeginDoc, otherwise the selected printer, and the
    // screen resolution when there is no printer. The waste is left alone, because BeginDoc sets
    // it from the printer's offsets.
    TPrinterDevice* device = jobDevice_ ? jobDevice_ : Device();
    const QSize ppi = device ? device->Resolution() : QSize(ScreenPixelsPerInch(), ScreenPixelsPerInch());
    xFactor_ = ppi.width() / 254.0;
    yFactor_ = ppi.height() / 254.0;
}

// Positions subtract the border before scaling, so that x equal to leftWaste_ lands on device
// pixel 0; sizes are scaled without the shift. Example at 600 ppi with a 50-tenth border: x=250
// gives (250-50)*600/254 ≈ 472.
int TQRPrinter::XPos(double x) const { return RoundToInt32((x - leftWaste_) * xFactor_); }
int TQRPrinter::YPos(double y) const { return RoundToInt32((y - topWaste_) * yFactor_); }
int TQRPrinter::XSize(double w) const { return RoundToInt32(w * xFactor_); }
int TQRPrinter::YSize(double h) const { return RoundToInt32(h * yFactor_); }

int TQRPrinter::GetPaperWidth() const
{
    const TQRPaperSize size = settings_.PaperSize();
    // Named sizes come from the paper table in millimetres times ten, so A4 gives 2100. Default
    // and Custom use the width read from or set on the printer.
    return IsTablePaperSize(size) ? RoundToInt32(QRPaperWidthMM(size) * 10) : settings_.PaperWidth();
}

int TQRPrinter::GetPaperLength() const
{
    const TQRPaperSize size = settings_.PaperSize();
    return IsTablePaperSize(size) ? RoundToInt32(QRPaperLengthMM(size) * 10) : settings_.PaperLength();
}

int TQRPrinter::VisibleWidth() const
{
    // Landscape swaps the portrait width and length, so A4 landscape is 2970 wide and 2100 long.
    return settings_.Orientation() == poLandscape ? GetPaperLength() : GetPaperWidth();
}

int TQRPrinter::VisibleLength() const
{
    return settings_.Orientation() == poLandscape ? GetPaperWidth() : GetPaperLength();
}

// ---------------------------------------------------------------- the job

bool TQRPrinter::InRange(int page) const
{
    // Zero leaves that end open. With firstPage_ 3 and lastPage_ 0, pages 3 and on are in range,
    // while pages 1 and 2 are not.
    return (firstPage_ == 0 || page >= firstPage_) && (lastPage_ == 0 || lastPage_ >= page);
}

void TQRPrinter::PostToClient(int message, int value)
{
    // client_ is a QPointer, so a deleted client reads as null and the notice is skipped. Posting
    // means the notice arrives later, through the client's event loop.
    if (client_)
        QCoreApplication::postEvent(client_, new TQRMessageEvent(message, value));
}

void TQRPrinter::SetProgress(int percent)
{
    progress_ = percent;
    PostToClient(kQRProgressMessage, percent);
}

void TQRPrinter::BeginDoc()
{
    // Only a fresh printer may begin; nothing here resets a finished one.
    if (status_ != mpReady)
        throw EQRError(QStringLiteral("QRPrinter not ready"));
    if (destination_ == qrdPrinter) {
        // The printer is looked up once for the job: asking the system for
        // its printers on every page costs more than the page.
        jobDevice_ = Device();
        if (!jobDevice_)
            throw EQRError(QStringLiteral("There is no printer to print on"));
        // The settings are applied first and then read back, so the offsets and paper reflect what
        // the printer accepted. Positions are then measured from its printable border.
        Settings().ApplySettings();
        settings_.ReadFromPrinter();  // what the printer took, with its border
        leftWaste_ = settings_.LeftOffset();
        topWaste_ = settings_.TopOffset();
        UsePrinterFactors();
    } else {
        // Each stored-page run gives the page list a new stream, which replaces the earlier stored
        // pages. Compression is set before any page is added.
        pageList_->SetStream(std::make_unique<TQRStream>(kPageStreamMemoryLimit));
        pageList_->SetCompression(compression_);
        UseScreenFactors();
    }
    pageNumber_ = 0;
    pageCount_ = 0;
    availablePages_ = 0;
    status_ = mpBusy;
}

void TQRPrinter::DropPage()
{
    // canvas_ is cleared first because it points into printedCanvas_ or recorder_, which are freed
    // just after.
    canvas_ = nullptr;
    printedCanvas_.reset();
    recorder_.reset();
    page_.reset();
}

void TQRPrinter::OpenPage()
{
    // Stored pages are sized from the visible paper at screen resolution and recorded with room
    // for about as many bytes as the last page.
    if (destination_ == qrdMetafile) {
        page_ = std::make_unique<TMetafile>();
        page_->SetWidth(XSize(VisibleWidth()));
        page_->SetHeight(YSize(VisibleLength()));
        recorder_ = std::make_unique<TMetafileCanvas>(page_.get(), ScreenPixelsPerInch(), ExpectedPageBytes());
        canvas_ = recorder_.get();
        return;
    }
    TPrinterDevice& device = *jobDevice_;
    UsePrinterFactors();
    const QSize ppi = device.Resolution();
    // NewPage has already raised pageCount_, so InRange sees the 1-based number of the page being
    // opened.
    if (InRange(pageCount_)) {
        // The printer document opens on the first in-range page, so skipped leading pages produce
        // no blank sheets.
        if (!device.Printing())
            device.BeginDoc(title_);
        else
            device.NewPage();
        // Drawn straight on the sheet, in its device pixels.
        const QSize area = device.PageSize();
        printedCanvas_ = std::make_unique<TPainterCanvas>(device.Canvas(), ppi.width(), ppi.height(),
                                                          TRect{0, 0, area.width(), area.height()});
        canvas_ = printedCanvas_.get();
    } else {
        // Laid out exactly as a printed page would be, then thrown away.
        page_ = std::make_unique<TMetafile>();
        page_->SetWidth(device.PageSize().width());
        page_->SetHeight(device.PageSize().height());
        recorder_ = std::make_unique<TMetafileCanvas>(page_.get(), ppi.width(), ExpectedPageBytes());
        canvas_ = recorder_.get();
    }
}

// Example: a last page of 16000 bytes reserves 16000 + 2000 = 18000 for the next, and the first
// page reserves 0.
qsizetype TQRPrinter::ExpectedPageBytes() const
{
    // Pages of a report are much alike: room for the last one and a bit.
    return lastPageBytes_ + lastPageBytes_ / 8;
}

void TQRPrinter::ClosePage()
{
    // A stored page is finished into bytes and appended, and its size becomes the hint for the
    // next page; page_ stays until the next OpenPage replaces it. On the printer the painter is
    // ended before the canvases are dropped, and pages recorded outside the range are simply
    // discarded.
    if (destination_ == qrdMetafile) {
        if (recorder_) {
            const QByteArray bytes = recorder_->Finish();
            recorder_.reset();
            canvas_ = nullptr;
            lastPageBytes_ = bytes.size();
            pageList_->AddPage(bytes);
        }
        return;
    }
    if (printedCanvas_)
        printedCanvas_->End();
    DropPage();
}

void TQRPrinter::NewPage()
{
    if (status_ != mpBusy)
        throw EQRError(QStringLiteral("Illegal call to NewPage"));
    // The first call only opens a page. Every later call first closes the previous page and posts
    // the new count of finished pages, so N calls followed by EndDoc yield N pages.
    if (pageCount_ > 0) {
        ClosePage();
        ++availablePages_;
        PostToClient(kQRPageAvailableMessage, availablePages_);
    }
    ++pageCount_;
    ++pageNumber_;
    OpenPage();
}

void TQRPrinter::EndDoc()
{
    if (status_ != mpBusy)
        return;
    // The last open page is closed and counted just as NewPage would; with no NewPage call at all,
    // nothing is counted.
    if (pageCount_ > 0) {
        ClosePage();
        ++availablePages_;
        PostToClient(kQRPageAvailableMessage, availablePages_);
    }
    DropPage();
    if (destination_ == qrdPrinter) {
        // jobDevice_ is cleared as the job ends, so a later BeginDoc looks the printer up again.
        TPrinterDevice* device = std::exchange(jobDevice_, nullptr);
        if (device && device->Printing())
            device->EndDoc();
    }
    status_ = mpFinished;
    // Stored pages get their header only after the last page, so the header records the final
    // count. OnAfterPrint is raised only for printer runs.
    if (destination_ == qrdMetafile) {
        pageList_->WriteHeader();
    } else if (OnAfterPrint) {
        OnAfterPrint(this);
    }
}

void TQRPrinter::Abort()
{
    // For the printer, the open page is discarded and the job aborted. For stored pages, the open
    // page is still closed and kept, so the pages already drawn remain available.
    if (destination_ == qrdPrinter) {
        DropPage();
        TPrinterDevice* device = std::exchange(jobDevice_, nullptr);
        if (device && device->Printing())
            device->Abort();
    } else if (status_ == mpBusy) {
        ClosePage();
        // The header tells the pages that are really there.
        pageList_->WriteHeader();
    }
    DropPage();
    status_ = mpFinished;
}

// ---------------------------------------------------------------- stored pages

std::unique_ptr<TMetafile> TQRPrinter::GetPage(int n) const
{
    // Before the first BeginDoc nothing is stored, and n is 1-based; a page the list cannot return
    // also gives null. Each call loads a fresh metafile that the caller owns.
    if (status_ == mpReady || n < 1 || n > pageCount_)
        return nullptr;
    std::optional<QByteArray> bytes = pageList_->GetPage(n);
    if (!bytes)
        return nullptr;
    auto page = std::make_unique<TMetafile>();
    page->LoadFromBytes(*bytes);
    return page;
}

void TQRPrinter::SetPageNumber(int n)
{
    if (n < 1 || n > pageCount_)
        return;
    // A page that fails to load leaves the current page and number unchanged. The recorder is
    // dropped before page_ is replaced, because it records into page_.
    std::unique_ptr<TMetafile> page = GetPage(n);
    if (!page)
        return;
    recorder_.reset();
    canvas_ = nullptr;
    page_ = std::move(page);
    pageNumber_ = n;
}

void TQRPrinter::Print()
{
    // A report not loaded from a file asks its master to run again toward the printer instead of
    // replaying stored pages. The request is posted and Print returns at once.
    if (master_ && !reportLoaded_) {
        QCoreApplication::postEvent(master_, new TQRMessageEvent(kQRPrintMessage, 0));
        return;
    }
    if (status_ != mpFinished)
        return;
    TPrinterDevice* device = Device();
    if (!device)
        throw EQRError(QStringLiteral("There is no printer to print on"));
    // A job left running on the printer is aborted, so this one starts a fresh document.
    if (device->Printing())
        device->Abort();
    Settings().ApplySettings();
    // Open bounds, clamped to the pages there are.
    const int count = pageList_->PageCount();
    // Example with 5 stored pages: bounds 0 and 0 print pages 1 to 5, bounds 4 and 9 print 4 to 5,
    // and a FirstPage of 7 is clamped to 5. With no pages, last is 0 and nothing prints.
    const int first = std::clamp(firstPage_ == 0 ? 1 : firstPage_, 1, std::max(count, 1));
    const int last = std::clamp(lastPage_ == 0 ? count : lastPage_, 0, count);
    if (first > last)
        return;
    const QSize ppi = device->Resolution();
    const TRect area{0, 0, device->PageSize().width(), device->PageSize().height()};
    device->BeginDoc(title_);
    try {
        // Events are seen a few times a second, not on every page.
        QElapsedTimer sinceEvents;
        sinceEvents.start();
        // A page that cannot be read still takes a sheet, so the sheets follow the stored page
        // numbering.
        for (int n = first; n <= last; ++n) {
            if (sinceEvents.elapsed() >= kEventInterval) {
                QCoreApplication::processEvents();
                sinceEvents.restart();
            }
            if (n > first)
                device->NewPage();
            if (std::optional<QByteArray> bytes = pageList_->GetPage(n)) {
                // The page's records are played straight on the sheet.
                TPainterCanvas canvas(device->Canvas(), ppi.width(), ppi.height(), area);
                PlayEnhMetafile(*bytes, canvas, area);
                canvas.End();
            }
            // cancelled_ is checked after each page, so a Cancel made while events are processed
            // stops the job after the current page.
            if (cancelled_) {
                device->Abort();
                break;
            }
        }
    } catch (...) {
        // Any exception aborts an open printer job before it is rethrown.
        if (device->Printing())
            device->Abort();
        throw;
    }
    if (device->Printing())
        device->EndDoc();
}

void TQRPrinter::Save(const QString& fileName)
{
    // Nothing is written before a run has finished.
    if (status_ == mpFinished)
        pageList_->SaveToFile(fileName);
}

void TQRPrinter::Load(const QString& fileName)
{
    // The file is read into a separate list and its first page decoded before any current state is
    // touched, so a throw here leaves this printer's pages as they were. value() throws
    // std::bad_optional_access when page 1 cannot be read.
    auto loaded = std::make_unique<TQRPageList>();
    loaded->LoadFromFile(fileName);
    std::unique_ptr<TMetafile> first;
    if (loaded->PageCount() > 0) {
        first = std::make_unique<TMetafile>();
        first->LoadFromBytes(loaded->GetPage(1).value());
    }

    // The previous job goes only once the file proved sound.
    if (status_ == mpBusy) {
        // A running job is marked cancelled, and a printer job is also aborted; a stored-page run
        // just has its list replaced below.
        cancelled_ = true;
        if (destination_ == qrdPrinter)
            Abort();
    }
    DropPage();
    pageList_ = std::move(loaded);
    destination_ = qrdMetafile;
    pageCount_ = pageList_->PageCount();
    pageNumber_ = 0;
    // A loaded report has every page available at once.
    availablePages_ = pageCount_;
    UseScreenFactors();
    if (first) {
        // Paper in whole units of 4 mm, cut toward zero; the first size of
        // the table that fits, upright or turned, is taken. A size that is a
        // whole number of 4-mm units can lose its last unit to the pixel
        // rounding of the page, so a page exactly as large as this printer
        // makes that size also fits.
        const int width = first->Width();
        const int height = first->Height();
        // Pixels go back to tenths of a millimetre, then to whole 4-mm units of 40 tenths. Example
        // at 96 ppi: a 794-pixel width is about 2100 tenths, or 52 units, which matches A4's 210/4
        // = 52.
        const int width4 = static_cast<int>(width / xFactor_ / 40);
        const int length4 = static_cast<int>(height / yFactor_ / 40);
        // Sizes 1 to 26 are the table rows from Letter through ESheet. The first match wins, so
        // Letter is taken before LetterSmall, which has the same size.
        for (int s = 1; s <= 26; ++s) {
            const auto size = static_cast<TQRPaperSize>(s);
            const double w = QRPaperWidthMM(size) * 10;
            const double l = QRPaperLengthMM(size) * 10;
            const int tw = static_cast<int>(QRPaperWidthMM(size) / 4);
            const int tl = static_cast<int>(QRPaperLengthMM(size) / 4);
            const bool upright = (width4 == tw && length4 == tl) || (width == XSize(w) && height == YSize(l));
            const bool turned = (width4 == tl && length4 == tw) || (width == XSize(l) && height == YSize(w));
            if (upright || turned) {
                Settings().SetPaperSize(size);
                Settings().SetOrientation(upright ? poPortrait : poLandscape);
                break;
            }
        }
    }
    status_ = mpFinished;
    // The printer-setup and export hooks are cleared for loaded pages.
    OnPrintSetup.Clear();
    OnExportToFilter.Clear();
    reportLoaded_ = true;
}

// ---------------------------------------------------------------- preview and callbacks

void TQRPrinter::Preview()
{
    // The report's own handler comes first, then the installed preview hook; with neither, nothing
    // is shown.
    if (OnPreview)
        OnPreview(this);
    else if (QRPreviewInterface())
        QRPreviewInterface()(*this);
}

void TQRPrinter::ClosePreview()
{
    // The event is sent, not posted, so the master handles it before this call returns.
    if (master_) {
        TQRMessageEvent closed(kQRPreviewClosedMessage, 0);
        QCoreApplication::sendEvent(master_, &closed);
    }
}

void TQRPrinter::SetShowingPreview(bool value)
{
    const bool wasShowing = showingPreview_;
    showingPreview_ = value;
    // Only a change from showing to not showing acts: a run that is still busy is cancelled, then
    // OnAfterPreview fires.
    if (wasShowing && !value) {
        if (status_ == mpBusy)
            Cancel();
        if (OnAfterPreview)
            OnAfterPreview(this);
    }
}

void TQRPrinter::ExportToFilter(TQRExportFilter* filter)
{
    if (OnExportToFilter)
        OnExportToFilter(filter);
}

QString TQRPrinter::CheckOutput(const QString& fileName) const
{
    return OnCheckOutput ? OnCheckOutput(fileName) : QString();
}

// With no report handler, the dialog counts as not confirmed.
bool TQRPrinter::PrinterSetup() { return OnPrintSetup ? OnPrintSetup(this) : false; }

QStringList TQRPrinter::GetPrinterFonts() const
{
    // Returns the families of the selected printer, or the system font list when there is no
    // printer.
    if (TPrinterDevice* device = Device())
        return device->FontFamilies();
    return QFontDatabase::families();
}

}  // namespace lum
