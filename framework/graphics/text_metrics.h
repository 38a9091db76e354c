// Fonts as the canvases see them: face names resolved to installed families
// (metric-compatible substitutes for the classic faces) and text measured in
// device pixels. Every canvas measures through here, so a recorder and a
// painter at the same resolution agree to the pixel.
#pragma once

#include "framework/graphics/geometry.h"
#include "framework/graphics/graphics_objects.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <QTransform>

#include <array>
#include <memory>
#include <vector>

namespace lum {

// The installed family that draws a face name ("Arial" -> "Liberation Sans").
QString ResolveFontFamily(const QString& faceName);

// A QFont sized in device pixels: the TFont's Height is taken as pixels of the
// device (a canvas keeps its font at its own resolution).
QFont MakeQFont(const TFont& font);
QFont MakeQFont(const QString& faceName, int height, TFontStyles style, TFontPitch pitch);

struct TTextMetric {
    int Ascent = 0;
    int Descent = 0;
    int Height = 0;  // Ascent + Descent
    int InternalLeading = 0;
    int ExternalLeading = 0;
    int AveCharWidth = 0;
};

// A font at one device size, and what measuring with it has learnt: its
// metric, the advance of each character, and the widths of the texts it
// measured lately. Every canvas that draws the font at that size shares one
// (For), so a label laying out its text, the canvas placing it and the
// recorder writing its advances shape each text once between them.
class TTextMeasure {
public:
    explicit TTextMeasure(const QFont& font);
    const QFont& Font() const { return font_; }
    TTextMetric Metric() const { return metric_; }
    // The whole text shaped as a unit, rounded to pixels.
    int Width(const QString& text) const;
    // Advance of each UTF-16 unit, rounded so that the sum is Width(text).
    std::vector<int> Advances(const QString& text) const;
    // A width Width(text) does not exceed, found without shaping the text
    // when it was not measured yet; -1 when there is none so cheap (text
    // beyond printable ASCII).
    int WidthBound(const QString& text) const;

    // The shared measure of the font a face name, height (device pixels, as
    // TFont's), style and pitch make; kept for the thread's canvases.
    static std::shared_ptr<const TTextMeasure> For(const QString& faceName, int height, TFontStyles style,
                                                   TFontPitch pitch);

private:
    double CharAdvance(QChar c) const;

    // Recent widths by text, one slot per hash value: texts repeat while a
    // run prints them (a value measured by its label and then recorded, a
    // caption on every page), and a slot keeps the last of its texts.
    static constexpr int kWidthSlots = 512;
    struct TWidthSlot {
        QString text;
        int width = 0;
    };
    // Advances of the Latin-1 characters, NaN until measured.
    static constexpr int kLatinChars = 256;

    QFont font_;
    QFontMetricsF metrics_;
    TTextMetric metric_;
    mutable std::unique_ptr<TWidthSlot[]> widths_;
    mutable std::array<double, kLatinChars> latin_;
};

// The outlines of text as closed polygons in whole device pixels: origin is
// the start of the baseline before place turns and moves it. Text that
// becomes part of a path is drawn and recorded as these polygons, so every
// program that reads the path sees the same figures.
std::vector<std::vector<TPoint>> TextOutline(const QFont& font, const QString& text, QPointF origin,
                                             const QTransform& place);

}  // namespace lum
