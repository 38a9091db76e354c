/*
 * Lays rich paragraphs out into lines within a width and height in pixels, and draws them.
 * TLayouter walks the document from a character position: per paragraph, Prepare caches run
 * metrics, Tokens cuts the text into words, blanks, tabs, breaks and pictures, FillLine packs
 * tokens into lines, Measure sets each line's height and Align places it; it stops at a page break
 * or at the first line reaching below the height. FittingLines and FitPosition pick the lines that
 * fit and where the next range starts, RenderRich draws them, and FormatRange converts twips to
 * the canvas's pixels and chains these steps.
 */
#include "framework/richedit/rich_layout.h"

#include "framework/graphics/canvas.h"
#include "framework/graphics/graphic.h"
#include "framework/graphics/graphics_objects.h"
#include "framework/graphics/text_metrics.h"

#include <algorithm>
#include <cmath>

namespace lum {

// 1440 twips make an inch, so 720 twips at 96 ppi are 48 pixels, and 48 pixels at 96 ppi are 720
// twips.
int TwipsToPixels(int twips, int ppi) { return MulDiv(twips, ppi, 1440); }
int PixelsToTwips(int pixels, int ppi) { return MulDiv(pixels, 1440, ppi); }

// Half points become pixels as halfPoints * ppiY / 144, at least 1, then negated; 20 half points
// at 96 ppi give 13.33, so -13.
int RichFontHeight(const TRichCharFormat& format, int ppiY)
{
    return -std::max(1, MulDiv(format.halfPoints, ppiY, 144));
}

namespace {

TFontStyles StylesOf(const TRichCharFormat& format)
{
    TFontStyles styles;
    if (format.bold)
        styles.Include(fsBold);
    if (format.italic)
        styles.Include(fsItalic);
    if (format.underline)
        styles.Include(fsUnderline);
    if (format.strike)
        styles.Include(fsStrikeOut);
    return styles;
}

}  // namespace

void ApplyRichFont(TCanvas& canvas, const TRichCharFormat& format)
{
    TFont* font = canvas.Font();
    font->SetName(format.face);
    font->SetHeight(RichFontHeight(format, canvas.PixelsPerInchY()));
    font->SetStyle(StylesOf(format));
    font->SetCharset(format.charset);
    font->SetPitch(fpDefault);
    font->SetColor(format.color == clDefault ? clWindowText : format.color);
}

// ---------------------------------------------------------------- measuring

TCanvasMeasurer::TCanvasMeasurer(const TCanvas& canvas) : ppiX_(canvas.PixelsPerInchX()), ppiY_(canvas.PixelsPerInchY())
{}

TCanvasMeasurer::~TCanvasMeasurer() = default;

// The key holds the face, the pixel height and the style bits, so formats differing only in
// charset or colour share one measure. Values are shared pointers, so the returned reference stays
// valid as entries are added, for as long as this measurer lives.
const TTextMeasure& TCanvasMeasurer::MeasureOf(const TRichCharFormat& format)
{
    const int height = RichFontHeight(format, ppiY_);
    const TFontStyles styles = StylesOf(format);
    const QString key = QStringLiteral("%1|%2|%3").arg(format.face).arg(height).arg(styles.Bits());
    auto it = cache_.find(key);
    if (it == cache_.end())
        it = cache_.insert(key, std::make_shared<TTextMeasure>(MakeQFont(format.face, height, styles, fpDefault)));
    return *it.value();
}

TRichFontMetric TCanvasMeasurer::Metric(const TRichCharFormat& format)
{
    const TTextMetric m = MeasureOf(format).Metric();
    return {m.Ascent, m.Descent};
}

int TCanvasMeasurer::Width(const TRichCharFormat& format, const QString& text) { return MeasureOf(format).Width(text); }

// ---------------------------------------------------------------- layout

namespace {

constexpr char16_t kSoftHyphen = 0x00AD;
constexpr int kDefaultTab = 720;       // twips between default tab stops
constexpr int kBulletHangTwips = 360;  // the room a bullet takes before its text

// A slice of one run: characters start to start + length, width in pixels. Tabs and breaks get no
// width here; FillLine gives a tab its width when it places it.
struct TToken {
    enum Kind { Word, Blank, Tab, Break, Picture } kind = Word;
    int run = 0;
    int start = 0;
    int length = 0;
    int width = 0;
    bool breakAfter = false;  // a hyphen ends it
    bool softHyphen = false;  // its last character is a soft hyphen
};

// Per-run data of the paragraph being laid out, indexed like its runs: ascent and descent, and a
// picture's size in pixels.
struct TRunInfo {
    TRichFontMetric metric;
    int pictureWidth = 0;
    int pictureHeight = 0;
};

// Lays out once from a start position, holding references to the document and measurer, which must
// outlive it. Prepare refills runs_ for each paragraph, so Tokens and Measure only hold for the
// paragraph last prepared.
class TLayouter {
public:
    TLayouter(const TRichDocument& document, TRichMeasurer& measurer, int widthPx, int heightPx)
        : document_(document), measurer_(measurer), width_(widthPx), height_(heightPx),
          ppiX_(std::max(1, measurer.PixelsPerInchX())), ppiY_(std::max(1, measurer.PixelsPerInchY()))
    {}

