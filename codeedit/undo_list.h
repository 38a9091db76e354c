// The editor's undo and redo lists: each entry records one change with the
// reason that made it, the points it spans and the text to put back. The
// editor owns one list of each kind.
#pragma once

#include "codeedit/edit_types.h"
#include "framework/core/events.h"

#include <QString>

#include <deque>

namespace lum {

// Why a change was recorded; the numbers are the ones the editor reports.
enum TChangeReason : uint8_t {
    crInsert = 0,             // typing, SelText, tab blanks; text = what overwrite replaced
    crPaste = 1,              // a paste, start and end of the pasted text
    crDragInsert = 2,         // a block dropped by dragging
    crDeleteForward = 3,      // Delete and the word, line and end-of-line deletes; text = removed
    crDelete = 4,             // Backspace, cut, delete to line start, a selection replaced by a break or tab
    crSelectionReplaced = 5,  // typing, pasting or SelText over a selection; text = the old selection
    crDragDelete = 6,         // the block a drag move took away
    crLineBreak = 7,          // text = what moved to the new line
    crIndent = 8,             // block indent (column mode)
    crUnindent = 9,           // block unindent; text = the removed blanks, one line per line
    crNothing = 10,           // an empty list
};

struct TUndoItem {
    TChangeReason reason = crNothing;
    TPoint start;  // (column, line) from 1
    TPoint end;
    QString text;
    TSelectionMode mode = smNormal;
    // A typed character that replaced another (overwrite mode): redoing it
    // replaces again.
    bool overwrite = false;
    // Lines a column insertion added below the end of the text, which
    // undoing it takes away again.
    int appended = 0;
};

class TUndoList {
public:
    static constexpr int kDefaultMax = 10;

    TUndoList() = default;
    TUndoList(const TUndoList&) = delete;
    TUndoList& operator=(const TUndoList&) = delete;

    // Appends an entry, first dropping the oldest when the list is full.
    // Ignored while locked; with a maximum of 0 nothing is kept. OnAdded
    // follows every entry that was not ignored for the lock.
    void AddChange(TChangeReason reason, TPoint start, TPoint end, const QString& text, TSelectionMode mode)
    {
        Add({reason, start, end, text, mode});
    }
    void Add(TUndoItem item);
    // Takes the newest entry off the list; crNothing (and item untouched)
    // when empty.
    TChangeReason GetChange(TUndoItem& item);
    TChangeReason PeekReason() const { return items_.empty() ? crNothing : items_.back().reason; }
    int Count() const { return static_cast<int>(items_.size()); }
    // The newest entry first; index < Count().
    const TUndoItem& Peek(int fromNewest = 0) const { return items_[items_.size() - 1 - fromNewest]; }

    int MaxUndo() const { return maxUndo_; }
    // Drops the oldest entries beyond the new limit.
    void SetMaxUndo(int value);
    void ClearList();
    void LockUndo() { ++lock_; }
    void UnlockUndo()
    {
        if (lock_ > 0)
            --lock_;
    }
    bool Locked() const { return lock_ > 0; }
    // Remembers the count and returns it.
    int SaveCount()
    {
        savedCount_ = Count();
        return savedCount_;
    }

    // An entry was recorded, or the list changed size (OnChanged).
    TNotifyEvent OnAdded;
    TNotifyEvent OnChanged;
    TObject* Sender = nullptr;

private:
    void Changed() const;

    std::deque<TUndoItem> items_;
    int maxUndo_ = kDefaultMax;
    int lock_ = 0;
    int savedCount_ = 0;
};

}  // namespace lum
