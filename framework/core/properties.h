// Published properties: declared once per class in a table, read and written
// by name. The inspector, the streams and the script layer go only through here.
//
//   LUM_REGISTER(TQRFrame,
//       Prop("Color", &Self::Color, &Self::SetColor).Type(TColorTypeInfo()).Default(clBlack),
//       Prop("Width", &Self::Width, &Self::SetWidth).Default(1))
#pragma once

#include "framework/core/currency.h"
#include "framework/core/events.h"
#include "framework/core/exceptions.h"
#include "framework/core/object.h"
#include "framework/core/variant.h"

#include <QChar>

#include <any>
#include <climits>
#include <functional>

namespace lum {

// Marks a property that is not indexed. PropIndexed replaces it with the real index.
constexpr int kNoIndex = INT_MIN;

// Describes one published property. It is built by Prop, PropIndexed or PropFn and then refined by
// the chained Default, Stored, Index and Type calls. These are rvalue-qualified and move the
// record along, so they must be called on the temporary, as in a LUM_REGISTER list.
struct TPropInfo {
    QString name;
    // Kind() dereferences this pointer, so it must be set first. MakeProp sets it from the C++
    // type, and Type() can replace it.
    const TTypeInfo* type = nullptr;
    int index = kNoIndex;
    Variant defaultValue;
    // Tells "the default is X" apart from "no default is declared". Only when this is false does
    // IsDefaultPropValue fall back to the kind's empty value.
    bool hasDefault = false;
    // Read only when storedFn is empty.
    bool storedConst = true;
    std::function<bool(const TObject*)> storedFn;
    // Left empty for event properties, which use methodGetter instead.
    std::function<Variant(const TObject*)> getter;
    std::function<void(TObject*, const TPropInfo&, const Variant&)> setter;  // empty: read-only
    // Method (event) properties only: the value is a TEvent<...> in a std::any.
    std::function<std::any(const TObject*)> methodGetter;
    std::function<void(TObject*, const std::any&)> methodSetter;

    TTypeKind Kind() const { return type->kind; }
    // Looks at the setter that matches the kind: methodSetter for events, setter for everything
    // else.
    bool ReadOnly() const { return Kind() == TTypeKind::Method ? !methodSetter : !setter; }