    // The layout covers positions cpStart to cpEnd; an empty document, or a cpMin below 0 or at or
    // past the length, gives no lines and cpEnd equal to cpMin.
    TRichLayout Run(int cpMin)
    {
        TRichLayout layout;
        layout.cpStart = cpMin;
        layout.cpEnd = cpMin;
        const auto& paragraphs = document_.Paragraphs();
        const int length = document_.Length();
        if (paragraphs.empty() || cpMin < 0 || cpMin >= length)
            return layout;
        TRichDocument::TPosition at = document_.Locate(cpMin);
        int paraStart = cpMin - at.offset;
        // A start on a paragraph's end mark continues with the next paragraph.
        if (at.offset > 0 && at.offset >= paragraphs[static_cast<size_t>(at.paragraph)].Length()) {
            paraStart += at.offset + 1;
            ++at.paragraph;
            at.offset = 0;
        }
        int y = 0;
        for (size_t p = static_cast<size_t>(at.paragraph); p < paragraphs.size(); ++p) {
            const TRichParagraph& paragraph = paragraphs[p];
            const int offset = p == static_cast<size_t>(at.paragraph) ? at.offset : 0;
            // The break only ends a layout that already has lines, so a range beginning at such a
            // paragraph still lays it out instead of stopping empty; cpEnd is the paragraph's
            // start, where the next range begins.
            if (offset == 0 && paragraph.format.pageBreakBefore && !layout.lines.empty()) {
                layout.pageBreak = true;
                layout.cpEnd = paraStart;
                return layout;
            }
            const bool last = p + 1 == paragraphs.size();
            // Paragraph returns false once a line reaches below the height; that line stays in the
            // layout.
            if (!Paragraph(static_cast<int>(p), paraStart, offset, last, y, layout))
                return layout;
            // The 1 is the paragraph's end mark.
            paraStart += paragraph.Length() + 1;
        }
        return layout;
    }

private:
    const TRichParagraph& Para(int p) const { return document_.Paragraphs()[static_cast<size_t>(p)]; }

