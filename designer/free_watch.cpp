/*
 * Passes each removal notice about a component on to the gone callback, after the base component
 * has handled it; with no callback nothing more happens.
 */
#include "designer/free_watch.h"

namespace lum {

LUM_REGISTER(TFreeWatch)

TFreeWatch::TFreeWatch(std::function<void(TComponent*)> gone) : TComponent(nullptr), gone_(std::move(gone)) {}

TFreeWatch::~TFreeWatch() = default;

void TFreeWatch::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component && gone_)
        gone_(component);
}

}  // namespace lum
