/*
 * Keeps undo entries in a deque with the newest at the back. Every change in size goes through
 * Changed, which passes Sender to OnChanged.
 */
#include "codeedit/undo_list.h"

namespace lum {

void TUndoList::Add(TUndoItem item)
{
    if (Locked())
        return;
    // With a limit of 0 the item is dropped and OnChanged does not fire, but OnAdded still does.
    if (maxUndo_ > 0) {
        // Trimmed before adding, so the list never holds more than the limit.
        while (Count() >= maxUndo_)
            items_.pop_front();
        items_.push_back(std::move(item));
        Changed();
    }
    if (OnAdded)
        OnAdded(Sender);
}

TChangeReason TUndoList::GetChange(TUndoItem& item)
{
    if (items_.empty())
        return crNothing;
    // The newest entry is moved out, so entries come back last in, first out.
    item = std::move(items_.back());
    items_.pop_back();
    Changed();
    return item.reason;
}

void TUndoList::SetMaxUndo(int value)
{
    if (value < 0)
        return;
    maxUndo_ = value;
    if (Count() > value) {
        // For example, 12 entries with a new limit of 10 lose the 2 oldest, at the front.
        items_.erase(items_.begin(), items_.begin() + (Count() - value));
        Changed();
    }
}

void TUndoList::ClearList()
{
    if (items_.empty())
        return;
    items_.clear();
    Changed();
}

void TUndoList::Changed() const
{
    if (OnChanged)
        OnChanged(Sender);
}

}  // namespace lum