    // Lays out one paragraph from offset; false when a line reached below the column.
    bool Paragraph(int p, int paraStart, int offset, bool last, int& y, TRichLayout& layout)
    {
        const TRichParagraph& paragraph = Para(p);
        const TRichParaFormat& f = paragraph.format;
        Prepare(paragraph);
        std::vector<TToken> tokens = Tokens(paragraph, offset);
        // Space before applies only when the paragraph starts here, not when a range resumes in
        // its middle.
        if (offset == 0)
            y += TwipsToPixels(f.spaceBefore, ppiY_);
        const int leftIndent = TwipsToPixels(f.leftIndent, ppiX_);
        const int rightIndent = TwipsToPixels(f.rightIndent, ppiX_);
        const int firstIndent = TwipsToPixels(f.firstIndent, ppiX_);
        // A bullet stands at the first line's indent and the text hangs past it.
        const int bulletSpace = f.bullet ? TwipsToPixels(kBulletHangTwips, ppiX_) : 0;
        size_t index = 0;
        int cp = paraStart + offset;
        bool first = offset == 0;
        // Runs once before testing, so a paragraph without tokens still gives one empty line.
        do {
            TRichLine line;
            line.paragraph = p;
            line.cpStart = cp;
            // The first indent counts only on the paragraph's first line, the bullet space on
            // every line. E.g. at 96 ppi, leftIndent 720 and firstIndent 360 twips give 72 pixels
            // on the first line and 48 on the rest.
            const int indent = leftIndent + (first ? firstIndent : 0) + bulletSpace;
            // The bullet goes only on the paragraph's true first line, not on one resumed in the
            // middle, and never left of the column.
            if (f.bullet && first && offset == 0)
                line.bulletX = std::max(0, leftIndent + firstIndent);
            // At least 1 pixel, even when the indents take the whole width.
            const int avail = std::max(1, width_ - indent - rightIndent);
            bool forced = false;
            FillLine(paragraph, tokens, index, avail, indent, line, forced);
            // A shown hyphen repeats its piece's characters, so it adds nothing; a break piece
            // counts its one character.
            for (const TRichPiece& piece : line.pieces)
                cp += piece.hyphen ? 0 : piece.length;
            const bool paragraphDone = index >= tokens.size();
            // The end mark belongs to the line that finishes the paragraph, so that line's cpEnd
            // is the next paragraph's start.
            if (paragraphDone && !last)
                cp += 1;  // the paragraph end
            line.cpEnd = cp;
            Measure(paragraph, line);
            // The last line of a paragraph and a line ended by a break are not justified.
            Align(f, line, indent, avail, paragraphDone || forced);
            line.top = y;
            y += line.height;
            layout.cpEnd = line.cpEnd;
            // A line reaching below the height is still kept and counted in cpEnd, even the
            // range's first line; FittingLines and FitPosition leave it out.
            const bool overflow = line.Bottom() > height_;
            layout.lines.push_back(std::move(line));
            if (overflow)
                return false;
            first = false;
        } while (index < tokens.size());
        y += TwipsToPixels(f.spaceAfter, ppiY_);
        return true;
    }

    void Prepare(const TRichParagraph& paragraph)
    {
        runs_.assign(paragraph.runs.size(), TRunInfo{});
        for (size_t r = 0; r < paragraph.runs.size(); ++r) {
            const TRichRun& run = paragraph.runs[r];
            TRunInfo& info = runs_[r];
            if (run.picture) {
                info.pictureWidth = TwipsToPixels(run.picture->WidthTwips(), ppiX_);
                info.pictureHeight = TwipsToPixels(run.picture->HeightTwips(), ppiY_);
                // A picture rises from the baseline: its whole height is ascent, with no descent.
                info.metric = {info.pictureHeight, 0};
            } else {
                info.metric = measurer_.Metric(run.format);
            }
        }
    }

    int TextWidth(const TRichRun& run, int start, int length)
    {
        QString text = run.text.mid(start, length);
        // Soft hyphens take no room; EndAtHyphen adds a visible hyphen piece when a line ends at
        // one.
        text.remove(QChar(kSoftHyphen));
        return text.isEmpty() ? 0 : measurer_.Width(run.format, text);
    }

    // The paragraph from offset as words, blanks, tabs, breaks and pictures.
    std::vector<TToken> Tokens(const TRichParagraph& paragraph, int offset)
    {
        std::vector<TToken> tokens;
        int runStart = 0;
        for (size_t r = 0; r < paragraph.runs.size(); ++r) {
            const TRichRun& run = paragraph.runs[r];
            const int length = static_cast<int>(run.text.size());
            // i is offset's place in this run; runs wholly before offset are skipped. E.g. runs
            // "abc" and "de" with offset 4: the first gives i 4 and is skipped, the second starts
            // at i 1.
            int i = std::max(0, offset - runStart);
            runStart += length;
            if (i >= length)
                continue;
            if (run.picture) {
                // A picture is one token that a line may break after.
                tokens.push_back({TToken::Picture, static_cast<int>(r), 0, 1, runs_[r].pictureWidth, true, false});
                continue;
            }
            while (i < length) {
                const char16_t c = run.text.at(i).unicode();
                TToken t;
                t.run = static_cast<int>(r);
                t.start = i;
                if (c == ' ') {
                    int j = i;
                    while (j < length && run.text.at(j) == QLatin1Char(' '))
                        ++j;
                    t.kind = TToken::Blank;
                    t.length = j - i;
                    t.breakAfter = true;
                } else if (c == '\t') {
                    t.kind = TToken::Tab;
                    t.length = 1;
                    t.breakAfter = true;
                } else if (c == kRichLineBreak.unicode() || c == '\r' || c == '\n') {
                    t.kind = TToken::Break;
                    t.length = 1;
                    t.breakAfter = true;
                } else {
                    // A word stops before a blank, tab or break, or just after a hyphen or soft
                    // hyphen, which it keeps: "well-known" gives "well-" and "known". It never
                    // crosses a run; FillLine joins the tokens of a word split by a format change.
                    int j = i;
                    while (j < length) {
                        const char16_t d = run.text.at(j).unicode();
                        if (d == ' ' || d == '\t' || d == kRichLineBreak.unicode() || d == '\r' || d == '\n')
                            break;
                        ++j;
                        if (d == '-' || d == kSoftHyphen) {
                            t.breakAfter = true;
                            t.softHyphen = d == kSoftHyphen;
                            break;
                        }
                    }
                    t.kind = TToken::Word;
                    t.length = j - i;
                }
                if (t.kind == TToken::Word || t.kind == TToken::Blank)
                    t.width = TextWidth(run, t.start, t.length);
                tokens.push_back(t);
                i += t.length;
            }
        }
        return tokens;
    }

