// TScopedOverride: the one way to put something in place of a handler for a
// while and put the old one back: a program-wide hook (the data-module
// loader, the printer's paper, the preview, the user interaction, a run's
// seams ...) or an event of an object (a report's BeforePrint during a run,
// a control's OnClick while a script adapter holds it). The previous value
// comes back when the scope ends or Restore is called, also after an
// exception, so overrides nest and a test, tool or run leaves the program as
// it found it.
//
// An event of an object is put back only while the object lives and still
// holds the handler put in. Several scopes may take one event in turn; one
// that ends while a newer one holds the event hands its previous handler to
// that one, so the handler that was there first comes back when the last of
// them ends, whatever the order.
#pragma once

#include "framework/core/object.h"

#include <algorithm>
#include <concepts>
#include <type_traits>
#include <utility>
#include <vector>

namespace lum {

// A handler that can be copied and compared: what an event of an object holds.
template <class T>
concept CComparableHandler = std::equality_comparable<T> && std::copyable<T>;

template <class T>
class TScopedOverride {
public:
    // A hook replaced through a setter that hands back the previous value.
    using TSetter = T (*)(T);

    // Nothing is replaced until Install.
    TScopedOverride() = default;
    // A hook held in a variable (or behind a function returning a reference).
    TScopedOverride(T& hook, std::type_identity_t<T> value) { Install(hook, std::move(value)); }
    TScopedOverride(TSetter setter, std::type_identity_t<T> value) { Install(setter, std::move(value)); }
    // The event `event` of `owner`.
    TScopedOverride(TObject* owner, T& event, std::type_identity_t<T> handler) requires CComparableHandler<T>
    {
        Install(owner, event, std::move(handler));
    }
    ~TScopedOverride() { Restore(); }
    TScopedOverride(const TScopedOverride&) = delete;
    TScopedOverride& operator=(const TScopedOverride&) = delete;

    // Each Install first puts back what an earlier one replaced.
    void Install(T& hook, std::type_identity_t<T> value)
    {
        Restore();
        previous_ = std::move(hook);
        hook = std::move(value);
        target_ = &hook;
    }
    void Install(TSetter setter, std::type_identity_t<T> value)
    {
        Restore();
        previous_ = setter(std::move(value));
        setter_ = setter;
    }
    void Install(TObject* owner, T& event, std::type_identity_t<T> handler) requires CComparableHandler<T>
    {
        Restore();
        previous_ = event;
        mine_ = handler;
        event = std::move(handler);
        target_ = &event;
        owner_ = owner;
        watched_ = true;
        Watched().push_back(this);
    }

    void Restore()
    {
        if (setter_) {
            const TSetter setter = std::exchange(setter_, nullptr);
            setter(std::move(previous_));
            return;
        }
        T* target = std::exchange(target_, nullptr);
        if (!target)
            return;
        if constexpr (CComparableHandler<T>) {
            if (watched_) {
                RestoreEvent(target);
                return;
            }
        }
        *target = std::move(previous_);
    }

    // Whether something is replaced now.
    bool Active() const { return target_ || setter_; }
    // What was in place before (what Restore puts back): an override that
    // adds to the old behaviour calls it.
    const T& Previous() const { return previous_; }

private:
    // The event scopes in force, oldest first.
    static std::vector<TScopedOverride*>& Watched()
    {
        static std::vector<TScopedOverride*> scopes;
        return scopes;
    }

    void RestoreEvent(T* event)
    {
        watched_ = false;
        std::vector<TScopedOverride*>& scopes = Watched();
        scopes.erase(std::remove(scopes.begin(), scopes.end(), this), scopes.end());
        if (!owner_.Get())
            return;  // the object went first, and its events with it
        if (*event == mine_) {
            *event = previous_;
            return;
        }
        // A newer scope took our handler as its previous one: it puts back
        // ours instead.
        for (TScopedOverride* other : scopes)
            if (other->target_ == event && other->owner_.Get() == owner_.Get() && other->previous_ == mine_) {
                other->previous_ = previous_;
                return;
            }
        // Someone else replaced the handler since: theirs stays.
    }

    T* target_ = nullptr;
    TSetter setter_ = nullptr;
    T previous_{};
    // For an event of an object: its owner and the handler put in.
    TWeak<TObject> owner_;
    T mine_{};
    bool watched_ = false;
};

}  // namespace lum
