// Painting the editor: the gutter with line numbers, edge and mark glyphs,
// the text lines in fixed cells with their token colours and the selection,
// and what needs painting again.
#include "codeedit/custom_edit.h"
#include "codeedit/edit_internal.h"
#include "codeedit/tab_expansion.h"
#include "framework/graphics/painter_canvas.h"

#include <QImage>

#include <algorithm>
#include <climits>
#include <vector>

namespace lum {

namespace {

// The strip holds one glyph for each index 0 to 9, and PaintMarks draws nothing for a bookmark
// number or image index outside that range.
constexpr int kGlyphCount = 10;
constexpr int kGlyphSize = 12;

// The editor's own glyph strip: ten equal glyphs, a coloured tab with the
// bookmark's digit.
const QImage& InternalImages()
{
    // The strip is built on first use and kept from then on. The lambda draws into an offscreen
    // canvas 120 by 12 pixels (kGlyphSize * kGlyphCount by kGlyphSize).
    static const QImage strip = [] {
        TImageCanvas canvas(kGlyphSize * kGlyphCount, kGlyphSize);
        // The whole strip is filled with fuchsia first, so that every pixel the tabs leave
        // uncovered can be made transparent below.
        canvas.Brush()->SetColor(clFuchsia);
        canvas.FillRect(Rect(0, 0, kGlyphSize * kGlyphCount, kGlyphSize));
        canvas.Font()->SetName(QStringLiteral("Arial"));
        canvas.Font()->SetHeight(-9);
        canvas.Font()->SetStyle(TFontStyles{fsBold});
        canvas.SetBkMode(bkTransparent);
        // Glyph i covers x from i*12 to i*12+11. Its tab is inset one pixel on each side, and the
        // digit i is centred at x+6 from the top.
        for (int i = 0; i < kGlyphCount; ++i) {
            const int x = i * kGlyphSize;
            canvas.Brush()->SetColor(clTeal);
            canvas.Pen()->SetColor(clNavy);
            canvas.Rectangle(x + 1, 1, x + kGlyphSize - 1, kGlyphSize - 1);
            canvas.Font()->SetColor(clWhite);
            canvas.SetTextAlign(textalign::kCenter | textalign::kTop);
            canvas.TextOut(x + kGlyphSize / 2, 1, QString::number(i));
        }
        // The image is converted to ARGB32 so that the loop below can give each pixel equal to
        // qRgb(255, 0, 255) an alpha of zero.
        QImage image = canvas.Image().convertToFormat(QImage::Format_ARGB32);
        // The magenta ground is transparent.
        for (int y = 0; y < image.height(); ++y)
            for (int xx = 0; xx < image.width(); ++xx)
                if (image.pixel(xx, y) == qRgb(255, 0, 255))
                    image.setPixel(xx, y, qRgba(0, 0, 0, 0));
        return image;
    }();
    return strip;
}

// The colours and style of one cell.
struct TCell {
    // The colours and style index of one display column; blank marks a cell that shows a space, so
    // its foreground is never seen.
    TColor fg;
    TColor bg;
    int style;
    bool blank;
    bool operator==(const TCell& o) const = default;
};

// For example, a blank cell with foreground red and a letter cell with foreground black share a
// run when background and style match; PaintLine then gives the run the letter's colour.
bool SameRun(const TCell& a, const TCell& b)
{
    // Blanks show no foreground: a run of them joins whatever colour.
    return a.bg == b.bg && a.style == b.style && (a.fg == b.fg || a.blank || b.blank);
}

}  // namespace

// ---- Invalidation

void TceCustomEdit::InvalidateArea(const TRect& r)
{
    // The rectangle is clipped to the client area first, and one lying wholly outside it does
    // nothing.
    const TRect area = r.Intersected(ClientRect());
    if (area.IsEmpty())
        return;
    // While the line list is inside an update (UpdateCount > 0), areas only accumulate in
    // invalidUnion_. ListChanged hands them to the window once the count is back to zero.
    if (lines_->UpdateCount() > 0) {
        invalidUnion_ = invalidUnion_.United(area);
        return;
    }
    // When the control has no window, the whole control is invalidated as well.
    Window().InvalidateRect(area);
    if (!HasWindow())
        Invalidate();
}

// Runs when the line list reports a change. It does nothing while updates are still nested or when
// nothing was collected, and it empties the union before passing it on.
void TceCustomEdit::ListChanged(TObject*)
{
    if (lines_->UpdateCount() > 0 || invalidUnion_.IsEmpty())
        return;
    const TRect area = invalidUnion_;
    invalidUnion_ = {};
    Window().InvalidateRect(area);
    if (!HasWindow())
        Invalidate();
}

// Lines are 1-based. first == last == -1 means every text row, and last == -1 alone means down to
// the bottom of the window; a reversed pair is swapped and then clamped to the visible rows.
void TceCustomEdit::InvalidateLines(int first, int last)
{
    const int gutter = GutterWidth();
    if (first == -1 && last == -1) {
        InvalidateArea(Rect(gutter, 0, ClientWidth(), ClientHeight()));
        return;
    }
    if (last == -1)
        last = topLine_ + linesInWindow_ + 1;
    if (first > last)
        std::swap(first, last);
    first = std::max(first, topLine_);
    last = std::min(last, topLine_ + linesInWindow_ + 1);
    if (first > last)
        return;
    InvalidateArea(Rect(gutter, (first - topLine_) * lineHeight_, ClientWidth(), (last - topLine_ + 1) * lineHeight_));
}

// Takes the same line arguments as InvalidateLines, for the strip left of GutterWidth(); a gutter
// of zero width makes it return at once.
void TceCustomEdit::InvalidateGutter(int first, int last)
{
    const int gutter = GutterWidth();
    if (gutter <= 0)
        return;
    if (first == -1 && last == -1) {
        InvalidateArea(Rect(0, 0, gutter, ClientHeight()));
        return;
    }
    if (last == -1)
        last = topLine_ + linesInWindow_ + 1;
    if (first > last)
        std::swap(first, last);
    first = std::max(first, topLine_);
    last = std::min(last, topLine_ + linesInWindow_ + 1);
    if (first <= last)
        InvalidateArea(Rect(0, (first - topLine_) * lineHeight_, gutter, (last - topLine_ + 1) * lineHeight_));
}

// A positive count moves the pixels up by lines*lineHeight_. A jump of a whole window or more, or
// any scroll during a list update, repaints the whole client area instead.
void TceCustomEdit::ScrollLines(int lines)
{
    // Less than a window: the pixels move and only what comes into view
    // is painted.
    if (lines_->UpdateCount() > 0 || std::abs(lines) >= linesInWindow_) {
        InvalidateArea(ClientRect());
        return;
    }
    Window().ScrollArea(0, -lines * lineHeight_, ClientRect());
    if (!HasWindow())
        Invalidate();
}

// ---- Paint

void TceCustomEdit::Paint(TCanvas& canvas)
{
    // Rows and columns come from the clip, so only what it covers is drawn. Line height and
    // character width must be positive, since both are divisors below.
    const TRect client = ClientRect();
    const TRect clip = canvas.ClipRect().Intersected(client);
    if (clip.IsEmpty() || lineHeight_ <= 0 || charWidth_ <= 0)
        return;
    const int gutter = GutterWidth();
    // Example: topLine_ 5, lineHeight_ 16, clip from 40 to 90 gives firstLine 7 and lastLine
    // min(11, LineCount()). The bottom is rounded up so that a partly visible row is painted.
    const int firstLine = std::max(topLine_ + clip.Top / lineHeight_, topLine_);
    const int lastLine = std::min(topLine_ + (clip.Bottom + lineHeight_ - 1) / lineHeight_, LineCount());
    const int origin = TextOrigin();
    // Columns are 1-based and counted from TextOrigin(), with the clip's left pushed past the
    // gutter first. For example, origin 40, charWidth_ 8 and clip left 60 give column 3.
    const int firstCol = std::max(1, (std::max(clip.Left, gutter) - origin) / charWidth_ + 1);
    // lastCol is never below firstCol.
    const int lastCol = std::max(firstCol, (clip.Right - 1 - origin) / charWidth_ + 1);

    IControlWindow& window = Window();
    // The caret is hidden for the whole of the painting and shown again through UpdateCaret at the
    // end.
    if (caretMade_)
        window.HideCaret();
    if (clip.Left < gutter)
        PaintGutter(canvas, Rect(clip.Left, clip.Top, std::min(gutter, clip.Right), clip.Bottom), firstLine, lastLine);
    if (clip.Right > gutter)
        PaintTextLines(canvas, Rect(std::max(gutter, clip.Left), clip.Top, clip.Right, clip.Bottom), firstLine,
                       lastLine, firstCol, lastCol);
    // The OnPaint handler runs last, over the editor's own drawing, with the canvas set to the
    // control's font and a solid brush of its colour.
    if (OnPaint) {
        canvas.SetFont(Font());
        canvas.Brush()->SetColor(Color());
        canvas.Brush()->SetStyle(bsSolid);
        OnPaint(this, &canvas);
    }
    if (caretMade_)
        UpdateCaret();
}

// rect is the clipped part of the gutter. With line numbers, each row is drawn opaque in the
// gutter colour and clipped two pixels short of the gutter's right side, where the edge lines go;
// rows below the last line get a plain fill.
void TceCustomEdit::PaintGutter(TCanvas& canvas, const TRect& rect, int firstLine, int lastLine)
{
    const int gutter = GutterWidth();
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(gutter_->Color());
    if (gutter_->ShowLineNumbers()) {
        drawer_->BeginDrawing(&canvas);
        drawer_->SetBackColor(gutter_->Color());
        drawer_->SetForeColor(Font()->Color());
        drawer_->SetStyle(gutter_->UseFontStyle() ? Font()->Style() : TFontStyles{});
        const int digits = gutter_->RealDigitCount(LineCount());
        int y = (firstLine - topLine_) * lineHeight_;
        for (int line = firstLine; line <= lastLine; ++line, y += lineHeight_) {
            const TRect cell = Rect(rect.Left, y, std::min(rect.Right, gutter - 2), y + lineHeight_);
            // The number starts LeftOffset pixels from the control's left, whatever the clip.
            drawer_->ExtTextOut(gutter_->LeftOffset(), y, gutter_->LineNumberText(line, digits), &cell,
                                textout::kOpaque | textout::kClipped);
        }
        drawer_->EndDrawing();
        // Here y lies just below the last numbered row, and the rest of rect beneath it is filled.
        if (y < rect.Bottom)
            canvas.FillRect(Rect(rect.Left, std::max(y, rect.Top), rect.Right, rect.Bottom));
    } else {
        canvas.FillRect(rect);
    }
    // The edge: a light line and a dark one.
    if (gutter >= 2) {
        // The highlight line is drawn at x gutter-2 and the shadow at gutter-1, and both only when
        // the gutter is at least two pixels wide.
        canvas.Pen()->SetStyle(psSolid);
        canvas.Pen()->SetWidth(1);
        canvas.Pen()->SetColor(clBtnHighlight);
        canvas.MoveTo(gutter - 2, rect.Top);
        canvas.LineTo(gutter - 2, rect.Bottom);
        canvas.Pen()->SetColor(clBtnShadow);
        canvas.MoveTo(gutter - 1, rect.Top);
        canvas.LineTo(gutter - 1, rect.Bottom);
    }
    // Mark glyphs come last, over the numbers and the edge.
    if (bookMarkOptions_->GlyphsVisible() && marks_.Count() > 0)
        PaintMarks(canvas, firstLine, lastLine);
}

// Glyphs on one line go from LeftMargin rightwards in Xoffset steps. With LeftMargin 2 and Xoffset
// 12, the first glyph is at x 2 and the second at 14.
void TceCustomEdit::PaintMarks(TCanvas& canvas, int firstLine, int lastLine)
{
    const QImage& strip = InternalImages();
    for (int line = firstLine; line <= lastLine; ++line) {
        const std::vector<TMark*> marks = marks_.MarksForLine(line);
        if (marks.empty())
            continue;
        int used = 0;
        // The glyph is centred in its row: with lineHeight_ 16 its top lies 2 pixels below the
        // row's top.
        const int top = (line - topLine_) * lineHeight_ + (lineHeight_ - kGlyphSize) / 2;
        // Plain marks first, bookmarks after them.
        for (int pass = 0; pass < 2; ++pass)
            for (TMark* mark : marks) {
                // Pass 0 takes the marks that are not bookmarks and pass 1 the bookmarks.
                // Invisible marks take no slot.
                if (!mark->Visible() || mark->IsBookmark() != (pass == 1))
                    continue;
                // A bookmark shows the glyph of its own digit, and any other mark its image index
                // in the same strip. An index outside 0 to 9 draws nothing but still uses up a
                // slot.
                const int index = mark->IsBookmark() ? mark->BookmarkNumber() : mark->ImageIndex();
                if (index >= 0 && index < kGlyphCount) {
                    const int x = bookMarkOptions_->LeftMargin() + used;
                    canvas.StretchDIBits(Bounds(x, top, kGlyphSize, kGlyphSize), strip,
                                         Bounds(index * kGlyphSize, 0, kGlyphSize, kGlyphSize), smColorOnColor);
                }
                used += bookMarkOptions_->Xoffset();
            }
    }
}

// The text area's background is the highlighter's default attribute 0 background when that is not
// clNone, and otherwise the control's colour.
TColor TceCustomEdit::TextBackground() const
{
    if (highlighter_)
        if (TceHighLightAttributes* a = highlighter_->GetDefaultAttribute(0); a && a->Background() != clNone)
            return a->Background();
    return Color();
}

// The handler sets special to true to take over the line's colours; fg and bg come in as the
// defaults and may go out replaced.
bool TceCustomEdit::DoOnSpecialLineColors(int line, TColor& fg, TColor& bg)
{
    bool special = false;
    if (OnSpecialLineColors)
        OnSpecialLineColors(this, line, special, fg, bg);
    return special;
}

// The strip between the gutter and the text origin is filled only while the view starts at column
// 1 (leftChar_ == 1).
void TceCustomEdit::PaintTextLines(TCanvas& canvas, const TRect& rect, int firstLine, int lastLine, int firstCol,
                                   int lastCol)
{
    const TColor background = TextBackground();
    const int gutter = GutterWidth();
    const int origin = TextOrigin();
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(background);
    // The strip between the gutter and the first column.
    if (rect.Left < origin && leftChar_ == 1)
        canvas.FillRect(Rect(std::max(rect.Left, gutter), rect.Top, std::min(rect.Right, origin), rect.Bottom));
    // The selection is drawn only if there is one and it is not hidden by hideSelection_ while the
    // control lacks focus.
    const bool withSelection = SelAvail() && !(hideSelection_ && !Focused());
    drawer_->BeginDrawing(&canvas);
    int y = (firstLine - topLine_) * lineHeight_;
    // One PaintLine call is made per row. y ends just below the last row and then bounds the fill
    // of the area beneath.
    for (int line = firstLine; line <= lastLine; ++line, y += lineHeight_)
        PaintLine(line, Rect(rect.Left, y, rect.Right, y + lineHeight_), firstCol, lastCol, withSelection);
    drawer_->EndDrawing();
    canvas.Brush()->SetColor(background);
    canvas.Brush()->SetStyle(bsSolid);
    if (y < rect.Bottom)
        canvas.FillRect(Rect(rect.Left, std::max(y, rect.Top), rect.Right, rect.Bottom));
    // The right edge runs through the lines and the area below them.
    if (rightEdge_ > 0) {
        // The edge sits rightEdge_ columns past the origin: rightEdge_ 80 with charWidth_ 8 puts
        // it 640 pixels to the right. It is drawn only when that x falls inside rect.
        const int x = rightEdge_ * charWidth_ + origin;
        if (x >= rect.Left && x < rect.Right) {
            canvas.Pen()->SetStyle(psSolid);
            canvas.Pen()->SetWidth(1);
            canvas.Pen()->SetColor(rightEdgeColor_);
            canvas.MoveTo(x, rect.Top);
            canvas.LineTo(x, rect.Bottom);
        }
    }
}

// A cell is built for each column from firstCol to lastCol, holding its character, then its token
// colours, then the selection. Each run of alike cells is then drawn with one ExtTextOut.
void TceCustomEdit::PaintLine(int line, const TRect& rect, int firstCol, int lastCol, bool withSelection)
{
    const int count = lastCol - firstCol + 1;
    if (count <= 0)
        return;
    // line is 1-based, while the list is indexed from 0.
    const QString raw = lines_->Get(line - 1);
    const TColor background = TextBackground();
    const TColor foreground = Font()->Color();
    const int baseStyle = 0;

    // Every visible cell's character and colours.
    QString text(count, QLatin1Char(' '));
    // Every cell starts blank in the default colours, so columns past the end of the text paint
    // plain background.
    std::vector<TCell> cells(static_cast<size_t>(count), TCell{foreground, background, baseStyle, true});
    TColor specialFg = foreground;
    TColor specialBg = background;
    // A special line recolours every cell and turns token colouring off, since tokens needs
    // !special.
    const bool special = DoOnSpecialLineColors(line, specialFg, specialBg);
    if (special)
        for (TCell& c : cells)
            c.fg = specialFg, c.bg = specialBg;

    // Raw characters to display columns, with each raw index's token.
    const int tab = TabSize();
    std::vector<TCell> rawCells;
    const bool tokens = highlighter_ && !special;
    if (tokens) {
        // rawCells gives each raw character index the cell of the token covering it. Tab expansion
        // below then copies a token's colours onto every column that character fills.
        rawCells.assign(static_cast<size_t>(raw.size()), TCell{foreground, background, baseStyle, false});
        TceCustomHighLighter& hl = *highlighter_;
        // The highlighter starts from the line's stored range, which is its state at the start of
        // this line.
        hl.SetRange(lines_->Range(line - 1));
        hl.SetLine(raw, line - 1);
        while (!hl.GetEol()) {
            const int pos = hl.GetTokenPos();
            const int len = static_cast<int>(hl.GetToken().size());
            TCell cell{foreground, background, baseStyle, false};
            if (TceHighLightAttributes* a = hl.GetTokenAttribute()) {
                if (a->Foreground() != clNone)
                    cell.fg = a->Foreground();
                if (a->Background() != clNone)
                    cell.bg = a->Background();
                // The style is kept as an index from StyleIndex and turned back with StyleOfIndex
                // when drawing.
                cell.style = StyleIndex(a->Style());
            }
            // Token positions are clamped to the raw string, so a token reaching past it cannot
            // index outside rawCells.
            for (int i = std::max(0, pos); i < std::min<int>(pos + len, static_cast<int>(raw.size())); ++i)
                rawCells[static_cast<size_t>(i)] = cell;
            hl.Next();
        }
    }
    int column = 1;  // the display column of the next character
    // Columns before firstCol are still walked, so tab stops come out right; the walk stops once
    // it passes lastCol.
    for (qsizetype i = 0; i < raw.size() && column <= lastCol; ++i) {
        const QChar c = raw[i];
        // A tab fills up to the next tab stop. With TabSize 4 at column 6, the width is 4-(5%4)=3,
        // covering columns 6 to 8; a tab size below 2 makes every tab one column.
        const int width = c == QLatin1Char('\t') ? (tab < 2 ? 1 : tab - (column - 1) % tab) : 1;
        for (int k = 0; k < width; ++k, ++column) {
            if (column < firstCol || column > lastCol)
                continue;
            const size_t at = static_cast<size_t>(column - firstCol);
            // Tabs show as spaces, so their cells count as blank.
            const QChar shown = c == QLatin1Char('\t') ? QLatin1Char(' ') : c;
            text[static_cast<qsizetype>(at)] = shown;
            if (tokens)
                cells[at] = rawCells[static_cast<size_t>(i)];
            cells[at].blank = shown == QLatin1Char(' ');
        }
    }

    // The selected columns are from..to-1, and the default 0..-1 selects none. smNormal uses the
    // start and end columns on the selection's first and last lines, smColumn the block's column
    // range on each line, and smLine the whole line; INT_MAX reaches the last painted column.
    if (withSelection) {
        TPoint s = SelStart();
        TPoint e = SelEnd();
        int from = 0;
        int to = -1;  // selected columns from..to-1
        if (line >= s.Y && line <= e.Y) {
            switch (selectionMode_) {
            case smNormal:
                from = line == s.Y ? s.X : 1;
                to = line == e.Y ? e.X : INT_MAX;
                break;
            case smColumn:
                from = std::min(blockBegin_.X, blockEnd_.X);
                to = std::max(blockBegin_.X, blockEnd_.X);
                break;
            case smLine:
                from = 1;
                to = INT_MAX;
                break;
            }
        }
        // On a special line the selection swaps that line's two colours instead of using the
        // selection colours.
        const TColor selFg = special ? specialBg : selectedColor_->Foreground();
        const TColor selBg = special ? specialFg : selectedColor_->Background();
        for (int col = std::max(from, firstCol); col < to && col <= lastCol; ++col) {
            TCell& c = cells[static_cast<size_t>(col - firstCol)];
            c.fg = selFg;
            c.bg = selBg;
        }
    }

    // One draw per run of equally drawn cells.
    const int origin = TextOrigin();
    // i runs one past the end so that the last run is flushed. A cell joins the run when SameRun
    // matches it with the run's first cell, and a non-blank cell passes its foreground to the run,
    // so a leading blank does not hide the text colour.
    size_t start = 0;
    for (size_t i = 1; i <= cells.size(); ++i) {
        if (i < cells.size() && SameRun(cells[start], cells[i])) {
            if (!cells[i].blank)
                cells[start].fg = cells[i].fg, cells[start].blank = false;
            continue;
        }
        const TCell& run = cells[start];
        // Example: origin 40, charWidth_ 8, firstCol 3 and start 2 give x = 40+(3+2-1)*8 = 72, and
        // a run of 5 cells ends at 112. The rectangle is then clipped to rect.
        const int x = origin + (firstCol + static_cast<int>(start) - 1) * charWidth_;
        const TRect cell = Rect(std::max(x, rect.Left), rect.Top,
                                std::min(x + static_cast<int>(i - start) * charWidth_, rect.Right), rect.Bottom);
        if (!cell.IsEmpty()) {
            drawer_->SetStyle(StyleOfIndex(run.style));
            drawer_->SetForeColor(run.fg);
            drawer_->SetBackColor(run.bg);
            drawer_->ExtTextOut(x, rect.Top, text.mid(static_cast<qsizetype>(start), static_cast<qsizetype>(i - start)),
                                &cell, textout::kOpaque | textout::kClipped);
        }
        start = i;
    }
}

}  // namespace lum
