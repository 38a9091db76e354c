#include "engine/printables/custom_label.h"

#include "engine/model/bands.h"
#include "engine/model/report.h"
#include "engine/pages/export_filter.h"
#include "engine/pages/printer.h"
#include "engine/printables/text_box.h"
#include "framework/core/filer.h"
#include "framework/format/rounding.h"
#include "framework/graphics/canvas.h"

#include <algorithm>
#include <cmath>

namespace lum {

namespace {

// Larger sizes read from a file are taken as damage, not as a font.
constexpr int kMaxStoredFontSize = 1000;

const QString& WText()
{
    static const QString w = QStringLiteral("W");
    return w;
}

// What of a line can stand on a page: a line longer than any page is cut
// on the side away from its anchor, so drawing it costs no more than a page.
QString VisiblePart(const QString& line, TAlignment alignment)
{
    const qsizetype n = line.size();
    if (n <= kQRMaxMeasuredLength)
        return line;
    qsizetype from = 0;
    if (alignment == taRightJustify)
        from = n - kQRMaxMeasuredLength;
    else if (alignment == taCenter)
        from = (n - kQRMaxMeasuredLength) / 2;
    qsizetype count = kQRMaxMeasuredLength;
    // Never half a surrogate pair at either end.
    if (from > 0 && line.at(from).isLowSurrogate()) {
        ++from;
        --count;
    }
    if (from + count < n && line.at(from + count - 1).isHighSurrogate())
        --count;
    return line.mid(from, count);
}

// Zoomed widths in whole pixels, without overflow however wide the text.
int Zoomed(int64_t pixels, int zoom)
{
    return static_cast<int>(std::clamp<int64_t>(pixels * zoom / 100, 0, kQRUnmeasuredWidth));
}

bool SameText(const QString& a, const QString& b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

uint32_t TextAlignFlags(TAlignment alignment)
{
    switch (alignment) {
    case taRightJustify: return textalign::kRight | textalign::kTop;
    case taCenter: return textalign::kCenter | textalign::kTop;
    case taLeftJustify: break;
    }
    return textalign::kLeft | textalign::kTop;
}

}  // namespace

// What a run may change and puts back, so nothing of it reaches a save.
struct TQRCustomLabel::TSnapshot {
    QString caption;
    QString printCaption;
    QStringList lines;
    TRect bounds;
    double size[4] = {};
    TFont font;
    bool parentFont = true;
};

LUM_REGISTER(TQRCustomLabel)

TQRCustomLabel::TQRCustomLabel(TComponent* owner) : TQRPrintable(owner), lines_(std::make_unique<TStringList>())
{
    lines_->OnChange = TNotifyEvent(this, &TQRCustomLabel::LinesChanged);
}

TQRCustomLabel::~TQRCustomLabel() { lines_->OnChange.Clear(); }

bool TQRCustomLabel::GetCaptionBased() const { return true; }

TMeasureCanvas& TQRCustomLabel::ScreenCanvas() const
{
    const int ppi = ScreenPixelsPerInch();
    if (!screen_ || screen_->PixelsPerInchX() != ppi)
        screen_ = std::make_unique<TMeasureCanvas>(ppi, ppi);
    screen_->SetFont(Font());
    return *screen_;
}

void TQRCustomLabel::SetCaption(const QString& v)
{
    if (v == TControl::Caption()) {
        printCaption_ = v;
        FormatLines();
        return;
    }
    TControl::SetCaption(v);  // TextChanged takes it further
}

void TQRCustomLabel::TextChanged()
{
    printCaption_ = TControl::Caption();
    FormatLines();
    TQRPrintable::TextChanged();
}

void TQRCustomLabel::SetPrintCaption(const QString& v) { SetPrintCaption(QString(v)); }

void TQRCustomLabel::SetLines(TStrings* lines) { lines_->Assign(lines); }

void TQRCustomLabel::LinesChanged(TObject*)
{
    FormatLines();
    Invalidate();
}

void TQRCustomLabel::SetAutoSize(bool v)
{
    autoSize_ = v;
    FormatLines();
    Invalidate();
}

void TQRCustomLabel::SetWordWrap(bool v)
{
    wordWrap_ = v;
    FormatLines();
    Invalidate();
}

void TQRCustomLabel::SetBiDiMode(TBiDiMode v)
{
    biDiMode_ = v;
    FormatLines();
    Invalidate();
}

bool TQRCustomLabel::UseRightToLeftAlignment() const { return biDiMode_ == bdRightToLeft; }

void TQRCustomLabel::SetMeasure(TQRLabelMeasure measure)
{
    measure_ = std::move(measure);
    FormatLines();
}

int TQRCustomLabel::TextWidth(const QString& text) const
{
    if (measure_.width)
        return measure_.width(text);
    if (text.size() > kQRMaxMeasuredLength)
        return kQRUnmeasuredWidth;
    try {
        const int w = ScreenCanvas().TextWidth(text);
        if (TCustomQReport* report = ParentReport())
            return Zoomed(int64_t{w} + 1, report->Zoom());
        return w;
    } catch (const Exception&) {
        return 0;
    }
}

int TQRCustomLabel::TextWidthBound(const QString& text) const
{
    if (measure_.width)
        return measure_.width(text);
    if (text.size() > kQRMaxMeasuredLength)
        return -1;
    try {
        const int w = ScreenCanvas().TextWidthBound(text);
        if (w < 0)
            return -1;
        if (TCustomQReport* report = ParentReport())
            return Zoomed(int64_t{w} + 1, report->Zoom());
        return w;
    } catch (const Exception&) {
        return -1;
    }
}

int TQRCustomLabel::LineHeight() const
{
    if (measure_.lineHeight)
        return measure_.lineHeight();
    try {
        const int h = ScreenCanvas().TextHeight(WText());
        if (TCustomQReport* report = ParentReport())
            return Zoomed(h, report->Zoom());
        return h;
    } catch (const Exception&) {
        return 0;
    }
}

// ---------------------------------------------------------------- formatting

QStringList TQRCustomLabel::SourceLines() const { return lines_->ToStringList(); }

void TQRCustomLabel::FormatText(const QString& text)
{
    TQRWrapRules rules;
    rules.width = Width();
    rules.autoSize = autoSize_;
    rules.wordWrap = wordWrap_;
    QRFormatText(
        text, rules, [this](const QString& s) { return TextWidth(s); }, formatted_);
}

// Bounds follow the text only at design time: a run lays out in its own
// terms and leaves the control as it was. There the width the text asks for
// is measured only when a print draws the box (an export does not).
inline void TQRCustomLabel::FinishPrintFormat() { layoutWidth_ = autoSize_ && ParentReport() ? kUnmeasured : Width(); }

void TQRCustomLabel::FormatLines()
{
    // While loading, every property read would lay the text out again;
    // Loaded does it once when all are in.
    if (!Parent() || formatting_ || (IsLoading() && !loadedFormat_))
        return;
    // A run's usual text, one piece in a box that follows it, is its own
    // single line: nothing to measure, and the line's storage is reused.
    if (IsPrinting() && autoSize_ && GetCaptionBased() && QRIsOnePiece(printCaption_)) {
        // Shared copies: each costs a reference, the previous text's is let go.
        laidOutCaption_ = QString(printCaption_);
        if (formatted_.size() == 1)
            formatted_.first() = QString(printCaption_);
        else
            formatted_ = QStringList{printCaption_};
        FinishPrintFormat();
        return;
    }
    formatting_ = true;
    try {
        formatted_.clear();
        if (GetCaptionBased()) {
            laidOutCaption_ = printCaption_;
            FormatText(printCaption_);
        } else {
            const QStringList source = SourceLines();
            if (!source.isEmpty()) {
                if (autoSize_)
                    formatted_ = source;
                else
                    for (const QString& line : source)
                        FormatText(line);
            } else if (IsDesigning()) {
                FormatText(Name());
            }
        }
        FinishFormat();
    } catch (...) {
        formatting_ = false;
        throw;
    }
    formatting_ = false;
}

int TQRCustomLabel::AutoSizeWidth() const
{
    int widest = 0;
    for (const QString& line : formatted_)
        widest = std::max(widest, QRBoundedWidth(line, [this](const QString& s) { return TextWidth(s); }));
    if (Frame()->DrawLeft())
        widest += Frame()->Width();
    if (Frame()->DrawRight())
        widest += Frame()->Width();
    return widest;
}

int TQRCustomLabel::LayoutWidthBound() const
{
    if (layoutWidth_ != kUnmeasured)
        return layoutWidth_;
    int widest = 0;
    for (const QString& line : formatted_) {
        const int bound = TextWidthBound(line);
        if (bound < 0)
            return -1;
        widest = std::max(widest, bound);
    }
    if (Frame()->DrawLeft())
        widest += Frame()->Width();
    if (Frame()->DrawRight())
        widest += Frame()->Width();
    return widest;
}

int TQRCustomLabel::LayoutWidth()
{
    if (layoutWidth_ == kUnmeasured)
        layoutWidth_ = AutoSizeWidth();
    return layoutWidth_;
}

void TQRCustomLabel::FinishFormat()
{
    if (IsPrinting()) {
        FinishPrintFormat();
        return;
    }
    const bool mayResize = !IsLoading();
    const int minHeight = LineHeight() + 1;
    int left = Left();
    int width = Width();
    int height = Height();
    if (GetCaptionBased() && height < minHeight)
        height = minHeight;
    layoutWidth_ = width;
    if (autoSize_ && ParentReport()) {
        const int widest = AutoSizeWidth();
        layoutWidth_ = widest;
        const int growth = widest - width;
        switch (LayoutAlignment()) {
        case taRightJustify: left -= growth; break;
        case taCenter: left -= growth / 2; break;  // toward zero
        case taLeftJustify: break;
        }
        width = widest;
        const bool empty =
            std::all_of(formatted_.begin(), formatted_.end(), [](const QString& l) { return l.isEmpty(); });
        if ((empty && IsDesigning()) || height < minHeight)
            height = minHeight;
    }
    if (mayResize && (left != Left() || width != Width() || height != Height()))
        SetBounds(left, Top(), width, height);
}

void TQRCustomLabel::SetName(const QString& name)
{
    const bool follow = !IsLoading() && (Caption().isEmpty() || Caption() == Name());
    TQRPrintable::SetName(name);
    if (follow)
        SetCaption(name);
}

void TQRCustomLabel::SetParent(TWinControl* parent)
{
    TQRPrintable::SetParent(parent);
    FormatLines();
}

void TQRCustomLabel::FontChanged()
{
    printerLineHeight_ = {};
    TQRPrintable::FontChanged();
    FormatLines();
}

void TQRCustomLabel::Loaded()
{
    TQRPrintable::Loaded();
    if (fontSize_ > 0 && fontSize_ <= kMaxStoredFontSize && Font()->Size() != fontSize_)
        Font()->SetSize(fontSize_);
    loadedFormat_ = true;
    try {
        FormatLines();
    } catch (...) {
        loadedFormat_ = false;
        throw;
    }
    loadedFormat_ = false;
}

void TQRCustomLabel::DefineProperties(TFiler& filer)
{
    TQRPrintable::DefineProperties(filer);
    filer.DefineProperty(
        QStringLiteral("FontSize"), [this](TReader& reader) { ReadFontSize(reader); },
        [this](TWriter& writer) { WriteFontSize(writer); }, true);
}

void TQRCustomLabel::ReadFontSize(TReader& reader) { fontSize_ = reader.ReadInteger(); }

void TQRCustomLabel::WriteFontSize(TWriter& writer) { writer.WriteInteger(Font()->Size()); }

// ---------------------------------------------------------------- a run

void TQRCustomLabel::Prepare()
{
    TQRPrintable::Prepare();
    snapshot_ = std::make_unique<TSnapshot>();
    snapshot_->caption = Caption();
    snapshot_->printCaption = printCaption_;
    snapshot_->lines = lines_->ToStringList();
    snapshot_->bounds = BoundsRect();
    for (int i = 0; i < 4; ++i)
        snapshot_->size[i] = Size()->Native(i);
    snapshot_->font.Assign(Font());
    snapshot_->parentFont = ParentFont();
    currentLine_ = 0;
    printerLineHeight_ = {};
    SetFinished(true);
}

void TQRCustomLabel::Unprepare()
{
    TQRPrintable::Unprepare();
    printerLineHeight_ = {};
    currentLine_ = 0;
    SetFinished(true);
    std::unique_ptr<TSnapshot> saved = std::move(snapshot_);
    if (!saved)
        return;
    if (!Font()->SameAs(saved->font))
        Font()->Assign(&saved->font);
    if (ParentFont() != saved->parentFont)
        SetParentFont(saved->parentFont);
    if (lines_->ToStringList() != saved->lines)
        lines_->SetStringList(saved->lines);
    if (Caption() != saved->caption)
        TControl::SetCaption(saved->caption);
    printCaption_ = saved->printCaption;
    FormatLines();
    if (BoundsRect() != saved->bounds)
        SetBounds(saved->bounds.Left, saved->bounds.Top, saved->bounds.Width(), saved->bounds.Height());
    for (int i = 0; i < 4; ++i)
        Size()->SetNative(i, saved->size[i]);
}

// Asked for once a line a print: the check of what it was measured for stays
// in the caller, the measuring does not.
inline double TQRCustomLabel::PrinterLineHeight(TQRPrinter& printer)
{
    // Measured once for the font on the device; a change of the font
    // forgets it. Text is drawn only after its font is set again.
    const TLineHeight& cached = printerLineHeight_;
    if (const TCanvas* canvas = printer.Canvas(); canvas && cached.canvas == canvas &&
        cached.pixelsPerInch == canvas->Font()->PixelsPerInch() &&
        cached.fontPixelsPerInch == Font()->PixelsPerInch() && cached.yFactor == printer.YFactor() &&
        printer.YFactor() > 0)
        return cached.height;
    return MeasurePrinterLineHeight(printer);
}

double TQRCustomLabel::MeasurePrinterLineHeight(TQRPrinter& printer)
{
    if (TCanvas* canvas = printer.Canvas(); canvas && printer.YFactor() > 0) {
        // The key is taken before the font is set, as the check reads it.
        const int ppi = canvas->Font()->PixelsPerInch();
        const int fontPpi = Font()->PixelsPerInch();
        canvas->SetFont(Font());
        printerLineHeight_ = {canvas, ppi, fontPpi, printer.YFactor(), canvas->TextHeight(WText()) / printer.YFactor()};
        return printerLineHeight_.height;
    }
    // No page to measure on: the screen device stands in.
    return ScreenCanvas().TextHeight(WText()) * 254.0 / ScreenPixelsPerInch();
}

// Taken into Print, its only caller: an export pass runs it for every field.
inline void TQRCustomLabel::PrintToFilter(TCustomQReport& report, TQRPrinter& printer, double ofsX, double ofsY)
{
    // Print's path without a fill, a frame or a band to grow.
    const double lineHeight = PrinterLineHeight(printer);
    FormatLines();
    const TAlignment alignment = LayoutAlignment();
    const TQRTextBox box = QRTextBox(*this, ofsX, ofsY, alignment, 0);
    TQRExportFilter* filter = report.ExportFilter();
    const double bottom = box.top + box.height + 1;
    int line = 0;
    double y = box.textY;
    for (; line < formatted_.size(); ++line) {
        if (y + lineHeight > bottom)
            break;
        const QString& text = formatted_.at(line);
        if (filter && !text.isEmpty())
            filter->TextOut(box.anchor, y, Font(), Color(), alignment, text);
        y += lineHeight;
    }
    currentLine_ = line;
    SetFinished(true);
}

void TQRCustomLabel::Print(double ofsX, double ofsY)
{
    TCustomQReport* report = ParentReport();
    TQRPrinter* printer = QRPrinter();
    if (!IsEnabled() || !report || !printer)
        return;
    const bool finalPass = report->FinalPass();
    // A pass that draws nothing, for a text that neither stretches nor is
    // changed by OnPrint, only hands its lines to the filter.
    if (!finalPass && !OnPrint && !autoStretch_ && Finished()) {
        PrintToFilter(*report, *printer, ofsX, ofsY);
        return;
    }
    double lineHeight = PrinterLineHeight(*printer);
    // A control that goes on on a fresh page or column goes on with the
    // lines it laid out: laying a long text out again for every page would
    // cost the text's length per page.
    const bool continuing = !Finished();

    // OnPrint may change the text for this print only.
    const QString ownCaption = printCaption_;
    bool swapped = false;
    if (OnPrint && !printCaption_.isEmpty()) {
        QString value = printCaption_;
        OnPrint(this, value);
        lineHeight = PrinterLineHeight(*printer);
        if (!SameText(value, printCaption_)) {
            printCaption_ = value;
            swapped = true;
        }
    }
    struct TRestoreCaption {
        TQRCustomLabel& label;
        const QString& caption;
        bool active;
        ~TRestoreCaption()
        {
            if (active)
                label.printCaption_ = caption;
        }
    } restore{*this, ownCaption, swapped};

    // Lines set meanwhile were laid out as they were set.
    if (!continuing || (GetCaptionBased() && !SameText(printCaption_, laidOutCaption_)))
        FormatLines();
    TCanvas* canvas = printer->Canvas();
    bool fill = finalPass && canvas && !Transparent();
    const bool framed = finalPass && canvas && Frame()->AnyFrame();
    const TAlignment alignment = LayoutAlignment();
    const TQRPrintableSize& size = *Size();
    auto growthFor = [&](int layoutWidth) {
        return size.ToNative(TQRUnit::Pixels, true, layoutWidth) - size.ToNative(TQRUnit::Pixels, true, Width());
    };
    auto boxRect = [&](const TQRTextBox& b) {
        return Rect(printer->XPos(b.left), printer->YPos(b.top), printer->XPos(b.Right()), printer->YPos(b.Bottom()));
    };
    // A fill the device already shows (the band's own, in the same colour)
    // is left out, and the text then needs no measuring for it: the box is
    // checked at the widest the text can make it.
    if (fill && !framed && !autoStretch_ && autoSize_ && layoutWidth_ == kUnmeasured) {
        const int bound = LayoutWidthBound();
        if (bound >= 0) {
            const TQRTextBox widest = QRTextBox(*this, ofsX, ofsY, alignment, std::max(0.0, growthFor(bound)));
            if (canvas->KnownFilled(boxRect(widest), Color()))
                fill = false;
        }
    }
    // The box widens to the text only for what draws it, the fill and the
    // frame; the text's anchor stays where it is either way.
    double layoutGrowth = 0;
    if (autoSize_ && (fill || framed)) {
        const int layoutWidth = LayoutWidth();
        if (layoutWidth >= 0 && layoutWidth != Width())
            layoutGrowth = growthFor(layoutWidth);
    }
    const TQRTextBox box = QRTextBox(*this, ofsX, ofsY, alignment, layoutGrowth);
    const double left = box.left;
    const double top = box.top;
    const double width = box.width;
    const double height = box.height;

    auto fillStrip = [&](double y1, double y2) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(Rect(printer->XPos(left), printer->YPos(y1), printer->XPos(left + width), printer->YPos(y2)));
    };
    if (fill)
        fillStrip(top, top + height);
    const double anchor = box.anchor;

