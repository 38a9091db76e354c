// The editor's window side: its scroll bars and their messages, the wheel,
// the caret and the focus, the mouse cursor, and the scroll hint.
#include "codeedit/custom_edit.h"
#include "framework/system/ui_services.h"

#include <algorithm>
#include <cstdint>

namespace lum {

namespace {

constexpr int kWheelDelta = 120;
constexpr int kHintMaxWidth = 200;

}  // namespace

// Returns the caret's rectangle relative to the top-left pixel of its character cell, with height
// h two pixels less than the line height; for example, lineHeight 16 and charWidth 8 give a half
// block 7 pixels tall starting 7 pixels down. An enumerator outside the four cases gets the
// vertical-line shape.
TRect TceCustomEdit::CaretShape(TCaretType shape, int charWidth, int lineHeight)
{
    const int h = lineHeight - 2;
    switch (shape) {
    case ctVerticalLine: return Bounds(-1, 0, 2, h);
    case ctHorizontalLine: return Bounds(0, lineHeight - 2, charWidth, 2);
    case ctHalfBlock: return Bounds(0, h / 2, charWidth, h / 2);
    case ctBlock: return Bounds(0, 0, charWidth, h);
    }
    return Bounds(-1, 0, 2, h);
}

// ---- Scroll bars

TRect TceCustomEdit::ClientRect() const
{
    // The scroll bar size comes off the width only when a vertical bar is shown, and off the
    // height only when a horizontal bar is shown; max(0, …) keeps a very small control from
    // reporting a negative size.
    const bool h = scrollBars_ == ssHorizontal || scrollBars_ == ssBoth;
    const bool v = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
    return Rect(0, 0, std::max(0, Width() - (v ? kScrollBarSize : 0)),
                std::max(0, Height() - (h ? kScrollBarSize : 0)));
}

// The range 1..MaxLeftChar is not scaled, so a thumb position is a column number and HorzScroll
// can hand it straight to SetLeftChar.
TScrollInfo TceCustomEdit::HorzScrollInfo() const
{
    TScrollInfo info;
    info.Min = 1;
    info.Max = MaxLeftChar();
    info.Page = charsInWindow_;
    info.Pos = leftChar_;
    info.Visible = scrollBars_ == ssHorizontal || scrollBars_ == ssBoth;
    return info;
}

TScrollInfo TceCustomEdit::VertScrollInfo() const
{
    TScrollInfo info;
    const int n = LineCount() + linesInWindow_ - 1;
    info.Visible = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
    if (n <= kMaxScroll) {
        info.Min = 1;
        // max(1, n) keeps the range from collapsing when the text is empty and the window holds
        // one line.
        info.Max = std::max(1, n);
        info.Page = linesInWindow_;
        info.Pos = topLine_;
    } else {
        info.Min = 0;
        info.Max = kMaxScroll;
        info.Page = MulDiv(kMaxScroll, linesInWindow_, n);
        info.Pos = MulDiv(kMaxScroll, topLine_, n);
    }
    return info;
}

void TceCustomEdit::UpdateScrollBars()
{
    // While painting is locked, the update is only flagged in pendingUpdates_.
    if (paintLock_ > 0) {
        pendingUpdates_ |= kUpdateScrollBars;
        return;
    }
    IControlWindow& window = Window();
    window.SetScrollInfo(sbHorizontal, HorzScrollInfo());
    window.SetScrollInfo(sbVertical, VertScrollInfo());
}

void TceCustomEdit::HorzScroll(intptr_t code, int pos)
{
    switch (code) {
    case SB_LINELEFT: SetLeftChar(leftChar_ - 1); break;
    case SB_LINERIGHT: SetLeftChar(leftChar_ + 1); break;
    case SB_PAGELEFT: SetLeftChar(leftChar_ - charsInWindow_); break;
    case SB_PAGERIGHT: SetLeftChar(leftChar_ + charsInWindow_); break;
    case SB_LEFT: SetLeftChar(1); break;
    case SB_RIGHT: SetLeftChar(MaxLeftChar()); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: SetLeftChar(pos); break;
    default: break;
    }
}

void TceCustomEdit::VertScroll(intptr_t code, int pos)
{
    IControlWindow& window = Window();
    switch (code) {
    case SB_LINEUP: SetTopLine(topLine_ - 1); break;
    case SB_LINEDOWN: SetTopLine(topLine_ + 1); break;
    case SB_PAGEUP: SetTopLine(topLine_ - linesInWindow_); break;
    case SB_PAGEDOWN: SetTopLine(topLine_ + linesInWindow_); break;
    case SB_TOP: SetTopLine(1); break;
    case SB_BOTTOM: SetTopLine(LineCount()); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        const int n = LineCount() + linesInWindow_ - 1;
        // A scaled thumb is mapped back to a line with MulDiv(n, pos, kMaxScroll); otherwise the
        // position is already a line number.
        SetTopLine(LineCount() > kMaxScroll ? MulDiv(n, pos, kMaxScroll) : pos);
        if (code == SB_THUMBTRACK && options_.Contains(ceoShowScrollHint)) {
            // "Top Line: n" at the editor's top right while the thumb moves.
            const QString text = QStringLiteral("Top Line: %1").arg(topLine_);
            // The hint width is the character width times the text length plus 8 pixels of
            // padding, capped at 200; "Top Line: 42" with 8-pixel characters gives 12*8+8 = 104.
            const int width = std::min(kHintMaxWidth, charWidth_ * static_cast<int>(text.size()) + 8);
            // The anchor is 4 pixels in from the client's right edge and 10 pixels down, converted
            // to screen coordinates. The hint rectangle grows leftwards from it and is one line
            // plus 4 pixels tall.
            const TPoint topRight = ClientToScreen({ClientWidth() - 4, 10});
            window.ShowHintAt(text, Rect(topRight.X - width, topRight.Y, topRight.X, topRight.Y + lineHeight_ + 4));
            // Recorded so SB_ENDSCROLL hides only a hint that this code showed.
            scrollHintShown_ = true;
        }
        break;
    }
    case SB_ENDSCROLL:
        if (scrollHintShown_) {
            window.HideHint();
            scrollHintShown_ = false;
        }
        break;
    default: break;
    }
    // Repaints at once after every code, including the ones that are ignored.
    window.Update();
}

