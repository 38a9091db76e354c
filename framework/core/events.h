// Events: a handler that can be called, compared, saved and put back. A hook
// that replaces a handler keeps the old TEvent and restores exactly that one.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

namespace lum {

class TObject;

// Identity of a handler: the object and method it calls, or a unique serial
// for a free function or lambda. Copies of one handler compare equal.
struct TMethodId {
    const void* data = nullptr;
    std::array<unsigned char, 16> code{};
    uint64_t serial = 0;
    friend bool operator==(const TMethodId&, const TMethodId&) = default;
};

uint64_t NextEventSerial();

template <class Sig>
class TEvent;

template <class R, class... A>
class TEvent<R(A...)> {
public:
    using Signature = R(A...);

    TEvent() = default;

    // A method of an object, the usual event handler.
    template <class C>
    TEvent(C* object, R (C::*method)(A...))
    {
        static_assert(sizeof(method) <= sizeof(TMethodId::code), "method pointer too large");
        fn_ = [object, method](A... args) -> R { return (object->*method)(std::forward<A>(args)...); };
        id_.data = object;
        std::memcpy(id_.code.data(), &method, sizeof(method));
    }

    // Any callable; it equals only its own copies.
    template <class F>
    static TEvent FromFunction(F f)
    {
        TEvent e;
        e.fn_ = std::move(f);
        e.id_.serial = NextEventSerial();
        return e;
    }

    explicit operator bool() const { return static_cast<bool>(fn_); }
    bool Assigned() const { return static_cast<bool>(fn_); }
    R operator()(A... args) const { return fn_(std::forward<A>(args)...); }
    void Clear() { *this = TEvent(); }
    const void* Data() const { return id_.data; }  // the object of a method handler
    const TMethodId& Id() const { return id_; }

    friend bool operator==(const TEvent& a, const TEvent& b)
    {
        return a.Assigned() == b.Assigned() && (!a.Assigned() || a.id_ == b.id_);
    }

private:
    std::function<R(A...)> fn_;
    TMethodId id_;
};

template <class T> struct IsTEvent : std::false_type {};
template <class Sig> struct IsTEvent<TEvent<Sig>> : std::true_type {};

using TNotifyEvent = TEvent<void(TObject* sender)>;

}  // namespace lum
