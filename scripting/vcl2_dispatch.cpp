/*
 * Implements the wrapper through which scripts reach a program object. A name asked for is
 * lower-cased, resolved once by Resolve and cached in names_. Its index plus kQRFirstDispId is the
 * id that Invoke later receives. Invoke maps the call flags to Get, Put or an adapter call and
 * turns every exception into a filled exception record. The object is held through a weak pointer,
 * so each use goes through Object(). The class adapter and the wrappers of owned components are
 * built on first need and kept while this wrapper lives.
 */
#include "scripting/vcl2_dispatch.h"

#include "framework/controls/form.h"
#include "framework/core/properties.h"
#include "framework/system/ui_services.h"
#include "scripting/invoke.h"
#include "scripting/qr_script.h"
#include "scripting/script_values.h"
#include "vbscript/errors.h"

namespace lum {

namespace {

const QString& CompPrefix()
{
    static const QString prefix = QStringLiteral("comp_");
    return prefix;
}

QString WithoutCompPrefix(const QString& key)
{
    // Example: "comp_btnok" gives "btnok", and a key without the prefix comes back unchanged.
    return key.startsWith(CompPrefix()) ? key.mid(CompPrefix().size()) : key;
}

// Fills the exception record and returns DISP_E_EXCEPTION, the result that tells the caller to
// read the record.
TVbsResult Failed(TVbsExcepInfo& excep, int32_t code, const QString& source, const QString& description)
{
    excep.code = code;
    excep.source = source;
    excep.description = description;
    return DISP_E_EXCEPTION;
}

}  // namespace

QString ObjectFreedMessage() { return QStringLiteral("The object has been freed"); }

TQRVcl2Dispatch::TQRVcl2Dispatch(TObject* object, bool owns) : object_(object), owns_(owns) {}

TQRVcl2Dispatch::~TQRVcl2Dispatch()
{
    // The adapters put back what they changed on their objects while those
    // live: the components' first, then this one's.
    components_.clear();
    adapter_.reset();
    if (!owns_)
        return;
    TObject* object = object_.Get();
    if (!object)
        return;  // freed with its parent or owner already
    // The form test must come before the component test because a form is also a TComponent; in
    // the other order a form would be freed at once instead of released.
    if (auto* form = dynamic_cast<TCustomForm*>(object))
        form->Release();
    else if (auto* component = dynamic_cast<TComponent*>(object))
        component->Free();
    else
        delete object;
}

namespace {

TVbsValue NewWrapper(TObject* object, bool owns)
{
    // Nil gives an Empty value rather than a wrapper around nothing.
    if (!object)
        return TVbsValue();
    const TVbsRef<IVbsDispatch> wrapper = TVbsRef<IVbsDispatch>::Adopt(new TQRVcl2Dispatch(object, owns));
    return TVbsValue::Object(wrapper.Get());
}

}  // namespace

TVbsValue TQRVcl2Dispatch::Wrap(TObject* object) { return NewWrapper(object, false); }

TVbsValue TQRVcl2Dispatch::WrapOwned(TObject* object) { return NewWrapper(object, true); }

TObject* TQRVcl2Dispatch::Object() const
{
    TObject* object = object_.Get();
    // Every path that touches the object comes through here, so a freed object shows up as this
    // script error rather than as a null object being used.
    if (!object)
        throw Exception(ObjectFreedMessage());
    return object;
}

// Unlike Object(), this returns null instead of throwing once the object is gone.
TObject* TQRVcl2Dispatch::NativeObject() { return object_.Get(); }

TInvoke& TQRVcl2Dispatch::Adapter()
{
    // Built on first use and then kept. When CreateInvoke yields nothing for the class, the plain
    // TInvoke is used, so the returned reference always has an adapter behind it.
    if (!adapter_) {
        TObject* object = Object();
        adapter_ = CreateInvoke(object);
        if (!adapter_)
            adapter_ = std::make_unique<TInvoke>(object);
        adapter_->SetWrapper(this);
    }
    return *adapter_;
}

QStringList TQRVcl2Dispatch::Names() const
{
    QStringList names;
    for (const TEntry& e : names_)
        names << e.name;
    return names;
}

// The three kinds are tried in a fixed order: a published property wins over an adapter member of
// the same name, and both win over an owned component. Example: for "comp_btnok" with no such
// property or member, the component "btnok" is looked for.
bool TQRVcl2Dispatch::Resolve(const QString& key, TEntry& entry)
{
    TObject* object = Object();
    entry.name = key;
    entry.prop = GetPropInfo(object, key);
    if (entry.prop) {
        entry.kind = TKind::Property;
        return true;
    }
    QString member = key;
    TInvokeKind kind = TInvokeKind::Get;
    // Normalize may change both member and kind, and the adapter is asked about the normalized
    // name, not the raw key.
    TInvoke::Normalize(member, kind);
    if (Adapter().HasMember(member)) {
        entry.kind = TKind::Member;
        return true;
    }
    auto* component = dynamic_cast<TComponent*>(object);
    if (component && component->FindComponent(WithoutCompPrefix(key))) {
        entry.kind = TKind::Component;
        return true;
    }
    return false;
}

TVbsDispId TQRVcl2Dispatch::GetIDsOfNames(const QString& name)
{
    // Names are compared lower-cased, so "Caption" and "CAPTION" share one id. Example: the third
    // distinct name resolved gets 0xFF0002.
    const QString key = name.toLower();
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i].name == key)
            return kQRFirstDispId + static_cast<TVbsDispId>(i);
    TEntry entry;
    if (!Resolve(key, entry))
        return DISPID_UNKNOWN;
    // Entries are only ever appended, so an id handed out keeps meaning the same name for this
    // wrapper's life.
    names_.push_back(std::move(entry));
    return kQRFirstDispId + static_cast<TVbsDispId>(names_.size() - 1);
}