// Scroll messages go to HorzScroll and VertScroll, with WParam as the code and LParam as the thumb
// position. They are not passed on to the base class.
void TceCustomEdit::WndProc(TMessage& message)
{
    if (message.Msg == WM_VSCROLL) {
        VertScroll(message.WParam, static_cast<int>(message.LParam));
        return;
    }
    if (message.Msg == WM_HSCROLL) {
        HorzScroll(message.WParam, static_cast<int>(message.LParam));
        return;
    }
    TCustomControl::WndProc(message);
}

bool TceCustomEdit::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos)
{
    // A base handler that consumes the wheel event wins; in design mode the event is left
    // unhandled.
    if (TCustomControl::DoMouseWheel(shift, wheelDelta, mousePos))
        return true;
    if (IsDesigning())
        return false;
    // Ctrl forces page scrolling through the -1 value, the same value WheelScrollLines gives for
    // page mode. Half-page scrolling applies only with Ctrl and ceoHalfPageScroll.
    int lines = shift.Contains(ssCtrl) ? -1 : Ui().WheelScrollLines();
    if (lines == -1) {
        lines = linesInWindow_;
        if (shift.Contains(ssCtrl) && options_.Contains(ceoHalfPageScroll))
            lines /= 2;
    }
    // Capped at one page, and at least 1 when the window holds no lines.
    lines = std::min(lines, std::max(1, linesInWindow_));
    wheelAccumulator_ += wheelDelta;
    // Whole notches scroll; the rest waits for the next turn.
    const int notches = wheelAccumulator_ / kWheelDelta;
    // Integer division truncates toward zero. Two turns of +60 scroll nothing and then one notch,
    // and -60 stays pending as -60. A positive delta lowers topLine_, moving the view up. The
    // event counts as handled even when nothing scrolled.
    wheelAccumulator_ %= kWheelDelta;
    if (notches != 0)
        SetTopLine(topLine_ - notches * lines);
    return true;
}

