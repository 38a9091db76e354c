/*
 * Maps the engine's paper sizes and bins onto platform printer codes, through two tables indexed
 * by enum position. It also keeps TPrinterSettings in step with one bound TPrinterDevice.
 * ReadFromPrinter copies every value from the device, turning pixel measures into tenths of a
 * millimetre, and ApplySettings writes the values back before a job. The copies, duplex, bin and
 * paper-size setters ignore values the bound printer does not support, and without a printer they
 * keep whatever is set. The report's persistent settings are registered with their defaults.
 */
#include "engine/pages/printer_settings.h"

#include "framework/format/rounding.h"
#include "framework/system/paper_sizes.h"

#include <cmath>

namespace lum {

LUM_REGISTER(TQRPrinterSettings)

LUM_REGISTER(TQReportPrinterSettings,
    // name         getter / setter                                  default
    Prop("Copies",    &Self::Copies,    &Self::SetCopies)                .Default(1),
    Prop("Duplex",    &Self::Duplex,    &Self::SetDuplex)                .Default(false),
    Prop("FirstPage", &Self::FirstPage, &Self::SetFirstPage)             .Default(0),
    Prop("LastPage",  &Self::LastPage,  &Self::SetLastPage)              .Default(0),
    Prop("OutputBin", &Self::OutputBin, &Self::SetOutputBin)             .Default(TQRBin::Auto))

namespace {

// One paper row: portrait width and length in millimetres.
struct TPaperRow {
    double width;
    double length;
};

// Portrait millimetres, indexed by TQRPaperSize; Default and Custom have none.
constexpr TPaperRow kPaperTable[kQRPaperSizeCount] = {
    {0, 0},                                                   // Default
    {215.9, 279.4}, {215.9, 279.4}, {279.4, 431.8}, {431.8, 279.4}, {215.9, 355.6},  // Letter .. Legal
    {139.7, 215.9}, {190.5, 254},   {297, 420},     {210, 297},     {210, 297},      // Statement .. A4Small
    {148, 210},     {250, 354},     {182, 257},     {215.9, 330.2}, {215, 275},      // A5 .. Quarto
    {254, 355.6},   {279.4, 431.8}, {215.9, 279},   {98.43, 225.4}, {104.8, 241.3},  // qr10X14 .. Env10
    {114.3, 263.5}, {101.6, 279.4}, {127, 292.1},   {100, 100},     {100, 100},      // Env11 .. DSheet
    {100, 100},                                                                      // ESheet
    {0, 0},                                                                          // Custom
};

// Indexed by TQRBin position. First and Upper share one code, and so do Cassette and Last.
constexpr int kBinCodes[kQRBinCount] = {
    kBinUpper,    kBinUpper,       kBinLower,       kBinMiddle,       kBinManual,   kBinEnvelope, kBinEnvManual,
    kBinAuto,     kBinTractor,     kBinSmallFormat, kBinLargeFormat,  kBinLargeCapacity, kBinCassette, kBinCassette,
};

// Converts a device pixel count to tenths of a millimetre: 300 pixels at 600 ppi give 300/600*254
// = 127. A resolution of zero or less gives 0 instead of dividing by it.
int Tenths(double pixels, int pixelsPerInch)
{
    return pixelsPerInch > 0 ? RoundClamped(pixels / pixelsPerInch * 254) : 0;
}

}  // namespace

int QRPaperCode(TQRPaperSize size)
{
    // Every size except Custom uses its enum position as the printer code.
    return size == TQRPaperSize::Custom ? kPaperCodeUser : static_cast<int>(size);
}

int QRBinCode(TQRBin bin)
{
    // bin must be a valid TQRBin, since its position indexes kBinCodes directly.
    return kBinCodes[static_cast<int>(bin)];
}

bool IsTablePaperSize(TQRPaperSize size)
{
    return size != TQRPaperSize::Default && size != TQRPaperSize::Custom;
}

double QRPaperWidthMM(TQRPaperSize size)
{
    return kPaperTable[static_cast<int>(size)].width;
}

double QRPaperLengthMM(TQRPaperSize size)
{
    return kPaperTable[static_cast<int>(size)].length;
}

TPrinterSettings::TPrinterSettings()
{
    // Every size counts as supported until a printer has been read.
    supported_.fill(true);
}

void TPrinterSettings::SetPrinter(TPrinterDevice* printer)
{
    // Binding only reads from the printer; it applies nothing to it.
    printer_ = printer;
    if (printer_)
        ReadFromPrinter();
}

void TPrinterSettings::ReadFromPrinter()
{
    if (!printer_)
        return;
    TPrinterDevice& p = *printer_;
    // No driver file or port behind a printer here: the name is all there is.
    device_ = p.Name();
    driver_.clear();
    port_.clear();
    const QSize ppi = p.Resolution();
    pixelsPerInchX_ = ppi.width();
    pixelsPerInchY_ = ppi.height();
    // A printer without copies support reads as one copy; duplex likewise reads as off unless it
    // is supported.
    copies_ = p.SupportsCopies() ? p.Copies() : 1;
    outputBin_ = TQRBin::First;
    // The bin becomes the first position whose code equals the printer's default. So a default of
    // the upper code gives First rather than Upper, and a code with no match leaves First.
    if (!p.Bins().empty()) {
        for (int b = 0; b < kQRBinCount; ++b) {
            if (kBinCodes[b] == p.DefaultBin()) {
                outputBin_ = static_cast<TQRBin>(b);
                break;
            }
        }
    }
    duplex_ = p.SupportsDuplex() && p.Duplex();
    orientation_ = p.Orientation();
    const QPoint offset = p.PhysicalOffset();
    leftOffset_ = Tenths(offset.x(), pixelsPerInchX_);
    topOffset_ = Tenths(offset.y(), pixelsPerInchY_);
    // The size becomes the first position whose code equals the printer's paper code; an unmatched
    // code leaves Default.
    paperSize_ = TQRPaperSize::Default;
    for (int s = 0; s < kQRPaperSizeCount; ++s) {
        if (QRPaperCode(static_cast<TQRPaperSize>(s)) == p.PaperCode()) {
            paperSize_ = static_cast<TQRPaperSize>(s);
            break;
        }
    }
    // The measured sheet, as the printer has it (orientation applied).
    const QSize sheet = p.PhysicalSize();
    paperWidth_ = Tenths(sheet.width(), pixelsPerInchX_);
    paperLength_ = Tenths(sheet.height(), pixelsPerInchY_);
    // Support is rebuilt from the printer's own list. Codes outside 0..kPaperCodeLast are ignored,
    // and Custom is always allowed.
    supported_.fill(false);
    for (int code : p.SupportedPaperCodes())
        if (code >= 0 && code <= kPaperCodeLast)
            supported_[code] = true;
    supported_[static_cast<int>(TQRPaperSize::Custom)] = true;
}

void TPrinterSettings::ApplySettings()
{
    if (!printer_)
        return;
    TPrinterDevice& p = *printer_;
    // Custom dimensions are passed in millimetres (tenths divided by ten), before the paper code
    // is set. Default leaves the printer's paper as it is, and duplex is only ever switched on
    // here, never off.
    if (paperSize_ == TQRPaperSize::Custom)
        p.SetUserPaperSize(QSizeF(paperWidth_ / 10.0, paperLength_ / 10.0));
    if (duplex_)
        p.SetDuplex(true);
    if (paperSize_ != TQRPaperSize::Default)
        p.SetPaperCode(QRPaperCode(paperSize_));
    p.SetCopies(copies_);
    p.SetBin(QRBinCode(outputBin_));
    p.SetOrientation(orientation_);
}

void TPrinterSettings::SetCopies(int copies)
{
    // With a printer bound, a count is kept only when the printer supports copies and the count is
    // at least one.
    if (!printer_ || (printer_->SupportsCopies() && copies >= 1))
        copies_ = copies;
}

void TPrinterSettings::SetDuplex(bool duplex)
{
    if (!printer_ || printer_->SupportsDuplex())
        duplex_ = duplex;
}

void TPrinterSettings::SetOutputBin(TQRBin bin)
{
    // With a printer bound, the bin must match one of the printer's listed bins by code.
    if (printer_) {
        bool known = false;
        for (const TPrinterBin& b : printer_->Bins())
            known = known || b.code == QRBinCode(bin);
        if (!known)
            return;
    }
    outputBin_ = bin;
}

void TPrinterSettings::SetOrientation(TPrinterOrientation orientation)
{
    orientation_ = orientation;
}

void TPrinterSettings::SetPaperSize(TQRPaperSize size)
{
    // Default is accepted even while a printer is bound.
    if (size == TQRPaperSize::Default || !printer_ || Supported(size))
        paperSize_ = size;
}

void TPrinterSettings::SetPaperWidth(int width)
{
    // Width and length change only while the size is Custom, so the size must be set first.
    if (paperSize_ == TQRPaperSize::Custom)
        paperWidth_ = width;
}

void TPrinterSettings::SetPaperLength(int length)
{
    if (paperSize_ == TQRPaperSize::Custom)
        paperLength_ = length;
}

}  // namespace lum
