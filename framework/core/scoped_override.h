// TScopedOverride: the one way to replace a program-wide hook (the data-module
// loader, the printer's paper, the preview, the component lookup, the user
// interaction, a run's seams ...) for a while. The previous value comes back
// when the scope ends, also after an exception, so overrides nest and a
// test, tool or benchmark leaves the program as it found it.
#pragma once

#include <type_traits>
#include <utility>

namespace lum {

template <class T>
class TScopedOverride {
public:
    // A hook replaced through a setter that hands back the previous value.
    using TSetter = T (*)(T);

    // A hook held in a variable (or behind a function returning a reference).
    TScopedOverride(T& hook, std::type_identity_t<T> value) : target_(&hook), previous_(std::move(hook))
    {
        hook = std::move(value);
    }
    TScopedOverride(TSetter setter, std::type_identity_t<T> value)
        : setter_(setter), previous_(setter(std::move(value)))
    {}
    ~TScopedOverride()
    {
        if (target_)
            *target_ = std::move(previous_);
        else
            setter_(std::move(previous_));
    }
    TScopedOverride(const TScopedOverride&) = delete;
    TScopedOverride& operator=(const TScopedOverride&) = delete;

    // What was in place before: an override that adds to the old behaviour
    // calls it.
    const T& Previous() const { return previous_; }

private:
    T* target_ = nullptr;
    TSetter setter_ = nullptr;
    T previous_;
};

}  // namespace lum
