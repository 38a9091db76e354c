/*
 * Computes the editor's character cell from a TFont using screen text metrics. The width is the
 * advance of "M", with bold added when asked for; the height is the line height, with italic added
 * when asked for; both are at least 1.
 */
#include "codeedit/cell_metrics.h"

#include "framework/graphics/text_metrics.h"

#include <algorithm>

namespace lum {

void TceScreenCellMetrics::Measure(const TFont& font, bool bold, bool italic, int& charWidth, int& charHeight)
{
    TFontStyles style = font.Style();
    TFontStyles wide = style;
    TFontStyles tall = style;
    if (bold)
        wide.Include(fsBold);
    if (italic)
        tall.Include(fsItalic);
    const TTextMeasure widthMeasure(MakeQFont(font.Name(), font.Height(), wide, font.Pitch()));
    const TTextMeasure heightMeasure(MakeQFont(font.Name(), font.Height(), tall, font.Pitch()));
    charWidth = std::max(1, widthMeasure.Width(QStringLiteral("M")));
    charHeight = std::max(1, heightMeasure.Metric().Height);
}

}  // namespace lum
