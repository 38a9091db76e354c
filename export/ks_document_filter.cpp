/*
 * Turns each printable into document records at its position in printer units. Start takes the
 * title, page count, frame and margins from the report and starts the document, and TextOut builds
 * a text record measured with a screen font. BeforePrintable and the After calls bracket each
 * printable, collecting its text pieces and writing its box, picture or shape. A band is buffered
 * from its first printable and written after its own box once its last enabled printable is done,
 * and Put routes each piece to the open printable, the open band or the page.
 */
#include "export/ks_document_filter.h"

#include "engine/model/bands.h"
#include "engine/model/frame.h"
#include "engine/model/report.h"
#include "engine/pages/printer.h"
#include "engine/printables/printable.h"
#include "framework/core/properties.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/text_metrics.h"

#include <cmath>

namespace lum {

LUM_REGISTER(TKsQRDocumentFilter)

namespace {

// Fonts measure alike when their name, size and style bits match, so this string keys the measure
// cache.
QString MeasureKey(const TFont& font)
{
    return font.Name() + QLatin1Char('/') + QString::number(font.Size()) + QLatin1Char('/') +
        QString::number(font.Style().Bits());
}

}  // namespace

TKsQRDocumentFilter::TKsQRDocumentFilter(const QString& fileName) : TKsQRExportFilter(fileName) {}

TKsQRDocumentFilter::~TKsQRDocumentFilter() = default;

void TKsQRDocumentFilter::Start(int paperWidth, int paperHeight, TFont* font)
{
    lines_.clear();
    lineCount_ = 0;
    printable_ = nullptr;
    insideBand_ = false;
    band_ = nullptr;
    bandText_.clear();
    title_.clear();
    printerPageCount_ = 0;
    // Without a report or a printer the title stays empty and the page count stays 0.
    if (TQRPrinter* printer = Report() ? Report()->QRPrinter() : nullptr) {
        title_ = printer->Title();
        printerPageCount_ = printer->PageCount();
    }
    frame_ = std::make_unique<TQRFrame>();
    double margins[4] = {0, 0, 0, 0};
    if (Report()) {
        frame_->Assign(Report()->Frame());
        const TQRPage& page = *Report()->Page();
        margins[0] = page.Native(TQRPage::kLeftMargin);
        margins[1] = page.Native(TQRPage::kTopMargin);
        margins[2] = page.Native(TQRPage::kRightMargin);
        margins[3] = page.Native(TQRPage::kBottomMargin);
    }
    for (int i = 0; i < 4; ++i)
        marginsNative_[i] = margins[i];
    paperWidth_ = paperWidth;
    paperHeight_ = paperHeight;
    // The inherited Start clears the failed state: it comes first, so a
    // document that cannot start stays failed.
    Inherited::Start(paperWidth, paperHeight, font);
    pageWidth_ = XUnit(paperWidth);
    // The height is the absolute distance between the converted bottom and top, so it stays
    // positive whichever way YUnit runs.
    pageHeight_ = std::abs(YUnit(paperHeight) - YUnit(0));
    leftMargin_ = XUnit(margins[0]);
    topMargin_ = YUnit(margins[1]);
    rightMargin_ = XUnit(margins[2]);
    bottomMargin_ = YUnit(margins[3]);
    StartDocument();
}

void TKsQRDocumentFilter::EndPage()
{
    // A band whose last printable never came is closed here, so its text is not lost at the page
    // break.
    if (insideBand_ && !Failed())
        EndBand();
    Inherited::EndPage();
}

void TKsQRDocumentFilter::Finish()
{
    // A failed document is not finished, but the buffers are cleared and the inherited Finish
    // still runs.
    if (!Failed())
        FinishDocument();
    lines_.clear();
    bandText_.clear();
    frame_.reset();
    Inherited::Finish();
}

TKsQrTextRec TKsQRDocumentFilter::MakeTextRec(double x, double y, const TFont& font, TColor backgroundColor,
                                              TAlignment alignment, const QString& text) const
{
    // Sizes are measured on the screen, scaled to native units by ScreenToNative, then converted
    // through XUnit or YUnit.
    const TTextMeasure& measure = ScreenMeasure(font);
    TKsQrTextRec rec;
    rec.OriginalText = text;
    rec.Text = EscapeString(text);
    rec.Left = XUnit(x);
    rec.Top = YUnit(y);
    const double width = ScreenToNative(measure.Width(text));
    const double height = ScreenToNative(measure.Metric().Height);
    const double ascent = ScreenToNative(measure.Metric().Ascent);
    // Each size is the converted distance between the text's two ends, so it comes out in the
    // document's units whatever the printer's scale.
    rec.Width = std::abs(XUnit(x + width) - XUnit(x));
    rec.Height = std::abs(YUnit(y + height) - YUnit(y));
    rec.Ascent = std::abs(YUnit(y + ascent) - YUnit(y));
    rec.FontName = font.Name();
    rec.FontSize = font.Size();
    rec.FontColor = font.Color();
    const TFontStyles style = font.Style();
    // Each style the font has sets one flag; bold italic gives kKsBold | kKsItalic.
    rec.FontStyle = (style.Contains(fsBold) ? kKsBold : 0) | (style.Contains(fsItalic) ? kKsItalic : 0) |
        (style.Contains(fsUnderline) ? kKsUnderline : 0) | (style.Contains(fsStrikeOut) ? kKsStrikeOut : 0);
    rec.Alignment = alignment;
    rec.BackgroundColor = backgroundColor;
    return rec;
}

void TKsQRDocumentFilter::TextOut(double x, double y, TFont* font, TColor backgroundColor, TAlignment alignment,
                                  const QString& text)
{
    if (Failed())
        return;
    // A text without a font is measured with a default font.
    TFont none;
    TextOutput(MakeTextRec(x, y, font ? *font : none, backgroundColor, alignment, text));
    // lineCount_ counts the texts since the last BeforePrintable; AfterTextPrintable uses it to
    // size the block.
    ++lineCount_;
}

const TTextMeasure& TKsQRDocumentFilter::ScreenMeasure(const TFont& font) const
{
    // Measures are cached per font key for the filter's life; the returned reference stays valid
    // because each measure is held by its own unique pointer.
    const QString key = MeasureKey(font);
    auto found = measures_.find(key);
    if (found == measures_.end()) {
        TFont screen;
        screen.SetPixelsPerInch(ScreenPixelsPerInch());
        screen.Assign(&font);
        found = measures_.emplace(key, std::make_unique<TTextMeasure>(MakeQFont(screen))).first;
    }
    return *found->second;
}

// Screen pixels become 254 units per inch, that is tenths of a millimetre; 96 pixels at 96 pixels
// per inch give 254.
double TKsQRDocumentFilter::ScreenToNative(double pixels) { return pixels * 254.0 / ScreenPixelsPerInch(); }

// ---- conversions

TKsRect TKsQRDocumentFilter::ConvertRect(double left, double top, double width, double height) const
{
    TKsRect r;
    const QPointF origin = ConvertPos(left, top);
    r.Left = origin.x();
    r.Top = origin.y();
    // Width and height are the absolute distances between the converted corners.
    r.Width = std::abs(XUnit(left + width) - r.Left);
    r.Height = std::abs(YUnit(top + height) - r.Top);
    return r;
}

QPointF TKsQRDocumentFilter::ConvertPos(double x, double y) const { return QPointF(XUnit(x), YUnit(y)); }

double TKsQRDocumentFilter::XUnit(double x) const
{
    TQRPrinter* printer = Report() ? Report()->QRPrinter() : nullptr;
    // Without a printer, positions pass through unconverted.
    return printer ? printer->XPos(x) : x;
}

double TKsQRDocumentFilter::YUnit(double y) const
{
    TQRPrinter* printer = Report() ? Report()->QRPrinter() : nullptr;
    return printer ? printer->YPos(y) : y;
}

QString TKsQRDocumentFilter::NumberText(double value) const
{
    // The default rounding mode sends halves to even, so 2.5 gives 2 and 3.5 gives 4.
    return QString::number(static_cast<qint64>(std::nearbyint(value)));
}

// ---- routing

void TKsQRDocumentFilter::Put(const QByteArray& piece)
{
    // A piece goes to the open printable first, else to the open band's buffer, else straight to
    // the page content.
    if (printable_)
        lines_.append(piece);
    else if (insideBand_)
        bandText_ += piece;
    else
        WritePageContent(piece);
}

void TKsQRDocumentFilter::BeginBand(TQRCustomBand* band, double ofsX, double ofsY)
{
    // The offsets are kept so that EndBand can place the band's box.
    insideBand_ = true;
    band_ = band;
    bandX_ = ofsX;
    bandY_ = ofsY;
    bandText_.clear();
}

void TKsQRDocumentFilter::EndBand()
{
    if (!insideBand_)
        return;
    insideBand_ = false;
    TQRCustomBand* band = band_;
    band_ = nullptr;
    // State is reset before anything is written, so pieces put while the box is written go to the
    // page and not back into the band.
    const QByteArray text = std::move(bandText_);
    bandText_.clear();
    // The box is written only for a band with a frame or a colour other than white, and it is
    // written ahead of the band's text.
    if (band && (band->Frame()->AnyFrame() || ColorToRGB(band->Color()) != ColorToRGB(clWhite))) {
        const TKsRect box = ConvertRect(bandX_, bandY_, band->Size()->NativeWidth(), band->Size()->NativeLength());
        WriteBox(box, band->Color(), ColorToRGB(band->Color()) != ColorToRGB(clWhite), band->Frame());
    }
    WritePageContent(text);
}

// ---- what the printables report

void TKsQRDocumentFilter::PrintableBox(const TQRPrintable& printable, double ofsX, double ofsY, double& left,
                                       double& top, double& width, double& height) const
{
    const TQRPrintableSize& size = *printable.Size();
    left = ofsX + size.Native(TQRPrintableSize::kLeft);
    top = ofsY + size.Native(TQRPrintableSize::kTop);
    width = size.Native(TQRPrintableSize::kWidth);
    height = size.Native(TQRPrintableSize::kHeight);
}

void TKsQRDocumentFilter::BeforePrintable(TQRPrintable* printable, double ofsX, double ofsY)
{
    if (Failed() || !printable)
        return;
    // The first printable of a band opens it; later printables find it already open.
    if (!insideBand_)
        if (auto* band = dynamic_cast<TQRCustomBand*>(printable->Parent()))
            BeginBand(band, ofsX, ofsY);
    printable_ = printable;
    printableX_ = ofsX;
    printableY_ = ofsY;
    // Pieces and the text count start fresh for each printable.
    lines_.clear();
    lineCount_ = 0;
}

void TKsQRDocumentFilter::AfterTextPrintable(TQRPrintable* printable, double ofsX, double ofsY, bool)
{
    if (Failed() || !printable)
        return;
    // The pieces are taken and printable_ is cleared before Put runs, so Put sends them on to the
    // band or the page instead of back into lines_.
    const QList<QByteArray> lines = std::move(lines_);
    lines_.clear();
    const int count = lineCount_;
    printable_ = nullptr;
    double left, top, width, height;
    PrintableBox(*printable, ofsX, ofsY, left, top, width, height);
    if (count > 1) {
        // Text that ran over its box (a stretching memo) makes the block taller.
        const double textHeight = ScreenToNative(ScreenMeasure(*printable->Font()).Metric().Height) * count + 2;
        if (textHeight > height)
            height = textHeight;
    }
    // A transparent printable or a white one gets no fill.
    const bool filled = !printable->Transparent() && ColorToRGB(printable->Color()) != ColorToRGB(clWhite);
    if (filled || printable->Frame()->AnyFrame())
        WriteBox(ConvertRect(left, top, width, height), printable->Color(), filled, printable->Frame());
    for (const QByteArray& line : lines)
        Put(line);
    EndBandIfLast(printable);
}

void TKsQRDocumentFilter::AfterRichTextPrintable(TQRPrintable* printable, double ofsX, double ofsY,
                                                 const QImage& bitmap, bool)
{
    if (Failed() || !printable)
        return;
    printable_ = nullptr;
    lines_.clear();
    double left, top, width, height;
    PrintableBox(*printable, ofsX, ofsY, left, top, width, height);
    // Rich text is written as the bitmap passed in, not as text.
    WritePicture(printable, ConvertRect(left, top, width, height), &bitmap, false);
    EndBandIfLast(printable);
}

void TKsQRDocumentFilter::AfterImagePrintable(TQRPrintable* printable, double ofsX, double ofsY)
{
    if (Failed() || !printable)
        return;
    double left, top, width, height;
    PrintableBox(*printable, ofsX, ofsY, left, top, width, height);
    WritePicture(printable, ConvertRect(left, top, width, height), nullptr, true);
    EndBandIfLast(printable);
}

void TKsQRDocumentFilter::WritePrintableAsPicture(TQRPrintable* printable, double ofsX, double ofsY)
{
    if (Failed() || !printable)
        return;
    double left, top, width, height;
    PrintableBox(*printable, ofsX, ofsY, left, top, width, height);
    TQRPrintable& p = *printable;
    // The bitmap is at least 1 by 1, so a printable of zero size still gives an image.
    QImage image(std::max(1, p.Width()), std::max(1, p.Height()), QImage::Format_RGB32);
    p.PaintOntoBitmap(image);
    WritePicture(printable, ConvertRect(left, top, width, height), &image, true);
}

// At this level, pictures and boxes write nothing.
void TKsQRDocumentFilter::WritePicture(TQRPrintable*, const TKsRect&, const QImage*, bool) {}

void TKsQRDocumentFilter::WriteBox(const TKsRect&, TColor, bool, const TQRFrame*) {}

bool TKsQRDocumentFilter::IsDataBoundPicture(const TObject* printable)
{
    // The walk follows the class chain, so any class derived from TQRDBImage counts too.
    for (const TMetaClass* c = printable ? printable->ClassType() : nullptr; c; c = c->ClassParent())
        if (c->ClassName() == QLatin1String("TQRDBImage"))
            return true;
    return false;
}

int TKsQRDocumentFilter::ChooseImage(TQRPrintable* printable, bool rendered, int count,
                                     const std::function<const TObject*(int)>& sourceOf)
{
    bool unique = rendered || IsDataBoundPicture(printable);
    int reuse = -1;
    // EncodeGraphic may give an index in reuse, and one that is in range is returned first.
    EncodeGraphic(printable, unique, reuse);
    if (reuse >= 0 && reuse < count)
        return reuse;
    // Otherwise a picture that is not unique reuses the first image made from the same printable;
    // -1 asks for a new image.
    if (!unique)
        for (int i = 0; i < count; ++i)
            if (sourceOf(i) == printable)
                return i;
    return -1;
}

TKsQRDocumentFilter::TKsShape TKsQRDocumentFilter::ShapeOf(TQRPrintable* printable)
{
    TKsShape info;
    // Properties are read by name, so any printable with a published Shape, Pen or Brush works;
    // one without Shape is taken as a rectangle.
    info.shape = IsPublishedProp(printable, QStringLiteral("Shape")) ? GetEnumProp(printable, QStringLiteral("Shape"))
                                                                     : QStringLiteral("qrsRectangle");
    info.pen = IsPublishedProp(printable, QStringLiteral("Pen"))
        ? dynamic_cast<TPen*>(GetObjectProp(printable, QStringLiteral("Pen")))
        : nullptr;
    info.brush = IsPublishedProp(printable, QStringLiteral("Brush"))
        ? dynamic_cast<TBrush*>(GetObjectProp(printable, QStringLiteral("Brush")))
        : nullptr;
    return info;
}

void TKsQRDocumentFilter::AfterShapePrintable(TQRPrintable* printable, double ofsX, double ofsY)
{
    if (Failed() || !printable)
        return;
    double left, top, width, height;
    PrintableBox(*printable, ofsX, ofsY, left, top, width, height);
    const TKsShape info = ShapeOf(printable);
    const QString& shape = info.shape;
    TPen* pen = info.pen;
    TBrush* brush = info.brush;
    TQRFrame frame;
    frame.SetColor(pen ? pen->Color() : clBlack);
    // The pen width is at least 1, and a clear pen gives a width of 0.
    frame.SetWidth(pen ? std::max(1, pen->Width()) : 1);
    if (pen && pen->Style() == psClear)
        frame.SetWidth(0);
    // A line 1 or 2 units high still shows as a line 2 units wide.
    if (height >= 1 && height <= 2)
        frame.SetWidth(std::max(frame.Width(), 2));
    bool filled = false;
    if (shape == QLatin1String("qrsHorLine")) {
        // A horizontal line is drawn as the top edge of a zero-high box through the middle; top
        // 100 with height 4 gives a line at 102.
        top += height / 2;
        height = 0;
        frame.SetDrawTop(true);
    } else if (shape == QLatin1String("qrsVertLine")) {
        left += width / 2;
        width = 0;
        frame.SetDrawLeft(true);
    } else if (shape == QLatin1String("qrsTopAndBottom")) {
        frame.SetDrawTop(true);
        frame.SetDrawBottom(true);
    } else if (shape == QLatin1String("qrsRightAndLeft")) {
        frame.SetDrawLeft(true);
        frame.SetDrawRight(true);
    } else {
        frame.SetDrawTop(true);
        frame.SetDrawBottom(true);
        frame.SetDrawLeft(true);
        frame.SetDrawRight(true);
        // Only shapes not matched above, such as qrsRectangle, are filled, and only when the brush
        // is not clear.
        filled = brush && brush->Style() != bsClear;
    }
    // A clear pen turns every edge off, which leaves at most the fill.
    if (pen && pen->Style() == psClear) {
        frame.SetDrawTop(false);
        frame.SetDrawBottom(false);
        frame.SetDrawLeft(false);
        frame.SetDrawRight(false);
    }
    if (filled || frame.AnyFrame())
        WriteBox(ConvertRect(left, top, width, height), brush ? brush->Color() : clWhite, filled, &frame);
    EndBandIfLast(printable);
}

void TKsQRDocumentFilter::EndBandIfLast(TQRPrintable* printable)
{
    // Only a printable whose parent is the open band can end that band.
    if (!insideBand_ || !band_ || printable->Parent() != band_)
        return;
    TQRPrintable* last = nullptr;
    // The band ends after its last enabled printable in control-list order.
    for (TControl* c : band_->ControlList())
        if (auto* p = dynamic_cast<TQRPrintable*>(c); p && p->Enabled())
            last = p;
    if (last == printable)
        EndBand();
}

}  // namespace lum
