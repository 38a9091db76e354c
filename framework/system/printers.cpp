/*
 * Holds the device-independent side of printing. TPrinterDevice keeps job settings and printing
 * state and wraps a backend's Do hooks with the state checks that BeginDoc, NewPage, EndDoc and
 * Abort need. TPrintListener keeps a process-wide list of callbacks that EndDoc notifies with the
 * printed notice. TPrinters is the singleton that picks the active backend: the configured one
 * when it lists a printer, else the PDF fallback writing into the user data folder. It creates one
 * device for the selected index on demand; changing backend, fallback or index discards that
 * device, which is refused while it prints.
 */
#include "framework/system/printers.h"

#include "framework/format/rounding.h"
#include "framework/system/paths.h"
#include "framework/system/pdf_printer.h"

#include <QFontDatabase>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace lum {

// ---- TPrinterDevice

TPrinterDevice::TPrinterDevice() = default;

TPrinterDevice::~TPrinterDevice() = default;

QStringList TPrinterDevice::FontFamilies() const { return QFontDatabase::families(); }

bool TPrinterDevice::SupportsPaper(int code) const
{
    // Asks the virtual list on each call, so a device whose list changes is followed.
    const auto codes = SupportedPaperCodes();
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

bool TPrinterDevice::SetPaperCode(int code)
{
    // Each setter returns false and keeps the old value when the value is refused.
    if (!SupportsPaper(code))
        return false;
    paperCode_ = code;
    return true;
}

bool TPrinterDevice::SetUserPaperSize(const QSizeF& millimetres)
{
    // A sheet below 1 mm or beyond 10 m is a typing error, not a paper.
    const auto fits = [](qreal v) { return std::isfinite(v) && v >= 1 && v <= 10000; };
    // Width and height must each lie between 1 and 10000 mm inclusive.
    if (!fits(millimetres.width()) || !fits(millimetres.height()))
        return false;
    userPaperMm_ = millimetres;
    return true;
}

bool TPrinterDevice::SetCopies(int copies)
{
    // One copy is always accepted; more only where the device makes copies itself.
    if (copies < 1 || (copies > 1 && !SupportsCopies()))
        return false;
    copies_ = copies;
    return true;
}

bool TPrinterDevice::SetDuplex(bool duplex)
{
    if (duplex && !SupportsDuplex())
        return false;
    duplex_ = duplex;
    return true;
}

bool TPrinterDevice::SetBin(int code)
{
    // Only a code the device lists among its bins is taken.
    for (const TPrinterBin& bin : Bins()) {
        if (bin.code == code) {
            bin_ = code;
            return true;
        }
    }
    return false;
}

QPageSize TPrinterDevice::ChosenPageSize() const
{
    // ExactMatch keeps the user's size instead of letting QPageSize snap it to a nearby standard
    // size.
    if (paperCode_ == kPaperCodeUser)
        return QPageSize(userPaperMm_, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return PageSizeOfPaperCode(paperCode_);
}

QSizeF TPrinterDevice::PaperSizeMillimetres() const
{
    // Sizes as the paper is defined (Ledger is wider than high); only an
    // explicit landscape turns the sheet.
    const QSizeF s = ChosenPageSize().size(QPageSize::Millimeter);
    return orientation_ == poLandscape ? s.transposed() : s;
}

QSize TPrinterDevice::PhysicalSize() const
{
    const QSizeF mm = PaperSizeMillimetres();
    const QSize dpi = Resolution();
    // Millimetres over 25.4 give inches, times dots per inch: A4's 210 mm at 600 dpi is 4960.6
    // before RoundClamped.
    return {RoundClamped(mm.width() / 25.4 * dpi.width()), RoundClamped(mm.height() / 25.4 * dpi.height())};
}

QPoint TPrinterDevice::PhysicalOffset() const
{
    const QMarginsF m = UnprintableMargins();
    const QSize dpi = Resolution();
    // Margins are given for the portrait sheet. Turned to landscape, its top margin lies at the
    // left and its right margin at the top.
    const qreal left = orientation_ == poLandscape ? m.top() : m.left();
    const qreal top = orientation_ == poLandscape ? m.right() : m.top();
    return {RoundClamped(left / 25.4 * dpi.width()), RoundClamped(top / 25.4 * dpi.height())};
}

QSize TPrinterDevice::PageSize() const
{
    const QMarginsF m = UnprintableMargins();
    const QSize dpi = Resolution();
    const qreal across = m.left() + m.right();
    const qreal down = m.top() + m.bottom();
    // In landscape the top and bottom margins narrow the width, and left plus right shorten the
    // height.
    const qreal w = orientation_ == poLandscape ? down : across;
    const qreal h = orientation_ == poLandscape ? across : down;
    const QSize full = PhysicalSize();
    // The max keeps a sheet smaller than its margins at zero rather than negative.
    return {std::max(0, full.width() - RoundClamped(w / 25.4 * dpi.width())),
            std::max(0, full.height() - RoundClamped(h / 25.4 * dpi.height()))};
}

void TPrinterDevice::BeginDoc(const QString& title)
{
    if (printing_)
        throw EPrinter(QStringLiteral("Printing in progress"));
    // printing_ becomes true only after the hook returns a painter, so a hook that fails or throws
    // leaves the device idle.
    aborted_ = false;
    title_ = title;
    painter_ = DoBeginDoc(title);
    if (!painter_)
        throw EPrinter(QStringLiteral("Cannot start printing on %1").arg(Name()));
    printing_ = true;
    // Pages are numbered from 1, and each NewPage adds one after its hook succeeds.
    pageNumber_ = 1;
}

void TPrinterDevice::NewPage()
{
    if (!printing_)
        throw EPrinter(QStringLiteral("Printer is not currently printing"));
    DoNewPage();
    ++pageNumber_;
}

void TPrinterDevice::EndDoc()
{
    if (!printing_)
        throw EPrinter(QStringLiteral("Printer is not currently printing"));
    // The state is cleared before the hook, so the device is idle even when DoEndDoc throws.
    // Listeners hear only when it returns, about the Destination it left.
    printing_ = false;
    painter_ = nullptr;
    DoEndDoc();
    TPrintListener::Tell(PrintedNotice(Destination()));
}

void TPrinterDevice::Abort()
{
    // Aborting an idle device does nothing, so Abort may be called unconditionally.
    if (!printing_)
        return;
    printing_ = false;
    aborted_ = true;
    painter_ = nullptr;
    DoAbort();
}

// ---- print notices

QString PrintedNotice(const QString& destination) { return QStringLiteral("Printed to ") + destination; }

namespace {

std::vector<TPrintListener*>& PrintListeners()
{
    static std::vector<TPrintListener*> listeners;
    return listeners;
}

}  // namespace

// Each listener registers itself on construction and removes itself on destruction.
TPrintListener::TPrintListener(THeard heard) : heard_(std::move(heard)) { PrintListeners().push_back(this); }

TPrintListener::~TPrintListener()
{
    std::vector<TPrintListener*>& listeners = PrintListeners();
    listeners.erase(std::remove(listeners.begin(), listeners.end(), this), listeners.end());
}

void TPrintListener::Tell(const QString& notice)
{
    // A listener may go while it hears (a preview that closes): walk a copy
    // and skip those no longer there.
    const std::vector<TPrintListener*> listeners = PrintListeners();
    // A listener added during the walk is not told this notice.
    for (TPrintListener* listener : listeners) {
        const std::vector<TPrintListener*>& now = PrintListeners();
        if (std::find(now.begin(), now.end(), listener) != now.end() && listener->heard_)
            listener->heard_(notice);
    }
}

// ---- TPrinterBackend

TPrinterBackend::~TPrinterBackend() = default;

// ---- TPrinters

TPrinters::TPrinters() : fallback_(std::make_unique<TPdfPrinterBackend>(UserDataDir() + QStringLiteral("/printed"))) {}

TPrinters::~TPrinters() = default;

TPrinters& TPrinters::Instance()
{
    // Built on first call; its fallback writes into a "printed" folder under UserDataDir.
    static TPrinters printers;
    return printers;
}

void TPrinters::SetBackend(std::unique_ptr<TPrinterBackend> backend)
{
    // A running job keeps its printer to the end.
    if (device_ && device_->Printing())
        throw EPrinter(QStringLiteral("Printing in progress"));
    // References returned earlier by Printer() refer to this device and are not valid after the
    // reset.
    device_.reset();
    backend_ = std::move(backend);
    // -1 makes the next lookup use the new backend's default printer.
    index_ = -1;
}

void TPrinters::SetFallback(std::unique_ptr<TPrinterBackend> fallback)
{
    if (device_ && device_->Printing())
        throw EPrinter(QStringLiteral("Printing in progress"));
    device_.reset();
    fallback_ = std::move(fallback);
    index_ = -1;
}

const TPrinterBackend* TPrinters::Active() const
{
    // A backend listing no printer counts as none, so the fallback takes over.
    if (backend_ && !backend_->PrinterNames().isEmpty())
        return backend_.get();
    return fallback_.get();
}

bool TPrinters::UsingFallback() const { return Active() && Active() == fallback_.get(); }

QStringList TPrinters::Printers() const
{
    const TPrinterBackend* active = Active();
    return active ? active->PrinterNames() : QStringList();
}

int TPrinters::DefaultIndex() const
{
    const TPrinterBackend* active = Active();
    if (!active || active->PrinterNames().isEmpty())
        return -1;
    const int d = active->DefaultIndex();
    // A backend default out of range falls back to the first printer.
    return d >= 0 && d < active->PrinterNames().size() ? d : 0;
}

// A stored index no longer in range gives the default instead.
int TPrinters::PrinterIndex() const { return index_ >= 0 && index_ < Count() ? index_ : DefaultIndex(); }

void TPrinters::SetPrinterIndex(int index)
{
    // -1 asks for the default, which is resolved now and stored, so a later change of default is
    // not followed.
    if (index < -1 || index >= Count())
        throw ERangeError(QStringLiteral("Printer selected is not valid"));
    const int resolved = index == -1 ? DefaultIndex() : index;
    if (device_ && device_->Printing())
        throw EPrinter(QStringLiteral("Printing in progress"));
    index_ = resolved;
    device_.reset();
}

TPrinterDevice& TPrinters::Printer()
{
    const int index = PrinterIndex();
    if (index < 0)
        throw EPrinter(QStringLiteral("There is no default printer currently selected"));
    // Made for the current index on first use and kept until a setter resets it.
    if (!device_) {
        device_ = Active()->CreateDevice(index);
        if (!device_)
            throw EPrinter(QStringLiteral("Printer selected is not valid"));
    }
    return *device_;
}

}  // namespace lum
