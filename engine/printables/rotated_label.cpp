/*
 * Registers TQrRLabel's properties and draws a one-line caption turned by its angle, on the design
 * surface and on the page, through DrawCaption. SetAngle keeps the angle's snapped cosine and
 * sine. QRRotatedPlacement turns them into a text origin and a background polygon about a centre,
 * and QRRotatedAutoSize sizes the control to that polygon's spread. Integer results go through Cut
 * and Sum, which clamp to the 32-bit range. Measuring goes through a replaceable function, and
 * AdjustSize runs again when a drawing finds the caption's measures changed.
 */
#include "engine/printables/rotated_label.h"

#include "engine/model/report.h"
#include "engine/pages/printer.h"
#include "framework/format/rounding.h"
#include "framework/graphics/canvas.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace lum {

// clang-format off
LUM_REGISTER(TQrRLabel,
    Prop("Angle",            &Self::Angle, &Self::SetAngle).Default(0),
    Prop("AutoSize",         &Self::AutoSize, &Self::SetAutoSize).Default(false),
    Prop("Caption",          &Self::Caption, &Self::SetCaption),
    Prop("Color",            &Self::Color, &Self::SetColor).Type(TColorTypeInfo()).Stored(&Self::IsColorStored),
    Prop("Font",             &Self::Font, &Self::SetFont).Stored(&Self::IsFontStored),
    Prop("OutLine",          &Self::OutLine, &Self::SetOutLine).Default(false),
    Prop("OutLineFillColor", &Self::OutLineFillColor, &Self::SetOutLineFillColor)
                                 .Type(TColorTypeInfo()).Default(TColor{0xFFFFFF}),
    Prop("ParentColor",      &Self::ParentColor, &Self::SetParentColor).Default(true),
    Prop("ParentFont",       &Self::ParentFont, &Self::SetParentFont).Default(true),
    Prop("Transparent",      &Self::Transparent, &Self::SetTransparent).Default(true),
    Prop("Visible",          &Self::Visible, &Self::SetVisible).Default(true))
// clang-format on

namespace {

// trunc toward zero, held inside the integer range for absurd measures.
int Cut(double v) { return static_cast<int>(std::trunc(std::clamp(v, double{INT32_MIN}, double{INT32_MAX}))); }

// Adds in 64 bits and clamps, so INT32_MAX + 1 gives INT32_MAX.
int Sum(int64_t a, int64_t b) { return static_cast<int>(std::clamp<int64_t>(a + b, INT32_MIN, INT32_MAX)); }

// Corners of the background turned about (cx, cy) with y growing downward, so a positive sine
// lifts the right side. For w 93, h 15 at 0 degrees about (50, 12), the half sizes are 50 and 10,
// giving corners (0, 2), (100, 2), (100, 22) and (0, 22).
std::array<TPoint, 4> Corners(int cx, int cy, int w, int h, double c, double s)
{
    const double bw = (static_cast<double>(w) + 7) / 2;
    const double bh = (static_cast<double>(h) + 5) / 2;
    const int wc = Cut(bw * c), ws = Cut(bw * s), hc = Cut(bh * c), hs = Cut(bh * s);
    return {TPoint{Sum(int64_t{cx} - wc, -int64_t{hs}), Sum(int64_t{cy} + ws, -int64_t{hc})},
            TPoint{Sum(int64_t{cx} + wc, -int64_t{hs}), Sum(int64_t{cy} - ws, -int64_t{hc})},
            TPoint{Sum(int64_t{cx} + wc, hs), Sum(int64_t{cy} - ws, hc)},
            TPoint{Sum(int64_t{cx} - wc, hs), Sum(int64_t{cy} + ws, hc)}};
}

}  // namespace

TQRRotatedPlacement QRRotatedPlacement(int cx, int cy, int w, int h, double cosA, double sinA)
{
    TQRRotatedPlacement p;
    const double hw = static_cast<double>(w) / 2;
    const double hh = static_cast<double>(h) / 2;
    // The text's top-left corner turned about the centre: back half the width along the baseline
    // and up half the height across it. For w 80, h 14 at 0 degrees about (50, 12) this gives (10,
    // 5).
    p.origin.X = Sum(int64_t{cx} - Cut(hw * cosA), -int64_t{Cut(hh * sinA)});
    p.origin.Y = Sum(int64_t{cy} + Cut(hw * sinA), -int64_t{Cut(hh * cosA)});
    // Either coordinate negative resets both, not just the negative one.
    if (p.origin.X < 0 || p.origin.Y < 0)
        p.origin = TPoint{0, 0};
    p.background = Corners(cx, cy, w, h, cosA, sinA);
    return p;
}

