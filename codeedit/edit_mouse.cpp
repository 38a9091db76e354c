// TceCustomEdit: the mouse. Pressing places the caret and selects,
// dragging the selection moves or copies it within the editor, holding the
// button outside the text scrolls it, and files dropped from elsewhere reach
// OnDropFiles.
#include "codeedit/custom_edit.h"

#include "codeedit/edit_internal.h"
#include "framework/system/ui_services.h"

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lum {

using namespace ce;

namespace {

// Auto-scroll waits this long between steps, unless the mouse is further
// out than kFarOut pixels.
constexpr int kAutoScrollMs = 100;
constexpr int kFarOut = 41;
constexpr int kNearOut = 9;

}  // namespace

// ---- Geometry

TPoint TceCustomEdit::PixelsToRowColumn(int x, int y) const
{
    const double cells = static_cast<double>(x + (leftChar_ - 1) * charWidth_ - GutterWidth() - 2) / charWidth_;
    // Halves away from zero, not to even: a click half a cell right of a
    // character edge belongs to the next column.
    return {static_cast<int>(std::round(cells)) + 1, topLine_ + y / lineHeight_};
}

TPoint TceCustomEdit::RowColumnToPixels(TPoint point) const
{
    const int originX = GutterWidth() - (leftChar_ - 1) * charWidth_ + 2;
    return {(point.X - 1) * charWidth_ + originX, (point.Y - topLine_) * lineHeight_ + 1};
}

bool TceCustomEdit::PointInSelection(TPoint p) const
{
    if (!SelAvail())
        return false;
    const TPoint s = SelStart();
    const TPoint e = SelEnd();
    switch (selectionMode_) {
    case smNormal: return !Before(p, s) && !Before(e, p);
    case smColumn: return p.Y >= s.Y && p.Y <= e.Y && p.X >= std::min(s.X, e.X) && p.X <= std::max(s.X, e.X);
    case smLine: return p.Y >= s.Y && p.Y <= e.Y;
    }
    return false;
}

// ---- Pressing, moving, releasing

void TceCustomEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseDown(button, shift, x, y);
    lastDownX_ = x;
    // The second press of a double-click is the double-click's.
    if (button != mbLeft || shift.Contains(ssDouble))
        return;
    TcePaintLock lock(*this);
    const bool hadSelection = SelAvail();
    if (hadSelection) {
        dragBegin_ = SelStart();
        dragEnd_ = SelEnd();
    }
    pressPixel_ = {x, y};
    const TPoint point = PixelsToRowColumn(x, y);
    SetCaretXY(point);
    pressPoint_ = caret_;
    leftDown_ = true;
    dragStarted_ = false;
    if (hadSelection && x >= GutterWidth() && options_.Contains(ceoDragDropEditing) && PointInSelection(point)) {
        dragPending_ = true;  // the selection stays for the drag
    } else if (!dblClicked_) {
        if (shift.Contains(ssShift))
            SetBlockEnd(caret_);
        else
            SetBlockBegin(caret_);
    }
    if (x < GutterWidth())
        gutterPressed_ = true;
    if (CanFocus() && !Focused())
        SetFocus();
}

void TceCustomEdit::MouseMove(TShiftState shift, int x, int y)
{
    TCustomControl::MouseMove(shift, x, y);
    if (!leftDown_)
        return;
    if (dragPending_ && !readOnly_) {
        const int distance = Ui().DragDistance();
        if (!dragStarted_ && (std::abs(x - pressPixel_.X) >= distance || std::abs(y - pressPixel_.Y) >= distance)) {
            dragStarted_ = true;
            StartDrag();
        }
        return;
    }
    if (x >= GutterWidth() && x < ClientWidth() && y >= 0 && y < ClientHeight()) {
        StopAutoScroll();
        TcePaintLock lock(*this);
        SetCaretXY(PixelsToRowColumn(x, y));
        SetBlockEnd(caret_);
        return;
    }
    autoScrollPixel_ = {x, y};
    AutoScrollStep();
}

void TceCustomEdit::AutoScrollStep()
{
    const int x = autoScrollPixel_.X;
    const int y = autoScrollPixel_.Y;
    const int left = GutterWidth();
    const int right = ClientWidth();
    const int bottom = ClientHeight();
    {
        TcePaintLock lock(*this);
        TPoint point = PixelsToRowColumn(std::clamp(x, left, std::max(left, right - 1)),
                                         std::clamp(y, 0, std::max(0, bottom - 1)));
        if (x < left) {
            SetLeftChar(leftChar_ - (left - x > kNearOut ? 8 : 1));
            point.X = leftChar_;
        } else if (x >= right) {
            SetLeftChar(leftChar_ + (x - right > kNearOut ? 8 : 1));
            point.X = leftChar_ + charsInWindow_;
        }
        if (y < 0) {
            SetTopLine(topLine_ - (-y > kNearOut ? std::max(1, linesInWindow_) : 1));
            point.Y = topLine_;
        } else if (y >= bottom) {
            SetTopLine(topLine_ + (y - bottom > kNearOut ? std::max(1, linesInWindow_) : 1));
            point.Y = std::min(topLine_ + std::max(1, linesInWindow_) - 1, LineCount());
        }
        SetCaretXY(point);
        SetBlockEnd(caret_);
    }
    // Again after a while, at once when the mouse is far out.
    const int out = std::max({left - x, x - right + 1, -y, y - bottom + 1});
    const int wait = out > kFarOut ? 0 : kAutoScrollMs;
    autoScrollDue_ = Now() + wait / kMSecsPerDay;
    StartAutoScrollTimer(wait);
}