// ---- Caret and focus

void TceCustomEdit::UpdateCaret()
{
    // The caret is not touched while painting is locked, while the control lacks focus, or before
    // DoEnter has created it; the work is flagged in pendingUpdates_ instead.
    if (paintLock_ > 0 || !Focused() || !caretMade_) {
        pendingUpdates_ |= kUpdateCaret;
        return;
    }
    IControlWindow& window = Window();
    const TRect shape = CaretShape(CurrentCaret(), charWidth_, lineHeight_);
    // The caret is recreated only when its size changes, such as a switch between insert and
    // overwrite shapes or new font metrics.
    if (TPoint size{shape.Width(), shape.Height()}; size != caretSize_) {
        // Another shape (insert or overwrite, or new metrics).
        window.CreateCaret(size.X, size.Y);
        caretSize_ = size;
    }
    const TPoint p = RowColumnToPixels(caret_);
    // The shape's offset is added to the cell position, which puts the vertical line one pixel
    // left of the character.
    const int x = p.X + shape.Left;
    const int y = p.Y + shape.Top;
    window.SetCaretPos(x, y);
    // Outside the text area the caret is moved but not shown.
    const bool inside = x >= GutterWidth() && x < ClientWidth() && y >= 0 && y < ClientHeight();
    if (inside && !options_.Contains(ceoNoCaret))
        window.ShowCaret();
    else
        window.HideCaret();
}

void TceCustomEdit::DoEnter()
{
    TCustomControl::DoEnter();
    const TRect shape = CaretShape(CurrentCaret(), charWidth_, lineHeight_);
    // caretSize_ is recorded so UpdateCaret does not recreate the caret. caretMade_ must be set
    // before UpdateCaret, or that call would only flag a pending update.
    Window().CreateCaret(shape.Width(), shape.Height());
    caretSize_ = {shape.Width(), shape.Height()};
    caretMade_ = true;
    UpdateCaret();
    // With hideSelection_, selected lines are repainted so they redraw for the new focus state.
    if (hideSelection_ && SelAvail())
        InvalidateLines(SelStart().Y, SelEnd().Y);
}

void TceCustomEdit::DoExit()
{
    TCustomControl::DoExit();
    Window().HideCaret();
    // Once caretMade_ is false, later UpdateCaret calls only flag a pending update until the next
    // DoEnter.
    Window().DestroyCaret();
    caretMade_ = false;
    if (hideSelection_ && SelAvail())
        InvalidateLines(SelStart().Y, SelEnd().Y);
}

void TceCustomEdit::WindowChanged()
{
    if (IsDestroying())
        return;
    // The caret state is forgotten and the scroll bars are pushed again. Running DoEnter when
    // focused creates the caret anew.
    caretMade_ = false;
    caretSize_ = {};
    UpdateScrollBars();
    if (Focused())
        DoEnter();
}

TCursor TceCustomEdit::CursorAt(TPoint p) const
{
    // Over the gutter the gutter's cursor is used. Over the selection, with drag-and-drop editing
    // on, an arrow is shown; anywhere else the control's own cursor is used.
    if (p.X < GutterWidth())
        return gutter_->Cursor();
    if (options_.Contains(ceoDragDropEditing) && PointInSelection(PixelsToRowColumn(p.X, p.Y)))
        return crArrow;
    return Cursor();
}

}  // namespace lum