    // Only a stretching control grows its band.
    auto* band = autoStretch_ ? ObjectCast<TQRCustomBand>(Parent()) : nullptr;
    TQRExportFilter* filter = report->ExportFilter();
    const double bottom = top + height + 1;
    double growth = 0;
    bool hasExpanded = false;
    int line = Finished() ? 0 : std::clamp(currentLine_, 0, static_cast<int>(formatted_.size()));
    uint32_t savedAlign = canvas ? canvas->TextAlign() : 0;
    double y = box.textY;
    while (line < formatted_.size()) {
        // The band grows by a line at a time while it can.
        while (y + lineHeight > bottom + growth && autoStretch_ && band) {
            double extent = growth;
            report->ExpandBand(band, extent, hasExpanded, lineHeight);
            if (!(extent > growth))
                break;
            if (fill)
                fillStrip(bottom - 1 + growth, bottom - 1 + extent);
            growth = extent;
        }
        if (y + lineHeight > bottom + growth)
            break;
        const QString& text = formatted_.at(line);
        if (!text.isEmpty()) {
            if (finalPass && canvas) {
                canvas->SetFont(Font());
                canvas->Brush()->SetStyle(bsClear);
                canvas->SetTextAlign(TextAlignFlags(alignment));
                canvas->TextOut(printer->XPos(anchor), printer->YPos(y), VisiblePart(text, alignment));
            }
            if (filter)
                filter->TextOut(anchor, y, Font(), Color(), alignment, text);
        }
        y += lineHeight;
        ++line;
    }
    if (canvas)
        canvas->SetTextAlign(savedAlign);
    currentLine_ = line;
    SetFinished(!(line < formatted_.size() && autoStretch_));

