/*
 * Converts Variant values into what a published property takes, and gives by-name access to the
 * property tables. The setters built in properties.h call the detail::*FromVariant functions.
 * These check the variant's type against the property's type kind and throw EPropertyConvertError
 * when the two do not fit. The typed Get/Set*Prop functions find the property by name and require
 * an allowed kind through Expect. They then call the stored getter or SetPropValue, so the
 * read-only and kind checks live in one place. IsStoredProp and IsDefaultPropValue decide what a
 * writer emits.
 */
#include "framework/core/properties.h"

#include <cmath>

namespace lum {

namespace detail {

// Used whenever an accessor or converter meets a property of the wrong kind. It is declared in the
// header so the templates there can call it too.
[[noreturn]] void ThrowWrongKind(const TPropInfo& p)
{
    throw EPropertyConvertError(QStringLiteral("Invalid property type: %1 is of type %2").arg(p.name, p.type->name));
}

namespace {

[[noreturn]] void ThrowBadValue(const TPropInfo& p, const QString& value)
{
    throw EPropertyConvertError(QStringLiteral("Invalid value '%1' for property %2 of type %3").arg(value, p.name, p.type->name));
}

// Builds the text for an error message. It falls back to the variant's type name when AsString
// itself fails, so reporting a bad value never raises EVariantError.
QString Describe(const Variant& v)
{
    try {
        return v.AsString();
    } catch (const EVariantError&) {
        return VarTypeName(v.Type());
    }
}

}  // namespace

// A string may name an enumeration value, hold set text, match an Integer type's idents or hold
// one character. Any other value must be ordinal. Only results that leave the switch by break are
// range-checked below.
int64_t OrdinalFromVariant(const TPropInfo& p, const Variant& v)
{
    const TTypeInfo* t = p.type;
    int64_t value = 0;
    try {
        switch (t->kind) {
        case TTypeKind::Enumeration:
            if (v.Type() == VarType::String) {
                value = GetEnumValue(t, v.AsString());
                // GetEnumValue gives a negative result when no name matches, and that becomes a
                // bad-value error.
                if (value < 0)
                    ThrowBadValue(p, v.AsString());
                return value;
            }
            // A Boolean property takes a Boolean variant directly: true gives 1 and false gives 0.
            if (v.Type() == VarType::Boolean && t == BooleanTypeInfo())
                return v.AsBoolean() ? 1 : 0;
            if (!v.IsOrdinal())
                ThrowBadValue(p, Describe(v));
            value = v.AsInt64();
            break;
        case TTypeKind::Set:
            if (v.Type() == VarType::String)
                return StringToSet(t, v.AsString());
            if (!v.IsOrdinal())
                ThrowBadValue(p, Describe(v));
            // A set keeps only the low 32 bits and is not range-checked. For example, -1 becomes
            // 4294967295.
            return static_cast<int64_t>(static_cast<uint32_t>(v.AsInt64()));
        case TTypeKind::Integer:
            // A trimmed string found in the type's ident table returns its id at once, with no
            // range check. Any other string falls through to plain integer conversion.
            if (v.Type() == VarType::String && t->idents) {
                int32_t id = 0;
                if (IdentToInt(v.AsString().trimmed(), id, *t->idents))
                    return id;
            }
            [[fallthrough]];
        case TTypeKind::Int64:
            // A double is accepted only when it is whole: 3.0 gives 3 and 3.5 is rejected. A
            // string is left to AsInt64, and if that fails the handler below catches it.
            if (v.Type() == VarType::Double) {
                const double d = v.AsDouble();
                if (d != std::trunc(d))
                    ThrowBadValue(p, Describe(v));
            } else if (!v.IsOrdinal() && v.Type() != VarType::String) {
                ThrowBadValue(p, Describe(v));
            }
            value = v.AsInt64();
            break;
        case TTypeKind::Char:
            if (v.Type() == VarType::String) {
                const QString s = v.AsString();
                // A string must hold exactly one QChar, so "" and "ab" are both rejected. The
                // result is that character's UTF-16 code unit.
                if (s.size() != 1)
                    ThrowBadValue(p, s);
                return s[0].unicode();
            }
            if (!v.IsOrdinal())
                ThrowBadValue(p, Describe(v));
            value = v.AsInt64();
            break;
        // Float, String, Class, Variant and Method properties are not ordinal.
        default:
            ThrowWrongKind(p);
        }
    } catch (const EVariantError&) {
        ThrowBadValue(p, Describe(v));
    }
    // For example, a type with range 0..255 rejects 300 here.
    if (value < t->minValue || value > t->maxValue)
        throw EPropertyConvertError(QStringLiteral("Value %1 out of range for property %2 (%3..%4)")
                                        .arg(value)
                                        .arg(p.name)
                                        .arg(t->minValue)
                                        .arg(t->maxValue));
    return value;
}

double FloatFromVariant(const TPropInfo& p, const Variant& v)
{
    if (p.Kind() != TTypeKind::Float)
        ThrowWrongKind(p);
    // Object, Array and Null values are rejected before AsDouble. Any other failure of AsDouble is
    // reported as a bad value as well.
    if (v.Type() == VarType::Object || v.Type() == VarType::Array || v.IsNull())
        ThrowBadValue(p, Describe(v));
    try {
        return v.AsDouble();
    } catch (const EVariantError&) {
        ThrowBadValue(p, Describe(v));
    }
}

QString StringFromVariant(const TPropInfo& p, const Variant& v)
{
    if (p.Kind() != TTypeKind::String)
        ThrowWrongKind(p);
    // Only Object and Array are rejected. Every other variant, null included, goes to AsString.
    if (v.Type() == VarType::Object || v.Type() == VarType::Array)
        ThrowBadValue(p, VarTypeName(v.Type()));
    return v.AsString();
}

TObject* ObjectFromVariant(const TPropInfo& p, const Variant& v)
{
    if (p.Kind() != TTypeKind::Class)
        ThrowWrongKind(p);
    // An empty or null value clears the reference and returns nullptr.
    if (v.IsEmptyOrNull())
        return nullptr;
    if (v.Type() != VarType::Object)
        ThrowBadValue(p, Describe(v));
    TObject* obj = v.AsObject();
    // A non-null object must inherit from the property's class, for example a class type's
    // subclass.
    if (obj && !obj->InheritsFrom(p.type->classType))
        throw EPropertyConvertError(QStringLiteral("Invalid class %1 for property %2: a %3 is required")
                                        .arg(obj->ClassName(), p.name, p.type->classType->ClassName()));
    return obj;
}

}  // namespace detail

const TPropInfo* GetPropInfo(const TObject* obj, const QString& name)
{
    // A null object gives nullptr, the same as a missing property.
    return obj ? obj->ClassType()->FindProperty(name) : nullptr;
}

const TPropInfo& GetPropInfoOrThrow(const TObject* obj, const QString& name)
{
    const TPropInfo* p = GetPropInfo(obj, name);
    if (!p)
        throw EPropertyError(QStringLiteral("Property %1 does not exist").arg(name));
    return *p;
}

bool IsPublishedProp(const TObject* obj, const QString& name) { return GetPropInfo(obj, name) != nullptr; }

Variant GetPropValue(const TObject* obj, const TPropInfo& prop)
{
    // Event properties hold no Variant getter or setter. They are read and written only through
    // GetMethodProp and SetMethodProp.
    if (prop.Kind() == TTypeKind::Method)
        detail::ThrowWrongKind(prop);
    return prop.getter(obj);
}

void SetPropValue(TObject* obj, const TPropInfo& prop, const Variant& value)
{
    if (prop.Kind() == TTypeKind::Method)
        detail::ThrowWrongKind(prop);
    if (!prop.setter)
        throw EPropertyError(QStringLiteral("Property %1 is read-only").arg(prop.name));
    // The setter receives the TPropInfo itself, so its conversion can use the property's type and
    // name for checks and messages.
    prop.setter(obj, prop, value);
}

Variant GetPropValue(const TObject* obj, const QString& name)
{
    return GetPropValue(obj, GetPropInfoOrThrow(obj, name));
}

void SetPropValue(TObject* obj, const QString& name, const Variant& value)
{
    SetPropValue(obj, GetPropInfoOrThrow(obj, name), value);
}

namespace {

// A missing property raises EPropertyError. A property whose kind is not in the list raises
// EPropertyConvertError through ThrowWrongKind.
const TPropInfo& Expect(const TObject* obj, const QString& name, std::initializer_list<TTypeKind> kinds)
{
    const TPropInfo& p = GetPropInfoOrThrow(obj, name);
    for (TTypeKind k : kinds)
        if (p.Kind() == k)
            return p;
    detail::ThrowWrongKind(p);
}

constexpr std::initializer_list<TTypeKind> kOrdinalKinds = {TTypeKind::Integer, TTypeKind::Char,
                                                            TTypeKind::Enumeration, TTypeKind::Set,
                                                            TTypeKind::Int64};

}  // namespace

int64_t GetOrdProp(const TObject* obj, const QString& name)
{
    const TPropInfo& p = Expect(obj, name, kOrdinalKinds);
    // Returns the raw int64 from the getter: set bits for a set, the code unit for a char.
    return p.getter(obj).AsInt64();
}

void SetOrdProp(TObject* obj, const QString& name, int64_t value)
{
    // Wrapping the value in a Variant sends it through the setter's FromVariant conversion, so the
    // range checks apply.
    SetPropValue(obj, Expect(obj, name, kOrdinalKinds), Variant(value));
}

QString GetEnumProp(const TObject* obj, const QString& name)
{
    const TPropInfo& p = Expect(obj, name, {TTypeKind::Enumeration});
    // Maps the stored ordinal back to its name with GetEnumName.
    return GetEnumName(p.type, static_cast<int>(p.getter(obj).AsInt64()));
}

void SetEnumProp(TObject* obj, const QString& name, const QString& value)
{
    // The name goes through as a string. OrdinalFromVariant resolves it with GetEnumValue and
    // rejects unknown names.
    SetPropValue(obj, Expect(obj, name, {TTypeKind::Enumeration}), Variant(value));
}

QString GetSetProp(const TObject* obj, const QString& name, bool brackets)
{
    const TPropInfo& p = Expect(obj, name, {TTypeKind::Set});
    // Passes the low 32 bits and the brackets flag to SetToString.
    return SetToString(p.type, static_cast<uint32_t>(p.getter(obj).AsInt64()), brackets);
}

void SetSetProp(TObject* obj, const QString& name, const QString& value)
{
    // The text is parsed by StringToSet inside OrdinalFromVariant.
    SetPropValue(obj, Expect(obj, name, {TTypeKind::Set}), Variant(value));
}

double GetFloatProp(const TObject* obj, const QString& name)
{
    return Expect(obj, name, {TTypeKind::Float}).getter(obj).AsDouble();
}

void SetFloatProp(TObject* obj, const QString& name, double value)
{
    SetPropValue(obj, Expect(obj, name, {TTypeKind::Float}), Variant(value));
}

QString GetStrProp(const TObject* obj, const QString& name)
{
    return Expect(obj, name, {TTypeKind::String}).getter(obj).AsString();
}

void SetStrProp(TObject* obj, const QString& name, const QString& value)
{
    SetPropValue(obj, Expect(obj, name, {TTypeKind::String}), Variant(value));
}

int64_t GetInt64Prop(const TObject* obj, const QString& name)
{
    // Integer properties are accepted here as well as Int64 ones.
    return Expect(obj, name, {TTypeKind::Int64, TTypeKind::Integer}).getter(obj).AsInt64();
}

void SetInt64Prop(TObject* obj, const QString& name, int64_t value)
{
    SetPropValue(obj, Expect(obj, name, {TTypeKind::Int64, TTypeKind::Integer}), Variant(value));
}

TObject* GetObjectProp(const TObject* obj, const QString& name)
{
    return Expect(obj, name, {TTypeKind::Class}).getter(obj).AsObject();
}

void SetObjectProp(TObject* obj, const QString& name, TObject* value)
{
    SetPropValue(obj, Expect(obj, name, {TTypeKind::Class}), Variant(value));
}

Variant GetVariantProp(const TObject* obj, const QString& name)
{
    return Expect(obj, name, {TTypeKind::Variant}).getter(obj);
}

void SetVariantProp(TObject* obj, const QString& name, const Variant& value)
{
    SetPropValue(obj, Expect(obj, name, {TTypeKind::Variant}), value);
}

std::any GetMethodProp(const TObject* obj, const QString& name)
{
    return Expect(obj, name, {TTypeKind::Method}).methodGetter(obj);
}

void SetMethodProp(TObject* obj, const QString& name, const std::any& handler)
{
    // The read-only check is made here because SetPropValue refuses Method properties.
    const TPropInfo& p = Expect(obj, name, {TTypeKind::Method});
    if (!p.methodSetter)
        throw EPropertyError(QStringLiteral("Property %1 is read-only").arg(p.name));
    p.methodSetter(obj, handler);
}

bool IsStoredProp(const TObject* obj, const TPropInfo& prop)
{
    // A stored predicate takes precedence over the constant flag.
    if (prop.storedFn)
        return prop.storedFn(obj);
    return prop.storedConst;
}

bool IsDefaultPropValue(const TObject* obj, const TPropInfo& prop)
{
    if (prop.Kind() == TTypeKind::Method)
        return true;  // events are never written
    const Variant v = prop.getter(obj);
    // A declared default is compared by Variant equality. Without one, each kind has its own empty
    // value, as the switch below shows.
    if (prop.hasDefault)
        return v == prop.defaultValue;
    switch (prop.Kind()) {
    case TTypeKind::Integer:
    case TTypeKind::Char:
    case TTypeKind::Enumeration:
    case TTypeKind::Set:
        return false;  // an ordinal without a declared default is always written
    case TTypeKind::Float:
    // Without a declared default, Float and Int64 count as default only at zero. Int64 is compared
    // through AsDouble.
    case TTypeKind::Int64: return v.AsDouble() == 0;
    case TTypeKind::String: return v.AsString().isEmpty();
    case TTypeKind::Variant: return v.IsEmpty();
    case TTypeKind::Class: return v.AsObject() == nullptr;
    default: return false;
    }
}

}  // namespace lum
