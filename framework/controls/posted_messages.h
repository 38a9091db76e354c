// Posted messages: a numbered message that reaches a control after the
// current one is handled, as a Qt event of the same number. A control freed
// before then never sees it.
#pragma once

#include "framework/controls/control.h"

#include <QEvent>

namespace lum {

class TPostedMessageEvent : public QEvent {
public:
    TPostedMessageEvent(TControl* target, uint32_t msg, intptr_t wparam, intptr_t lparam);
    TControl* Target() const { return target_.Get(); }
    uint32_t Msg() const { return static_cast<uint32_t>(type()); }
    intptr_t WParam() const { return wparam_; }
    intptr_t LParam() const { return lparam_; }

private:
    TWeak<TControl> target_;
    intptr_t wparam_;
    intptr_t lparam_;
};

// Queues msg for target; the number must lie in Qt's user event range
// (WM_USER and above do). EInvalidOperation without an application object
// or for a number outside that range.
void PostMessage(TControl* target, uint32_t msg, intptr_t wparam = 0, intptr_t lparam = 0);
// Delivers at once and returns the handler's result.
inline intptr_t SendMessage(TControl* target, uint32_t msg, intptr_t wparam = 0, intptr_t lparam = 0)
{
    return target ? target->Perform(msg, wparam, lparam) : 0;
}
// Frees a component once the current message is handled (at once without
// an application object).
void PostRelease(TComponent* component);

}  // namespace lum
