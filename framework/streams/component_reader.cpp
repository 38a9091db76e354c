/*
 * Turns decoded component trees into live components. ReadRootTree and ReadComponentTrees bracket
 * each read with BeginRead, then EndRead, or AbortRead on failure. During the read, components are
 * created or looked up, named, parented and given their stored properties; component-reference
 * properties are queued as fixups, and each touched component is queued for Loaded. EndRead
 * resolves the references through the names the stream used, then calls Loaded. An error in one
 * component or property goes to Error(): if Error returns true the part is skipped, otherwise an
 * EReadAbort passes every handler. Properties missing from type info are offered to
 * DefineProperties, and the reader serves the stored value through a stack of list frames.
 */
#include "framework/streams/component_reader.h"

#include "framework/core/collection.h"
#include "framework/core/properties.h"
#include "framework/streams/binary_form.h"
#include "framework/streams/text_form.h"

#include <exception>

namespace lum {

namespace {

// An error the reader's Error() declined: it passes every handler on its way out.
LUM_EXCEPTION(EReadAbort, EReadError);

// A function-local static, so one lookup serves the whole program; it stays empty until
// SetFindGlobalComponent installs one.
TFindGlobalComponent& GlobalLookup()
{
    static TFindGlobalComponent lookup;
    return lookup;
}

// True for class-typed properties whose class descends from TComponent; those are stored as
// references by name, while other class properties hold nested sub-properties.
bool IsComponentClass(const TTypeInfo* type)
{
    return type->classType && type->classType->InheritsFrom(TComponent::StaticClass());
}

// The components a stored component holds, at every level below it.
int64_t CountInside(const TStreamObject& node)
{
    // Counts every descendant, not only direct children: a node holding two children, one of which
    // holds a third, gives 3.
    int64_t count = 0;
    for (const TStreamObject& child : node.children)
        count += 1 + CountInside(child);
    return count;
}

[[noreturn]] void InvalidValue(const TPropInfo& prop)
{
    throw EPropertyConvertError(QStringLiteral("Invalid property value for %1").arg(prop.name));
}

// Integers that fit int32 become int32 variants, larger ones int64; the three float kinds all
// become double; lists convert item by item; Ident, Binary, Set and Collection values throw
// EPropertyConvertError.
Variant StreamToVariant(const TStreamValue& v)
{
    switch (v.kind) {
    case TStreamValueKind::Null: return Variant::Null();
    case TStreamValueKind::Nil: return Variant();
    case TStreamValueKind::Boolean: return Variant(v.integer != 0);
    case TStreamValueKind::Integer:
        if (v.integer >= INT32_MIN && v.integer <= INT32_MAX)
            return Variant(static_cast<int32_t>(v.integer));
        return Variant(v.integer);
    case TStreamValueKind::Extended:
    case TStreamValueKind::Double:
    case TStreamValueKind::Single: return Variant(v.real);
    case TStreamValueKind::Date: return Variant::FromDate(v.real);
    case TStreamValueKind::Currency: return Variant(v.currency);
    case TStreamValueKind::String: return Variant(v.text);
    case TStreamValueKind::List: {
        std::vector<Variant> items;
        items.reserve(v.items.size());
        for (const TStreamValue& item : v.items)
            items.push_back(StreamToVariant(item));
        return Variant(std::move(items));
    }
    default: break;
    }
    throw EPropertyConvertError(QStringLiteral("Invalid variant value"));
}

// The value a property of this kind takes from a stored value; the property
// setter still checks ranges and names.
Variant PropertyVariant(const TPropInfo& prop, const TStreamValue& v)
{
    // An Integer property also accepts an identifier when its type has an ident table, through
    // IdentToInt. A Char property takes an integer or a one-character string. A Boolean
    // enumeration takes a stored Boolean. Float properties take integers, currency or any float
    // kind.
    const TTypeInfo* t = prop.type;
    switch (prop.Kind()) {
    case TTypeKind::Integer:
        if (v.kind == TStreamValueKind::Integer)
            return Variant(v.integer);
        if (v.kind == TStreamValueKind::Ident && t->idents) {
            int32_t value = 0;
            if (IdentToInt(v.text, value, *t->idents))
                return Variant(static_cast<int64_t>(value));
            throw EPropertyConvertError(QStringLiteral("Invalid identifier %1 for %2").arg(v.text, prop.name));
        }
        break;
    case TTypeKind::Int64:
        if (v.kind == TStreamValueKind::Integer)
            return Variant(v.integer);
        break;
    case TTypeKind::Char:
        if (v.kind == TStreamValueKind::Integer)
            return Variant(v.integer);
        if (v.kind == TStreamValueKind::String && v.text.size() == 1)
            return Variant(v.text);
        break;
    case TTypeKind::Enumeration:
        if (v.kind == TStreamValueKind::Ident) {
            if (GetEnumValue(t, v.text) < 0)
                throw EPropertyConvertError(QStringLiteral("Invalid enumeration value %1 for %2").arg(v.text, prop.name));
            return Variant(v.text);
        }
        if (v.kind == TStreamValueKind::Boolean && t == BooleanTypeInfo())
            return Variant(v.integer != 0);
        break;
    case TTypeKind::Set:
        if (v.kind == TStreamValueKind::Set) {
            // Each element name maps through the element type's enumeration to a bit, so ordinals
            // 0 and 2 give the mask 5; ordinals of 32 or more cannot fit the 32-bit mask and are
            // rejected.
            uint32_t bits = 0;
            for (const QString& name : v.names) {
                const int e = GetEnumValue(t->element, name);
                if (e < 0 || e >= 32)
                    throw EPropertyConvertError(QStringLiteral("Invalid set element %1 for %2").arg(name, prop.name));
                bits |= 1u << e;
            }
            return Variant(static_cast<int64_t>(bits));
        }
        break;
    case TTypeKind::Float:
        if (v.kind == TStreamValueKind::Integer)
            return Variant(static_cast<double>(v.integer));
        if (v.kind == TStreamValueKind::Currency)
            return Variant(v.currency);
        if (v.IsFloat())
            return Variant(v.real);
        break;
    case TTypeKind::String:
        if (v.kind == TStreamValueKind::String)
            return Variant(v.text);
        break;
    case TTypeKind::Variant: return StreamToVariant(v);
    default: break;
    }
    // Any kind/value pairing not matched above ends here with an EPropertyConvertError.
    InvalidValue(prop);
}

}  // namespace

TFindGlobalComponent SetFindGlobalComponent(TFindGlobalComponent lookup)
{
    // Returns the lookup it replaces, so a caller can put it back afterwards.
    TFindGlobalComponent previous = std::move(GlobalLookup());
    GlobalLookup() = std::move(lookup);
    return previous;
}

TComponent* FindGlobalComponent(const QString& name)
{
    const TFindGlobalComponent& lookup = GlobalLookup();
    // Gives null when no lookup is installed.
    return lookup ? lookup(name) : nullptr;
}

TComponentReader::TComponentReader() = default;
TComponentReader::~TComponentReader() = default;

// Error declines every error, FindMethod finds no method, and SetName leaves the stored name
// unchanged.
bool TComponentReader::Error(const QString&) { return false; }
bool TComponentReader::FindMethod(TComponent*, const QString&) { return false; }
void TComponentReader::SetName(TComponent*, QString&) {}

void TComponentReader::Recover(const QString& message)
{
    // When Error declines, the message travels as EReadAbort, which every catch in this file
    // rethrows without reporting it again.
    if (!Error(message))
        throw EReadAbort(message);
}

// ---- reading components

TComponent* TComponentReader::ReadRootComponent(TStream& stream, TComponent* root)
{
    // The whole tree is decoded first, so a format error is raised before any component exists.
    return ReadRootTree(ReadBinaryForm(stream), root);
}

TComponent* TComponentReader::ReadRootTree(const TStreamObject& tree, TComponent* root)
{
    // A root is created from the stored class name only when none is passed in; only a root
    // created here is freed if the read fails.
    bool created = false;
    if (!root) {
        const TMetaClass* meta = FindClass(tree.className);
        if (!meta->InheritsFrom(TComponent::StaticClass()))
            throw EReadError(QStringLiteral("%1 is not a component class").arg(tree.className));
        root = static_cast<TComponent*>(meta->Create(nullptr));
        created = true;
    }
    // BeginRead resets the per-read state, and EndRead or AbortRead closes it on every path.
    BeginRead(root);
    try {
        ReadRootInto(tree, root);
        EndRead();
    } catch (...) {
        AbortRead();
        if (created)
            root->Free();
        throw;
    }
    return root;
}

std::vector<TComponent*> TComponentReader::ReadComponents(TStream& stream, TComponent* owner, TComponent* parent)
{
    std::vector<TStreamObject> trees;
    // Each entry is a full form with its own signature; the list ends with a zero byte, which the
    // Seek steps over. Every tree is decoded before any component is built.
    while (!AtBinaryListEnd(stream))
        trees.push_back(ReadBinaryForm(stream));
    stream.Seek(1, TSeekOrigin::soCurrent);
    return ReadComponentTrees(trees, owner, parent);
}

std::vector<TComponent*> TComponentReader::ReadComponentTrees(const std::vector<TStreamObject>& trees,
                                                              TComponent* owner, TComponent* parent)
{
    BeginRead(owner);
    // Held weakly, so a component freed before the read finishes drops out of the result instead
    // of being returned dangling; skipped components never enter the list.
    std::vector<TWeak<TComponent>> read;
    try {
        for (const TStreamObject& tree : trees)
            if (TComponent* c = ReadChild(tree, owner, parent, 0))
                read.emplace_back(c);
        EndRead();
    } catch (...) {
        AbortRead();
        throw;
    }
    std::vector<TComponent*> result;
    for (const auto& w : read)
        if (TComponent* c = w.Get())
            result.push_back(c);
    return result;
}

void TComponentReader::BeginRead(TComponent* root)
{
    // root_ is the owner that names, references and method lookups resolve against; the lists are
    // cleared so nothing from an earlier read carries over.
    root_ = root;
    loaded_.clear();
    fixups_.clear();
    renamed_.clear();
}

void TComponentReader::EndRead()
{
    // The fixups are moved out first, so the member is empty while references resolve; a target
    // freed since it was queued is skipped.
    std::vector<Fixup> fixups = std::move(fixups_);
    fixups_.clear();
    for (const Fixup& f : fixups) {
        TObject* target = f.target.Get();
        if (!target)
            continue;
        try {
            TComponent* c = ResolveReference(f.reference);
            if (!c)
                throw EReadError(QStringLiteral("Invalid reference %1").arg(f.reference));
            SetPropValue(target, *f.prop, Variant(static_cast<TObject*>(c)));
        } catch (const EReadAbort&) {
            AbortRead();
            throw;
        } catch (const Exception& e) {
            try {
                // A failed reference is reported under the property's path. If Error declines,
                // AbortRead clears the remaining loading states and the read ends without any
                // Loaded calls.
                Recover(QStringLiteral("Error reading %1: %2").arg(f.where, e.Message()));
            } catch (...) {
                AbortRead();
                throw;
            }
        }
    }
    // Loaded runs once per component, after every reference is in place.
    std::vector<TWeak<TComponent>> loaded = std::move(loaded_);
    loaded_.clear();
    // Only the first exception from Loaded is kept and rethrown after the loop, so every component
    // still gets Loaded and loses csLoading and csReading.
    std::exception_ptr first;
    for (const auto& w : loaded) {
        TComponent* c = w.Get();
        if (!c)
            continue;
        try {
            c->Loaded();
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
        c->ExcludeState(csLoading);
        c->ExcludeState(csReading);
    }
    if (first)
        std::rethrow_exception(first);
}

void TComponentReader::AbortRead()
{
    // Drops the pending fixups and clears the loading states without calling Loaded.
    fixups_.clear();
    for (const auto& w : loaded_)
        if (TComponent* c = w.Get()) {
            c->ExcludeState(csLoading);
            c->ExcludeState(csReading);
        }
    loaded_.clear();
}

void TComponentReader::ReadRootInto(const TStreamObject& tree, TComponent* root)
{
    // csReading is cleared at the end of this subtree, but csLoading stays until EndRead runs
    // Loaded.
    root->IncludeState(csLoading);
    root->IncludeState(csReading);
    loaded_.emplace_back(root);
    if (!tree.name.isEmpty()) {
        try {
            NameComponent(root, tree.name);
        } catch (const EReadAbort&) {
            throw;
        } catch (const Exception& e) {
            Recover(QStringLiteral("Error reading %1: %2").arg(tree.name, e.Message()));
        }
        // Maps the lowercased stored name to the root, so references by the stored name still
        // resolve if SetName or a rename gave the root a different name.
        renamed_.insert(tree.name.toLower(), TWeak<TComponent>(root));
    }
    // A root with no stored name is reported under its class name.
    ApplyProperties(root, tree.properties, tree.name.isEmpty() ? tree.className : tree.name);
    ReadChildren(tree, root, 0);
    root->ExcludeState(csReading);
}

void TComponentReader::NameComponent(TComponent* component, const QString& storedName)
{
    QString name = storedName;
    // The SetName hook may change the name in place before it is applied.
    SetName(component, name);
    component->SetName(name);
}

void TComponentReader::ReadChildren(const TStreamObject& node, TComponent* component, int depth)
{
    // Children are owned by the component's GetChildOwner, or by the read's root when that is
    // null, and are parented to GetChildParent.
    TComponent* owner = component->GetChildOwner();
    if (!owner)
        owner = root_;
    TComponent* parent = component->GetChildParent();
    for (const TStreamObject& child : node.children)
        ReadChild(child, owner, parent, depth + 1);
}

TComponent* TComponentReader::ReadChild(const TStreamObject& node, TComponent* owner, TComponent* parent, int depth)
{
    if (depth > kMaxStreamNesting)
        throw EReadError(QStringLiteral("Components nested too deeply"));
    const QString display = node.name.isEmpty() ? node.className : node.name;
    TComponent* c = nullptr;
    bool created = false;
    try {
        // An inherited record names a component the owner already holds, so it is looked up and
        // not created; every other record creates its class with the owner.
        if (node.flags & ffInherited) {
            c = owner ? owner->FindComponent(node.name) : nullptr;
            if (!c)
                throw EReadError(QStringLiteral("Ancestor for '%1' not found").arg(node.name));
        } else {
            const TMetaClass* meta = FindClass(node.className);
            if (!meta->InheritsFrom(TComponent::StaticClass()))
                throw EReadError(QStringLiteral("%1 is not a component class").arg(node.className));
            c = static_cast<TComponent*>(meta->Create(owner));
            created = true;
        }
        c->IncludeState(csLoading);
        c->IncludeState(csReading);
        NameComponent(c, node.name);
        if (c->HasParent())
            c->SetParentComponent(parent);
        // The stored child order is applied only when the flag is set and there is a parent.
        if ((node.flags & ffChildPos) && parent)
            parent->SetChildOrder(c, static_cast<int>(node.position));
    } catch (const EReadAbort&) {
        throw;
    } catch (const Exception& e) {
        // The component and what the stream holds below it are skipped; the
        // message says how much went with it.
        if (created && c)
            c->Free();
        QString message = QStringLiteral("Error reading %1: %2").arg(display, e.Message());
        if (const int64_t inside = CountInside(node); inside == 1)
            message += QStringLiteral(" (and the component inside it)");
        else if (inside > 1)
            message += QStringLiteral(" (and the %1 components inside it)").arg(inside);
        Recover(message);
        // A null result skips this node's properties and children; callers treat null as skipped.
        return nullptr;
    }
    // Only components owned by the root are recorded, matching how ResolveReference looks names up
    // under the root.
    if (!node.name.isEmpty() && c->Owner() == root_)
        renamed_.insert(node.name.toLower(), TWeak<TComponent>(c));
    // Queued for Loaded before its properties are applied, so a later property error that Error
    // accepts still leaves it to be loaded.
    loaded_.emplace_back(c);
    ApplyProperties(c, node.properties, display);
    ReadChildren(node, c, depth);
    c->ExcludeState(csReading);
    return c;
}

// ---- properties

void TComponentReader::ApplyProperties(TObject* instance, const std::vector<TStreamProperty>& props,
                                       const QString& where)
{
    // Each property is applied in its own try, so when Error accepts a bad value the rest of the
    // properties still apply, and the message names where.property.
    for (const TStreamProperty& p : props) {
        try {
            ApplyProperty(instance, p, where);
        } catch (const EReadAbort&) {
            throw;
        } catch (const Exception& e) {
            Recover(QStringLiteral("Error reading %1.%2: %3").arg(where, p.name, e.Message()));
        }
    }
}

void TComponentReader::ApplyProperty(TObject* instance, const TStreamProperty& prop, const QString& where)
{
    // A dotted name walks through sub-object properties: for "A.B", property A's object is read
    // and B is set on it. A step through a component-typed property is refused, since those hold
    // references.
    const QStringList path = prop.name.split(QLatin1Char('.'));
    TObject* target = instance;
    for (qsizetype i = 0; i + 1 < path.size(); ++i) {
        const TPropInfo* pi = GetPropInfo(target, path[i]);
        if (!pi || pi->Kind() != TTypeKind::Class || IsComponentClass(pi->type))
            throw EPropertyError(QStringLiteral("Property %1 does not exist").arg(prop.name));
        TObject* sub = GetPropValue(target, *pi).AsObject();
        if (!sub)
            throw EPropertyError(QStringLiteral("Property %1 has no object").arg(path.mid(0, i + 1).join('.')));
        target = sub;
    }
    if (const TPropInfo* pi = GetPropInfo(target, path.last())) {
        SetValue(target, *pi, prop.value, where + QLatin1Char('.') + prop.name);
        return;
    }
    // A name that type info lacks goes to the object's defined properties; definedWhere_ gives
    // NoteKeptUnread its path.
    definedWhere_ = where + QLatin1Char('.') + prop.name;
    if (auto* persistent = dynamic_cast<TPersistent*>(target); persistent && ReadDefined(persistent, path.last(), prop.value))
        return;
    throw EPropertyError(QStringLiteral("Property %1 does not exist").arg(prop.name));
}

void TComponentReader::SetValue(TObject* target, const TPropInfo& prop, const TStreamValue& v, const QString& where)
{
    switch (prop.Kind()) {
    // Only the named method is checked against the root through FindMethod; nil means no handler.
    case TTypeKind::Method:
        // Handlers are named, never bound: the name is only checked.
        if (v.kind == TStreamValueKind::Nil)
            return;
        if (v.kind != TStreamValueKind::Ident)
            InvalidValue(prop);
        if (!FindMethod(root_, v.text))
            throw EReadError(QStringLiteral("Method %1 not found").arg(v.text));
        return;
    case TTypeKind::Class:
        // Nil clears the reference at once. An identifier is queued as a fixup and resolved in
        // EndRead, once every component of the read exists.
        if (IsComponentClass(prop.type)) {
            if (v.kind == TStreamValueKind::Nil) {
                SetPropValue(target, prop, Variant());
                return;
            }
            if (v.kind != TStreamValueKind::Ident)
                InvalidValue(prop);
            if (prop.ReadOnly())
                throw EPropertyError(QStringLiteral("Property %1 is read-only").arg(prop.name));
            fixups_.push_back({TWeak<TObject>(target), &prop, v.text, where});
            return;
        }
        if (v.kind == TStreamValueKind::Collection) {
            auto* collection = dynamic_cast<TCollection*>(GetPropValue(target, prop).AsObject());
            if (!collection)
                InvalidValue(prop);
            // The existing collection is cleared and refilled, one Add per stored item in stream
            // order; the stored item order is not used. BeginUpdate and EndUpdate pair on both the
            // normal and the failing path.
            collection->BeginUpdate();
            try {
                collection->Clear();
                for (size_t i = 0; i < v.elements.size(); ++i)
                    ApplyProperties(collection->Add(), v.elements[i].properties,
                                    QStringLiteral("%1[%2]").arg(where).arg(i));
            } catch (...) {
                collection->EndUpdate();
                throw;
            }
            collection->EndUpdate();
            return;
        }
        // InvalidValue never returns, so control never falls into the default branch.
        InvalidValue(prop);
    default: SetPropValue(target, prop, PropertyVariant(prop, v));
    }
}

namespace {

// Clears the defined-property state however the read ends.
struct TDefinedScope {
    QString& name;
    const TStreamValue*& value;
    ~TDefinedScope()
    {
        name.clear();
        value = nullptr;
    }
};

}  // namespace

bool TComponentReader::ReadDefined(TPersistent* target, const QString& name, const TStreamValue& value)
{
    // DefineProperties calls DefineProperty or DefineBinaryProperty for each defined property, and
    // the first one whose name matches case-insensitively consumes the stored value. The frames
    // are cleared on both paths, and the result tells ApplyProperty whether any definition
    // matched.
    definedName_ = name;
    definedValue_ = &value;
    definedFound_ = false;
    TDefinedScope scope{definedName_, definedValue_};
    try {
        target->DefineProperties(*this);
    } catch (...) {
        frames_.clear();
        throw;
    }
    frames_.clear();
    return definedFound_;
}

void TComponentReader::DefineProperty(const QString& name, const std::function<void(TReader&)>& readData,
                                      const std::function<void(TWriter&)>&, bool)
{
    // Does nothing outside ReadDefined, after a match, or for another name, so only the first
    // matching definition runs.
    if (!definedValue_ || definedFound_ || name.compare(definedName_, Qt::CaseInsensitive) != 0)
        return;
    definedFound_ = true;
    // A match without a reader still counts as found; the stored value is then ignored.
    if (!readData)
        return;
    // One frame spans exactly the stored value; readData must consume it and close every list it
    // opened, so the stack is back to one frame with cur at end, or the read fails.
    frames_.assign(1, Frame{definedValue_, definedValue_ + 1});
    readData(*this);
    if (frames_.size() != 1 || frames_.front().cur != frames_.front().end)
        throw EReadError(QStringLiteral("Property %1 was not read completely").arg(name));
}

void TComponentReader::DefineBinaryProperty(const QString& name, const std::function<void(const QByteArray&)>& readData,
                                            const std::function<QByteArray()>&, bool)
{
    if (!definedValue_ || definedFound_ || name.compare(definedName_, Qt::CaseInsensitive) != 0)
        return;
    definedFound_ = true;
    // The bytes of a Binary value are handed over whole; any other kind is an error.
    if (definedValue_->kind != TStreamValueKind::Binary)
        throw EReadError(QStringLiteral("Binary value expected for %1").arg(name));
    if (readData)
        readData(definedValue_->bytes);
}

void TComponentReader::NoteKeptUnread(const QString& reason)
{
    // Prefixes the reason with the path of the defined property being read.
    keptUnread_ << definedWhere_ + QStringLiteral(": ") + reason;
}

// ---- values of a defined property

const TStreamValue& TComponentReader::Current()
{
    // Returns the top frame's next value without advancing; it throws outside a defined read and
    // at the end of a list.
    if (frames_.empty())
        throw EReadError(QStringLiteral("No property value is being read"));
    const Frame& f = frames_.back();
    if (f.cur == f.end)
        throw EReadError(QStringLiteral("Read past the end of a list"));
    return *f.cur;
}

const TStreamValue& TComponentReader::ReadValue()
{
    const TStreamValue& v = Current();
    ++frames_.back().cur;
    return v;
}

TValueType TComponentReader::NextValue()
{
    if (frames_.empty())
        throw EReadError(QStringLiteral("No property value is being read"));
    // The end of a frame reports vaNull, so a caller can read until vaNull.
    if (frames_.back().cur == frames_.back().end)
        return TValueType::vaNull;
    const TStreamValue& v = *frames_.back().cur;
    switch (v.kind) {
    case TStreamValueKind::Null: return TValueType::vaNull;
    case TStreamValueKind::List: return TValueType::vaList;
    // Reports the tag the value would have in binary form: integers by their smallest width (300
    // gives vaInt16), and every string as vaString whatever its length.
    case TStreamValueKind::Integer:
        if (v.integer >= INT8_MIN && v.integer <= INT8_MAX) return TValueType::vaInt8;
        if (v.integer >= INT16_MIN && v.integer <= INT16_MAX) return TValueType::vaInt16;
        if (v.integer >= INT32_MIN && v.integer <= INT32_MAX) return TValueType::vaInt32;
        return TValueType::vaInt64;
    case TStreamValueKind::Extended: return TValueType::vaExtended;
    case TStreamValueKind::Single: return TValueType::vaSingle;
    case TStreamValueKind::Double: return TValueType::vaDouble;
    case TStreamValueKind::Currency: return TValueType::vaCurrency;
    case TStreamValueKind::Date: return TValueType::vaDate;
    case TStreamValueKind::String: return TValueType::vaString;
    case TStreamValueKind::Ident: return TValueType::vaIdent;
    case TStreamValueKind::Boolean: return v.integer ? TValueType::vaTrue : TValueType::vaFalse;
    case TStreamValueKind::Binary: return TValueType::vaBinary;
    case TStreamValueKind::Set: return TValueType::vaSet;
    case TStreamValueKind::Nil: return TValueType::vaNil;
    case TStreamValueKind::Collection: return TValueType::vaCollection;
    }
    return TValueType::vaNull;
}

void TComponentReader::ReadListBegin()
{
    const TStreamValue& v = Current();
    if (v.kind != TStreamValueKind::List)
        throw EReadError(QStringLiteral("List expected"));
    // The parent frame steps past the list before its items are pushed, so after ReadListEnd the
    // parent continues with the value after the list; the pointers stay valid while the stored
    // tree lives.
    ++frames_.back().cur;
    frames_.push_back(Frame{v.items.data(), v.items.data() + v.items.size()});
}

void TComponentReader::ReadListEnd()
{
    // Every item must have been read, and the base frame is never popped.
    if (frames_.size() < 2 || frames_.back().cur != frames_.back().end)
        throw EReadError(QStringLiteral("List end expected"));
    frames_.pop_back();
}

bool TComponentReader::EndOfList()
{
    // Also true outside a defined read, when there are no frames.
    return frames_.empty() || frames_.back().cur == frames_.back().end;
}

QString TComponentReader::ReadString()
{
    const TStreamValue& v = Current();
    if (v.kind != TStreamValueKind::String)
        throw EReadError(QStringLiteral("String expected"));
    ++frames_.back().cur;
    return v.text;
}

int64_t TComponentReader::ReadInt64()
{
    const TStreamValue& v = Current();
    if (v.kind != TStreamValueKind::Integer)
        throw EReadError(QStringLiteral("Integer expected"));
    ++frames_.back().cur;
    return v.integer;
}

double TComponentReader::ReadFloat()
{
    const TStreamValue& v = Current();
    double d = 0;
    if (v.kind == TStreamValueKind::Integer)
        d = static_cast<double>(v.integer);
    else if (v.kind == TStreamValueKind::Currency)
        d = v.currency.ToDouble();
    else if (v.IsFloat())
        d = v.real;
    else
        throw EReadError(QStringLiteral("Float expected"));
    ++frames_.back().cur;
    return d;
}

bool TComponentReader::ReadBoolean()
{
    const TStreamValue& v = Current();
    if (v.kind != TStreamValueKind::Boolean)
        throw EReadError(QStringLiteral("Boolean expected"));
    ++frames_.back().cur;
    return v.integer != 0;
}

QString TComponentReader::ReadIdent()
{
    const TStreamValue& v = Current();
    QString ident;
    // Booleans, nil and null are returned as their identifier text, so callers can read them like
    // any identifier.
    switch (v.kind) {
    case TStreamValueKind::Ident: ident = v.text; break;
    case TStreamValueKind::Boolean: ident = v.integer ? QStringLiteral("True") : QStringLiteral("False"); break;
    case TStreamValueKind::Nil: ident = QStringLiteral("nil"); break;
    case TStreamValueKind::Null: ident = QStringLiteral("Null"); break;
    default: throw EReadError(QStringLiteral("Identifier expected"));
    }
    ++frames_.back().cur;
    return ident;
}

Variant TComponentReader::ReadVariant()
{
    const TStreamValue& v = Current();
    Variant result;
    try {
        // A conversion failure is rethrown as EReadError, and the position advances only on
        // success.
        result = StreamToVariant(v);
    } catch (const EPropertyConvertError& e) {
        throw EReadError(e.Message());
    }
    ++frames_.back().cur;
    return result;
}

void TComponentReader::SkipValue()
{
    ReadValue();
}

// ---- references

TComponent* TComponentReader::Renamed(const QString& storedName) const
{
    // Keys are lowercased, so the lookup ignores case; a component freed since then gives null.
    auto it = renamed_.constFind(storedName.toLower());
    return it == renamed_.constEnd() ? nullptr : it->Get();
}

TComponent* TComponentReader::ResolveReference(const QString& reference) const
{
    // A reference with an empty part, e.g. "A..B", resolves to nothing.
    const QStringList parts = reference.split(QLatin1Char('.'));
    for (const QString& part : parts)
        if (part.isEmpty())
            return nullptr;
    // Components of this read first, under the names the stream gave them.
    TComponent* c = Renamed(parts[0]);
    // Next come the root itself, then the root's own components, then the global lookup.
    if (!c && root_)
        c = root_->Name().compare(parts[0], Qt::CaseInsensitive) == 0 ? root_ : root_->FindComponent(parts[0]);
    if (!c)
        c = FindGlobalComponent(parts[0]);
    // Later parts under the root try the stored names first; elsewhere FindComponent walks down,
    // so "X.Y" finds X globally, then Y inside X.
    for (qsizetype i = 1; i < parts.size() && c; ++i) {
        TComponent* next = c == root_ ? Renamed(parts[i]) : nullptr;
        c = next ? next : c->FindComponent(parts[i]);
    }
    return c;
}

TComponent* ComponentFromBinary(const QByteArray& bytes, TComponent* root)
{
    // A fresh reader over an in-memory stream of the bytes.
    TMemoryStream stream(bytes);
    return TComponentReader().ReadRootComponent(stream, root);
}

TComponent* ComponentFromText(const QByteArray& text, TComponent* root)
{
    // Text is parsed into the same tree form, then read by the same path as binary.
    return TComponentReader().ReadRootTree(ReadTextForm(text), root);
}

}  // namespace lum
