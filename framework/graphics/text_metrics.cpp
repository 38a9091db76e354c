#include "framework/graphics/text_metrics.h"

#include <QFontDatabase>
#include <QPainterPath>

#include <cmath>

namespace lum {

namespace {

struct TFaceSubstitute {
    const char* face;
    const char* family;
};

// Faces that reports name, mapped to families with the same metrics; "Ariel"
// appears in old reports as a misspelling of Arial.
constexpr TFaceSubstitute kSubstitutes[] = {
    {"Arial", "Liberation Sans"},
    {"Ariel", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Small Fonts", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"MS Serif", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
};

}  // namespace

QString ResolveFontFamily(const QString& faceName)
{
    for (const auto& s : kSubstitutes) {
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
    int pixels = static_cast<int>(std::min<int64_t>(std::abs(static_cast<int64_t>(height)), 32767));
    if (height == 0)
        pixels = 16;
    if (height > 0) {
        // A positive height is the whole cell: convert it to the em size.
        QFont probe(f);
        probe.setPixelSize(1000);
        const QFontMetricsF m(probe);
        const double cell = m.ascent() + m.descent();
        if (cell > 0)
            pixels = std::max(1, static_cast<int>(std::lround(height * 1000.0 / cell)));
    }
    f.setPixelSize(std::clamp(pixels, 1, 32767));
    return f;
}

QFont MakeQFont(const TFont& font)
{
    return MakeQFont(font.Name(), font.Height(), font.Style(), font.Pitch());
}

TTextMeasure::TTextMeasure(const QFont& font) : font_(font), metrics_(font_)
{
    metric_.Ascent = static_cast<int>(std::ceil(metrics_.ascent() - 0.01));
    metric_.Descent = static_cast<int>(std::ceil(metrics_.descent() - 0.01));
    metric_.Height = metric_.Ascent + metric_.Descent;
    metric_.InternalLeading = std::max(0, metric_.Height - font_.pixelSize());
    metric_.ExternalLeading = std::max(0, static_cast<int>(std::lround(metrics_.leading())));
    metric_.AveCharWidth = static_cast<int>(std::lround(metrics_.averageCharWidth()));
}

int TTextMeasure::Width(const QString& text) const
{
    return static_cast<int>(std::lround(metrics_.horizontalAdvance(text)));
}

std::vector<int> TTextMeasure::Advances(const QString& text) const
{
    std::vector<int> out(text.size(), 0);
    double sum = 0;
    int placed = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size()) {
            sum += metrics_.horizontalAdvance(text.mid(i, 2));
        } else if (text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()) {
            continue;
        } else {
            sum += metrics_.horizontalAdvance(text[i]);
        }
        const int edge = static_cast<int>(std::lround(sum));
        out[i] = edge - placed;
        placed = edge;
    }
    // The whole string is shaped as a unit: the last advance takes up any difference.
    const int total = Width(text);
    if (!out.empty() && placed != total)
        out.back() += total - placed;
    return out;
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
            const TPoint t{static_cast<int>(std::nearbyint(std::clamp(p.x(), -1e9, 1e9))),
                           static_cast<int>(std::nearbyint(std::clamp(p.y(), -1e9, 1e9)))};
            if (points.empty() || !(points.back() == t))
                points.push_back(t);
        }
        if (points.size() >= 3)
            out.push_back(std::move(points));
    }
    return out;
}

}  // namespace lum
