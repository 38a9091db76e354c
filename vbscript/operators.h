// The language's operators on values. Arithmetic takes the more precise
// operand's subtype (Byte < Integer < Long < Single < Currency < Double;
// Single with Long gives Double) and promotes on overflow Byte -> Integer ->
// Long -> Double; strings in arithmetic read as Double, "+" of two strings
// concatenates; Null propagates; "&" reads Null and Empty as "". "\" and
// Mod round their operands ties-to-even. Not/And/Or/Xor/Eqv/Imp are
// logical on Booleans and bitwise on numbers. Comparisons answer Boolean or
// Null; a literal operand decides how a string meets a number.
#pragma once

#include "vbscript/ast.h"
#include "vbscript/value.h"

#include <cstdint>

namespace lum {

TVbsValue VbsAdd(const TVbsValue& a, const TVbsValue& b, int64_t maxString);
TVbsValue VbsSubtract(const TVbsValue& a, const TVbsValue& b);
TVbsValue VbsMultiply(const TVbsValue& a, const TVbsValue& b);
TVbsValue VbsDivide(const TVbsValue& a, const TVbsValue& b);
TVbsValue VbsIntDivide(const TVbsValue& a, const TVbsValue& b);
TVbsValue VbsMod(const TVbsValue& a, const TVbsValue& b);
TVbsValue VbsPower(const TVbsValue& a, const TVbsValue& b);
TVbsValue VbsNegate(const TVbsValue& a);
TVbsValue VbsConcat(const TVbsValue& a, const TVbsValue& b, int64_t maxString);
TVbsValue VbsNot(const TVbsValue& a);
// And, Or, Xor, Eqv, Imp.
TVbsValue VbsLogical(TVbsBinaryOp op, const TVbsValue& a, const TVbsValue& b);

// -1, 0 or 1; 2 when either side is Null. `aLiteral`/`bLiteral` mark
// operands written as literals.
int VbsCompare(const TVbsValue& a, const TVbsValue& b, bool aLiteral, bool bLiteral);
// =, <>, <, >, <=, >=: Boolean, or Null when either side is Null.
TVbsValue VbsCompareOp(TVbsBinaryOp op, const TVbsValue& a, const TVbsValue& b, bool aLiteral, bool bLiteral);
// "Is": both must be objects (Nothing included).
bool VbsIs(const TVbsValue& a, const TVbsValue& b);

// Any binary operator but Is.
TVbsValue VbsBinary(TVbsBinaryOp op, const TVbsValue& a, const TVbsValue& b, int64_t maxString);

// The fast road for the two subtypes loops count with: Integer and Long.
inline bool VbsSmallInts(const TVbsValue& a, const TVbsValue& b)
{
    return (a.Type() == TVbsType::Integer || a.Type() == TVbsType::Long) &&
        (b.Type() == TVbsType::Integer || b.Type() == TVbsType::Long);
}
inline TVbsValue VbsIntResult(int64_t v, bool wide)
{
    if (!wide && v >= -32768 && v <= 32767)
        return TVbsValue::Integer(static_cast<int16_t>(v));
    if (v >= INT32_MIN && v <= INT32_MAX)
        return TVbsValue::Long(static_cast<int32_t>(v));
    return TVbsValue::Double(static_cast<double>(v));
}

}  // namespace lum
