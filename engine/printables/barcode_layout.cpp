/*
 * Computes where bars, background and digits go for each symbology inside a device-pixel
 * rectangle, filling a TBarcodeLayout. QRBarcodeLayout rejects rectangles without area and
 * dispatches by type to a Lay function. Each Lay function takes its pattern from the symbol
 * functions. It leaves the layout uncoded when the text codes nothing or the rectangle is too
 * small; otherwise it sets coded, the background and the chosen measures. Code 39 and Interleaved
 * 2 of 5 pick bar widths with ChooseWidths and centre the code with a leading margin in whole
 * narrow units. POSTNET and FIM take their pitch from the resolution, and EAN takes its module
 * from the width.
 */
#include "engine/printables/barcode_layout.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace lum {

namespace {

// A wide and a narrow bar width in pixels.
struct TWidths {
    int64_t wide = 0;
    int64_t narrow = 0;
};

// The bar widths tried from the widest down; the first is also the start of
// scaling up.
constexpr TWidths kCandidates[] = {{24, 9}, {20, 8}, {16, 6}, {13, 5}, {10, 4}, {8, 3}, {6, 2}, {5, 2}, {3, 1}};

// The widest pair that fits, scaled up in steps of (8, 3) when even the
// widest fits, (2, 1) when none does.
TWidths ChooseWidths(int64_t w, int64_t n, const std::function<bool(const TWidths&)>& fits)
{
    if (fits(kCandidates[0])) {
        // Never below the widest candidate, so no width becomes 0.
        const int64_t k = std::max<int64_t>(3, (w - 171) / ((n + 2) * 145));
        return {8 * k, 3 * k};
    }
    // Otherwise the widest candidate that still fits.
    for (const TWidths& c : kCandidates)
        if (fits(c))
            return c;
    // Returned even though it may not fit; the callers' minimum-width checks run before this.
    return {2, 1};
}

// Clamps 64-bit pixel positions into int, so large scaled widths never wrap.
int ToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Bars of width-modulated elements from x, each h high from top.
void AddElementBars(TBarcodeLayout& out, const TBarElements& elements, int64_t x, const TWidths& widths, int top,
                    int height)
{
    // Each element moves x on by its width; spaces only move, and bars add a rectangle the full
    // height.
    for (const TBarElement& e : elements) {
        const int64_t width = e.wide ? widths.wide : widths.narrow;
        if (e.bar)
            out.bars.push_back(Rect(ToInt(x), top, ToInt(x + width), top + height));
        x += width;
    }
}

void LayCode39(TBarcodeLayout& out, const QString& text, const TRect& r, bool clearZone)
{
    const int64_t w = r.Width();
    const int64_t n = text.size();
    const TBarElements elements = Code39Elements(text);
    // A text outside the set codes nothing, and so does a narrow rectangle: "12" (n 2) needs at
    // least 70 pixels.
    if (elements.empty() || w < 13 * n + 44)
        return;
    const TWidths widths = ChooseWidths(w, n, [&](const TWidths& c) {
        const int64_t quiet = clearZone ? (c.wide < 4 ? 16 : 20) : 0;
        // Each of the n characters and the two "*" spans 3 wide and 7 narrow units; the quiet zone
        // adds 16 or 20 narrow units. For example, (24, 9) with a clear zone and n 2 needs 9*20 +
        // 135*4 = 720 pixels.
        return w >= c.narrow * quiet + (3 * c.wide + 7 * c.narrow) * (n + 2);
    });
    // Half the leftover width, rounded to whole narrow units, centres the code. For example, w
    // 800, (24, 9) and n 2 give (800 - 540 + 9) / 18 = 14 units, a 126-pixel margin.
    const int64_t leadingUnits =
        (w - (3 * widths.wide + 7 * widths.narrow) * (n + 2) + widths.narrow) / (2 * widths.narrow);
    out.coded = true;
    out.background = r;
    out.wide = ToInt(widths.wide);
    out.narrow = ToInt(widths.narrow);
    out.leading = ToInt(leadingUnits * widths.narrow);
    AddElementBars(out, elements, r.Left + leadingUnits * widths.narrow, widths, r.Top, r.Height());
}

void LayInterleaved(TBarcodeLayout& out, const QString& digits, const TRect& r, bool clearZone)
{
    const int64_t w = r.Width();
    const int64_t n = digits.size();
    const TBarElements elements = Interleaved2Of5Elements(digits);
    if (elements.empty() || w < 7 * n + 16)
        return;
    const TWidths widths = ChooseWidths(w, n, [&](const TWidths& c) {
        const int64_t quiet = clearZone ? (c.wide < 3 ? 12 : c.wide == 3 ? 20 : 21) : 0;
        // Besides 2 wide and 3 narrow per digit, the formula allows 8 narrow units for start and
        // stop.
        return w >= c.narrow * quiet + 8 * c.narrow + (2 * c.wide + 3 * c.narrow) * n;
    });
    const int64_t coded = (2 * widths.wide + 3 * widths.narrow) * n + 8 * widths.narrow;
    // Centres the code the same way as Code 39, in whole narrow units.
    const int64_t leadingUnits = (w - coded + widths.narrow) / (2 * widths.narrow);
    const int64_t x = r.Left + leadingUnits * widths.narrow;
    out.coded = true;
    out.background = r;
    out.wide = ToInt(widths.wide);
    out.narrow = ToInt(widths.narrow);
    out.leading = ToInt(leadingUnits * widths.narrow);
    AddElementBars(out, elements, x, widths, r.Top, r.Height());
    // Bearer bars along both edges over the coded part.
    const int bearer = ToInt(2 * widths.narrow);
    // Each bearer is two narrow units thick and lies over the top or bottom ends of the bars.
    out.bars.push_back(Rect(ToInt(x), r.Top, ToInt(x + coded), r.Top + bearer));
    out.bars.push_back(Rect(ToInt(x), r.Bottom - bearer, ToInt(x + coded), r.Bottom));
}

void LayPostnet(TBarcodeLayout& out, const QString& digits, const TRect& r, int dpiX, int dpiY)
{
    const std::vector<bool> bars = PostnetBars(digits);
    if (bars.empty())
        return;
    // Rounded to whole pixels: at 600 dpi the pitch is 27, the bar width 13, full bars 75 and half
    // bars 30 high.
    const int pitch = (dpiX + 11) / 22;
    const int width = pitch / 2;
    const int full = (dpiY + 4) / 8;
    const int half = (dpiY + 10) / 20;
    out.coded = true;
    out.background = r;
    out.pitch = pitch;
    out.narrow = width;
    int64_t x = r.Left;
    for (bool isFull : bars) {
        // Bars stand on the bottom edge, and x moves one pitch per bar, whether full or half.
        out.bars.push_back(Rect(ToInt(x), r.Bottom - (isFull ? full : half), ToInt(x + width), r.Bottom));
        x += pitch;
    }
}

void LayFim(TBarcodeLayout& out, TBarCodeType type, const TRect& r, int dpiX, int dpiY)
{
    // At 600 dpi the pitch is (600 + 16) / 32 = 19 pixels and the height (3000 + 4) / 8 = 375.
    const int pitch = (dpiX + 16) / 32;
    const int height = ToInt((5 * int64_t{dpiY} + 4) / 8);
    out.coded = true;
    out.background = r;
    out.pitch = pitch;
    // A bar of one pitch on every other pitch: bars stay apart where two
    // positions in a row are bars.
    int64_t x = r.Left;
    for (bool bar : FimPattern(type)) {
        if (bar)
            out.bars.push_back(Rect(ToInt(x), r.Top, ToInt(x + pitch), r.Top + height));
        x += 2 * pitch;
    }
}

void LayEan(TBarcodeLayout& out, const QString& text, const TRect& r)
{
    // Only the text's length decides between EAN-13 (12 or 13 digits) and EAN-8 (7 or 8), for all
    // three EAN types.
    const bool ean13 = text.size() == 12 || text.size() == 13;
    const bool ean8 = text.size() == 7 || text.size() == 8;
    if (!ean13 && !ean8)
        return;
    const QString digits = EanDigits(text, ean13 ? 13 : 8);
    const std::vector<uint8_t> modules = EanModules(digits);
    // The width holds 113 whole modules for EAN-13 (11 margin, 95 coded, 7 margin) or 81 for EAN-8
    // (7, 67, 7); a width of 300 gives m 2 for EAN-13.
    const int m = r.Width() / (ean13 ? 113 : 81);
    if (modules.empty() || m <= 0)
        return;
    const int h = r.Height();
    out.coded = true;
    out.module = m;
    // The background stops one module above the bottom edge.
    out.background = Rect(r.Left, r.Top, r.Left + (ean13 ? 113 : 81) * m, r.Top + std::max(0, h - m));
    const int barsLeft = r.Left + (ean13 ? 11 : 7) * m;
    // Guard bars run 5 modules longer than data bars, down into the digit row: with h 100 and m 2,
    // bars are 76 high and guards 86.
    const int barHeight = std::max(0, h - 12 * m);
    const int guardHeight = std::max(0, h - 7 * m);
    // Neighbouring modules of one bar make one rectangle.
    for (size_t i = 0; i < modules.size();) {
        if (!modules[i]) {
            ++i;
            continue;
        }
        const uint8_t kind = modules[i];
        size_t end = i;
        // Extends the run while the module value stays the same, so a guard and a touching data
        // bar stay separate rectangles.
        while (end < modules.size() && modules[end] == kind)
            ++end;
        const int x = barsLeft + static_cast<int>(i) * m;
        out.bars.push_back(
            Rect(x, r.Top, x + static_cast<int>(end - i) * m, r.Top + (kind == 2 ? guardHeight : barHeight)));
        i = end;
    }
    // The digits take the bottom 14 modules; with m 2 they are 28 pixels high.
    out.digitHeight = 14 * m;
    const int textTop = r.Top + h - 14 * m;
    const int half = ean13 ? 6 : 4;
    const qsizetype first = ean13 ? 1 : 0;
    // EAN-13's first digit stands in the left margin, centred 5 modules in.
    if (ean13)
        out.digits.push_back({r.Left + 5 * m, textTop, digits.left(1)});
    for (int i = 0; i < 2 * half; ++i) {
        // Each digit under its seven modules, past the guards before it.
        const int cell = barsLeft + 3 * m + 7 * m * i + (i >= half ? 5 * m : 0);
        // Centred 3.5 modules into its cell; first skips EAN-13's leading digit, which has no
        // cell.
        out.digits.push_back({cell + 7 * m / 2, textTop, digits.mid(first + i, 1)});
    }
}

}  // namespace

TBarcodeLayout QRBarcodeLayout(TBarCodeType type, const QString& text, const TRect& r, int dpiX, int dpiY,
                               bool clearZone)
{
    TBarcodeLayout out;
    // A rectangle without area lays out nothing, so coded stays false.
    if (r.Width() <= 0 || r.Height() <= 0)
        return out;
    switch (type) {
    case Code39: LayCode39(out, text, r, clearZone); break;
    // Odd-length digits gain a leading "0" before the layout.
    case Interleaved2Of5: LayInterleaved(out, Interleaved2Of5Digits(text), r, clearZone); break;
    case ITF14: LayInterleaved(out, Itf14Digits(text), r, clearZone); break;
    case PostNet:
    case PostnetZip:
    case PostNetZipPlus4:
    // PostNet picks 5, 9 or 11 from the text's digit count; the other three types force their own
    // length.
    case Postnet11: LayPostnet(out, PostnetDigits(text, PostnetTarget(type, text)), r, dpiX, dpiY); break;
    case EAN:
    case EAN8:
    case EAN13: LayEan(out, text, r); break;
    case FIMA:
    case FIMB:
    case FIMC: LayFim(out, type, r, dpiX, dpiY); break;
    }
    return out;
}

}  // namespace lum
