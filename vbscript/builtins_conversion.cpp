// Subtype conversions: CBool, CByte, CCur, CDate, CDbl, CInt, CLng, CSng,
// CStr, and Hex and Oct.
#include "vbscript/builtins.h"
#include "vbscript/conversions.h"
#include "vbscript/errors.h"

namespace lum {

namespace {

const TVbsValue& NotNull(TVbsBuiltinCall& c)
{
    // The C-functions reject Null with an invalid-use-of-Null error instead of passing it through,
    // unlike Hex and Oct.
    if (c[0].IsNull())
        ThrowVbs(kVbsInvalidNull, c.Name());
    return c[0];
}

// Each one converts with the matching Vbs-To function and wraps the result in that subtype.
TVbsValue CBool(TVbsBuiltinCall& c) { return TVbsValue::Boolean(VbsToBoolean(NotNull(c))); }
TVbsValue CByte(TVbsBuiltinCall& c) { return TVbsValue::Byte(VbsToByte(NotNull(c))); }
TVbsValue CCur(TVbsBuiltinCall& c) { return TVbsValue::Currency(VbsToCurrency(NotNull(c))); }
TVbsValue CDate(TVbsBuiltinCall& c) { return TVbsValue::Date(VbsToDate(NotNull(c))); }
TVbsValue CDbl(TVbsBuiltinCall& c) { return TVbsValue::Double(VbsToDouble(NotNull(c))); }
TVbsValue CInt(TVbsBuiltinCall& c) { return TVbsValue::Integer(VbsToInteger(NotNull(c))); }
TVbsValue CLng(TVbsBuiltinCall& c) { return TVbsValue::Long(VbsToLong(NotNull(c))); }
TVbsValue CSng(TVbsBuiltinCall& c) { return TVbsValue::Single(VbsToSingle(NotNull(c))); }
TVbsValue CStr(TVbsBuiltinCall& c) { return TVbsValue::String(VbsToString(NotNull(c))); }

// The bit pattern Hex and Oct show: 16 bits for the small subtypes, else 32.
uint32_t Pattern(const TVbsValue& v, int& bits)
{
    // The value is reduced to a primitive first; Empty, Boolean, Byte and Integer then show 16
    // bits, so an Integer -1 or True gives FFFF while a Long -1 gives FFFFFFFF, and Empty gives 0.
    const TVbsValue x = VbsPrimitive(v);
    switch (x.Type()) {
    case TVbsType::Empty:
    case TVbsType::Boolean:
    case TVbsType::Byte:
    case TVbsType::Integer: bits = 16; return static_cast<uint16_t>(x.IsEmpty() ? 0 : x.IntegralValue());
    // Every other subtype goes through VbsToLong, so it is converted as CLng would convert it
    // before its bits are shown.
    default: bits = 32; return static_cast<uint32_t>(VbsToLong(x));
    }
}

TVbsValue Hex(TVbsBuiltinCall& c)
{
    // Null in gives Null out for Hex and Oct.
    if (c[0].IsNull())
        return TVbsValue::Null();
    int bits = 0;
    const uint32_t p = Pattern(c[0], bits);
    // Hex shows uppercase digits without a prefix; Oct shows base 8, so 8 gives "10".
    return TVbsValue::String(QString::number(p, 16).toUpper());
}

TVbsValue Oct(TVbsBuiltinCall& c)
{
    if (c[0].IsNull())
        return TVbsValue::Null();
    int bits = 0;
    const uint32_t p = Pattern(c[0], bits);
    return TVbsValue::String(QString::number(p, 8));
}

constexpr TVbsBuiltin kBuiltins[] = {
    {"CBool", 1, 1, CBool}, {"CByte", 1, 1, CByte}, {"CCur", 1, 1, CCur}, {"CDate", 1, 1, CDate},
    {"CDbl", 1, 1, CDbl},   {"CInt", 1, 1, CInt},   {"CLng", 1, 1, CLng}, {"CSng", 1, 1, CSng},
    {"CStr", 1, 1, CStr},   {"Hex", 1, 1, Hex},     {"Oct", 1, 1, Oct},
};

}  // namespace

std::span<const TVbsBuiltin> VbsConversionBuiltins() { return kBuiltins; }

}  // namespace lum
