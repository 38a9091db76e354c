/*
 * The base script adapter and the adapter registry. An adapter holds its object weakly and answers
 * self, getinstance, script and its own published properties, while derived adapters take their
 * own members first and defer here. The registry keeps its pairs in class order, so CreateInvoke
 * picks the adapter of the most derived listed class.
 */
#include "scripting/invoke.h"

#include "framework/core/component.h"
#include "framework/core/properties.h"
#include "scripting/qr_script.h"
#include "scripting/script_values.h"
#include "scripting/vcl2_dispatch.h"
#include "vbscript/conversions.h"
#include "vbscript/errors.h"

namespace lum {

LUM_REGISTER(TInvoke)

TInvoke::TInvoke(TObject* object) : object_(object) {}

TInvoke::~TInvoke() = default;

void TInvoke::Normalize(QString& name, TInvokeKind& kind)
{
    // A cheap test before the prefix checks; a bare "get_" or "set_" is left as it is. "get_left"
    // becomes a read of "left", though a write named get_left stays a write.
    if (name.size() > 4 && name[3] == u'_') {
        if (name.startsWith(QLatin1String("get_"))) {
            name.remove(0, 4);
            if (kind == TInvokeKind::Call)
                kind = TInvokeKind::Get;
        } else if (name.startsWith(QLatin1String("set_"))) {
            name.remove(0, 4);
            kind = TInvokeKind::Put;
        }
    }
}

TObject* TInvoke::Object() const
{
    TObject* object = object_.Get();
    // Every member that touches the object goes through here, so a freed object raises instead of
    // being used.
    if (!object)
        throw Exception(ObjectFreedMessage());
    return object;
}

TComponent* TInvoke::GetOwnerComponent() const { return dynamic_cast<TComponent*>(Object()); }

const TVbsValue& TInvoke::Value(std::span<const TVbsValue> args, const QString& name)
{
    if (args.empty())
        ThrowVbs(kVbsWrongArguments, name);
    // The last argument is the value, so any leading arguments of a write are left to the caller.
    return args.back();
}

bool TInvoke::HasMember(const QString& name) const
{
    return name == QLatin1String("self") || name == QLatin1String("getinstance") || name == QLatin1String("script") ||
        GetPropInfo(this, name) != nullptr;
}

bool TInvoke::Invoke(TInvokeKind kind, const QString& name, std::span<const TVbsValue> args, TVbsValue& result)
{
    if (name == QLatin1String("self")) {
        // self cannot be written; false reports it as not handled.
        if (kind == TInvokeKind::Put)
            return false;
        result = TVbsValue::Object(wrapper_);
        return true;
    }
    if (name == QLatin1String("getinstance")) {
        if (kind == TInvokeKind::Put || args.size() != 1)
            ThrowVbs(kVbsWrongArguments, name);
        result = GetInstance(VbsToString(args[0]));
        return true;
    }
    if (name == QLatin1String("script")) {
        if (kind != TInvokeKind::Put)
            return false;
        // Only a host's own "Script" item binds; anything else unbinds.
        const TVbsValue& v = Value(args, name).Deref();
        TQRScript* host = nullptr;
        // A value that is not an object, or an object with no host behind it, leaves host null.
        if (v.IsObject() && v.AsObject())
            host = dynamic_cast<TQRScript*>(v.AsObject()->NativeObject());
        SetScript(host);
        return true;
    }
    if (const TPropInfo* prop = GetPropInfo(this, name)) {
        if (kind == TInvokeKind::Put)
            PutScriptProperty(this, *prop, Value(args, name));
        else
            result = GetScriptProperty(this, *prop);
        return true;
    }
    return false;
}

TVbsValue TInvoke::GetInstance(const QString& className)
{
    const TMetaClass* meta = GetClass(className);
    // The name is tried as given, then with a T in front: "Query" finds TQuery when no class named
    // Query is registered.
    if (!meta)
        meta = GetClass(QLatin1Char('T') + className);
    if (!meta || !meta->CanCreate())
        throw Exception(QStringLiteral("Class not created ") + className);
    // Objects that are not components have no owner and belong to the wrapper.
    if (!meta->InheritsFrom(TComponent::StaticClass()))
        return TQRVcl2Dispatch::WrapOwned(meta->Create(nullptr));
    TComponent* owner = GetOwnerComponent();
    auto* component = static_cast<TComponent*>(meta->Create(owner));
    // Without an owner the wrapper takes ownership; with one, the owner does, and the wrapper does
    // not.
    if (!owner)
        return TQRVcl2Dispatch::WrapOwned(component);
    // Made on a form the run will save: the host frees it when it goes.
    if (TQRScript* host = TQRScript::Active())
        host->RecordCreated(component);
    return TQRVcl2Dispatch::Wrap(component);
}

// ---- registry

void TInvokeRegistry::Register(const TMetaClass* objectClass, const TMetaClass* adapterClass, TInvokeFactory factory)
{
    // The object class also joins the class registry, so GetClass can find it by name.
    RegisterClass(objectClass);
    entries_.Add(TInvokeRegistration{objectClass, adapterClass, factory});
}

const TInvokeRegistration* TInvokeRegistry::Find(const TObject* object) const { return entries_.Find(object); }

TInvokeRegistry& InvokeRegistry()
{
    static TInvokeRegistry registry;
    return registry;
}

std::unique_ptr<TInvoke> CreateInvoke(TObject* object)
{
    const TInvokeRegistration* e = InvokeRegistry().Find(object);
    return e ? e->factory(object) : nullptr;
}

}  // namespace lum
