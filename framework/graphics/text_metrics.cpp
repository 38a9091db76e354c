/*
 * Maps report face names to installed families, builds QFonts sized in device pixels and measures
 * text with caches. MakeQFont turns a report height into an em size in pixels. TTextMeasure wraps
 * QFontMetricsF and fills a width slot table and a Latin-1 advance table lazily from its const
 * methods. For keeps a thread-local list of measures, most recently used first, keyed by face,
 * height, style and pitch. TextOutline turns glyph outlines into integer polygons.
 */
#include "framework/graphics/text_metrics.h"

#include "framework/format/rounding.h"

#include <QFontDatabase>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace lum {

namespace {

struct TFaceSubstitute {
    const char* face;
    const char* family;
};

// Faces that reports name, mapped to families with the same metrics; "Ariel"
// appears in old reports as a misspelling of Arial.
constexpr TFaceSubstitute kSubstitutes[] = {
    {"Arial", "Liberation Sans"},         {"Ariel", "Liberation Sans"},       {"Helvetica", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"}, {"Small Fonts", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},        {"MS Serif", "Liberation Serif"},   {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
};

}  // namespace

QString ResolveFontFamily(const QString& faceName)
{
    for (const auto& s : kSubstitutes) {
        // The match ignores case, so "arial" and "ARIAL" resolve alike; a face that is not in the
        // table is returned unchanged.
        if (faceName.compare(QLatin1String(s.face), Qt::CaseInsensitive) == 0)
            return QLatin1String(s.family);
    }
    return faceName;
}

QFont MakeQFont(const QString& faceName, int height, TFontStyles style, TFontPitch pitch)
{
    QFont f(ResolveFontFamily(faceName));
    f.setStyleStrategy(QFont::PreferOutline);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    if (pitch == fpFixed)
        f.setStyleHint(QFont::TypeWriter);
    f.setWeight(style.Contains(fsBold) ? QFont::Bold : QFont::Normal);
    f.setItalic(style.Contains(fsItalic));
    f.setUnderline(style.Contains(fsUnderline));
    f.setStrikeOut(style.Contains(fsStrikeOut));
    // The absolute value is taken in 64 bits, so INT_MIN does not overflow before the clamp; a
    // negative height is used directly as the em size in pixels.
    int pixels = static_cast<int>(std::min<int64_t>(std::abs(static_cast<int64_t>(height)), 32767));
    // A height of zero gets a 16-pixel em.
    if (height == 0)
        pixels = 16;
    // The cell is measured at a 1000-pixel probe and scaled down. For example, height 20 with
    // ascent+descent of 1150 at 1000 px gives round(20*1000/1150) = 17 px.
    if (height > 0) {
        // A positive height is the whole cell: convert it to the em size.
        QFont probe(f);
        probe.setPixelSize(1000);
        const QFontMetricsF m(probe);
        const double cell = m.ascent() + m.descent();
        if (cell > 0)
            pixels = std::max(1, RoundClamped(height * 1000.0 / cell));
    }
    f.setPixelSize(std::clamp(pixels, 1, 32767));
    return f;
}

QFont MakeQFont(const TFont& font) { return MakeQFont(font.Name(), font.Height(), font.Style(), font.Pitch()); }

TTextMeasure::TTextMeasure(const QFont& font) : font_(font), metrics_(font_)
{
    // Subtracting 0.01 keeps float noise from adding a pixel: ceil(12.000001 - 0.01) is 12, not
    // 13.
    metric_.Ascent = static_cast<int>(std::ceil(metrics_.ascent() - 0.01));
    metric_.Descent = static_cast<int>(std::ceil(metrics_.descent() - 0.01));
    metric_.Height = metric_.Ascent + metric_.Descent;
    // This is the cell height minus the em size, kept at zero or more.
    metric_.InternalLeading = std::max(0, metric_.Height - font_.pixelSize());
    metric_.ExternalLeading = std::max(0, RoundClamped(metrics_.leading()));
    metric_.AveCharWidth = RoundClamped(metrics_.averageCharWidth());
    // NaN marks an unmeasured entry, because a real advance can be zero.
    latin_.fill(std::numeric_limits<double>::quiet_NaN());
}

int TTextMeasure::Width(const QString& text) const
{
    if (text.isEmpty())
        return 0;
    // The slot table is allocated on the first Width call, so a measure used only for its metric
    // never holds the 512 slots.
    if (!widths_)
        widths_ = std::make_unique<TWidthSlot[]>(kWidthSlots);
    // kWidthSlots is a power of two, so the mask picks a slot; a text that collides replaces the
    // previous text in that slot.
    TWidthSlot& slot = widths_[qHash(text) & (kWidthSlots - 1)];
    // Comparing the sizes first rejects most mismatches before the full string comparison.
    if (slot.text.size() != text.size() || slot.text != text) {
        slot.width = RoundClamped(metrics_.horizontalAdvance(text));
        slot.text = text;
    }
    return slot.width;
}

double TTextMeasure::CharAdvance(QChar c) const
{
    // Characters at or above 256 are measured every time and are not cached.
    if (c.unicode() >= kLatinChars)
        return metrics_.horizontalAdvance(c);
    double& known = latin_[c.unicode()];
    if (std::isnan(known))
        known = metrics_.horizontalAdvance(c);
    return known;
}

int TTextMeasure::WidthBound(const QString& text) const
{
    if (text.isEmpty())
        return 0;
    if (widths_) {
        const TWidthSlot& slot = widths_[qHash(text) & (kWidthSlots - 1)];
        if (slot.text.size() == text.size() && slot.text == text)
            return slot.width;
    }
    // Printable ASCII shapes to the sum of its characters' advances, or
    // narrower where a font joins letters; half as much again and a line's
    // height leave room for a font that does otherwise.
    double sum = 0;
    for (QChar c : text) {
        // Any control or non-ASCII character returns -1, so the caller has to fall back to Width.
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return -1;
        sum += CharAdvance(c);
    }
    // For example, "ab" with advances 7 and 8 and a metric Height of 15 gives ceil(15 * 1.5) + 15
    // + 2 = 40.
    return static_cast<int>(std::ceil(sum * 1.5)) + metric_.Height + 2;
}

std::vector<int> TTextMeasure::Advances(const QString& text) const
{
    std::vector<int> out(text.size(), 0);
    double sum = 0;
    int placed = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is measured as one unit and its whole advance goes to the high unit;
        // the low unit is skipped and keeps 0. A high surrogate at the very end goes through
        // CharAdvance.
        if (text[i].isHighSurrogate() && i + 1 < text.size()) {
            sum += metrics_.horizontalAdvance(text.mid(i, 2));
        } else if (text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()) {
            continue;
        } else {
            sum += CharAdvance(text[i]);
        }
        // Rounding the running sum and taking differences keeps the rounding errors from adding
        // up: advances 3.4, 3.4 and 3.4 give edges 3, 7 and 10, so 3, 4 and 3.
        const int edge = RoundClamped(sum);
        out[i] = edge - placed;
        placed = edge;
    }
    // The whole string is shaped as a unit: the last advance takes up any difference.
    const int total = Width(text);
    // Any gap between the summed advances and the shaped width goes to the last unit, so the
    // advances always add up to Width(text).
    if (!out.empty() && placed != total)
        out.back() += total - placed;
    return out;
}

