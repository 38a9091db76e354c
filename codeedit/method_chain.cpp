/*
 * Stores each handler type-erased in std::any, together with its identity; a subclass's Exec turns
 * the value back into its event type and calls it. Fire runs over a snapshot of the list and sends
 * each failure to DoHandleException, which decides whether the rest of the chain runs.
 */
#include "codeedit/method_chain.h"

#include "codeedit/ce_errors.h"
#include "framework/core/properties.h"

namespace lum {

LUM_REGISTER(TceMethodChain)
LUM_REGISTER(TceNotifyEventChain)

void TceMethodChain::Fire()
{
    // Fires a copy of the list, so adding or removing a handler while it fires cannot disturb this
    // loop.
    const std::vector<TMethod> methods = methods_;
    for (const TMethod& method : methods) {
        try {
            Exec(method.event);
        } catch (const std::exception& e) {
            // DoHandleException is called inside this catch, so its bare throw rethrows the
            // handler's own exception.
            if (!DoHandleException(e))
                break;
        }
    }
}

void TceMethodChain::RemoveMethod(const TMethodId& id)
{
    // Searches from the back, so when one identity was added twice only the later entry is
    // removed.
    for (auto it = methods_.rbegin(); it != methods_.rend(); ++it) {
        if (it->id == id) {
            // std::next(it).base() is the forward iterator to the same element the reverse
            // iterator points at.
            methods_.erase(std::next(it).base());
            return;
        }
    }
}

bool TceMethodChain::DoHandleException(const std::exception& e)
{
    if (!OnException)
        throw;
    bool doContinue = true;
    try {
        OnException(this, e, doContinue);
    } catch (...) {
        throw EceMethodChain(
            QStringLiteral("%1.DoHandleException : MUST NOT occur any kind of exception in ExceptionHandler")
                .arg(ClassName()));
    }
    return doContinue;
}

void TceNotifyEventChain::Add(const TNotifyEvent& event)
{
    // Empty events are neither added nor removed.
    if (event)
        AddMethod({event.Id(), event});
}

void TceNotifyEventChain::Remove(const TNotifyEvent& event)
{
    if (event)
        RemoveMethod(event.Id());
}

void TceNotifyEventChain::Exec(const std::any& event) { std::any_cast<const TNotifyEvent&>(event)(sender_); }

}  // namespace lum