void TceCustomEdit::AutoScrollWake()
{
    if (!leftDown_)
        return;
    // A clock set back counts as the time come, so the steps never stall.
    const qint64 rest = MilliSecondsBetween(Now(), autoScrollDue_);
    if (rest > 0 && rest <= kAutoScrollMs)
        StartAutoScrollTimer(static_cast<int>(rest));
    else
        AutoScrollStep();
}

void TceCustomEdit::StartAutoScrollTimer(int milliseconds)
{
    if (!autoScrollTimer_) {
        autoScrollTimer_ = std::make_unique<QTimer>();
        autoScrollTimer_->setSingleShot(true);
        autoScrollTimer_->callOnTimeout([this] { AutoScrollWake(); });
    }
    autoScrollTimer_->start(milliseconds);
}

void TceCustomEdit::StopAutoScroll()
{
    if (autoScrollTimer_)
        autoScrollTimer_->stop();
}

bool TceCustomEdit::AutoScrolling() const { return autoScrollTimer_ && autoScrollTimer_->isActive(); }

void TceCustomEdit::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseUp(button, shift, x, y);
    if (button != mbLeft)
        return;
    StopAutoScroll();
    if (gutterPressed_ && x < GutterWidth())
        GutterClick(x, y);
    if (dragPending_ && !dragStarted_ && !dblClicked_) {
        // A press in the selection that never became a drag.
        TcePaintLock lock(*this);
        SetCaretXY(PixelsToRowColumn(x, y));
        SetBlockBegin(caret_);
    }
    leftDown_ = dragPending_ = dragStarted_ = gutterPressed_ = dblClicked_ = false;
}

void TceCustomEdit::DblClick()
{
    if (lastDownX_ >= GutterWidth() + 2) {
        SetWordBlock(caret_);
        TCustomControl::DblClick();
        dblClicked_ = true;
        leftDown_ = false;  // the mouse is let go: moving selects nothing more
        StopAutoScroll();
    } else {
        TCustomControl::DblClick();
    }
}

void TceCustomEdit::GutterClick(int x, int y)
{
    if (!OnGutterClick)
        return;
    const int line = PixelsToRowColumn(x, y).Y;
    if (line < 1 || line > LineCount())
        return;
    // The mark whose glyph is under x, glyphs side by side from the margin.
    TMark* hit = nullptr;
    int right = bookMarkOptions_->LeftMargin();
    for (TMark* mark : marks_.MarksForLine(line)) {
        right += bookMarkOptions_->Xoffset();
        if (x < right) {
            hit = mark;
            break;
        }
    }
    OnGutterClick(this, x, y, line, hit);
}

// ---- Dragging inside the editor

void TceCustomEdit::DragOver(TObject* source, int x, int y, TDragState state, bool& accept)
{
    if (source != this) {
        TCustomControl::DragOver(source, x, y, state, accept);
        return;
    }
    if (OnDragOver)
        OnDragOver(this, source, x, y, state, accept);
    accept = true;
    dragCursor_ = Ui().CtrlDown() ? crMultiDrag : crDrag;
    // The caret shows where the block would land.
    if (state == dsDragLeave)
        SetCaretXY(pressPoint_);
    else
        SetCaretXY(PixelsToRowColumn(x, y));
}

void TceCustomEdit::DragDrop(TObject* source, int x, int y)
{
    if (source != this || !SelAvail() || readOnly_) {
        TCustomControl::DragDrop(source, x, y);
        return;
    }
    TEditScope scope(*this, *lines_);
    TCustomControl::DragDrop(source, x, y);
    SetCaretXY(PixelsToRowColumn(x, y));
    TPoint drop = caret_;
    const TPoint s = SelStart();
    const TPoint e = SelEnd();
    const TSelectionMode mode = selectionMode_;
    // Onto the block itself: nothing to do.
    if (PointInSelection(drop))
        return;
    const QString text = SelText();
    const bool copy = Ui().CtrlDown();
    if (!copy) {
        RecordChange(crDragDelete, s, e, text, mode);
        LockUndo();
        SetSelTextPrimitive(mode, QString());
        UnlockUndo();
        // Where the drop point is once the block is gone.
        switch (mode) {
        case smNormal:
            if (drop.Y == e.Y && !Before(drop, e))
                drop = {s.X + (drop.X - e.X), s.Y};
            else if (drop.Y > e.Y)
                drop.Y -= e.Y - s.Y;
            break;
        case smColumn: {
            const int left = std::min(s.X, e.X);
            const int width = std::max(s.X, e.X) - left;
            if (drop.Y >= s.Y && drop.Y <= e.Y && drop.X > left)
                drop.X = std::max(left, drop.X - width);
            break;
        }
        case smLine:
            if (drop.Y > e.Y)
                drop.Y -= e.Y - s.Y + 1;
            break;
        }
    }
    const bool pastEol = ForceScrollPastEol();
    const int linesBefore = LineCount();
    LockUndo();
    InsertAt(drop, mode, text);
    UnlockUndo();
    RecordInsertion(crDragInsert, drop, mode, linesBefore);
    RestoreScrollPastEol(pastEol);
}

// ---- Files from other programs

void TceCustomEdit::DropFiles(const QStringList& files, TPoint point)
{
    if (!options_.Contains(ceoDropFiles) || !OnDropFiles)
        return;
    TStringList names;
    for (const QString& file : files)
        names.Add(file);
    OnDropFiles(this, point.X, point.Y, &names);
}

}  // namespace lum
