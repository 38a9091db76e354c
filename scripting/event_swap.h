// TEventSwap: one handler an adapter puts on an event of an object in place
// of the one there, and puts back when it goes. Several adapters may take
// the same event in turn; one that goes while a newer one holds the event
// hands its saved handler to that one, so the handler that was there first
// comes back when the last of them goes, whatever the order.
#pragma once

#include "framework/core/events.h"
#include "framework/core/object.h"

namespace lum {

class TEventSwap {
public:
    TEventSwap() = default;
    ~TEventSwap() { Restore(); }
    TEventSwap(const TEventSwap&) = delete;
    TEventSwap& operator=(const TEventSwap&) = delete;

    // `slot` is the event inside `owner`.
    void Install(TObject* owner, TNotifyEvent* slot, const TNotifyEvent& handler);
    void Restore();
    // The handler that was there before (what Restore puts back).
    const TNotifyEvent& Saved() const { return saved_; }

private:
    TWeak<TObject> owner_;
    TNotifyEvent* slot_ = nullptr;
    TNotifyEvent mine_;
    TNotifyEvent saved_;
};

}  // namespace lum
