// TceCustomEdit: undo and redo. Each step reverses the newest entry of one
// list and records the reverse on the other; a typed-over selection and a
// drag move are two entries that go together.
#include "codeedit/custom_edit.h"

#include "codeedit/edit_internal.h"
#include "codeedit/tab_expansion.h"

#include <algorithm>

namespace lum {

using namespace ce;

namespace {

bool IsInsertion(TChangeReason r) { return r == crInsert || r == crPaste || r == crDragInsert; }

// Marks an undo or redo as running for a scope.
class TUndoRedoScope {
public:
    explicit TUndoRedoScope(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~TUndoRedoScope() { flag_ = old_; }
    TUndoRedoScope(const TUndoRedoScope&) = delete;
    TUndoRedoScope& operator=(const TUndoRedoScope&) = delete;

private:
    bool& flag_;
    bool old_;
};

}  // namespace

// ---- The lists

void TceCustomEdit::ClearUndo()
{
    undoList_.ClearList();
    redoList_.ClearList();
}

void TceCustomEdit::LockUndo()
{
    undoList_.LockUndo();
    redoList_.LockUndo();
}

void TceCustomEdit::UnlockUndo()
{
    undoList_.UnlockUndo();
    redoList_.UnlockUndo();
}

void TceCustomEdit::UndoAdded(TObject*)
{
    // A new change makes what was undone unreachable.
    if (!inUndoRedo_)
        redoList_.ClearList();
    ++pendingChanges_;
    if (paintLock_ == 0)
        FirePendingChanges();
}

void TceCustomEdit::RedoAdded(TObject*)
{
    ++pendingChanges_;
    if (paintLock_ == 0)
        FirePendingChanges();
}

void TceCustomEdit::UndoCountChanged(TObject*)
{
    if (CanUndo() != canUndo_) {
        canUndo_ = CanUndo();
        StatusChanged({scCanUndo});
    }
}

void TceCustomEdit::FirePendingChanges()
{
    TWeak<TceCustomEdit> self(this);
    while (self && pendingChanges_ > 0 && paintLock_ == 0) {
        --pendingChanges_;
        if (OnChange)
            OnChange(this);
    }
}

// ---- Undo

void TceCustomEdit::Undo()
{
    if (!CanUndo())
        return;
    TUndoRedoScope running(inUndoRedo_);
    TEditScope scope(*this, *lines_);
    const TSelectionMode mode = selectionMode_;
    const bool pastEol = ForceScrollPastEol();
    for (;;) {
        TUndoItem item;
        if (undoList_.GetChange(item) == crNothing)
            break;
        SetSelectionMode(item.mode);
        UndoOne(item);
        const TChangeReason next = undoList_.PeekReason();
        if (!(IsInsertion(item.reason) && ((next == crDragDelete && item.reason == crDragInsert) ||
                                            next == crSelectionReplaced)))
            break;
    }
    SetSelectionMode(mode);
    RestoreScrollPastEol(pastEol);
}

void TceCustomEdit::UndoOne(TUndoItem& item)
{
    const TPoint s = item.start;
    const TPoint e = item.end;
    switch (item.reason) {
    case crInsert:
    case crPaste:
    case crDragInsert:
        Select(s, e);
        redoList_.AddChange(item.reason, s, e, SelText(), item.mode, item.overwrite);
        SetCaretXY(s);  // where the text goes back when nothing was inserted
        SetSelTextPrimitive(item.mode, item.text);
        SetCaretXY(s);
        CollapseAtCaret();
        break;
    case crLineBreak: {
        SetCaretXY(s);
        redoList_.AddChange(crLineBreak, s, e, QString(), item.mode);
        if (s.Y >= 1 && s.Y <= LineCount()) {
            // The break's line gets back what moved to the next line, at the
            // column where the break was.
            QString line = lines_->Get(s.Y - 1);
            const int shown = ExpandedLength(line, tabWidth_);
            if (shown < s.X - 1)
                line += Blanks(s.X - 1 - shown);
            if (s.Y < LineCount())
                lines_->Delete(s.Y);
            lines_->Put(s.Y - 1, TrimRight(line + item.text));
            MoveMarksUp(s.Y + 1);
        }
        SetCaretXY(s);
        CollapseAtCaret();
        break;
    }
    case crIndent: {
        const int last = std::max(s.Y, e.X == 1 ? e.Y - 1 : e.Y);
        Select({1, s.Y}, {TabSize() + 1, last});
        redoList_.AddChange(crIndent, s, e, SelText(), item.mode);
        SetSelTextPrimitive(smColumn, QString());
        SetBlockBegin(s);
        SetCaretXY(e);
        Select(s, caret_);
        break;
    }
    case crUnindent:
        redoList_.AddChange(crUnindent, s, e, item.text, item.mode);
        InsertAt({1, s.Y}, smColumn, item.text);
        SetCaretXY(s);
        Select(s, e);
        break;
    case crDeleteForward:
    case crDelete:
    case crSelectionReplaced:
    case crDragDelete: {
        const TPoint at = item.mode == smColumn ? TPoint{std::min(s.X, e.X), std::min(s.Y, e.Y)}
                                                : (Before(e, s) ? e : s);
        // The text it goes back into may have lost lines since.
        while (LineCount() < at.Y)
            lines_->Add(QString());
        InsertAt(at, item.mode, item.text);
        SetCaretXY(e);
        Select(s, e);
        redoList_.AddChange(item.reason, s, e, QString(), item.mode);
        EnsureCursorPosVisible();
        break;
    }
    case crNothing: break;
    }
}

// ---- Redo

void TceCustomEdit::Redo()
{
    if (!CanRedo())
        return;
    TUndoRedoScope running(inUndoRedo_);
    TEditScope scope(*this, *lines_);
    const TSelectionMode mode = selectionMode_;
    const bool pastEol = ForceScrollPastEol();
    for (;;) {
        TUndoItem item;
        if (redoList_.GetChange(item) == crNothing)
            break;
        SetSelectionMode(item.mode);
        RedoOne(item);
        const TChangeReason next = redoList_.PeekReason();
        if (!((item.reason == crDragDelete && next == crDragInsert) || item.reason == crSelectionReplaced))
            break;
    }
    SetSelectionMode(mode);
    RestoreScrollPastEol(pastEol);
}

void TceCustomEdit::RedoOne(TUndoItem& item)
{
    const TPoint s = item.start;
    const TPoint e = item.end;
    switch (item.reason) {
    case crDeleteForward:
    case crDelete:
    case crSelectionReplaced:
    case crDragDelete:
        SetCaretXY(s);
        Select(s, e);
        undoList_.AddChange(item.reason, s, e, SelText(), item.mode);
        SetSelTextPrimitive(item.mode, item.text);
        SetCaretXY(s);
        CollapseAtCaret();
        break;
    case crLineBreak:
        // The break again, from where it was made.
        SetCaretXY(s);
        CollapseAtCaret();
        CommandProcessor(ecLineBreak, QLatin1Char('\r'), nullptr);
        break;
    case crIndent: {
        InsertAt({1, s.Y}, smColumn, item.text);
        undoList_.AddChange(crIndent, s, e, item.text, item.mode);
        SetCaretXY({1, e.Y + 1});
        Select({s.X + TabSize(), s.Y}, {e.X == 1 ? 1 : e.X + TabSize(), e.Y});
        break;
    }
    case crUnindent: {
        undoList_.AddChange(crUnindent, s, e, item.text, smColumn);
        const QStringList pieces = SplitAtLineBreaks(item.text);
        for (int i = 0; i < pieces.size(); ++i) {
            const int y = s.Y + i;
            if (y > LineCount())
                break;
            if (!pieces[i].isEmpty())
                lines_->Put(y - 1, ExpandedLine(y).mid(pieces[i].size()));
        }
        const TPoint begin{std::max(1, s.X - Length(pieces.front())), s.Y};
        SetCaretXY(begin);
        Select(begin, {std::max(1, e.X - Length(pieces.back())), e.Y});
        break;
    }
    case crInsert:
    case crPaste:
    case crDragInsert: {
        SetCaretXY(s);
        CollapseAtCaret();
        QString replaced;
        if (item.overwrite) {
            // A typed character replaces what it replaced before.
            Select(s, {s.X + Length(item.text), s.Y});
            replaced = SelText();
            SetCaretXY(s);
        }
        SetSelTextPrimitive(item.mode, item.text);
        undoList_.AddChange(item.reason, s, e, replaced, item.mode, item.overwrite);
        break;
    }
    case crNothing: break;
    }
}

}  // namespace lum