    template <class T>
    TPropInfo Default(T value) &&;
    TPropInfo Stored(bool stored) &&
    {
        storedConst = stored;
        return std::move(*this);
    }
    template <class C>
    TPropInfo Stored(bool (C::*predicate)() const) &&
    {
        // The object is cast to C with static_cast, so the predicate is only valid on objects of
        // class C.
        storedFn = [predicate](const TObject* o) { return (static_cast<const C*>(o)->*predicate)(); };
        return std::move(*this);
    }
    TPropInfo Index(int i) &&
    {
        index = i;
        return std::move(*this);
    }
    // A more precise type than the C++ type says (TColor, Extended, TDateTime).
    TPropInfo Type(const TTypeInfo* t) &&
    {
        type = t;
        return std::move(*this);
    }
};

namespace detail {

// Strips references and cv-qualifiers. This lets a `const T&` getter and a `T` setter name the
// same property type.
template <class T>
using Bare = std::remove_cvref_t<T>;

template <class T>
const TTypeInfo* TypeInfoFor()
{
    // The order of branches matters. bool and enums must come before is_integral, the named
    // integer widths before the generic Integer case, and float before other floating-point types.
    if constexpr (std::is_same_v<T, bool>) return BooleanTypeInfo();
    else if constexpr (std::is_enum_v<T>) return LumTypeInfo(static_cast<T*>(nullptr));
    else if constexpr (IsTSet<T>::value) {
        // Each TSet type gets one static TTypeInfo, built on first use and shared by every
        // property of that set type.
        static const TTypeInfo info = MakeSetTypeInfo(TypeInfoFor<typename T::Element>());
        return &info;
    } else if constexpr (std::is_same_v<T, int64_t>) return Int64TypeInfo();
    else if constexpr (std::is_same_v<T, uint8_t>) return ByteTypeInfo();
    else if constexpr (std::is_same_v<T, uint16_t>) return WordTypeInfo();
    else if constexpr (std::is_same_v<T, int16_t>) return SmallintTypeInfo();
    else if constexpr (std::is_same_v<T, uint32_t>) return CardinalTypeInfo();
    else if constexpr (std::is_integral_v<T>) return IntegerTypeInfo();
    else if constexpr (std::is_same_v<T, float>) return FloatTypeInfo(TFloatType::Single);
    else if constexpr (std::is_floating_point_v<T>) return FloatTypeInfo(TFloatType::Double);
    else if constexpr (std::is_same_v<T, Currency>) return FloatTypeInfo(TFloatType::Currency);
    else if constexpr (std::is_same_v<T, QString>) return StringTypeInfo();
    else if constexpr (std::is_same_v<T, QChar>) return CharTypeInfo();
    else if constexpr (std::is_same_v<T, Variant>) return VariantTypeInfo();
    else if constexpr (IsTEvent<T>::value) return MethodTypeInfo();
    else if constexpr (std::is_pointer_v<T>) return std::remove_pointer_t<T>::StaticClass()->TypeInfo();
    else static_assert(sizeof(T) == 0, "type cannot be published");
}

template <class T>
Variant ToVariant(const T& v)
{
    // Every ordinal becomes an int64 variant: enums by value, sets by their bits, QChar by its
    // code unit. bool stays a Boolean variant. Pointers are stored as TObject* with const removed.
    if constexpr (std::is_same_v<T, bool>) return Variant(v);
    else if constexpr (std::is_enum_v<T>) return Variant(static_cast<int64_t>(v));
    else if constexpr (IsTSet<T>::value) return Variant(static_cast<int64_t>(v.Bits()));
    else if constexpr (std::is_integral_v<T>) return Variant(static_cast<int64_t>(v));
    else if constexpr (std::is_floating_point_v<T>) return Variant(static_cast<double>(v));
    else if constexpr (std::is_same_v<T, QChar>) return Variant(static_cast<int64_t>(v.unicode()));
    else if constexpr (std::is_pointer_v<T>) return Variant(static_cast<TObject*>(const_cast<std::remove_const_t<std::remove_pointer_t<T>>*>(v)));
    else return Variant(v);  // QString, Currency, Variant
}

// Checks and converts a value for a property; EPropertyConvertError when it
// does not fit. Ordinal results are range-checked against the type.
int64_t OrdinalFromVariant(const TPropInfo& p, const Variant& v);
double FloatFromVariant(const TPropInfo& p, const Variant& v);
QString StringFromVariant(const TPropInfo& p, const Variant& v);
TObject* ObjectFromVariant(const TPropInfo& p, const Variant& v);
[[noreturn]] void ThrowWrongKind(const TPropInfo& p);

template <class T>
T FromVariant(const TPropInfo& p, const Variant& v)
{
    // Ordinal results go through OrdinalFromVariant and so get its range checks. Any nonzero
    // ordinal makes a bool true.
    if constexpr (std::is_same_v<T, bool>) return OrdinalFromVariant(p, v) != 0;
    else if constexpr (std::is_enum_v<T>) return static_cast<T>(OrdinalFromVariant(p, v));
    else if constexpr (IsTSet<T>::value) return T::FromBits(static_cast<uint32_t>(OrdinalFromVariant(p, v)));
    else if constexpr (std::is_integral_v<T>) return static_cast<T>(OrdinalFromVariant(p, v));
    else if constexpr (std::is_floating_point_v<T>) return static_cast<T>(FloatFromVariant(p, v));
    else if constexpr (std::is_same_v<T, Currency>) return Currency::FromDouble(FloatFromVariant(p, v));
    else if constexpr (std::is_same_v<T, QChar>) return QChar(static_cast<char16_t>(OrdinalFromVariant(p, v)));
    else if constexpr (std::is_same_v<T, QString>) return StringFromVariant(p, v);
    else if constexpr (std::is_same_v<T, Variant>) return v;
    else if constexpr (std::is_pointer_v<T>) return dynamic_cast<T>(ObjectFromVariant(p, v));
    else static_assert(sizeof(T) == 0, "type cannot be published");
}

// Builds either the event pair (methodGetter/methodSetter) or the Variant pair (getter/setter).
// Passing nullptr as set leaves the setter empty, which makes the property read-only.
template <class T, class Get, class Set>
TPropInfo MakeProp(const char* name, Get get, Set set)
{
    TPropInfo p;
    p.name = QLatin1String(name);
    p.type = TypeInfoFor<T>();
    if constexpr (IsTEvent<T>::value) {
        // Copies the current event into the std::any as a T.
        p.methodGetter = [get](const TObject* o) -> std::any { return T(get(o)); };
        if constexpr (!std::is_same_v<Set, std::nullptr_t>)
            p.methodSetter = [set, name = p.name](TObject* o, const std::any& value) {
                // An empty std::any clears the event by assigning a default T.
                if (!value.has_value()) {
                    set(o, T());
                    return;
                }
                // The pointer form of any_cast returns null instead of throwing. A handler of the
                // wrong type is therefore reported as EPropertyConvertError naming the event.
                const T* handler = std::any_cast<T>(&value);
                if (!handler)
                    throw EPropertyConvertError(QStringLiteral("Invalid handler type for event %1").arg(name));
                set(o, *handler);
            };
    } else {
        p.getter = [get](const TObject* o) { return ToVariant<T>(get(o)); };
        if constexpr (!std::is_same_v<Set, std::nullptr_t>) {
            // Converts with `self`, the property's own info passed in by SetPropValue, so errors
            // name this property.
            p.setter = [set](TObject* o, const TPropInfo& self, const Variant& v) { set(o, FromVariant<T>(self, v)); };
        }
    }
    return p;
}

}  // namespace detail

// Prop("Name", &C::Getter, &C::Setter): getter `T Getter() const` (or const T&),
// setter `void Setter(T)` (or const T&).
template <class C, class G, class CS, class S>
TPropInfo Prop(const char* name, G (C::*get)() const, void (CS::*set)(S))
{
    using T = detail::Bare<G>;
    // The getter and setter types must be equal after Bare. For example, `int Width() const` pairs
    // with `SetWidth(const int&)`.
    static_assert(std::is_same_v<T, detail::Bare<S>>, "getter and setter types differ");
    return detail::MakeProp<T>(
        name, [get](const TObject* o) -> T { return (static_cast<const C*>(o)->*get)(); },
        [set](TObject* o, const T& v) { (static_cast<CS*>(o)->*set)(v); });
}

// A read-only property.
template <class C, class G>
TPropInfo Prop(const char* name, G (C::*get)() const)
{
    using T = detail::Bare<G>;
    // Passing nullptr as the setter makes MakeProp leave setter empty, so SetPropValue reports the
    // property as read-only.
    return detail::MakeProp<T>(name, [get](const TObject* o) -> T { return (static_cast<const C*>(o)->*get)(); },
                               nullptr);
}

// An indexed property: getter `T Get(int index) const`, setter `void Set(int index, T)`.
template <class C, class G, class CS, class S>
TPropInfo PropIndexed(const char* name, int index, G (C::*get)(int) const, void (CS::*set)(int, S))
{
    using T = detail::Bare<G>;
    // Both lambdas capture the index and pass it to the accessors. It is also recorded in p.index.
    TPropInfo p = detail::MakeProp<T>(
        name, [get, index](const TObject* o) -> T { return (static_cast<const C*>(o)->*get)(index); },
        [set, index](TObject* o, const T& v) { (static_cast<CS*>(o)->*set)(index, v); });
    p.index = index;
    return p;
}

// A property through free functions or lambdas: get(const C*) -> T, set(C*, T).
template <class T, class C, class Get, class Set>
TPropInfo PropFn(const char* name, Get get, Set set)
{
    // T must be given explicitly, because it cannot be deduced from the lambdas.
    return detail::MakeProp<T>(
        name, [get](const TObject* o) -> T { return get(static_cast<const C*>(o)); },
        [set](TObject* o, const T& v) { set(static_cast<C*>(o), v); });
}

template <class T>
TPropInfo TPropInfo::Default(T value) &&
{
    // The default is converted with ToVariant<T>, the same path the getter's value takes, so
    // IsDefaultPropValue compares like with like. For example, Default(1) on an int property
    // stores an int64 variant of 1.
    defaultValue = detail::ToVariant<T>(value);
    hasDefault = true;
    return std::move(*this);
}

// Access by name (without regard to case) or by info.
const TPropInfo* GetPropInfo(const TObject* obj, const QString& name);       // nullptr when missing
const TPropInfo& GetPropInfoOrThrow(const TObject* obj, const QString& name);  // EPropertyError when missing
bool IsPublishedProp(const TObject* obj, const QString& name);

Variant GetPropValue(const TObject* obj, const QString& name);
void SetPropValue(TObject* obj, const QString& name, const Variant& value);
Variant GetPropValue(const TObject* obj, const TPropInfo& prop);
void SetPropValue(TObject* obj, const TPropInfo& prop, const Variant& value);

int64_t GetOrdProp(const TObject* obj, const QString& name);  // integer, char, enumeration, set, int64
void SetOrdProp(TObject* obj, const QString& name, int64_t value);
QString GetEnumProp(const TObject* obj, const QString& name);
void SetEnumProp(TObject* obj, const QString& name, const QString& value);
QString GetSetProp(const TObject* obj, const QString& name, bool brackets = false);
void SetSetProp(TObject* obj, const QString& name, const QString& value);
double GetFloatProp(const TObject* obj, const QString& name);
void SetFloatProp(TObject* obj, const QString& name, double value);
QString GetStrProp(const TObject* obj, const QString& name);
void SetStrProp(TObject* obj, const QString& name, const QString& value);
int64_t GetInt64Prop(const TObject* obj, const QString& name);
void SetInt64Prop(TObject* obj, const QString& name, int64_t value);
TObject* GetObjectProp(const TObject* obj, const QString& name);
void SetObjectProp(TObject* obj, const QString& name, TObject* value);
Variant GetVariantProp(const TObject* obj, const QString& name);
void SetVariantProp(TObject* obj, const QString& name, const Variant& value);
std::any GetMethodProp(const TObject* obj, const QString& name);  // a TEvent<...>, or empty
void SetMethodProp(TObject* obj, const QString& name, const std::any& handler);

// Whether a writer stores the property: its stored flag or predicate.
bool IsStoredProp(const TObject* obj, const TPropInfo& prop);
// Whether the value equals the declared default (or the kind's empty value).
bool IsDefaultPropValue(const TObject* obj, const TPropInfo& prop);

}  // namespace lum

// Defines Class::StaticClass() with the class's published properties; inside
// the list, Self names the class.
#define LUM_REGISTER(Class, ...)                                                                   \
    const ::lum::TMetaClass* Class::StaticClass()                                                  \
    {                                                                                              \
        static const ::lum::TMetaClass meta(#Class, Class::Inherited::StaticClass(),               \
                                            ::lum::MetaFactory<Class>(),                           \
                                            []() -> std::vector<::lum::TPropInfo> {                \
                                                using Self [[maybe_unused]] = Class;               \
                                                return {__VA_ARGS__};                              \
                                            });                                                    \
        return &meta;                                                                              \
    }
