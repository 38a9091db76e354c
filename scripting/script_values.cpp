/*
 * Converts between the program's Variant and the script engine's values, and reads and writes
 * published properties for scripts by their type kind. Objects cross as dispatch wrappers one way
 * and are unwrapped by ScriptToObject the other; numbers that must fit a property go through
 * ScriptToClampedInteger. Writes also take colour names and enumeration names as text; kinds with
 * no mapping are refused with a beep.
 */
#include "scripting/script_values.h"

#include "framework/core/colors.h"
#include "framework/core/component.h"
#include "framework/core/properties.h"
#include "framework/system/ui_services.h"
#include "scripting/vcl2_dispatch.h"
#include "vbscript/conversions.h"
#include "vbscript/errors.h"

#include <cmath>

namespace lum {

namespace {

// Integers inside 32 bits become Long; larger ones become Double, so 3000000000 arrives as a
// Double and values beyond 2^53 lose precision.
TVbsValue IntegerValue(int64_t v)
{
    if (v >= INT32_MIN && v <= INT32_MAX)
        return TVbsValue::Long(static_cast<int32_t>(v));
    return TVbsValue::Double(static_cast<double>(v));
}

TVbsValue ArrayToScript(const std::vector<Variant>& items)
{
    std::vector<TVbsValue> values;
    values.reserve(items.size());
    for (const Variant& item : items)
        values.push_back(VariantToScript(item));
    return TVbsValue::AdoptArray(TVbsArray::FromValues(std::move(values)));
}

}  // namespace

TVbsValue VariantToScript(const Variant& value)
{
    switch (value.Type()) {
    case VarType::Empty: return TVbsValue();
    case VarType::Null: return TVbsValue::Null();
    case VarType::Boolean: return TVbsValue::Boolean(value.AsBoolean());
    // Smallint is narrowed to 16 bits to match the script's Integer type.
    case VarType::Smallint: return TVbsValue::Integer(static_cast<int16_t>(value.AsInteger()));
    case VarType::Integer:
    case VarType::Int64: return IntegerValue(value.AsInt64());
    case VarType::Double: return TVbsValue::Double(value.AsDouble());
    // Currency passes its scaled integer unchanged, so no rounding happens between the two
    // representations.
    case VarType::Currency: return TVbsValue::Currency(value.AsCurrency().scaled);
    case VarType::Date: return TVbsValue::Date(value.AsDateTime());
    case VarType::String: return TVbsValue::String(value.AsString());
    case VarType::Array: return ArrayToScript(value.AsArray());
    case VarType::Object: return TQRVcl2Dispatch::Wrap(value.AsObject());
    }
    // Reached only for a type the switch does not name; it gives Empty.
    return TVbsValue();
}

Variant ScriptToVariant(const TVbsValue& value)
{
    // Deref follows a by-reference argument to its value before the type is examined.
    const TVbsValue& v = value.Deref();
    switch (v.Type()) {
    case TVbsType::Empty: return Variant();
    case TVbsType::Null: return Variant::Null();
    case TVbsType::Boolean: return Variant(v.AsBoolean());
    case TVbsType::Byte: return Variant(static_cast<int32_t>(v.AsByte()));
    case TVbsType::Integer: return Variant(v.AsInteger());
    case TVbsType::Long: return Variant(v.AsLong());
    case TVbsType::Single: return Variant(static_cast<double>(v.AsSingle()));
    case TVbsType::Double: return Variant(v.AsDouble());
    case TVbsType::Currency: return Variant(Currency::FromScaled(v.AsCurrency()));
    case TVbsType::Date: return Variant::FromDate(v.AsDate());
    case TVbsType::String: return Variant(v.AsString());
    // An object is taken only as a program object: Nothing becomes a null object and a foreign
    // object is a type mismatch.
    case TVbsType::Object: return Variant(ScriptToObject(v, QString()));
    case TVbsType::Array: {
        std::vector<Variant> items;
        items.reserve(v.AsArray()->Count());
        for (const TVbsValue& item : v.AsArray()->Items())
            items.push_back(ScriptToVariant(item));
        return Variant(std::move(items));
    }
    // Error values and unresolved references fall through to a type mismatch; every other case
    // returns inside the switch.
    case TVbsType::Error:
    case TVbsType::Ref: break;
    }
    ThrowVbs(kVbsTypeMismatch);
}

TObject* ScriptToObject(const TVbsValue& value, const QString& name)
{
    const TVbsValue& v = value.Deref();
    if (!v.IsObject())
        ThrowVbs(kVbsTypeMismatch, name);
    IVbsDispatch* object = v.AsObject();
    if (!object)
        return nullptr;
    // A wrapper hands back its object; other dispatch objects can still expose a native object.
    if (auto* wrapper = dynamic_cast<TQRVcl2Dispatch*>(object))
        return wrapper->Object();
    if (TObject* native = object->NativeObject())
        return native;
    ThrowVbs(kVbsTypeMismatch, name);
}

int64_t ScriptToClampedInteger(const TVbsValue& value, int64_t low, int64_t high)
{
    // For low 0 and high 255: 300.4 rounds to 300 and is held at 255, -7 gives 0, and 12.5 gives
    // 12.
    const double d = std::nearbyint(VbsToDouble(value));
    if (std::isnan(d))
        ThrowVbs(kVbsTypeMismatch);
    // Compared as doubles: the bounds of a 64-bit range are not exact there.
    if (d <= static_cast<double>(low))
        return low;
    if (d >= static_cast<double>(high))
        return high;
    return static_cast<int64_t>(d);
}

TVbsValue GetScriptProperty(const TObject* object, const TPropInfo& prop)
{
    switch (prop.Kind()) {
    case TTypeKind::Integer:
    case TTypeKind::Char: return IntegerValue(GetPropValue(object, prop).AsInt64());
    case TTypeKind::Enumeration: {
        const Variant v = GetPropValue(object, prop);
        // Booleans are enumerations in the property data, so the Boolean type info is checked to
        // hand back a script Boolean rather than 0 or 1.
        if (prop.type == BooleanTypeInfo())
            return TVbsValue::Boolean(v.AsBoolean());
        return IntegerValue(v.AsInt64());
    }
    case TTypeKind::Float: return TVbsValue::Double(GetPropValue(object, prop).AsDouble());
    case TTypeKind::String: return TVbsValue::String(GetPropValue(object, prop).AsString());
    // 64-bit properties always go out as Double, unlike plain integers, even when the value is
    // small.
    case TTypeKind::Int64: return TVbsValue::Double(static_cast<double>(GetPropValue(object, prop).AsInt64()));
    case TTypeKind::Variant: return VariantToScript(GetPropValue(object, prop));
    case TTypeKind::Class: return TQRVcl2Dispatch::Wrap(GetPropValue(object, prop).AsObject());
    case TTypeKind::Set:
    case TTypeKind::Method:
    case TTypeKind::Unknown: break;
    }
    return TVbsValue();
}

bool PutScriptProperty(TObject* object, const TPropInfo& prop, const TVbsValue& value)
{
    const TVbsValue& v = value.Deref();
    const TTypeInfo* type = prop.type;
    switch (prop.Kind()) {
    case TTypeKind::Integer:
    case TTypeKind::Char: {
        TColor color = 0;
        // A string that names a colour is stored as that colour's value; any other string goes on
        // to numeric conversion and clamping.
        if (v.IsString() && IdentToColor(v.AsString().trimmed(), color)) {
            SetPropValue(object, prop, Variant(static_cast<int64_t>(color)));
            return true;
        }
        SetPropValue(object, prop, Variant(ScriptToClampedInteger(v, type->minValue, type->maxValue)));
        return true;
    }
    case TTypeKind::Enumeration: {
        if (v.IsString()) {
            // An unknown name leaves the property unchanged but still counts as written.
            const int ordinal = GetEnumValue(type, v.AsString().trimmed());
            if (ordinal >= 0)
                SetPropValue(object, prop, Variant(static_cast<int64_t>(ordinal)));
            return true;
        }
        if (type == BooleanTypeInfo() || v.Type() == TVbsType::Boolean) {
            // True is -1 to the language: any value but zero is True.
            const int64_t ordinal = VbsToBoolean(v) ? 1 : 0;
            // The ordinal is capped at the type's largest value, so True on an enumeration whose
            // only value is 0 writes 0.
            SetPropValue(object, prop, Variant(std::min<int64_t>(ordinal, type->maxValue)));
            return true;
        }
        SetPropValue(object, prop, Variant(ScriptToClampedInteger(v, type->minValue, type->maxValue)));
        return true;
    }
    case TTypeKind::Float: SetPropValue(object, prop, Variant(VbsToDouble(v))); return true;
    case TTypeKind::String: SetPropValue(object, prop, Variant(VbsToString(v))); return true;
    case TTypeKind::Int64:
        SetPropValue(object, prop, Variant(ScriptToClampedInteger(v, type->minValue, type->maxValue)));
        return true;
    case TTypeKind::Variant: SetPropValue(object, prop, ScriptToVariant(v)); return true;
    case TTypeKind::Class: {
        if (!v.IsObject())
            ThrowVbs(kVbsTypeMismatch, prop.name);
        TObject* target = ScriptToObject(v, prop.name);
        // Nothing clears a reference to a component, never an owned part
        // such as a font.
        if (!target && !(type->classType && type->classType->InheritsFrom(TComponent::StaticClass())))
            ThrowVbs(kVbsTypeMismatch, prop.name);
        // A non-null target must inherit from the property's declared class, else the write is a
        // type mismatch before anything is set.
        if (target && type->classType && !target->InheritsFrom(type->classType))
            ThrowVbs(kVbsTypeMismatch, prop.name);
        SetPropValue(object, prop, Variant(target));
        return true;
    }
    case TTypeKind::Set:
    case TTypeKind::Method:
    case TTypeKind::Unknown: break;
    }
    // Sets, events and unknown kinds end here and leave the property untouched.
    Ui().Beep();
    return false;
}

}  // namespace lum
