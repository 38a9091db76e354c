/*
 * Turns a live component and everything below it into a TStreamObject tree, which the binary or
 * text form writers then encode. Component records class, name and properties, then recurses into
 * the children that GetChildren reports for root_. Properties walks the published properties
 * through Property, which dispatches on the property kind, and then runs DefineProperties with
 * defineOut_ and definePrefix_ aimed at the current output list. While a defined property's
 * writeData runs, its values collect in sinks_, a stack of value lists. root_ is set and path_
 * cleared at the start of every WriteComponentTree.
 */
#include "framework/streams/component_writer.h"

#include "framework/core/collection.h"
#include "framework/core/properties.h"
#include "framework/streams/binary_form.h"
#include "framework/streams/text_form.h"

namespace lum {

namespace {

// Marks a component as being written for the time of a scope.
class TWritingState {
public:
    // Records whether csWriting was already set, so the destructor clears it only if this scope
    // set it and an enclosing scope for the same component keeps it.
    explicit TWritingState(TComponent* c) : c_(c)
    {
        wasWriting_ = c->ComponentState().Contains(csWriting);
        c->IncludeState(csWriting);
    }
    ~TWritingState()
    {
        if (!wasWriting_)
            c_->ExcludeState(csWriting);
    }
    TWritingState(const TWritingState&) = delete;
    TWritingState& operator=(const TWritingState&) = delete;

private:
    TComponent* c_;
    bool wasWriting_ = false;
};

// A type with no classType (any non-class kind) counts as not a component.
bool IsComponentClass(const TTypeInfo* type)
{
    return type->classType && type->classType->InheritsFrom(TComponent::StaticClass());
}

}  // namespace

TStreamObject TComponentWriter::WriteRootTree(TComponent* root)
{
    return WriteComponentTree(root, root);
}

TStreamObject TComponentWriter::WriteComponentTree(TComponent* component, TComponent* root)
{
    if (!component)
        throw EWriteError(QStringLiteral("Cannot write a nil component"));
    // With no root given, the component is its own root, so references are named relative to it.
    root_ = root ? root : component;
    path_.clear();
    return Component(component, 0);
}

void TComponentWriter::WriteRootComponent(TStream& stream, TComponent* root)
{
    WriteBinaryForm(stream, WriteRootTree(root));
}

void TComponentWriter::WriteComponent(TStream& stream, TComponent* component, TComponent* root)
{
    WriteBinaryForm(stream, WriteComponentTree(component, root));
}

QString TComponentWriter::ReferenceName(const TComponent* c) const
{
    if (!c || c->Name().isEmpty())
        return {};
    // Example: with root Form1, a Button1 owned by Form1 gives "Button1", a Table1 owned by
    // DataModule2 gives "DataModule2.Table1", and one whose owner has no name gives just "Table1".
    if (c == root_ || c->Owner() == root_)
        return c->Name();
    if (c->Owner() && !c->Owner()->Name().isEmpty())
        return c->Owner()->Name() + QLatin1Char('.') + c->Name();
    return c->Name();
}

TStreamObject TComponentWriter::Component(TComponent* component, int depth)
{
    // depth counts component levels from 0 at the written component; going past the limit throws,
    // unlike Properties, which stops silently.
    if (depth > kMaxStreamNesting)
        throw EWriteError(QStringLiteral("Components nested too deeply below %1").arg(root_->Name()));
    // csWriting stays set while this component's properties and children are gathered, and is
    // cleared even when one of them throws.
    TWritingState writing(component);
    TStreamObject o;
    o.className = component->ClassName();
    o.name = component->Name();
    Properties(component, QString(), o.properties, depth);
    std::vector<TComponent*> children;
    // Children are gathered into a vector first and recursed afterwards, so the callback only
    // collects.
    component->GetChildren([&children](TComponent* child) { children.push_back(child); }, root_);
    for (TComponent* child : children)
        o.children.push_back(Component(child, depth + 1));
    return o;
}

void TComponentWriter::Properties(TPersistent* instance, const QString& prefix, std::vector<TStreamProperty>& out,
                                  int depth)
{
    // A sub-object already on the current walk, or one below the nesting limit, adds nothing;
    // path_ holds only the current chain, so the same object reached by two separate properties is
    // written both times.
    if (depth > kMaxStreamNesting || path_.count(instance))
        return;  // a sub-object that leads back to itself is written once
    path_.insert(instance);
    for (const TPropInfo* prop : instance->ClassType()->Properties())
        Property(instance, *prop, prefix, out, depth);

    // Defined properties come after the published ones.
    std::vector<TStreamProperty>* savedOut = defineOut_;
    const QString savedPrefix = definePrefix_;
    defineOut_ = &out;
    definePrefix_ = prefix;
    // On failure the saved target, prefix and path entry are restored before rethrowing, so the
    // writer is left consistent for the caller.
    try {
        instance->DefineProperties(*this);
    } catch (...) {
        defineOut_ = savedOut;
        definePrefix_ = savedPrefix;
        path_.erase(instance);
        throw;
    }
    defineOut_ = savedOut;
    definePrefix_ = savedPrefix;
    path_.erase(instance);
}

void TComponentWriter::Property(TPersistent* instance, const TPropInfo& prop, const QString& prefix,
                                std::vector<TStreamProperty>& out, int depth)
{
    const TTypeKind kind = prop.Kind();
    // Method-kind (event) properties are never written; IsStoredProp decides for all the others.
    if (kind == TTypeKind::Method || !IsStoredProp(instance, prop))
        return;
    const QString name = prefix + prop.name;

    if (kind == TTypeKind::Class) {
        TObject* value = GetPropValue(instance, prop).AsObject();
        // A reference is written as an identifier only when it is set, writable and nameable
        // through ReferenceName; otherwise nothing is stored.
        if (IsComponentClass(prop.type)) {
            if (!value || prop.ReadOnly())
                return;
            const QString ref = ReferenceName(static_cast<TComponent*>(value));
            if (!ref.isEmpty())
                out.push_back({name, TStreamValue::MakeIdent(ref)});
            return;
        }
        // A collection becomes one value under the property's own name rather than flattened
        // "Name.Prop" entries.
        if (auto* collection = dynamic_cast<TCollection*>(value)) {
            out.push_back({name, Collection(collection, depth + 1)});
            return;
        }
        // Other persistent sub-objects are flattened into the same list, e.g. Font's Name becomes
        // "Font.Name"; class properties never reach the read-only and default checks below.
        if (auto* sub = dynamic_cast<TPersistent*>(value))
            Properties(sub, name + QLatin1Char('.'), out, depth + 1);
        return;
    }
    // A property that cannot be set again is not stored.
    if (prop.ReadOnly() || IsDefaultPropValue(instance, prop))
        return;

    const Variant v = GetPropValue(instance, prop);
    const TTypeInfo* type = prop.type;
    TStreamValue value;
    switch (kind) {
    case TTypeKind::Integer: {
        QString ident;
        // Only values that fit in int32 are offered to IntToIdent; a value with a matching name is
        // stored as that identifier, any other as a plain integer.
        if (type->idents && v.AsInt64() >= INT32_MIN && v.AsInt64() <= INT32_MAX &&
            IntToIdent(static_cast<int32_t>(v.AsInt64()), ident, *type->idents))
            value = TStreamValue::MakeIdent(ident);
        else
            value = TStreamValue::MakeInteger(v.AsInt64());
        break;
    }
    case TTypeKind::Int64: value = TStreamValue::MakeInteger(v.AsInt64()); break;
    // The character is stored as a one-character string made from its UTF-16 code unit.
    case TTypeKind::Char: value = TStreamValue::MakeString(QString(QChar(static_cast<char16_t>(v.AsInt64())))); break;
    case TTypeKind::Enumeration:
        // Only the Boolean type is stored as a boolean; every other enumeration as the name of its
        // ordinal.
        if (type == BooleanTypeInfo())
            value = TStreamValue::MakeBoolean(v.AsInt64() != 0);
        else
            value = TStreamValue::MakeIdent(GetEnumName(type, static_cast<int>(v.AsInt64())));
        break;
    case TTypeKind::Set: {
        QStringList names;
        const uint32_t bits = static_cast<uint32_t>(v.AsInt64());
        // Bit i names element i, up to 32 bits and the number of names; e.g. bits 0b101 with names
        // [a, b, c] give [a, c].
        for (int i = 0; i < 32 && i < type->element->names.size(); ++i)
            if (bits & (1u << i))
                names << type->element->names[i];
        value = TStreamValue::MakeSet(names);
        break;
    }
    case TTypeKind::Float:
        // The float subtype picks the stored form; any subtype not listed is stored as extended.
        switch (type->floatType) {
        case TFloatType::Single: value = TStreamValue::MakeSingle(static_cast<float>(v.AsDouble())); break;
        case TFloatType::Currency: value = TStreamValue::MakeCurrency(v.AsCurrency()); break;
        case TFloatType::DateTime: value = TStreamValue::MakeDate(v.AsDouble()); break;
        default: value = TStreamValue::MakeExtended(v.AsDouble()); break;
        }
        break;
    case TTypeKind::String: value = TStreamValue::MakeString(v.AsString()); break;
    case TTypeKind::Variant: value = VariantValue(v, depth); break;
    // Kinds not handled above are skipped without writing anything.
    default: return;
    }
    out.push_back({name, std::move(value)});
}

TStreamValue TComponentWriter::Collection(TCollection* collection, int depth)
{
    std::vector<TStreamCollectionItem> elements;
    // Each item's properties start with an empty prefix; the items sit one level deeper than the
    // collection value.
    for (int i = 0; i < collection->Count(); ++i) {
        TStreamCollectionItem item;
        Properties(collection->Items(i), QString(), item.properties, depth + 1);
        elements.push_back(std::move(item));
    }
    return TStreamValue::MakeCollection(std::move(elements));
}

TStreamValue TComponentWriter::VariantValue(const Variant& v, int depth)
{
    switch (v.Type()) {
    case VarType::Empty: return TStreamValue::MakeNil();
    case VarType::Null: return TStreamValue::MakeNull();
    case VarType::Boolean: return TStreamValue::MakeBoolean(v.AsBoolean());
    case VarType::Smallint:
    case VarType::Integer:
    case VarType::Int64: return TStreamValue::MakeInteger(v.AsInt64());
    case VarType::Double: return TStreamValue::MakeDouble(v.AsDouble());
    case VarType::Currency: return TStreamValue::MakeCurrency(v.AsCurrency());
    case VarType::Date: return TStreamValue::MakeDate(v.AsDateTime());
    case VarType::String: return TStreamValue::MakeString(v.AsString());
    case VarType::Array: {
        // Nested arrays count depth, and Null is refused inside an array even though a top-level
        // Null is written as a null value.
        if (depth > kMaxStreamNesting)
            throw EWriteError(QStringLiteral("Variant arrays nested too deeply"));
        std::vector<TStreamValue> items;
        for (const Variant& item : v.AsArray()) {
            if (item.IsNull())
                throw EWriteError(QStringLiteral("Cannot write Null inside a variant array"));
            items.push_back(VariantValue(item, depth + 1));
        }
        return TStreamValue::MakeList(std::move(items));
    }
    // Object variants, and any type not listed, fall through to the error below.
    case VarType::Object: break;
    }
    throw EWriteError(QStringLiteral("Cannot write a variant of type %1").arg(VarTypeName(v.Type())));
}

// ---- defined properties

void TComponentWriter::DefineProperty(const QString& name, const std::function<void(TReader&)>&,
                                      const std::function<void(TWriter&)>& writeData, bool hasData)
{
    // Nothing happens without data, without a writer callback, or outside a Properties walk
    // (defineOut_ null).
    if (!hasData || !writeData || !defineOut_)
        return;
    // A fresh sink collects whatever writeData writes through the TWriter methods.
    sinks_.emplace_back();
    try {
        writeData(*this);
    } catch (...) {
        // Any failure discards all sinks, so the next defined property starts from an empty stack.
        sinks_.clear();
        throw;
    }
    std::vector<TStreamValue> values = std::move(sinks_.back());
    sinks_.pop_back();
    // Exactly one value must be left and every list closed; writing two integers, or a ListBegin
    // without ListEnd (leaving a sink behind), throws.
    if (sinks_.size() != 0 || values.size() != 1) {
        sinks_.clear();
        throw EWriteError(QStringLiteral("Defined property %1 must write exactly one value").arg(name));
    }
    defineOut_->push_back({definePrefix_ + name, std::move(values.front())});
}

void TComponentWriter::DefineBinaryProperty(const QString& name, const std::function<void(const QByteArray&)>&,
                                            const std::function<QByteArray()>& writeData, bool hasData)
{
    if (!hasData || !writeData || !defineOut_)
        return;
    // The bytes returned by writeData are stored whole as one binary value.
    defineOut_->push_back({definePrefix_ + name, TStreamValue::MakeBinary(writeData())});
}

void TComponentWriter::WriteValue(const TStreamValue& value)
{
    // Only DefineProperty creates the bottom sink, so values written at any other time are
    // refused.
    if (sinks_.empty())
        throw EWriteError(QStringLiteral("A value can only be written inside a defined property"));
    sinks_.back().push_back(value);
}

void TComponentWriter::WriteListBegin()
{
    if (sinks_.empty())
        throw EWriteError(QStringLiteral("A value can only be written inside a defined property"));
    // Example: ListBegin, WriteInteger 1, WriteInteger 2, ListEnd leaves one list value [1, 2] in
    // the enclosing sink.
    sinks_.emplace_back();
}

void TComponentWriter::WriteListEnd()
{
    // Fewer than two sinks means no list is open, since the bottom sink belongs to DefineProperty.
    if (sinks_.size() < 2)
        throw EWriteError(QStringLiteral("List end without a list"));
    std::vector<TStreamValue> items = std::move(sinks_.back());
    sinks_.pop_back();
    sinks_.back().push_back(TStreamValue::MakeList(std::move(items)));
}

void TComponentWriter::WriteString(const QString& value) { WriteValue(TStreamValue::MakeString(value)); }
void TComponentWriter::WriteInteger(int64_t value) { WriteValue(TStreamValue::MakeInteger(value)); }
// Floats from defined properties are always stored in the extended form.
void TComponentWriter::WriteFloat(double value) { WriteValue(TStreamValue::MakeExtended(value)); }
void TComponentWriter::WriteSingle(float value) { WriteValue(TStreamValue::MakeSingle(value)); }
void TComponentWriter::WriteBoolean(bool value) { WriteValue(TStreamValue::MakeBoolean(value)); }
void TComponentWriter::WriteIdent(const QString& ident) { WriteValue(TStreamValue::MakeIdent(ident)); }
// Variant nesting for a defined property counts from 0, regardless of how deep the owning object
// sits.
void TComponentWriter::WriteVariant(const Variant& value) { WriteValue(VariantValue(value, 0)); }

QByteArray ComponentToBinary(TComponent* root)
{
    TMemoryStream stream;
    // A throwaway writer encodes the root's tree into an in-memory binary stream whose bytes are
    // returned.
    TComponentWriter().WriteRootComponent(stream, root);
    return stream.Bytes();
}

QByteArray ComponentToText(TComponent* root)
{
    return WriteTextForm(TComponentWriter().WriteRootTree(root));
}

}  // namespace lum