    int TabStop(const TRichParaFormat& f, int x, int indent) const
    {
        // Stops count from the paragraph's left edge; x counts from the line's.
        const int leftIndent = TwipsToPixels(f.leftIndent, ppiX_);
        // from is x measured from the paragraph's left edge; the result is mapped back to the
        // line's. Explicit stops come first, then the default grid from the paragraph's left. E.g.
        // at 96 ppi, no tabs, no indents and x 50: the step is 48 and the stop (50 / 48 + 1) * 48
        // = 96.
        const int from = x + indent - leftIndent;
        for (int tab : f.tabs) {
            const int stop = TwipsToPixels(tab, ppiX_);
            if (stop > from)
                return stop - (indent - leftIndent);
        }
        const int step = std::max(1, TwipsToPixels(kDefaultTab, ppiX_));
        return (from / step + 1) * step - (indent - leftIndent);
    }

    static TRichPiece PieceOf(const TToken& t, int x)
    {
        TRichPiece piece;
        piece.run = t.run;
        piece.start = t.start;
        piece.length = t.length;
        piece.x = x;
        piece.width = t.width;
        return piece;
    }

    void FillLine(const TRichParagraph& paragraph, std::vector<TToken>& tokens, size_t& index, int avail, int indent,
                  TRichLine& line, bool& forced)
    {
        int x = 0;
        bool content = false;  // something but blanks is on the line
        while (index < tokens.size()) {
            TToken& t = tokens[index];
            if (t.kind == TToken::Break) {
                line.pieces.push_back(PieceOf(t, x));
                line.pieces.back().lineBreak = true;
                ++index;
                forced = true;
                return;
            }
            if (t.kind == TToken::Blank) {
                // Blanks are placed even past avail; Align leaves trailing blanks out of the
                // line's width, so they hang past the right edge.
                line.pieces.push_back(PieceOf(t, x));
                x += t.width;
                ++index;
                continue;
            }
            if (t.kind == TToken::Tab) {
                const int stop = TabStop(paragraph.format, x, indent);
                // A tab placed here ends at its stop, cut to avail, or takes no width when x is
                // already past avail.
                if (stop > avail && content)
                    return;  // the tab starts the next line
                t.width = std::max(0, std::min(stop, std::max(avail, x)) - x);
                line.pieces.push_back(PieceOf(t, x));
                line.pieces.back().tab = true;
                x += t.width;
                content = true;
                ++index;
                continue;
            }
            // A word: the tokens up to the next place a line may break.
            size_t end = index;
            int width = 0;
            // The group ends at a token with breakAfter, at the last token, or before a blank, tab
            // or break, so pieces of one word in several formats move as one; pictures and
            // hyphen-ended words close a group.
            for (;;) {
                width += tokens[end].width;
                const bool stop = tokens[end].breakAfter || end + 1 >= tokens.size() ||
                    tokens[end + 1].kind == TToken::Blank || tokens[end + 1].kind == TToken::Tab ||
                    tokens[end + 1].kind == TToken::Break;
                if (stop)
                    break;
                ++end;
            }
            if (x + width <= avail) {
                for (size_t k = index; k <= end; ++k) {
                    line.pieces.push_back(PieceOf(tokens[k], x));
                    x += tokens[k].width;
                }
                index = end + 1;
                content = true;
                continue;
            }
            // The group goes whole to the next line; this line ends, with a hyphen if its last
            // piece ends in a soft hyphen.
            if (content) {
                EndAtHyphen(paragraph, line);
                return;
            }
            // A word wider than the line breaks between characters.
            BreakWord(paragraph, tokens, index, end, avail, x, line);
            return;
        }
        // The tokens ran out: the paragraph ends on this line.
        EndAtHyphen(paragraph, line);
    }

