// Laying rich text out into a column and drawing it through a canvas. Lines
// break at blanks and hyphens with the measures of the device that draws
// (a word wider than the line breaks between characters); paragraphs keep
// their indents, spacing, tabs, line spacing and alignment. Only whole lines
// are placed, and text is drawn as text runs, so recorded pages carry words.
#pragma once

#include "framework/graphics/geometry.h"
#include "framework/richedit/rich_document.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace lum {

class TCanvas;
class TTextMeasure;

struct TRichFontMetric {
    int ascent = 0;
    int descent = 0;
};

// What the layout asks of a device, in its pixels. Tests hand in their own.
class TRichMeasurer {
public:
    virtual ~TRichMeasurer() = default;
    virtual int PixelsPerInchX() const = 0;
    virtual int PixelsPerInchY() const = 0;
    virtual TRichFontMetric Metric(const TRichCharFormat& format) = 0;
    virtual int Width(const TRichCharFormat& format, const QString& text) = 0;
};

// Measures as canvas draws: its resolution and the fonts it would make.
class TCanvasMeasurer : public TRichMeasurer {
public:
    explicit TCanvasMeasurer(const TCanvas& canvas);
    ~TCanvasMeasurer() override;
    int PixelsPerInchX() const override { return ppiX_; }
    int PixelsPerInchY() const override { return ppiY_; }
    TRichFontMetric Metric(const TRichCharFormat& format) override;
    int Width(const TRichCharFormat& format, const QString& text) override;

private:
    const TTextMeasure& MeasureOf(const TRichCharFormat& format);
    int ppiX_;
    int ppiY_;
    QHash<QString, std::shared_ptr<TTextMeasure>> cache_;
};

// The device font of a character format: its pixel height at ppiY (negative:
// the character height) and its styles, as set on a canvas's font.
int RichFontHeight(const TRichCharFormat& format, int ppiY);
void ApplyRichFont(TCanvas& canvas, const TRichCharFormat& format);

// One piece of a line: a stretch of one run's text (or its picture).
struct TRichPiece {
    int run = 0;
    int start = 0;  // in the run's text
    int length = 0;
    int x = 0;  // from the line's left edge
    int width = 0;
    bool tab = false;
    bool hyphen = false;  // a soft hyphen the line ends at: drawn as "-"
    bool lineBreak = false;
};

struct TRichLine {
    int paragraph = 0;
    int cpStart = 0;
    int cpEnd = 0;  // where the next line starts (past the paragraph end for a last line)
    int top = 0;    // from the column's top, after the paragraph's space before
    int height = 0;
    int baseline = 0;      // from top
    int left = 0;          // the line's left edge: indents and alignment
    int width = 0;         // of the content, trailing blanks left out
    int justifyExtra = 0;  // pixels spread over the blanks of a justified line
    int blanks = 0;
    int bulletX = -1;  // where the paragraph's bullet stands, from the column's left; -1 none
    std::vector<TRichPiece> pieces;

    int Bottom() const { return top + height; }
};

struct TRichLayout {
    int cpStart = 0;
    std::vector<TRichLine> lines;
    int cpEnd = 0;           // after the last line laid out
    bool pageBreak = false;  // stopped before a paragraph that starts a new page
};

// Lines from cpMin into a column widthPx wide, until one reaches below
// heightPx (that one is kept, so its height is known), a page break, or the
// end of the text. Positions past the end give no lines.
TRichLayout LayoutRich(const TRichDocument& document, TRichMeasurer& measurer, int widthPx, int cpMin, int heightPx);

// The first position whose line does not end within heightPx, or the
// layout's end when every line does.
int FitPosition(const TRichLayout& layout, int heightPx);
// How many of the layout's lines end within heightPx.
int FittingLines(const TRichLayout& layout, int heightPx);

// The plain text a line shows (a tab as a blank, a broken soft hyphen as "-").
QString RichLineText(const TRichDocument& document, const TRichLine& line);

// Draws the first lineCount lines with their tops at origin (device pixels).
void RenderRich(const TRichDocument& document, const TRichLayout& layout, int lineCount, TCanvas& canvas,
                TPoint origin);

// The format range: the text from cpMin laid out in target (twips, on the
// canvas's device), no lower than page's bottom; drawn when render. Returns
// the first position that did not fit (the text's length when all did).
int FormatRange(const TRichDocument& document, TCanvas& canvas, const TRect& targetTwips, const TRect& pageTwips,
                int cpMin, bool render);
int FormatRange(const TRichDocument& document, TCanvas& canvas, TRichMeasurer& measurer, const TRect& targetTwips,
                const TRect& pageTwips, int cpMin, bool render);

// Twips to device pixels and back at ppi, rounded.
int TwipsToPixels(int twips, int ppi);
int PixelsToTwips(int pixels, int ppi);

}  // namespace lum