TVbsValue TQRVcl2Dispatch::OwnedComponent(const QString& key)
{
    auto* owner = dynamic_cast<TComponent*>(Object());
    TComponent* component = owner ? owner->FindComponent(WithoutCompPrefix(key)) : nullptr;
    if (!component)
        return TVbsValue();
    // The walk also erases wrappers whose component has since been freed, and i advances only when
    // nothing was erased.
    for (size_t i = 0; i < components_.size();) {
        TObject* held = components_[i]->object_.Get();
        if (held == component)
            return TVbsValue::Object(components_[i].Get());
        if (!held)
            components_.erase(components_.begin() + static_cast<std::ptrdiff_t>(i));  // freed since
        else
            ++i;
    }
    // A component's wrapper never owns it, so dropping the wrapper leaves the component to its
    // owner.
    components_.push_back(TVbsRef<TQRVcl2Dispatch>::Adopt(new TQRVcl2Dispatch(component, false)));
    return TVbsValue::Object(components_.back().Get());
}

void TQRVcl2Dispatch::Get(const TEntry& entry, std::span<const TVbsValue> args, TVbsValue& result)
{
    switch (entry.kind) {
    case TKind::Property:
        // This applies only while a script is active and the property is class-typed. In that
        // case, a value that is an object but not a component makes the journal record this object
        // as the owner of a sub-object.
        if (TQRScript* host = TQRScript::Active(); host && entry.prop->Kind() == TTypeKind::Class) {
            TObject* value = GetPropValue(Object(), *entry.prop).AsObject();
            if (value && !value->Is<TComponent>())
                host->Journal().RecordOwnerOfSubObject(Object());
        }
        result = GetScriptProperty(Object(), *entry.prop);
        return;
    case TKind::Member: {
        QString member = entry.name;
        TInvokeKind kind = TInvokeKind::Get;
        TInvoke::Normalize(member, kind);
        // When the adapter does not handle the read, the name is tried as an owned component, and
        // with none the result is Empty.
        if (Adapter().Invoke(kind, member, args, result))
            return;
        result = OwnedComponent(entry.name);
        return;
    }
    case TKind::Component: result = OwnedComponent(entry.name); return;
    }
}

void TQRVcl2Dispatch::Put(const TEntry& entry, std::span<const TVbsValue> args)
{
    // A put needs at least one argument, and the value written is always the last one.
    if (args.empty())
        ThrowVbs(kVbsWrongArguments, entry.name);
    switch (entry.kind) {
    case TKind::Property: {
        TObject* object = Object();
        // The journal is told before PutScriptProperty runs, while the property still has its old
        // value.
        if (TQRScript* host = TQRScript::Active())
            host->Journal().RecordProperty(object, *entry.prop);
        PutScriptProperty(object, *entry.prop, args.back());
        return;
    }
    case TKind::Member: {
        QString member = entry.name;
        TInvokeKind kind = TInvokeKind::Put;
        TInvoke::Normalize(member, kind);
        TVbsValue ignored;
        Adapter().Invoke(kind, member, args, ignored);
        return;
    }
    // Assigning to an owned component's name is accepted and changes nothing.
    case TKind::Component: return;
    }
}

TVbsResult TQRVcl2Dispatch::Invoke(TVbsDispId id, int flags, std::span<const TVbsValue> args, TVbsValue& result,
                                   TVbsExcepInfo& excep)
{
    // Ids this wrapper never handed out, including ids from another wrapper, are rejected before
    // names_ is indexed.
    if (id < kQRFirstDispId || id - kQRFirstDispId >= static_cast<TVbsDispId>(names_.size()))
        return DISP_E_MEMBERNOTFOUND;  // no object of ours has a dispatch of its own
    // Held for the call: the member may run script code that drops the
    // last variable holding this wrapper.
    const TVbsRef<IVbsDispatch> keep(this);
    // The entry is copied because the call may resolve further names and grow names_, which can
    // move its storage.
    const TEntry entry = names_[static_cast<size_t>(id - kQRFirstDispId)];
    try {
        // PROPERTYGET is tested first, so a call carrying both the get and the method flag is
        // handled as a read.
        if (flags & DISPATCH_PROPERTYGET) {
            Get(entry, args, result);
        } else if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
            Put(entry, args);
        } else if (flags & DISPATCH_METHOD) {
            QString member = entry.name;
            TInvokeKind kind = TInvokeKind::Call;
            TInvoke::Normalize(member, kind);
            if (!Adapter().Invoke(kind, member, args, result))
                return DISP_E_MEMBERNOTFOUND;
        } else {
            // A call with none of the handled flags beeps and still reports S_OK.
            Ui().Beep();
        }
        return S_OK;
    } catch (const TVbsError& e) {
        result.Clear();
        return Failed(excep, e.code, e.source, e.description);
    } catch (const Exception& e) {
        result.Clear();
        return Failed(excep, DISP_E_EXCEPTION, e.Message(), e.Message());
    } catch (const std::exception& e) {
        result.Clear();
        const QString message = QString::fromLocal8Bit(e.what());
        return Failed(excep, DISP_E_EXCEPTION, message, message);
    } catch (...) {
        result.Clear();
        const QString message = QStringLiteral("Unknown exception in '%1'").arg(entry.name);
        return Failed(excep, DISP_E_EXCEPTION, message, message);
    }
}

}  // namespace lum