    // A line ending at a soft hyphen shows it.
    void EndAtHyphen(const TRichParagraph& paragraph, TRichLine& line)
    {
        if (line.pieces.empty())
            return;
        const TRichPiece last = line.pieces.back();
        const TRichRun& run = paragraph.runs[static_cast<size_t>(last.run)];
        if (run.picture || last.length == 0 || run.text.at(last.start + last.length - 1).unicode() != kSoftHyphen)
            return;
        // The hyphen piece repeats the last piece's run, start and length, flagged so position
        // counting skips it and drawing shows "-".
        TRichPiece hyphen = last;
        hyphen.x = last.x + last.width;
        hyphen.width = measurer_.Width(run.format, QStringLiteral("-"));
        hyphen.hyphen = true;
        line.pieces.push_back(hyphen);
    }

    void BreakWord(const TRichParagraph& paragraph, std::vector<TToken>& tokens, size_t& index, size_t end, int avail,
                   int x, TRichLine& line)
    {
        // Puts token k whole on the line; true when the line is full.
        const auto place = [&](size_t k) {
            line.pieces.push_back(PieceOf(tokens[k], x));
            x += tokens[k].width;
            index = k + 1;
            return x >= avail;
        };
        for (size_t k = index; k <= end; ++k) {
            TToken& t = tokens[k];
            // Tokens that fit go whole; a picture starting an empty line goes even when wider, as
            // it cannot be split.
            if (x + t.width <= avail || (t.kind == TToken::Picture && line.pieces.empty())) {
                if (place(k))
                    return;
                continue;
            }
            // A picture that does not fit begins the next line.
            if (t.kind == TToken::Picture) {
                index = k;
                return;
            }
            const TRichRun& run = paragraph.runs[static_cast<size_t>(t.run)];
            // The most characters that fit, at least one (a surrogate pair
            // whole). The bound grows from one character by doubling, so a
            // line measures about what it holds, never the rest of the word.
            int lo = 0;
            int hi = 1;
            // E.g. 10 characters of which 6 fit: hi goes 1, 2, 4, 8; 8 fails, hi becomes 7, and
            // the binary search tries 6 (fits) then 7 (fails), leaving lo 6. When doubling reaches
            // the whole length untested, the whole is tried once below.
            while (hi < t.length && x + TextWidth(run, t.start, hi) <= avail) {
                lo = hi;
                hi = std::min(t.length, hi * 2);
            }
            if (hi == t.length && x + TextWidth(run, t.start, hi) <= avail)
                lo = hi;
            else
                --hi;
            while (lo < hi) {
                const int mid = (lo + hi + 1) / 2;
                if (x + TextWidth(run, t.start, mid) <= avail)
                    lo = mid;
                else
                    hi = mid - 1;
            }
            if (lo == t.length) {
                // Its width was an estimate: the whole token fits after all.
                t.width = TextWidth(run, t.start, t.length);
                if (place(k))
                    return;
                continue;
            }
            // On an empty line at least one character goes, so this line always takes something.
            if (lo == 0 && line.pieces.empty())
                lo = 1;
            if (lo > 0 && lo < t.length && run.text.at(t.start + lo - 1).isHighSurrogate())
                lo = lo + 1 < t.length || line.pieces.empty() ? lo + 1 : lo - 1;
            if (lo > 0) {
                TToken head = t;
                head.length = lo;
                head.width = TextWidth(run, t.start, lo);
                line.pieces.push_back(PieceOf(head, x));
                // The token is cut down in place, so the next line starts with its rest at index
                // k.
                t.start += lo;
                t.length -= lo;
                // The rest is measured again only when it may fit a line;
                // beyond that its width only has to say it does not.
                const int rest = t.width - head.width;
                t.width = rest > 2 * avail ? rest : TextWidth(run, t.start, t.length);
            }
            index = k;
            return;
        }
        // Every token of the group went whole without filling the line.
        index = end + 1;
    }