// Only the corners' spread counts, so c shifts nothing except through clamping; w 93, h 15 at 0
// degrees gives 101 x 21.
TPoint QRRotatedAutoSize(int c, int w, int h, double cosA, double sinA)
{
    const std::array<TPoint, 4> corners = Corners(c, c, w, h, cosA, sinA);
    auto spread = [&](int TPoint::*axis) {
        const auto [lo, hi] = std::minmax_element(
            corners.begin(), corners.end(), [axis](const TPoint& a, const TPoint& b) { return a.*axis < b.*axis; });
        return Sum(int64_t{(*hi).*axis} - (*lo).*axis, 1);
    };
    return TPoint{spread(&TPoint::X), spread(&TPoint::Y)};
}

TQrRLabel::TQrRLabel(TComponent* owner) : TQRPrintable(owner)
{
    SetColor(clWindow);
    SetParentColor(true);
    SetTransparent(true);
    // Default box 100 x 25, transparent, on the parent's colour.
    SetBounds(Left(), Top(), 100, 25);
}

void TQrRLabel::SetAngle(int value)
{
    angle_ = value;
    // The remainder first: large angles keep their precision. Snapped to
    // 12 decimals, so sin 30 is 0.5 and cos 90 is 0 exactly and the
    // positions cut from them do not fall a pixel short.
    const double radians = (value % 360) * std::numbers::pi / 180;
    // Adding 0.0 turns a negative zero into positive zero.
    cos_ = std::round(std::cos(radians) * 1e12) / 1e12 + 0.0;
    sin_ = std::round(std::sin(radians) * 1e12) / 1e12 + 0.0;
    AdjustSize();
    Invalidate();
}

void TQrRLabel::SetAutoSize(bool value)
{
    autoSize_ = value;
    AdjustSize();
    Invalidate();
}

void TQrRLabel::SetOutLine(bool value)
{
    outLine_ = value;
    Invalidate();
}

void TQrRLabel::SetOutLineFillColor(TColor value)
{
    outLineFillColor_ = value;
    Invalidate();
}

QString TQrRLabel::ShownCaption() const { return Caption().isEmpty() ? Name() : Caption(); }

void TQrRLabel::TextChanged()
{
    TQRPrintable::TextChanged();
    AdjustSize();
}

void TQrRLabel::Loaded()
{
    TQRPrintable::Loaded();
    // The setters ran while loading, when the bounds were not yet in place.
    AdjustSize();
}

// 100 percent outside a report.
int TQrRLabel::Zoom() const { return ParentReport() ? ParentReport()->Zoom() : 100; }

TPoint TQrRLabel::Measure(const TCanvas& canvas, const QString& text) const
{
    return measure_ ? measure_(canvas, text) : canvas.TextExtent(text);
}

void TQrRLabel::SelectFont(TCanvas& canvas, int zoom) const
{
    canvas.SetFont(Font());
    // Tenths of a degree; an angle beyond the range turns the same way.
    const int64_t tenths = int64_t{angle_} * 10;
    // If tenths overflow int, the angle mod 360 is used: 300000000 degrees gives 1200.
    canvas.Font()->SetEscapement(tenths >= INT32_MIN && tenths <= INT32_MAX ? static_cast<int>(tenths)
                                                                            : (angle_ % 360) * 10);
    if (zoom != 100)
        canvas.Font()->SetHeight(RoundClamped(static_cast<double>(canvas.Font()->Height()) * zoom / 100));
}

void TQrRLabel::AdjustSize()
{
    // Returns while loading (Loaded catches up), while printing, and when re-entered through its
    // own SetBounds.
    if (!autoSize_ || adjusting_ || IsLoading() || IsPrinting())
        return;
    adjusting_ = true;
    TMeasureCanvas canvas(ScreenPixelsPerInch(), ScreenPixelsPerInch());
    SelectFont(canvas, Zoom());
    const QString text = ShownCaption();
    // Measured on a screen-resolution canvas with the report's zoom, matching what Paint draws.
    const int c = Measure(canvas, text + QStringLiteral("   ")).X / 2;
    const TPoint extent = Measure(canvas, text);
    const TPoint size = QRRotatedAutoSize(c, extent.X, extent.Y, cos_, sin_);
    SetBounds(Left(), Top(), size.X, size.Y);
    adjusting_ = false;
    Invalidate();
}

