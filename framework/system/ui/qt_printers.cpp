/*
 * Connects the printing layer to Qt's printer support. The backend lists printers through
 * QPrinterInfo and creates a device for an index into that list; the device keeps a QPrinter and
 * copies its own paper, orientation, copies, duplex and bin settings onto it in Apply before every
 * use. A document runs DoBeginDoc, then DoNewPage for each further page, then DoEndDoc or DoAbort,
 * with the device owning the QPainter in between. Free functions map Qt paper sources to bin codes
 * and back.
 */
#include "framework/system/ui/qt_printers.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace lum {

// Example: OnlyOne, Qt's source 0, gives bin code 1; sources outside the listed ones give
// kBinAuto.
int BinCodeOfPaperSource(int qtPaperSource)
{
    // Qt numbers the sources from 0 in the order of the bin codes up to
    // LargeCapacity; Cassette sits apart.
    if (qtPaperSource >= QPrinter::OnlyOne && qtPaperSource <= QPrinter::LargeCapacity)
        return qtPaperSource + 1;
    if (qtPaperSource == QPrinter::Cassette)
        return kBinCassette;
    return kBinAuto;
}

int PaperSourceOfBinCode(int binCode)
{
    // Codes without a Qt source give -1, which Apply turns into QPrinter::Auto.
    if (binCode >= kBinUpper && binCode <= kBinLargeCapacity)
        return binCode - 1;
    if (binCode == kBinCassette)
        return QPrinter::Cassette;
    return -1;
}

// ---- TQtPrinterBackend

QStringList TQtPrinterBackend::PrinterNames() const
{
    return QPrinterInfo::availablePrinterNames();
}

int TQtPrinterBackend::DefaultIndex() const
{
    // -1 when there is no default printer or it is not in the list.
    return static_cast<int>(PrinterNames().indexOf(QPrinterInfo::defaultPrinterName()));
}

std::unique_ptr<TPrinterDevice> TQtPrinterBackend::CreateDevice(int index) const
{
    // The list is read again on each call, so the index refers to the printers present now; a
    // printer that has vanished gives null.
    const QStringList names = PrinterNames();
    if (index < 0 || index >= names.size())
        return nullptr;
    const QPrinterInfo info = QPrinterInfo::printerInfo(names[index]);
    if (info.isNull())
        return nullptr;
    return std::make_unique<TQtPrinterDevice>(info);
}

// ---- TQtPrinterDevice

TQtPrinterDevice::TQtPrinterDevice(const QPrinterInfo& info)
    : info_(info), printer_(std::make_unique<QPrinter>(info, QPrinter::HighResolution))
{
    // Starts from the printer's own default page size and duplex mode.
    SetPaperCode(PaperCodeOfPageSize(info_.defaultPageSize()));
    SetDuplex(info_.defaultDuplexMode() != QPrinter::DuplexNone);
}

TQtPrinterDevice::~TQtPrinterDevice()
{
    // A document still open is aborted before its painter ends, so the unfinished job is cancelled
    // instead of completed.
    if (painter_ && painter_->isActive()) {
        printer_->abort();
        painter_->end();
    }
}

QSize TQtPrinterDevice::Resolution() const
{
    const int dpi = printer_->resolution();
    return {dpi, dpi};
}

std::vector<int> TQtPrinterDevice::SupportedPaperCodes() const
{
    std::vector<int> codes = PaperCodesOf(info_.supportedPageSizes());
    // Custom sizes are offered once, at the end, when the printer accepts them.
    if (info_.supportsCustomPageSizes() && (codes.empty() || codes.back() != kPaperCodeUser))
        codes.push_back(kPaperCodeUser);
    return codes;
}

std::vector<TPrinterBin> TQtPrinterDevice::Bins() const
{
    // CUPS does not list its trays through Qt: the printer picks the tray.
    return {{kBinAuto, QStringLiteral("Automatically Select")}};
}

bool TQtPrinterDevice::SupportsDuplex() const
{
    const auto modes = info_.supportedDuplexModes();
    return modes.contains(QPrinter::DuplexLongSide) || modes.contains(QPrinter::DuplexAuto);
}

bool TQtPrinterDevice::SupportsCopies() const
{
    return printer_->supportsMultipleCopies();
}

void TQtPrinterDevice::Apply() const
{
    printer_->setFullPage(false);
    // Const but changes the printer through printer_, so each call brings the printer in line with
    // the current settings.
    printer_->setPageSize(ChosenPageSize());
    printer_->setPageOrientation(Orientation() == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer_->setCopyCount(Copies());
    printer_->setDuplex(Duplex() ? QPrinter::DuplexLongSide : QPrinter::DuplexNone);
    const int source = PaperSourceOfBinCode(Bin());
    printer_->setPaperSource(source < 0 ? QPrinter::Auto : static_cast<QPrinter::PaperSource>(source));
}

QPrinter& TQtPrinterDevice::Printer()
{
    Apply();
    return *printer_;
}

QMarginsF TQtPrinterDevice::UnprintableMargins() const
{
    // Portrait is forced so the margins come back in portrait terms whatever the chosen
    // orientation; the printer keeps these settings until the next Apply.
    printer_->setPageSize(ChosenPageSize());
    printer_->setPageOrientation(QPageLayout::Portrait);
    const QPageLayout layout = printer_->pageLayout();
    const QMarginsF m = layout.minimumMargins();
    // To millimetres from the layout's unit.
    const QPageLayout::Unit unit = layout.units();
    // Example: 18 points times 25.4 / 72 gives 6.35 mm.
    const qreal toMm = unit == QPageLayout::Millimeter ? 1.0
        : unit == QPageLayout::Point                   ? 25.4 / 72
        : unit == QPageLayout::Inch                    ? 25.4
        : unit == QPageLayout::Pica                    ? 25.4 / 6
        : unit == QPageLayout::Didot                   ? 0.375
        : unit == QPageLayout::Cicero                  ? 4.5
                                                       : 1.0;
    return {m.left() * toMm, m.top() * toMm, m.right() * toMm, m.bottom() * toMm};
}

QPainter* TQtPrinterDevice::DoBeginDoc(const QString& title)
{
    Apply();
    printer_->setDocName(title);
    // Kept as a member so DoEndDoc, DoAbort and the destructor can end it; on a failed begin it
    // stays set but inactive.
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get()))
        return nullptr;
    return painter_.get();
}

void TQtPrinterDevice::DoNewPage()
{
    if (!printer_->newPage())
        throw EPrinter(QStringLiteral("Cannot start a new page on %1").arg(Name()));
}

void TQtPrinterDevice::DoEndDoc()
{
    // The painter is released before throwing, so a failed end leaves no painter behind.
    const bool ok = painter_->end();
    painter_.reset();
    if (!ok)
        throw EPrinter(QStringLiteral("Printing on %1 failed").arg(Name()));
}

void TQtPrinterDevice::DoAbort()
{
    // Requires an open document, since painter_ is used without a check.
    printer_->abort();
    painter_->end();
    painter_.reset();
}

}  // namespace lum