    void Measure(const TRichParagraph& paragraph, TRichLine& line)
    {
        // The largest ascent and descent among the pieces' runs, so the tallest font or picture
        // sets the baseline.
        TRichFontMetric m;
        bool any = false;
        for (const TRichPiece& piece : line.pieces) {
            const TRichFontMetric& r = runs_[static_cast<size_t>(piece.run)].metric;
            m.ascent = std::max(m.ascent, r.ascent);
            m.descent = std::max(m.descent, r.descent);
            any = true;
        }
        if (!any) {
            // An empty line is as high as the text it would hold.
            const TRichCharFormat& f =
                paragraph.runs.empty() ? document_.DefaultFormat() : paragraph.runs.back().format;
            m = measurer_.Metric(f);
        }
        const int natural = m.ascent + m.descent;
        const TRichParaFormat& f = paragraph.format;
        int height = natural;
        // Multiple spacing scales the natural height by lineSpacing / 240, e.g. 360 turns 16
        // pixels into 24; 0 or below keeps it. Otherwise a positive value in twips is a minimum
        // and a negative one the exact height.
        if (f.lineMultiple) {
            if (f.lineSpacing > 0)
                height = MulDiv(natural, f.lineSpacing, 240);
        } else if (f.lineSpacing > 0) {
            height = std::max(natural, TwipsToPixels(f.lineSpacing, ppiY_));
        } else if (f.lineSpacing < 0) {
            height = TwipsToPixels(-f.lineSpacing, ppiY_);
        }
        line.height = std::max(1, height);
        // The baseline sits one descent above the bottom, so added spacing goes above the text,
        // and an exact height below the natural one lets tall text rise past the line's top.
        line.baseline = line.height - m.descent;
    }

    void Align(const TRichParaFormat& f, TRichLine& line, int indent, int avail, bool lastOfParagraph)
    {
        // Trailing blanks and the break hang past the content.
        int width = 0;
        size_t contentEnd = 0;
        // width becomes the right edge of the last piece that is neither blank nor break; a shown
        // hyphen counts as content.
        for (size_t i = 0; i < line.pieces.size(); ++i) {
            const TRichPiece& piece = line.pieces[i];
            if (!IsBlank(line, piece) && !IsBreak(piece)) {
                width = piece.x + piece.width;
                contentEnd = i + 1;
            }
        }
        line.width = width;
        line.left = indent;
        // The slack is what avail leaves beside the content; right and centre alignment shift the
        // line by all or half of it.
        const int slack = std::max(0, avail - width);
        switch (f.align) {
        case TRichAlign::Left: break;
        case TRichAlign::Right: line.left += slack; break;
        case TRichAlign::Center: line.left += slack / 2; break;
        case TRichAlign::Justify:
            if (!lastOfParagraph) {
                // Blanks after the last tab keep their width: the tab's stop holds.
                size_t from = 0;
                for (size_t i = 0; i < contentEnd; ++i)
                    if (line.pieces[i].tab)
                        from = i + 1;
                for (size_t i = from; i < contentEnd; ++i)
                    if (IsBlank(line, line.pieces[i]))
                        line.blanks += line.pieces[i].length;
                // A line without a counted blank stays left; RenderRich spreads justifyExtra over
                // the blank characters counted here.
                if (line.blanks > 0)
                    line.justifyExtra = slack;
            }
            break;
        }
    }

    bool IsBlank(const TRichLine& line, const TRichPiece& piece) const
    {
        const TRichRun& run = Para(line.paragraph).runs[static_cast<size_t>(piece.run)];
        // A blank token is all spaces, so its first character tells; tabs, hyphens and pictures
        // never count.
        return !run.picture && !piece.tab && !piece.hyphen && piece.length > 0 &&
            run.text.at(piece.start) == QLatin1Char(' ');
    }
    static bool IsBreak(const TRichPiece& piece) { return piece.lineBreak; }