void TQrRLabel::DrawCaption(TCanvas& canvas, int cx, int cy, int zoom)
{
    // Font, pen, brush and alignment are copied out and handed back after the drawing changes
    // them.
    const auto savedFont = std::make_unique<TFont>();
    const auto savedPen = std::make_unique<TPen>();
    const auto savedBrush = std::make_unique<TBrush>();
    savedFont->Assign(canvas.Font());
    savedPen->Assign(canvas.Pen());
    savedBrush->Assign(canvas.Brush());
    const uint32_t savedAlign = canvas.TextAlign();

    SelectFont(canvas, zoom);
    const QString text = ShownCaption();
    const TPoint extent = Measure(canvas, text);
    const TQRRotatedPlacement place = QRRotatedPlacement(cx, cy, extent.X, extent.Y, cos_, sin_);
    canvas.SetTextAlign(textalign::kLeft | textalign::kTop);
    // The background polygon is drawn only when opaque and not outlined; outlined glyphs are
    // filled instead.
    if (!Transparent() && !outLine_) {
        canvas.Pen()->SetStyle(psSolid);
        canvas.Pen()->SetWidth(1);
        canvas.Pen()->SetColor(Color());
        canvas.Brush()->SetStyle(bsSolid);
        canvas.Brush()->SetColor(Color());
        canvas.Polygon(std::vector<TPoint>(place.background.begin(), place.background.end()));
    }
    canvas.Brush()->SetStyle(bsClear);
    if (outLine_) {
        // The text becomes a path, then is stroked in the font colour and filled with
        // outLineFillColor_.
        canvas.BeginPath();
        canvas.TextOut(place.origin.X, place.origin.Y, text);
        canvas.EndPath();
        canvas.Pen()->SetStyle(psSolid);
        canvas.Pen()->SetWidth(1);
        canvas.Pen()->SetColor(canvas.Font()->Color());
        canvas.Brush()->SetStyle(bsSolid);
        canvas.Brush()->SetColor(outLineFillColor_);
        canvas.StrokeAndFillPath();
    } else {
        canvas.TextOut(place.origin.X, place.origin.Y, text);
    }

    // A new width, or a new height under AutoSize, resizes the control after the canvas is
    // restored; lastWidth_ starts at 0, so the first non-empty drawing resizes.
    const bool remeasure = extent.X != lastWidth_ || (autoSize_ && extent.Y != lastHeight_);
    lastWidth_ = extent.X;
    lastHeight_ = extent.Y;
    canvas.SetTextAlign(savedAlign);
    canvas.SetFont(savedFont.get());
    canvas.SetPen(savedPen.get());
    canvas.SetBrush(savedBrush.get());
    if (remeasure)
        AdjustSize();
}

void TQrRLabel::Print(double ofsX, double ofsY)
{
    TCustomQReport* report = ParentReport();
    TQRPrinter* printer = QRPrinter();
    // Drawn only on the final pass and only onto a real canvas.
    if (!report || !report->FinalPass() || !IsEnabled() || !printer || !printer->Canvas())
        return;
    const TQRPrintableSize& size = *Size();
    // Centre in device pixels: the left edge's position plus half the converted width.
    const int cx = printer->XPos(ofsX + size.Native(TQRPrintableSize::kLeft)) +
        printer->XSize(size.Native(TQRPrintableSize::kWidth)) / 2;
    const int cy = printer->YPos(ofsY + size.Native(TQRPrintableSize::kTop)) +
        printer->YSize(size.Native(TQRPrintableSize::kHeight)) / 2;
    // On paper the report zoom does not apply; the printer's conversion scales the box.
    DrawCaption(*printer->Canvas(), cx, cy, 100);
    TQRPrintable::Print(ofsX, ofsY);
}

void TQrRLabel::Paint(TCanvas& canvas)
{
    // The design surface is not drawn while printing.
    if (IsPrinting())
        return;
    TQRPrintable::Paint(canvas);
    DrawCaption(canvas, Width() / 2, Height() / 2, Zoom());
}

}  // namespace lum
