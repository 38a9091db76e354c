/*
 * Lays out and paints a label's caption as one or more lines, and sizes the label to them.
 * LayoutLines splits the text, and both TextExtent, which measures at screen resolution, and Paint
 * use it. Setters that alter the text's size call AdjustBounds; the others only call Changed.
 * AdjustBounds does nothing while loading, so Loaded runs it once all properties are read.
 * DialogChar hands the focus to FocusControl when the caption's accelerator is typed.
 */
#include "framework/controls/label.h"

#include "framework/controls/accelerators.h"
#include "framework/controls/standard_props.h"
#include "framework/graphics/canvas.h"

#include <algorithm>

namespace lum {

LUM_REGISTER(TCustomLabel)

LUM_REGISTER(TLabel, LUM_PROPS_ALIGN, Prop("Alignment", &Self::Alignment, &Self::SetAlignment).Default(taLeftJustify),
             Prop("AutoSize", &Self::AutoSize, &Self::SetAutoSize).Default(true),
             Prop("Caption", &Self::Caption, &Self::SetCaption), LUM_PROPS_COLOR(clBtnFace, true),
             Prop("FocusControl", &Self::FocusControl, &Self::SetFocusControl),
             Prop("Layout", &Self::Layout, &Self::SetLayout).Default(tlTop),
             Prop("ShowAccelChar", &Self::ShowAccelChar, &Self::SetShowAccelChar).Default(true),
             Prop("Transparent", &Self::Transparent, &Self::SetTransparent).Default(false),
             Prop("WordWrap", &Self::WordWrap, &Self::SetWordWrap).Default(false), LUM_PROPS_FONT_HINT_VISIBLE,
             LUM_PROPS_CLICK, LUM_PROPS_MOUSE_EVENTS)

namespace {

// Labels are measured as the screen shows them.
constexpr int kScreenPpi = 96;

}  // namespace

TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner)
{
    // Transparent is read as the absence of csOpaque, so a new label is opaque.
    SetControlStyle(ControlStyle() + TControlStyle{csOpaque});
    SetBounds(0, 0, 65, 17);
}

void TCustomLabel::SetAlignment(TAlignment v)
{
    if (v == alignment_)
        return;
    alignment_ = v;
    Changed();
}

// Turning AutoSize off keeps the current size; turning it on resizes at once.
void TCustomLabel::SetAutoSize(bool v)
{
    if (v == autoSize_)
        return;
    autoSize_ = v;
    AdjustBounds();
}

void TCustomLabel::SetTransparent(bool v)
{
    if (v == Transparent())
        return;
    // Repaints the parent area because what shows through the label changes.
    SetControlStyle(v ? ControlStyle() - TControlStyle{csOpaque} : ControlStyle() + TControlStyle{csOpaque});
    InvalidateParentArea();
}

void TCustomLabel::SetWordWrap(bool v)
{
    if (v == wordWrap_)
        return;
    wordWrap_ = v;
    AdjustBounds();
    Changed();
}

void TCustomLabel::SetLayout(TTextLayout v)
{
    if (v == layout_)
        return;
    layout_ = v;
    Changed();
}

void TCustomLabel::SetShowAccelChar(bool v)
{
    if (v == showAccelChar_)
        return;
    showAccelChar_ = v;
    AdjustBounds();
    Changed();
}

// Held weakly, so the label forgets the target once it is freed.
void TCustomLabel::SetFocusControl(TWinControl* v) { focusControl_ = v; }

void TCustomLabel::TextChanged()
{
    AdjustBounds();
    TGraphicControl::TextChanged();
}

void TCustomLabel::FontChanged()
{
    AdjustBounds();
    TGraphicControl::FontChanged();
}

void TCustomLabel::Loaded()
{
    TGraphicControl::Loaded();
    AdjustBounds();
}

QString TCustomLabel::DisplayText(int* underlined) const
{
    if (showAccelChar_)
        return StripAccelChars(Caption(), underlined);
    if (underlined)
        *underlined = -1;
    return Caption();
}

