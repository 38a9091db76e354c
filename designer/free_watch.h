// A component that tells when the components it watches go: a dialog holding
// forms, modules or controls it does not own drops them, or closes, when one
// is freed while it is open.
#pragma once

#include "framework/core/component.h"

#include <functional>

namespace lum {

class TFreeWatch : public TComponent {
    LUM_OBJECT(TFreeWatch, TComponent)
public:
    // gone runs with each watched component as it is being freed.
    explicit TFreeWatch(std::function<void(TComponent*)> gone = {});
    ~TFreeWatch() override;

    void Watch(TComponent* component) { FreeNotification(component); }
    void SetOnGone(std::function<void(TComponent*)> gone) { gone_ = std::move(gone); }

    void Notification(TComponent* component, TOperation operation) override;

private:
    std::function<void(TComponent*)> gone_;
};

}  // namespace lum
