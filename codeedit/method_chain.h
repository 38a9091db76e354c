// Method chains: an ordered list of handlers fired one after the other, with
// an optional exception handler that decides whether the rest still run. A
// highlighter tells every editor that uses it of style changes through one.
#pragma once

#include "framework/core/events.h"
#include "framework/core/object.h"

#include <any>
#include <exception>
#include <vector>

namespace lum {

// DoContinue comes preset to true; false stops the remaining handlers.
using TceExceptionEvent = TEvent<void(TObject* sender, const std::exception& e, bool& doContinue)>;

class TceMethodChain : public TObject {
    LUM_OBJECT(TceMethodChain, TObject)
public:
    TceMethodChain() = default;
    explicit TceMethodChain(TceExceptionEvent onException) : OnException(std::move(onException)) {}

    int Count() const { return static_cast<int>(methods_.size()); }
    // Calls every handler in the order added. A handler added or removed
    // while firing takes effect with the next Fire.
    void Fire();

    TceExceptionEvent OnException;

protected:
    // One handler: its identity (object and method) and the event itself.
    struct TMethod {
        TMethodId id;
        std::any event;
    };
    void AddMethod(TMethod method) { methods_.push_back(std::move(method)); }
    // Deletes the last handler with this identity.
    void RemoveMethod(const TMethodId& id);

    virtual void Exec(const std::any& event) = 0;
    // Called inside the catch of a failed handler: without OnException the
    // exception goes on; else the answer is DoContinue. A handler that throws
    // itself is replaced by EceMethodChain.
    virtual bool DoHandleException(const std::exception& e);

private:
    std::vector<TMethod> methods_;
};

// A chain of notify events, all called with one sender.
class TceNotifyEventChain : public TceMethodChain {
    LUM_OBJECT(TceNotifyEventChain, TceMethodChain)
public:
    explicit TceNotifyEventChain(TObject* sender = nullptr) : sender_(sender) {}

    void Add(const TNotifyEvent& event);
    void Remove(const TNotifyEvent& event);
    TObject* Sender() const { return sender_; }
    void SetSender(TObject* sender) { sender_ = sender; }

protected:
    void Exec(const std::any& event) override;

private:
    TObject* sender_;
};

}  // namespace lum
