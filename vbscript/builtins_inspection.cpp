// What a value is: IsArray, IsEmpty, IsNull, IsNumeric, IsDate, IsObject,
// TypeName, VarType.
#include "vbscript/builtins.h"
#include "vbscript/conversions.h"
#include "vbscript/date_text.h"

namespace lum {

namespace {

// These tests read the argument as passed, without converting it.
TVbsValue IsArray(TVbsBuiltinCall& c) { return TVbsValue::Boolean(c[0].IsArray()); }
TVbsValue IsEmpty(TVbsBuiltinCall& c) { return TVbsValue::Boolean(c[0].IsEmpty()); }
TVbsValue IsNull(TVbsBuiltinCall& c) { return TVbsValue::Boolean(c[0].IsNull()); }
TVbsValue IsNumeric(TVbsBuiltinCall& c) { return TVbsValue::Boolean(VbsIsNumeric(c[0])); }
TVbsValue IsObject(TVbsBuiltinCall& c) { return TVbsValue::Boolean(c[0].IsObject()); }
TVbsValue TypeName(TVbsBuiltinCall& c) { return TVbsValue::String(c[0].TypeName()); }
// VarType reports the value's type code as an Integer.
TVbsValue VarType(TVbsBuiltinCall& c) { return TVbsValue::Integer(static_cast<int16_t>(c[0].VarType())); }

TVbsValue IsDate(TVbsBuiltinCall& c)
{
    const TVbsValue& v = c[0];
    // A Date is a date; a string counts only when VbsParseDate reads it with the current format
    // settings, and every other subtype, numbers included, gives False.
    if (v.Type() == TVbsType::Date)
        return TVbsValue::Boolean(true);
    double d = 0;
    return TVbsValue::Boolean(v.IsString() && VbsParseDate(v.AsString(), d, FormatSettings()));
}

constexpr TVbsBuiltin kBuiltins[] = {
    {"IsArray", 1, 1, IsArray},     {"IsEmpty", 1, 1, IsEmpty}, {"IsNull", 1, 1, IsNull},
    {"IsNumeric", 1, 1, IsNumeric}, {"IsDate", 1, 1, IsDate},   {"IsObject", 1, 1, IsObject},
    {"TypeName", 1, 1, TypeName},   {"VarType", 1, 1, VarType},
};

}  // namespace

std::span<const TVbsBuiltin> VbsInspectionBuiltins() { return kBuiltins; }

}  // namespace lum