    const TRichDocument& document_;
    TRichMeasurer& measurer_;
    int width_;
    int height_;
    int ppiX_;
    int ppiY_;
    std::vector<TRunInfo> runs_;
};

}  // namespace

TRichLayout LayoutRich(const TRichDocument& document, TRichMeasurer& measurer, int widthPx, int cpMin, int heightPx)
{
    return TLayouter(document, measurer, widthPx, heightPx).Run(cpMin);
}

int FittingLines(const TRichLayout& layout, int heightPx)
{
    // Only leading lines whose bottom stays within heightPx count; counting stops at the first
    // that does not.
    int n = 0;
    for (const TRichLine& line : layout.lines) {
        if (line.Bottom() > heightPx)
            break;
        ++n;
    }
    return n;
}

int FitPosition(const TRichLayout& layout, int heightPx)
{
    const int n = FittingLines(layout, heightPx);
    // The next range starts at the first line that did not fit, which is the first line's own
    // start when none fits; when all fit, at cpEnd, after a page break the breaking paragraph's
    // start.
    if (n < static_cast<int>(layout.lines.size()))
        return layout.lines[static_cast<size_t>(n)].cpStart;
    return layout.cpEnd;
}

// ---------------------------------------------------------------- drawing

QString RichLineText(const TRichDocument& document, const TRichLine& line)
{
    // Gives a line's text for plain output: a tab becomes one space, pictures and breaks give
    // nothing, a shown hyphen adds "-", soft hyphens go and trailing spaces are cut. E.g. "exam"
    // with a soft hyphen, broken there, gives "exam-".
    const TRichParagraph& paragraph = document.Paragraphs()[static_cast<size_t>(line.paragraph)];
    QString text;
    for (const TRichPiece& piece : line.pieces) {
        const TRichRun& run = paragraph.runs[static_cast<size_t>(piece.run)];
        if (piece.hyphen)
            text += QLatin1Char('-');
        else if (piece.tab)
            text += QLatin1Char(' ');
        else if (!run.picture && !piece.lineBreak)
            text += run.text.mid(piece.start, piece.length);
    }
    text.remove(QChar(kSoftHyphen));
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

void RenderRich(const TRichDocument& document, const TRichLayout& layout, int lineCount, TCanvas& canvas, TPoint origin)
{
    // Text alignment, background mode, font and brush are saved and restored at the end; text is
    // drawn on the baseline, so each piece's y is the line's baseline.
    const uint32_t savedAlign = canvas.TextAlign();
    const TBkMode savedMode = canvas.BkMode();
    TFont savedFont;
    savedFont.Assign(canvas.Font());
    TBrush savedBrush;
    savedBrush.Assign(canvas.Brush());
    canvas.SetTextAlign(textalign::kLeft | textalign::kBaseline);

    const int count = std::min(lineCount, static_cast<int>(layout.lines.size()));
    for (int l = 0; l < count; ++l) {
        const TRichLine& line = layout.lines[static_cast<size_t>(l)];
        const TRichParagraph& paragraph = document.Paragraphs()[static_cast<size_t>(line.paragraph)];
        const int top = origin.Y + line.top;
        const int baseline = top + line.baseline;
        // The bullet takes the first run's format, or the default one when the paragraph has no
        // runs.
        if (line.bulletX >= 0) {
            canvas.SetBkMode(bkTransparent);
            ApplyRichFont(canvas, paragraph.runs.empty() ? document.DefaultFormat() : paragraph.runs.front().format);
            canvas.TextOut(origin.X + line.bulletX, baseline, QString(QChar(0x2022)));
        }
        // Justified lines spread their slack over the blanks before each piece.
        int blanksSeen = 0;
        std::vector<int> xs(line.pieces.size());
        for (size_t i = 0; i < line.pieces.size(); ++i) {
            const TRichPiece& piece = line.pieces[i];
            // Each piece moves right by justifyExtra times the blank characters before it, divided
            // by line.blanks. E.g. 30 extra pixels over three single blanks move the pieces after
            // them by 10, 20 and 30.
            const int shift = line.blanks > 0 ? MulDiv(line.justifyExtra, blanksSeen, line.blanks) : 0;
            xs[i] = origin.X + line.left + piece.x + shift;
            const TRichRun& run = paragraph.runs[static_cast<size_t>(piece.run)];
            if (line.blanks > 0 && !run.picture && !piece.tab && !piece.hyphen && piece.length > 0 &&
                run.text.at(piece.start) == QLatin1Char(' '))
                blanksSeen += piece.length;
        }
        // Backgrounds first, so no highlight covers a neighbour's text.
        for (size_t i = 0; i < line.pieces.size(); ++i) {
            const TRichPiece& piece = line.pieces[i];
            const TRichRun& run = paragraph.runs[static_cast<size_t>(piece.run)];
            if (run.format.highlight == clNone || piece.width <= 0)
                continue;
            // A highlight reaches the next piece's x, covering any gap justification opens, and at
            // least the piece's own width.
            const int right = i + 1 < line.pieces.size() ? xs[i + 1] : xs[i] + piece.width;
            canvas.Brush()->SetStyle(bsSolid);
            canvas.Brush()->SetColor(run.format.highlight);
            canvas.FillRect(Rect(xs[i], top, std::max(right, xs[i] + piece.width), top + line.height));
        }
        // Text draws without background, leaving the highlights in place.
        canvas.Brush()->SetStyle(bsClear);
        canvas.SetBkMode(bkTransparent);
        for (size_t i = 0; i < line.pieces.size();) {
            const TRichPiece& piece = line.pieces[i];
            const TRichRun& run = paragraph.runs[static_cast<size_t>(piece.run)];
            const size_t first = i;
            if (run.picture) {
                // A picture's bottom sits on the baseline, its height from the canvas resolution
                // and its width from the layout; one whose data does not decode keeps its room but
                // draws nothing.
                const int height = TwipsToPixels(run.picture->HeightTwips(), canvas.PixelsPerInchY());
                if (const TGraphic* g = run.picture->Graphic())
                    canvas.StretchDraw(Rect(xs[i], baseline - height, xs[i] + piece.width, baseline), g);
                ++i;
                continue;
            }
            if (piece.tab || piece.lineBreak || piece.length == 0) {
                ++i;
                continue;
            }
            QString text;
            if (piece.hyphen) {
                text = QStringLiteral("-");
                ++i;
            } else {
                // Neighbouring pieces of one run go out as one text run, unless
                // justification moves them apart.
                size_t j = i;
                int end = piece.start;
                // Pieces join while they continue one run at the next character, so a word and its
                // blanks go out in one call; on justified lines each piece stays alone.
                while (j < line.pieces.size()) {
                    const TRichPiece& next = line.pieces[j];
                    if (next.run != piece.run || next.tab || next.hyphen || next.lineBreak || next.start != end ||
                        (j > i && line.blanks > 0))
                        break;
                    end = next.start + next.length;
                    ++j;
                }
                text = run.text.mid(piece.start, end - piece.start);
                text.remove(QChar(kSoftHyphen));
                // Trailing blanks draw nothing.
                while (text.endsWith(QLatin1Char(' ')))
                    text.chop(1);
                i = j;
            }
            // Blanks alone draw nothing; i has already moved past them.
            if (text.isEmpty())
                continue;
            ApplyRichFont(canvas, run.format);
            canvas.TextOut(xs[first], baseline, text);
        }
    }

    canvas.SetTextAlign(savedAlign);
    canvas.SetBkMode(savedMode);
    canvas.Font()->Assign(&savedFont);
    canvas.Brush()->Assign(&savedBrush);
}

int FormatRange(const TRichDocument& document, TCanvas& canvas, TRichMeasurer& measurer, const TRect& targetTwips,
                const TRect& pageTwips, int cpMin, bool render)
{
    const int ppiX = canvas.PixelsPerInchX();
    const int ppiY = canvas.PixelsPerInchY();
    const TRect target = Rect(TwipsToPixels(targetTwips.Left, ppiX), TwipsToPixels(targetTwips.Top, ppiY),
                              TwipsToPixels(targetTwips.Right, ppiX), TwipsToPixels(targetTwips.Bottom, ppiY));
    // The target is converted to the canvas's pixels, e.g. 1440 twips square at 96 ppi is 96
    // pixels square; a page rectangle with height caps the bottom, an empty one is ignored. Only
    // fitting lines are drawn, at the target's top left, and the result is where the next range
    // starts.
    int bottom = target.Bottom;
    if (pageTwips.Bottom > pageTwips.Top)
        bottom = std::min(bottom, TwipsToPixels(pageTwips.Bottom, ppiY));
    const int height = std::max(0, bottom - target.Top);
    const TRichLayout layout = LayoutRich(document, measurer, std::max(1, target.Width()), cpMin, height);
    const int fit = FitPosition(layout, height);
    if (render)
        RenderRich(document, layout, FittingLines(layout, height), canvas, TPoint{target.Left, target.Top});
    return fit;
}

int FormatRange(const TRichDocument& document, TCanvas& canvas, const TRect& targetTwips, const TRect& pageTwips,
                int cpMin, bool render)
{
    // The measurer takes only the canvas's resolution and lives for this call, so its cache starts
    // empty each time.
    TCanvasMeasurer measurer(canvas);
    return FormatRange(document, canvas, measurer, targetTwips, pageTwips, cpMin, render);
}

}  // namespace lum
