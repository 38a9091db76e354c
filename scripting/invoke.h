// TInvoke: the adapter of a class of program objects, for what published
// properties cannot say (moving through a data set, reading fields, showing
// dialogs, binding control events to routines). Every adapter answers
// "self", "getinstance" and "script", and "get_" / "set_" with each
// published property of the adapter class itself.
//
// Members are asked for by lower-case name and how they are used: a read,
// a write (the value last among the arguments) or a call. A name written
// as "get_x" or "set_x" is the read or the write of x, so every member that
// gives a value answers both as "x" and as "get_x".
//
// The adapter registry keeps (object class, adapter) pairs with every class
// before its listed ancestors; an object gets the adapter of the first
// class it is an instance of.
#pragma once

#include "framework/core/per_class_registry.h"
#include "framework/core/persistent.h"
#include "scripting/qr_script.h"
#include "vbscript/value.h"

#include <QString>

#include <memory>
#include <span>
#include <vector>

namespace lum {

class TComponent;
class TQRVcl2Dispatch;

enum class TInvokeKind { Call, Get, Put };

class TInvoke : public TPersistent {
    LUM_OBJECT(TInvoke, TPersistent)
public:
    explicit TInvoke(TObject* object);
    ~TInvoke() override;

    // Turns "get_x" into a read of x and "set_x" into a write of x.
    static void Normalize(QString& name, TInvokeKind& kind);

    // The owner of the components "getinstance" makes: the adapted object
    // when it is a component.
    virtual TComponent* GetOwnerComponent() const;
    // `name` is lower-case and normalized.
    virtual bool HasMember(const QString& name) const;
    // True when the member was handled.
    virtual bool Invoke(TInvokeKind kind, const QString& name, std::span<const TVbsValue> args, TVbsValue& result);

    // The adapted object; raises "The object has been freed" when it is gone.
    TObject* Object() const;
    TObject* ObjectOrNull() const { return object_.Get(); }
    TQRScript* Script() const { return script_.Get(); }
    void SetScript(TQRScript* script) { script_ = script; }
    TQRVcl2Dispatch* Wrapper() const { return wrapper_; }
    void SetWrapper(TQRVcl2Dispatch* wrapper) { wrapper_ = wrapper; }

protected:
    // The one value a read or write takes: the last argument; error 450
    // when there is none.
    static const TVbsValue& Value(std::span<const TVbsValue> args, const QString& name);
    // Creates an object of a registered class (the name, else "T" + name).
    TVbsValue GetInstance(const QString& className);

private:
    TWeak<TObject> object_;
    TWeak<TQRScript> script_;
    TQRVcl2Dispatch* wrapper_ = nullptr;
};

using TInvokeFactory = std::unique_ptr<TInvoke> (*)(TObject* object);

struct TInvokeRegistration {
    const TMetaClass* objectClass;
    const TMetaClass* adapterClass;
    TInvokeFactory factory;
};

// The (object class, adapter) pairs, each class before its listed
// ancestors.
class TInvokeRegistry {
public:
    // Inserts the pair before the first listed class objectClass inherits
    // from; when it inherits from none, after its last listed descendant,
    // else at the head. A class listed already keeps its adapter. The object
    // class joins the class registry.
    void Register(const TMetaClass* objectClass, const TMetaClass* adapterClass, TInvokeFactory factory);
    template <class Adapter>
    void Register(const TMetaClass* objectClass)
    {
        Register(objectClass, Adapter::StaticClass(),
                 [](TObject* object) -> std::unique_ptr<TInvoke> { return std::make_unique<Adapter>(object); });
    }
    // The first pair whose class the object is an instance of; null when none.
    const TInvokeRegistration* Find(const TObject* object) const;
    const std::vector<TInvokeRegistration>& Entries() const { return entries_.Entries(); }

private:
    TPerClassRegistry<TInvokeRegistration> entries_;
};

// The program's registry, filled at start-up.
TInvokeRegistry& InvokeRegistry();
// The adapter for an object from the program's registry; null when no
// listed class matches.
std::unique_ptr<TInvoke> CreateInvoke(TObject* object);

}  // namespace lum