std::vector<TCustomLabel::TLine> TCustomLabel::LayoutLines(const TCanvas& canvas, int width) const
{
    const QString text = DisplayText();
    std::vector<TLine> lines;
    int start = 0;
    while (true) {
        // An empty caption still gives one empty line, and a trailing line break adds an empty
        // last line.
        int end = static_cast<int>(text.indexOf(QLatin1Char('\n'), start));
        const bool last = end < 0;
        if (last)
            end = static_cast<int>(text.size());
        int lineEnd = end;
        // A CRLF break loses its CR; e.g. "ab\r\ncd" gives "ab" at 0 and "cd" at 4.
        if (lineEnd > start && text[lineEnd - 1] == QLatin1Char('\r'))
            --lineEnd;
        QString line = text.mid(start, lineEnd - start);
        int lineStart = start;
        if (wordWrap_ && width > 0) {
            // Words go on while they fit; a word wider than the whole line
            // stands on a line of its own.
            while (canvas.TextWidth(line) > width) {
                int cut = -1;
                // Looks for the rightmost space at which the text before it fits; index 0 is never
                // a cut, so a leading space does not make an empty line.
                for (int i = static_cast<int>(line.size()) - 1; i > 0; --i)
                    if (line[i] == QLatin1Char(' ') && canvas.TextWidth(line.left(i)) <= width) {
                        cut = i;
                        break;
                    }
                if (cut < 0) {
                    const int space = static_cast<int>(line.indexOf(QLatin1Char(' ')));
                    // With no space after the first character the line cannot be broken and stays
                    // wider than width.
                    if (space <= 0)
                        break;
                    cut = space;
                }
                lines.push_back({line.left(cut), lineStart});
                int next = cut;
                while (next < line.size() && line[next] == QLatin1Char(' '))
                    ++next;
                // lineStart moves past the cut and the spaces after it, so each line's start stays
                // an index into DisplayText; e.g. "one two three" cut after "one two" continues as
                // "three" at 8.
                lineStart += next;
                line = line.mid(next);
            }
        }
        lines.push_back({line, lineStart});
        if (last)
            break;
        start = end + 1;
    }
    return lines;
}

TPoint TCustomLabel::TextExtent() const
{
    TMeasureCanvas canvas(kScreenPpi, kScreenPpi);
    canvas.SetFont(Font());
    const std::vector<TLine> lines = LayoutLines(canvas, Width());
    int w = 0;
    for (const TLine& line : lines)
        w = std::max(w, canvas.TextWidth(line.text));
    // The width is that of the widest line; the height is one "Wg" height per line.
    return {w, canvas.TextHeight(QStringLiteral("Wg")) * static_cast<int>(lines.size())};
}

void TCustomLabel::AdjustBounds()
{
    // Loaded calls this again once loading ends.
    if (!autoSize_ || IsLoading() || IsDestroying())
        return;
    const TPoint extent = TextExtent();
    // With WordWrap the width stays and only the height follows the text.
    const int width = wordWrap_ ? Width() : extent.X;
    // Keeps the right edge; e.g. Left 100, Width 65, text 40 wide gives Left 125, right edge still
    // 165.
    const int left = alignment_ == taRightJustify && !wordWrap_ ? Left() + Width() - width : Left();
    SetBounds(left, Top(), width, extent.Y);
}

void TCustomLabel::Paint(TCanvas& canvas)
{
    int underlined = -1;
    // Called only for the accelerator index; the lines come from LayoutLines.
    DisplayText(&underlined);
    canvas.SetFont(Font());
    canvas.Brush()->SetStyle(bsClear);
    const TRect client = ClientRect();
    const std::vector<TLine> lines = LayoutLines(canvas, client.Width());
    const int lineHeight = canvas.TextHeight(QStringLiteral("Wg"));
    const int textHeight = lineHeight * static_cast<int>(lines.size());
    int y = 0;
    if (layout_ == tlCenter)
        y = (client.Height() - textHeight) / 2;
    else if (layout_ == tlBottom)
        y = client.Height() - textHeight;
    const int ascent = canvas.TextMetric().Ascent;

    auto drawAll = [&](int dx, int dy, TColor color) {
        canvas.Font()->SetColor(color);
        int lineY = y + dy;
        for (const TLine& line : lines) {
            const int w = canvas.TextWidth(line.text);
            int x = 0;
            if (alignment_ == taRightJustify)
                x = client.Width() - w;
            else if (alignment_ == taCenter)
                x = (client.Width() - w) / 2;
            x += dx;
            canvas.TextRect(client, x, lineY, line.text);
            // Converts the accelerator's index in DisplayText to one in this line, so only the
            // line holding it is underlined.
            const int at = underlined - line.start;
            if (at >= 0 && at < line.text.size()) {
                const int ux = x + canvas.TextWidth(line.text.left(at));
                const int uw = canvas.TextWidth(line.text.mid(at, 1));
                canvas.Pen()->SetColor(color);
                canvas.Pen()->SetWidth(1);
                canvas.MoveTo(ux, lineY + ascent + 1);
                canvas.LineTo(ux + uw, lineY + ascent + 1);
            }
            lineY += lineHeight;
        }
    };
    if (Enabled()) {
        drawAll(0, 0, Font()->Color());
    } else {
        // Disabled text is engraved: a light copy below and right of a shadow.
        drawAll(1, 1, clBtnHighlight);
        drawAll(0, 0, clBtnShadow);
    }
}

bool TCustomLabel::DialogChar(QChar c)
{
    TWinControl* target = FocusControl();
    // Only a visible, enabled label that shows accelerators, and whose target can take the focus,
    // consumes the character.
    if (!target || !Enabled() || !showAccelChar_ || !Showing() || !IsAccel(c, Caption()) || !target->CanFocus())
        return false;
    target->SetFocus();
    return true;
}

}  // namespace lum