std::shared_ptr<const TTextMeasure> TTextMeasure::For(const QString& faceName, int height, TFontStyles style,
                                                      TFontPitch pitch)
{
    struct TEntry {
        QString face;
        int height;
        TFontStyles style;
        TFontPitch pitch;
        std::shared_ptr<const TTextMeasure> measure;
    };
    // Reports use a handful of fonts; the most recent come first, and the
    // least recent goes when the list is full.
    constexpr size_t kKept = 32;
    // The list is per thread, so no locking is needed. A measure that drops off the list stays
    // valid for as long as some canvas holds its shared_ptr.
    thread_local std::vector<TEntry> kept;
    for (size_t i = 0; i < kept.size(); ++i) {
        TEntry& e = kept[i];
        // The integer fields are compared before the face string because they are cheaper to
        // compare.
        if (e.height == height && e.style == style && e.pitch == pitch && e.face == faceName) {
            // The rotation moves the hit to the front and shifts the more recent entries back by
            // one.
            if (i > 0)
                std::rotate(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(i),
                            kept.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return kept.front().measure;
        }
    }
    auto measure = std::make_shared<const TTextMeasure>(MakeQFont(faceName, height, style, pitch));
    // When the list is full, the least recently used entry at the back is dropped.
    if (kept.size() >= kKept)
        kept.pop_back();
    kept.insert(kept.begin(), TEntry{faceName, height, style, pitch, measure});
    return measure;
}

std::vector<std::vector<TPoint>> TextOutline(const QFont& font, const QString& text, QPointF origin,
                                             const QTransform& place)
{
    QPainterPath glyphs;
    glyphs.addText(origin, font, text);
    std::vector<std::vector<TPoint>> out;
    for (const QPolygonF& poly : place.map(glyphs).toSubpathPolygons()) {
        std::vector<TPoint> points;
        points.reserve(poly.size());
        for (const QPointF& p : poly) {
            // Coordinates are clamped to ±1e9 before rounding, so a far-out transform still yields
            // finite integers.
            const TPoint t{RoundClamped(std::clamp(p.x(), -1e9, 1e9)), RoundClamped(std::clamp(p.y(), -1e9, 1e9))};
            // Points that round to the same pixel as the previous one are merged. A polygon left
            // with fewer than three points is dropped, so very small glyph parts can vanish.
            if (points.empty() || !(points.back() == t))
                points.push_back(t);
        }
        if (points.size() >= 3)
            out.push_back(std::move(points));
    }
    return out;
}

}  // namespace lum
