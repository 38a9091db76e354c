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

void TceCustomEdit::PadForStream(const TUndoItem& item)
{
    // A stream over several lines that starts past the end of its first
    // line started there when it was made (a line joined at a caret past its
    // end was padded up to it; blanks at a line end may have gone since).
    if (item.mode != smNormal || item.start.Y == item.end.Y)
        return;
    const TPoint first = Before(item.end, item.start) ? item.end : item.start;
    if (first.Y < 1 || first.Y > LineCount())
        return;
    if (const int shown = DisplayLength(first.Y); first.X - 1 > shown)
        lines_->Put(first.Y - 1, lines_->Get(first.Y - 1) + Blanks(first.X - 1 - shown));
}

// ---- Undo and redo

void TceCustomEdit::Undo() { Reverse(false); }

void TceCustomEdit::Redo() { Reverse(true); }

void TceCustomEdit::Reverse(bool redo)
{
    TUndoList& from = redo ? redoList_ : undoList_;
    if (from.Count() == 0)
        return;
    TUndoRedoScope running(inUndoRedo_);
    TEditScope scope(*this, *lines_);
    const TSelectionMode mode = selectionMode_;
    const bool pastEol = ForceScrollPastEol();
    for (;;) {
        TUndoItem item;
        if (from.GetChange(item) == crNothing)
            break;
        SetSelectionMode(item.mode);
        if (redo)
            RedoOne(item);
        else
            UndoOne(item);
        // A typed-over selection and a drag move are one step either way.
        const TChangeReason r = item.reason;
        const TChangeReason next = from.PeekReason();
        const bool together = redo
            ? (r == crDragDelete && next == crDragInsert) || r == crSelectionReplaced
            : IsInsertion(r) && ((r == crDragInsert && next == crDragDelete) || next == crSelectionReplaced);
        if (!together)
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
    case crDragInsert: {
        PadForStream(item);
        Select(s, e);
        QString inserted = SelText();
        // Blanks typed at the line end were not kept; redo types them again.
        if (item.mode == smNormal && s.Y == e.Y && e.X - 1 > std::max(s.X - 1, DisplayLength(s.Y)))
            inserted += Blanks(e.X - 1 - std::max(s.X - 1, DisplayLength(s.Y)));
        TUndoItem redo{item.reason, s, e, inserted, item.mode};
        redo.overwrite = item.overwrite;
        redo.appended = item.appended;
        redoList_.Add(std::move(redo));
        SetCaretXY(s);  // where the text goes back when nothing was inserted
        SetSelTextPrimitive(item.mode, item.text);
        // Lines a column block added at the end go with it.
        for (int n = item.appended; n > 0 && LineCount() > 1 && TrimRight(lines_->Get(LineCount() - 1)).isEmpty(); --n)
            lines_->Delete(LineCount() - 1);
        SetCaretXY(s);
        CollapseAtCaret();
        break;
    }
    case crLineBreak: {
        SetCaretXY(s);
        redoList_.AddChange(crLineBreak, s, e, QString(), item.mode);
        if (s.Y >= 1 && s.Y <= LineCount()) {
            // The break's line gets back what moved to the next line, at the
            // column where the break was (blanks an undo left at its end
            // do not push it further).
            QString line = TrimRight(lines_->Get(s.Y - 1));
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
        const TPoint at =
            item.mode == smColumn ? TPoint{std::min(s.X, e.X), std::min(s.Y, e.Y)} : (Before(e, s) ? e : s);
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

void TceCustomEdit::RedoOne(TUndoItem& item)
{
    const TPoint s = item.start;
    const TPoint e = item.end;
    switch (item.reason) {
    case crDeleteForward:
    case crDelete:
    case crSelectionReplaced:
    case crDragDelete:
        PadForStream(item);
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
        const int linesBefore = LineCount();
        SetSelTextPrimitive(item.mode, item.text);
        TUndoItem undo{item.reason, s, e, replaced, item.mode};
        undo.overwrite = item.overwrite;
        undo.appended = item.mode == smColumn ? std::max(0, LineCount() - linesBefore) : 0;
        undoList_.Add(std::move(undo));
        break;
    }
    case crNothing: break;
    }
}

}  // namespace lum
