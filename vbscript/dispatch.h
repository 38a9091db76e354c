// The object protocol between scripts and the program: a reference-counted
// object that turns member names into numbers once and is then called by
// number with its arguments in script order. Named items, host objects and
// the engine's own script dispatch all speak it.
#pragma once

#include <QString>

#include <cstdint>
#include <span>
#include <utility>

namespace lum {

class TObject;
class TVbsValue;

// Result codes, numbered as the host's COM-shaped layer expects them.
using TVbsResult = int32_t;
constexpr TVbsResult S_OK = 0;
constexpr TVbsResult S_FALSE = 1;
constexpr TVbsResult E_NOTIMPL = static_cast<int32_t>(0x80004001);
constexpr TVbsResult E_ABORT = static_cast<int32_t>(0x80004004);
constexpr TVbsResult E_FAIL = static_cast<int32_t>(0x80004005);
constexpr TVbsResult E_UNEXPECTED = static_cast<int32_t>(0x8000FFFF);
constexpr TVbsResult E_INVALIDARG = static_cast<int32_t>(0x80070057);
constexpr TVbsResult DISP_E_MEMBERNOTFOUND = static_cast<int32_t>(0x80020003);
constexpr TVbsResult DISP_E_PARAMNOTFOUND = static_cast<int32_t>(0x80020004);
constexpr TVbsResult DISP_E_TYPEMISMATCH = static_cast<int32_t>(0x80020005);
constexpr TVbsResult DISP_E_UNKNOWNNAME = static_cast<int32_t>(0x80020006);
constexpr TVbsResult DISP_E_EXCEPTION = static_cast<int32_t>(0x80020009);
constexpr TVbsResult DISP_E_OVERFLOW = static_cast<int32_t>(0x8002000A);
constexpr TVbsResult DISP_E_BADINDEX = static_cast<int32_t>(0x8002000B);
constexpr TVbsResult DISP_E_BADPARAMCOUNT = static_cast<int32_t>(0x8002000E);
constexpr TVbsResult DISP_E_PARAMNOTOPTIONAL = static_cast<int32_t>(0x8002000F);
constexpr TVbsResult SCRIPT_E_REPORTED = static_cast<int32_t>(0x80020101);

inline bool VbsFailed(TVbsResult r) { return r < 0; }

// How a member is used: read (with or without arguments) passes
// PROPERTYGET | METHOD, a call statement METHOD, `a.b = v` PROPERTYPUT and
// `Set a.b = o` PROPERTYPUTREF; for the two puts the value is the last
// argument.
constexpr int DISPATCH_METHOD = 0x1;
constexpr int DISPATCH_PROPERTYGET = 0x2;
constexpr int DISPATCH_PROPERTYPUT = 0x4;
constexpr int DISPATCH_PROPERTYPUTREF = 0x8;

using TVbsDispId = int32_t;
constexpr TVbsDispId DISPID_UNKNOWN = -1;
constexpr TVbsDispId DISPID_VALUE = 0;  // the default member

// What a failed call tells about itself (with DISP_E_EXCEPTION): the code
// becomes Err.Number, source and description the error's texts.
struct TVbsExcepInfo {
    int32_t code = 0;
    QString source;
    QString description;
};

class IVbsDispatch {
public:
    virtual void AddRef() = 0;
    virtual void Release() = 0;

    // The member's number, DISPID_UNKNOWN when there is none. Names are
    // matched without regard to case.
    virtual TVbsDispId GetIDsOfNames(const QString& name) = 0;
    // Calls a member. `result` is Empty on entry. A failure returns its code;
    // with DISP_E_EXCEPTION the object fills `excep`.
    virtual TVbsResult Invoke(TVbsDispId id, int flags, std::span<const TVbsValue> args, TVbsValue& result,
                              TVbsExcepInfo& excep) = 0;
    // The program object a wrapper stands for, so a wrapper passed back in
    // can be unwrapped; null for objects that wrap nothing.
    virtual TObject* NativeObject() { return nullptr; }
    // What TypeName shows for the object.
    virtual QString TypeName() { return QStringLiteral("Object"); }

protected:
    virtual ~IVbsDispatch() = default;
};

// The reference count most objects want: starts at 1 for the creator and
// deletes the object when the last reference goes.
class TVbsDispatchBase : public IVbsDispatch {
public:
    void AddRef() override { ++refs_; }
    void Release() override
    {
        if (--refs_ == 0)
            delete this;
    }
    int RefCount() const { return refs_; }

private:
    int refs_ = 1;
};

// An owning reference to an object of the protocol.
template <class T>
class TVbsRef {
public:
    TVbsRef() = default;
    // Takes over a reference the caller already holds (a new object's first one).
    static TVbsRef Adopt(T* p)
    {
        TVbsRef r;
        r.p_ = p;
        return r;
    }
    // Adds a reference of its own.
    explicit TVbsRef(T* p) : p_(p)
    {
        if (p_)
            p_->AddRef();
    }
    TVbsRef(const TVbsRef& o) : p_(o.p_)
    {
        if (p_)
            p_->AddRef();
    }
    TVbsRef(TVbsRef&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    TVbsRef& operator=(TVbsRef o) noexcept
    {
        std::swap(p_, o.p_);
        return *this;
    }
    ~TVbsRef()
    {
        if (p_)
            p_->Release();
    }
    T* Get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void Reset() { TVbsRef().Swap(*this); }
    void Swap(TVbsRef& o) noexcept { std::swap(p_, o.p_); }

private:
    T* p_ = nullptr;
};

// Reads or calls a member and turns every failure, a C++ exception thrown by
// the object included, into the language's runtime error (TVbsError). `name`
// names the member in the error text.
void VbsInvoke(IVbsDispatch* object, TVbsDispId id, int flags, std::span<const TVbsValue> args, TVbsValue& result,
               const QString& name);
// The member's number; error 438 naming it when the object has none.
TVbsDispId VbsMemberId(IVbsDispatch* object, const QString& name);
// The object's default value (its DISPID_VALUE read).
TVbsValue VbsDefaultValue(IVbsDispatch* object);

}  // namespace lum
