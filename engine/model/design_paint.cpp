/*
 * Paints the design-time view of reports and bands onto a canvas. Rulers are worked out as a pixel
 * step per unit from resolution and zoom, and the margins and column marks by converting page
 * values through the page's conversions. QRPaintReportDesign and QRPaintBandDesign layer the fill,
 * rulers, margins or outline, frame and caption in a fixed order, so later layers draw over
 * earlier ones. Each painter sets its own pen and brush first and does not rely on what the canvas
 * held before.
 */
#include "engine/model/design_paint.h"

#include "engine/model/bands.h"
#include "framework/graphics/canvas.h"
#include "framework/controls/win_control.h"
#include "framework/graphics/graphic.h"

#include <cmath>

namespace lum {

namespace {

// Caps every ruler and column loop, so a tiny step that rounds to the same pixel cannot loop
// without end.
constexpr int kMaxRulerLines = 20000;

TRect MarginRect(TCustomQReport& report);

// Treats a native unit as 1/254 inch, e.g. 96 ppi at zoom 100 gives 96 / 254 ≈ 0.378 pixels per
// native, and half that at zoom 50.
double PixelsPerNative(const TQRBasePanel& panel, int ppi) { return ppi / 254.0 * panel.Zoom() / 100.0; }

void SetPen(TCanvas& canvas, TPenStyle style, TColor color)
{
    canvas.Pen()->SetWidth(1);
    canvas.Pen()->SetStyle(style);
    canvas.Pen()->SetColor(color);
}

// Sets a small font and a clear brush, so the number is drawn over the lines without a background
// box.
void RulerNumber(TCanvas& canvas, int x, int y, int number, const TQRDesignLook& look)
{
    canvas.Font()->SetName(QStringLiteral("Small Fonts"));
    canvas.Font()->SetSize(6);
    canvas.Font()->SetColor(look.rulerText);
    canvas.Brush()->SetStyle(bsClear);
    canvas.TextOut(x, y, QString::number(number));
}

// Lines every step pixels across and down; every majorEvery-th line is a
// major one and numbered by its count, the others drawn only when minor.
void RulerLines(TCanvas& canvas, int width, int height, double stepX, double stepY, int majorEvery, bool minor,
                bool numbers, const TQRDesignLook& look, TPenStyle majorStyle)
{
    // Written as !(x > 0) so that a NaN step is rejected as well as zero or a negative one.
    if (!(stepX > 0) || !(stepY > 0))
        return;
    for (int i = 1; i < kMaxRulerLines; ++i) {
        const int x = RoundClamped(i * stepX);
        if (x >= width)
            break;
        const bool major = i % majorEvery == 0;
        if (!major && !minor)
            continue;
        SetPen(canvas, major ? majorStyle : look.minorStyle, major ? look.majorColor : look.minorColor);
        canvas.MoveTo(x, 0);
        canvas.LineTo(x, height);
        if (major && numbers)
            RulerNumber(canvas, x + 2, 2, i / majorEvery, look);
    }
    for (int i = 1; i < kMaxRulerLines; ++i) {
        const int y = RoundClamped(i * stepY);
        if (y >= height)
            break;
        const bool major = i % majorEvery == 0;
        if (!major && !minor)
            continue;
        SetPen(canvas, major ? look.majorStyle : look.minorStyle, major ? look.majorColor : look.minorColor);
        canvas.MoveTo(0, y);
        canvas.LineTo(width, y);
        if (major && numbers)
            RulerNumber(canvas, 2, y + 2, i / majorEvery, look);
    }
}

}  // namespace

// Every design painter in this file asks for the many-colours palette; the other set is only
// reached by callers passing false.
TQRDesignLook QRDesignLook(bool manyColours)
{
    if (manyColours)
        return {0x707070, psSolid, 0xF9F9F9, psSolid, 0xF0F0F0, psDot, 0xFF8080, psDot, 0x606060};
    return {0xC0C0C0, psDot, 0xC0C0C0, psSolid, 0xC0C0C0, psDash, 0x808080, psSolid, 0x808080};
}

void QRPaintRulers(TQRBasePanel& panel, const TQRUnitBase& units, TCanvas& canvas, TQRUnit unit, bool numbers)
{
    const TQRDesignLook look = QRDesignLook(true);
    // Resolution scaled by zoom, so the rulers shrink and grow with the panel.
    const double pixelsPerInch = units.Resolution() * panel.Zoom() / 100.0;
    const int width = panel.ClientWidth();
    const int height = panel.ClientHeight();
    switch (unit) {
    case TQRUnit::MM: {
        // An inch holds 5.08 half-centimetres, so at 96 ppi and zoom 100 the step is about 18.9
        // pixels. Every second line, one per centimetre, is major, and the half-centimetre lines
        // are shown only from zoom 60 up.
        const double halfCm = pixelsPerInch / 5.08;
        RulerLines(canvas, width, height, halfCm, halfCm, 2, panel.Zoom() >= 60, numbers, look, look.majorStyle);
        break;
    }
    case TQRUnit::Inches: {
        // Quarter-inch steps, 24 pixels at 96 ppi and zoom 100; every fourth line, one per inch,
        // is major, and the minor lines show from zoom 50 up.
        const double quarter = pixelsPerInch / 4;
        RulerLines(canvas, width, height, quarter, quarter, 4, panel.Zoom() >= 50, numbers, look, look.majorStyle);
        break;
    }
    case TQRUnit::Characters: {
        // Ten character widths across (dotted), one character height down.
        const double charWidth = units.FromNative(TQRUnit::Pixels, true, units.ToNative(TQRUnit::Characters, true, 1));
        const double charHeight =
            units.FromNative(TQRUnit::Pixels, false, units.ToNative(TQRUnit::Characters, false, 1));
        // A zero, negative or NaN size would never advance, so nothing is drawn.
        if (!(charWidth > 0) || !(charHeight > 0))
            return;
        for (int i = 1; i < kMaxRulerLines; ++i) {
            const int x = RoundClamped(i * 10 * charWidth);
            if (x >= width)
                break;
            SetPen(canvas, psDot, look.majorColor);
            canvas.MoveTo(x, 0);
            canvas.LineTo(x, height);
            if (numbers)
                RulerNumber(canvas, x + 2, 2, i * 10, look);
        }
        for (int i = 1; i < kMaxRulerLines; ++i) {
            const int y = RoundClamped(i * charHeight);
            if (y >= height)
                break;
            SetPen(canvas, look.majorStyle, look.majorColor);
            canvas.MoveTo(0, y);
            canvas.LineTo(width, y);
            if (numbers)
                RulerNumber(canvas, 2, y + 2, i, look);
        }
        break;
    }
    // No ruler is drawn for these units.
    case TQRUnit::Pixels:
    case TQRUnit::Native:
        break;
    }
}

namespace {
// The right and bottom margins are measured in from the report's width and height, while the left
// and top are offsets from the origin.
TRect MarginRect(TCustomQReport& report)
{
    const TQRPage& page = *report.Page();
    auto px = [&](int index) {
        return RoundClamped(page.FromNative(TQRUnit::Pixels, TQRPage::IsHorizontal(index), page.Native(index)));
    };
    return Rect(px(TQRPage::kLeftMargin), px(TQRPage::kTopMargin), report.Width() - px(TQRPage::kRightMargin),
                report.Height() - px(TQRPage::kBottomMargin));
}
}  // namespace

void QRPaintMargins(TCustomQReport& report, TCanvas& canvas)
{
    const TQRDesignLook look = QRDesignLook(true);
    SetPen(canvas, look.marginStyle, look.marginColor);
    canvas.Brush()->SetStyle(bsClear);
    canvas.Rectangle(MarginRect(report));
}

void QRPaintColumnMarks(TCustomQReport& report, TCanvas& canvas)
{
    const TQRPage& page = *report.Page();
    const int columns = page.Columns();
    // A single column has no gaps to mark.
    if (columns <= 1)
        return;
    const TQRDesignLook look = QRDesignLook(true);
    SetPen(canvas, look.marginStyle, look.marginColor);
    const double left = page.Native(TQRPage::kLeftMargin);
    const double columnWidth = page.ColumnWidth();
    const double space = page.Native(TQRPage::kColumnSpace);
    const int top = RoundClamped(page.FromNative(TQRUnit::Pixels, false, page.Native(TQRPage::kTopMargin)));
    auto px = [&](double native) { return RoundClamped(page.FromNative(TQRUnit::Pixels, true, native)); };
    // For example, with left 100, column width 500 and space 50: c = 1 gives end 600 and start
    // 650, and c = 2 gives end 1150 and start 1200. The marks run from the panel's top down to the
    // top margin only.
    for (int c = 1; c < columns && c < kMaxRulerLines; ++c) {
        // The end of column c and the start of column c + 1.
        const int end = px(left + c * columnWidth + (c - 1) * space);
        const int start = px(left + c * (columnWidth + space));
        canvas.MoveTo(end, 0);
        canvas.LineTo(end, top);
        canvas.MoveTo(start, 0);
        canvas.LineTo(start, top);
    }
}

void QRPaintReportFrame(TCustomQReport& report, TCanvas& canvas)
{
    // Both axes use the same scale, taken from the page resolution and the report's zoom.
    const double f = PixelsPerNative(report, report.Page()->Resolution());
    report.Frame()->PaintIt(canvas, MarginRect(report), f, f);
}

void QRPaintReportDesign(TCustomQReport& report, TCanvas& canvas)
{
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(report.Enabled() ? report.Color() : kQRDisabledColor);
    canvas.FillRect(report.ClientRect());
    // The preview image is drawn over the fill, so it replaces the plain colour wherever it
    // covers.
    if (!report.PreviewPage().isNull())
        canvas.StretchDIBits(report.ClientRect(), report.PreviewPage(), smHalftone);
    if (report.Page()->Ruler())
        report.PaintDesignInfo(canvas, report.Units());
    // Margins, frame and columns are drawn last so they stay visible over the preview and rulers.
    report.PaintMargins(canvas);
    report.PaintFrame(canvas);
    report.PaintColumns(canvas);
}

void QRPaintBandDesign(TQRCustomBand& band, TCanvas& canvas)
{
    const TQRDesignLook look = QRDesignLook(true);
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(band.Enabled() ? band.Color() : kQRDisabledColor);
    canvas.FillRect(band.ClientRect());
    TCustomQReport* report = band.ParentReport();
    if (report && report->Page()->Ruler())
        band.PaintDesignInfo(canvas, report->Units());
    SetPen(canvas, look.outlineStyle, look.outlineColor);
    canvas.Brush()->SetStyle(bsClear);
    canvas.Rectangle(band.ClientRect());
    // The band's frame is scaled by the band size's resolution and its own zoom.
    const double f = PixelsPerNative(band, band.Size()->Resolution());
    band.Frame()->PaintIt(canvas, band.ClientRect(), f, f);
    // The caption takes the report's zoom and gives way to the controls it
    // would run into.
    TFont font;
    // A copy is zoomed, so the band's own font is never changed.
    font.Assign(band.Font());
    QRZoomFont(font, band.Zoom());
    canvas.SetFont(&font);
    canvas.Brush()->SetStyle(bsClear);
    const QString caption = band.GetBandName();
    // The caption sits on the band's last text line, e.g. band height 40 and text height 13 give y
    // = 23.
    const int y = band.Height() - canvas.TextHeight(QStringLiteral("W")) - 4;
    const TRect free =
        QRFreeNameRect(band, Bounds(2, y, canvas.TextWidth(caption) + 1, canvas.TextHeight(QStringLiteral("Wg"))));
    // When a control covers the caption's start, no caption is drawn at all.
    if (free.IsEmpty())
        return;
    // The clip cuts the caption at the first control. SaveDC and RestoreDC undo it, so later
    // drawing is not clipped.
    canvas.SaveDC();
    canvas.IntersectClipRect(free);
    canvas.TextOut(2, y, caption);
    canvas.RestoreDC();
}

TRect QRFreeNameRect(const TWinControl& band, const TRect& textRect, const TControl* except)
{
    TRect free = textRect;
    // Each control that overlaps is tested against the already narrowed rectangle, so Right only
    // moves left.
    for (const TControl* c : band.ControlList()) {
        if (c == except || !c->Visible())
            continue;
        const TRect r = c->BoundsRect();
        // Edges that just touch do not count as overlap, since the comparisons use <= and >=.
        if (r.Bottom <= free.Top || r.Top >= free.Bottom || r.Right <= free.Left || r.Left >= free.Right)
            continue;
        // For example, with a caption spanning 2 to 80: a control from 50 to 90 narrows it to 2 to
        // 50, and a control from 0 to 30 empties it.
        if (r.Left <= free.Left)
            return {};
        free.Right = r.Left;
    }
    return free;
}

void QRZoomFont(TFont& font, int zoom)
{
    // Zoom 100 would change nothing, and zero or negative zoom is ignored.
    if (zoom == 100 || zoom <= 0)
        return;
    const int height = static_cast<int>(std::nearbyint(static_cast<double>(font.Height()) * zoom / 100));
    // A height that rounds to 0 becomes 1 with the old height's sign, e.g. -8 at zoom 5 is -0.4,
    // which rounds to 0 and gives -1, so the font never vanishes.
    font.SetHeight(height == 0 ? (font.Height() < 0 ? -1 : 1) : height);
}

}  // namespace lum