    if (finalPass && canvas && Frame()->AnyFrame()) {
        const TRect r = Rect(printer->XPos(left), printer->YPos(top), printer->XPos(left + width),
                             printer->YPos(top + height + growth));
        Frame()->PaintIt(*canvas, r, printer->XFactor(), printer->YFactor());
    }
}

// ---------------------------------------------------------------- design look

void TQRCustomLabel::Paint(TCanvas& canvas)
{
    if (IsPrinting())
        return;
    if (!Transparent()) {
        canvas.Brush()->SetStyle(bsSolid);
        canvas.Brush()->SetColor(Color());
        canvas.FillRect(ClientRect());
    }
    const int zoom = ParentReport() ? ParentReport()->Zoom() : 100;
    const double pixelsPerNative = Size()->Zoom() / 100.0 * Size()->Resolution() / 254.0;
    canvas.SetFont(Font());
    canvas.Font()->SetHeight(RoundClamped(static_cast<double>(canvas.Font()->Height()) * zoom / 100));
    const int lineHeight = canvas.TextHeight(WText());
    int x = 0;
    int y = 0;
    if (Frame()->AnyFrame()) {
        const int offset = std::max(0, RoundClamped(Frame()->Width() / 72.0 * 254 * pixelsPerNative));
        if (Frame()->DrawTop())
            y += offset;
        if (Frame()->DrawLeft())
            x += offset;
    }
    const TAlignment alignment = LayoutAlignment();
    if (alignment == taRightJustify)
        x += Width();
    else if (alignment == taCenter)
        x += Width() / 2;
    const uint32_t savedAlign = canvas.TextAlign();
    canvas.Brush()->SetStyle(bsClear);
    canvas.SetTextAlign(TextAlignFlags(alignment));
    for (const QString& line : formatted_) {
        if (y > Height())
            break;
        if (!line.isEmpty())
            canvas.TextOut(x, y, VisiblePart(line, alignment));
        y += lineHeight;
    }
    canvas.SetTextAlign(savedAlign);

    PaintCornerMarks(canvas);
    Frame()->PaintIt(canvas, ClientRect(), pixelsPerNative, pixelsPerNative);
}

}  // namespace lum
