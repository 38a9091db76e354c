// TceCustomEdit: what the line list's callbacks do. Each line's stored
// range is the highlighter's state at its start; an edit rescans from the
// changed line until a stored state already matches, so an edit that
// changes no state costs one line.
#include "codeedit/custom_edit.h"

namespace lum {

void TceCustomEdit::ListAdded(TObject*)
{
    const int index = lines_->Count() - 1;
    if (lines_->Loading())
        return;  // the closing bracket scans everything once
    if (highlighter_) {
        TceRange state;
        if (index == 0) {
            highlighter_->ResetRange();
            state = highlighter_->GetRange();
        } else {
            state = highlighter_->ScanRange(lines_->Get(index - 1), index - 1, lines_->Range(index - 1));
        }
        lines_->SetRange(index, state);
    }
    CheckGutterDigits();
    InvalidateLines(index + 1, index + 1);
    InvalidateGutter(index + 1, index + 1);
}

void TceCustomEdit::ListCleared(TObject*)
{
    // Nothing of the old text can be pointed at any more.
    TceStatusChanges changes;
    if (caret_.X != 1)
        changes.Include(scCaretX);
    if (caret_.Y != 1)
        changes.Include(scCaretY);
    if (topLine_ != 1)
        changes.Include(scTopLine);
    if (leftChar_ != 1)
        changes.Include(scLeftChar);
    if (blockBegin_ != TPoint{1, 1} || blockEnd_ != TPoint{1, 1})
        changes.Include(scSelection);
    caret_ = blockBegin_ = blockEnd_ = {1, 1};
    topLine_ = leftChar_ = 1;
    bookmarks_.fill(nullptr);
    marks_.Clear();
    pendingUpdates_ |= kUpdateCaret | kUpdateScrollBars;
    Invalidate();
    StatusChanged(changes);
}

void TceCustomEdit::ListDeleted(TObject*, int index)
{
    if (index < lines_->Count())
        ScanFrom(index, true);
    // Lines from index on moved up: the view and the points must stay on
    // existing lines.
    const int count = std::max(1, lines_->Count());
    if (caret_.Y > count)
        caret_.Y = count;
    blockBegin_.Y = std::min(blockBegin_.Y, count);
    blockEnd_.Y = std::min(blockEnd_.Y, count);
    if (topLine_ > count)
        SetTopLine(count);
    CheckGutterDigits();
    InvalidateLines(index + 1, -1);
    InvalidateGutter(index + 1, -1);
}

void TceCustomEdit::ListInserted(TObject*, int index)
{
    ScanFrom(index, true);
    CheckGutterDigits();
    InvalidateLines(index + 1, -1);
    InvalidateGutter(index + 1, -1);
}

void TceCustomEdit::ListPutted(TObject*, int index)
{
    const int last = ScanFrom(index, false);
    InvalidateLines(index + 1, last + 1);
    InvalidateGutter(index + 1, last + 1);
}

void TceCustomEdit::ListTextSet(TObject*)
{
    // A new text: nothing recorded for the old one applies.
    ClearUndo();
    ScanAllRanges();
    CheckGutterDigits();
    Invalidate();
}

void TceCustomEdit::ListScanRanges(TObject*)
{
    ScanAllRanges();
    CheckGutterDigits();
    Invalidate();
}

int TceCustomEdit::ScanFrom(int index, bool recomputeFirst)
{
    if (!highlighter_ || lines_->Loading() || index < 0 || index >= lines_->Count())
        return index;
    TceCustomHighLighter& hl = *highlighter_;
    const int count = lines_->Count();
    int i = index;
    if (recomputeFirst) {
        TceRange start;
        if (i == 0) {
            hl.ResetRange();
            start = hl.GetRange();
        } else {
            start = hl.ScanRange(lines_->Get(i - 1), i - 1, lines_->Range(i - 1));
        }
        if (lines_->Range(i) == start)
            return i;  // the lines below still start as they did
        lines_->SetRange(i, start);
    }
    for (;;) {
        const TceRange next = hl.ScanRange(lines_->Get(i), i, lines_->Range(i));
        if (i + 1 >= count || lines_->Range(i + 1) == next)
            return i;
        lines_->SetRange(++i, next);
    }
}

void TceCustomEdit::ScanAllRanges()
{
    if (!highlighter_)
        return;
    TceCustomHighLighter& hl = *highlighter_;
    hl.ResetRange();
    TceRange state = hl.GetRange();
    const int count = lines_->Count();
    for (int i = 0; i < count; ++i) {
        lines_->SetRange(i, state);
        state = hl.ScanRange(lines_->Get(i), i, state);
    }
}

}  // namespace lum
