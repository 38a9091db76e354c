#include "scripting/event_swap.h"

#include <algorithm>
#include <vector>

namespace lum {

namespace {

// The swaps in force, oldest first.
std::vector<TEventSwap*>& Installed()
{
    static std::vector<TEventSwap*> swaps;
    return swaps;
}

}  // namespace

void TEventSwap::Install(TObject* owner, TNotifyEvent* slot, const TNotifyEvent& handler)
{
    Restore();
    owner_ = owner;
    slot_ = slot;
    mine_ = handler;
    saved_ = *slot;
    *slot = handler;
    Installed().push_back(this);
}

void TEventSwap::Restore()
{
    if (!slot_)
        return;
    std::vector<TEventSwap*>& swaps = Installed();
    swaps.erase(std::remove(swaps.begin(), swaps.end(), this), swaps.end());
    TNotifyEvent* slot = slot_;
    slot_ = nullptr;
    if (!owner_)
        return;  // the object went first, and its events with it
    if (*slot == mine_) {
        *slot = saved_;
        return;
    }
    // A newer swap saved this one's handler: it puts back ours instead.
    for (TEventSwap* other : swaps)
        if (other->slot_ == slot && other->owner_.Get() == owner_.Get() && other->saved_ == mine_) {
            other->saved_ = saved_;
            return;
        }
    // Someone else replaced the handler since: theirs stays.
}

}  // namespace lum
