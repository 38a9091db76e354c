/*
 * Applies the language's operators to values, computing with the widest subtype the operands need.
 * Operands are first unwrapped from references and reduced to numbers or primitives (Operand,
 * WholeOperand, LogicalOperand). RankOf and Combine then pick the result subtype. The work is done
 * in int64, double or 128-bit ten-thousandths, and FromInteger, FromSingle, FromCurrency and
 * CheckedDouble narrow the result back or raise Overflow. Add, Subtract, Multiply and the
 * comparisons first try a fast path for Integer/Long pairs, before any unwrapping. VbsBinary
 * routes each binary operator to its function.
 */
#include "vbscript/operators.h"

#include "vbscript/conversions.h"
#include "vbscript/errors.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lum {

namespace {

// Precision ranks of the numeric subtypes; Empty takes the other side's.
enum TRank : int { kNone = 0, kByte = 1, kInteger = 2, kLong = 3, kSingle = 4, kCurrency = 5, kDouble = 6 };

// Boolean ranks with Integer and Date with Double; String, Empty, Null, objects and the rest get
// kNone, so they never raise the rank.
int RankOf(const TVbsValue& v)
{
    switch (v.Type()) {
    case TVbsType::Byte: return kByte;
    case TVbsType::Boolean:
    case TVbsType::Integer: return kInteger;
    case TVbsType::Long: return kLong;
    case TVbsType::Single: return kSingle;
    case TVbsType::Currency: return kCurrency;
    case TVbsType::Double:
    case TVbsType::Date: return kDouble;
    default: return kNone;
    }
}

// Single with Long gives Double because a float cannot hold every 32-bit value; otherwise the
// higher rank wins. Two kNone sides, such as Empty with Empty, give Integer. Example: Byte with
// Integer gives kInteger; Single with Long gives kDouble.
int Combine(const TVbsValue& a, const TVbsValue& b)
{
    const int ra = RankOf(a), rb = RankOf(b);
    if ((ra == kSingle && rb == kLong) || (ra == kLong && rb == kSingle))
        return kDouble;
    const int r = std::max(ra, rb);
    return r == kNone ? kInteger : r;
}

// Empty reads as 0. It is meant for Empty and the integral subtypes, which are the only kinds the
// callers below hand it.
int64_t IntOf(const TVbsValue& v) { return v.IsEmpty() ? 0 : v.IntegralValue(); }

double DoubleOf(const TVbsValue& v)
{
    switch (v.Type()) {
    case TVbsType::Single: return v.AsSingle();
    case TVbsType::Double:
    case TVbsType::Date: return v.AsDouble();
    // Currency is held in ten-thousandths, so 12345 reads as 1.2345.
    case TVbsType::Currency: return static_cast<double>(v.AsCurrency()) / 10000.0;
    default: return static_cast<double>(IntOf(v));
    }
}

int64_t CurrencyOf(const TVbsValue& v)
{
    if (v.Type() == TVbsType::Currency)
        return v.AsCurrency();
    if (v.Type() == TVbsType::Single)
        return VbsRoundToCurrency(v.AsSingle());
    // An integral value is scaled to ten-thousandths: 3 becomes 30000. Double and Date outrank
    // Currency, so they do not arrive here from Arith.
    return IntOf(v) * 10000;
}

// NaN fails isfinite too, so infinity minus infinity raises Overflow rather than producing NaN.
TVbsValue CheckedDouble(double d)
{
    if (!std::isfinite(d))
        ThrowVbs(kVbsOverflow);
    return TVbsValue::Double(d);
}

// A magnitude beyond the float range stays a Double instead of becoming an infinite Single: 3e38 *
// 10 gives Double 3e39.
TVbsValue FromSingle(double d)
{
    if (std::fabs(d) <= std::numeric_limits<float>::max())
        return TVbsValue::Single(static_cast<float>(d));
    return CheckedDouble(d);
}

// Byte rank keeps Byte only for 0..255. Any other result goes through VbsIntResult, which may
// widen: Byte 200 + Byte 100 gives Integer 300, Integer 30000 + 30000 gives Long 60000, and a Long
// result beyond 32 bits gives Double.
TVbsValue FromInteger(int64_t v, int rank)
{
    if (rank == kByte && v >= 0 && v <= 255)
        return TVbsValue::Byte(static_cast<uint8_t>(v));
    return VbsIntResult(v, rank >= kLong);
}

// The 128-bit intermediate lets sums and products be range-checked before narrowing; anything
// outside int64 ten-thousandths raises Overflow.
TVbsValue FromCurrency(__int128 scaled)
{
    if (scaled > INT64_MAX || scaled < INT64_MIN)
        ThrowVbs(kVbsOverflow);
    return TVbsValue::Currency(static_cast<int64_t>(scaled));
}

// Numeric operands for arithmetic: strings read as Double, objects give
// their default values; arrays and errors do not compute.
TVbsValue Operand(const TVbsValue& v)
{
    switch (v.Type()) {
    case TVbsType::String:
    case TVbsType::Object:
    case TVbsType::Array:
    case TVbsType::Error: return VbsToNumber(v);
    // References are unwrapped recursively. Null, Empty, Boolean, the numbers and Date pass
    // through unchanged.
    case TVbsType::Ref: return Operand(v.Deref());
    default: return v;
    }
}

enum class TArith { Add, Subtract, Multiply };

// Null on either side wins. With a Date operand, Add and Subtract stay Date, checked by
// VbsCheckDate, but Date minus Date gives a plain Double count: Date 45000.5 - Date 45000.0 gives
// Double 0.5. Multiply is excluded here because VbsMultiply turns its dates into Doubles first.
TVbsValue Arith(TArith op, const TVbsValue& x, const TVbsValue& y)
{
    if (x.IsNull() || y.IsNull())
        return TVbsValue::Null();
    const bool xDate = x.Type() == TVbsType::Date, yDate = y.Type() == TVbsType::Date;
    if ((xDate || yDate) && op != TArith::Multiply) {
        const double d = op == TArith::Add ? DoubleOf(x) + DoubleOf(y) : DoubleOf(x) - DoubleOf(y);
        if (op == TArith::Subtract && xDate && yDate)
            return CheckedDouble(d);
        return TVbsValue::Date(VbsCheckDate(d));
    }
    const int rank = Combine(x, y);
    switch (rank) {
    case kByte:
    case kInteger:
    case kLong: {
        const int64_t a = IntOf(x), b = IntOf(y);
        // Both operands fit 32 bits, so even the product (at most 2^62 in magnitude) cannot
        // overflow int64 before FromInteger narrows it.
        const int64_t r = op == TArith::Add ? a + b : op == TArith::Subtract ? a - b : a * b;
        return FromInteger(r, rank);
    }
    case kSingle: {
        const double a = DoubleOf(x), b = DoubleOf(y);
        return FromSingle(op == TArith::Add ? a + b : op == TArith::Subtract ? a - b : a * b);
    }
    case kCurrency: {
        const __int128 a = CurrencyOf(x), b = CurrencyOf(y);
        if (op == TArith::Add)
            return FromCurrency(a + b);
        if (op == TArith::Subtract)
            return FromCurrency(a - b);
        // Ten-thousandths times ten-thousandths: back to scale, ties to even.
        const __int128 p = a * b;
        // C++ division truncates toward zero and the remainder keeps the product's sign, so the
        // positive and negative halves need separate tests. Example: 1.5 * 1.0001 is 15000 * 10001
        // = 150015000, giving q 15001 and r 5000. Since q is odd it becomes 15002, that is 1.5002.
        // The negative of that product gives -15002.
        __int128 q = p / 10000, r = p % 10000;
        if (r > 5000 || (r == 5000 && (q & 1)))
            ++q;
        if (r < -5000 || (r == -5000 && (q & 1)))
            --q;
        return FromCurrency(q);
    }
    default: {
        // kDouble: Double, Date, or Single mixed with Long.
        const double a = DoubleOf(x), b = DoubleOf(y);
        return CheckedDouble(op == TArith::Add ? a + b : op == TArith::Subtract ? a - b : a * b);
    }
    }
}

// "\" and Mod: both sides rounded to whole numbers.
TVbsValue WholeOperand(const TVbsValue& v)
{
    if (v.IsNull() || v.IsEmpty() || v.IsIntegral())
        return v;
    if (v.Type() == TVbsType::Currency)
        return TVbsValue::Long(VbsToLong(v));
    return TVbsValue::Long(VbsRoundToLong(DoubleOf(v)));
}

TVbsValue IntegerDivision(const TVbsValue& a, const TVbsValue& b, bool mod)
{
    const TVbsValue x = WholeOperand(Operand(a)), y = WholeOperand(Operand(b));
    if (x.IsNull() || y.IsNull())
        return TVbsValue::Null();
    // The divisor is tested after rounding to a whole number, so a fraction that rounds to 0 also
    // raises Division by zero.
    const int64_t d = IntOf(y);
    if (d == 0)
        ThrowVbs(kVbsDivisionByZero);
    const int rank = Combine(x, y);
    const int64_t n = IntOf(x);
    const int64_t r = mod ? n % d : n / d;
    if (rank >= kLong && (r < INT32_MIN || r > INT32_MAX))
        ThrowVbs(kVbsOverflow);
    return FromInteger(r, rank);
}

// Logical operands: Booleans stay, numbers become whole numbers.
TVbsValue LogicalOperand(const TVbsValue& v)
{
    // Objects are reduced to their primitive value; any other value only has its reference
    // unwrapped.
    const TVbsValue x = v.Type() == TVbsType::Object ? VbsPrimitive(v) : v.Deref();
    switch (x.Type()) {
    case TVbsType::Empty:
    case TVbsType::Null:
    case TVbsType::Boolean:
    case TVbsType::Byte:
    case TVbsType::Integer:
    case TVbsType::Long: return x;
    case TVbsType::String: {
        double d = 0;
        // Numeric text becomes a rounded Long; other text is read through VbsToBoolean.
        if (VbsParseNumber(x.AsString(), d))
            return TVbsValue::Long(VbsRoundToLong(d));
        return TVbsValue::Boolean(VbsToBoolean(x));
    }
    case TVbsType::Currency: return TVbsValue::Long(VbsToLong(x));
    case TVbsType::Single:
    case TVbsType::Double:
    case TVbsType::Date: return TVbsValue::Long(VbsRoundToLong(DoubleOf(x)));
    // Arrays, errors and anything not listed raise Type mismatch.
    default: ThrowVbs(kVbsTypeMismatch);
    }
}

// The result is Boolean only when both sides are Boolean. Otherwise Combine picks the width, and
// the int64 bits are truncated to it. Example: Byte 5 Eqv Byte 5 computes ~0, which is -1, and
// that becomes Byte 255.
TVbsValue LogicalResult(int64_t bits, const TVbsValue& x, const TVbsValue& y)
{
    if (x.Type() == TVbsType::Boolean && y.Type() == TVbsType::Boolean)
        return TVbsValue::Boolean(bits != 0);
    const int rank = Combine(x, y);
    if (rank == kByte)
        return TVbsValue::Byte(static_cast<uint8_t>(bits));
    if (rank == kInteger)
        return TVbsValue::Integer(static_cast<int16_t>(bits));
    return TVbsValue::Long(static_cast<int32_t>(bits));
}

int Sign(double d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }

// Exactness decides the path: two integral-or-Empty sides compare in int64, integral or Currency
// sides compare as ten-thousandths in int64, and only the rest fall back to doubles.
int CompareNumbers(const TVbsValue& a, const TVbsValue& b)
{
    const bool ai = a.IsEmpty() || a.IsIntegral(), bi = b.IsEmpty() || b.IsIntegral();
    if (ai && bi) {
        const int64_t x = IntOf(a), y = IntOf(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if ((ai || a.Type() == TVbsType::Currency) && (bi || b.Type() == TVbsType::Currency)) {
        const int64_t x = CurrencyOf(a), y = CurrencyOf(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    const double x = DoubleOf(a), y = DoubleOf(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

// QString::compare here is case-sensitive and ordinal on UTF-16 code units.
int CompareStrings(const QString& a, const QString& b) { return Sign(a.compare(b)); }

}  // namespace

TVbsValue VbsAdd(const TVbsValue& a, const TVbsValue& b, int64_t maxString)
{
    // Fast path for two Integer/Long operands, skipping unwrapping entirely; a Ref operand never
    // takes it. A Long on either side keeps the result at least Long, but Integer 32767 + Integer
    // 1 still widens to Long 32768 through VbsIntResult.
    if (VbsSmallInts(a, b)) {
        const bool wide = a.Type() == TVbsType::Long || b.Type() == TVbsType::Long;
        return VbsIntResult(static_cast<int64_t>(a.IntegralValue()) + b.IntegralValue(), wide);
    }
    const TVbsValue& x0 = a.Deref();
    const TVbsValue& y0 = b.Deref();
    if (x0.IsNull() || y0.IsNull())
        return TVbsValue::Null();
    // String + String and String + Empty concatenate; Empty + String returns the string unchanged.
    // A string with a number goes on to Arith, where Operand reads the string as a number.
    if (x0.IsString() && (y0.IsString() || y0.IsEmpty()))
        return VbsConcat(x0, y0, maxString);
    if (x0.IsEmpty() && y0.IsString())
        return y0;
    return Arith(TArith::Add, Operand(x0), Operand(y0));
}

TVbsValue VbsSubtract(const TVbsValue& a, const TVbsValue& b)
{
    if (VbsSmallInts(a, b)) {
        const bool wide = a.Type() == TVbsType::Long || b.Type() == TVbsType::Long;
        return VbsIntResult(static_cast<int64_t>(a.IntegralValue()) - b.IntegralValue(), wide);
    }
    // Operand unwraps references itself, so Subtract needs no separate Deref; "5" - 2 is
    // arithmetic.
    return Arith(TArith::Subtract, Operand(a), Operand(b));
}

TVbsValue VbsMultiply(const TVbsValue& a, const TVbsValue& b)
{
    if (VbsSmallInts(a, b)) {
        const bool wide = a.Type() == TVbsType::Long || b.Type() == TVbsType::Long;
        return VbsIntResult(static_cast<int64_t>(a.IntegralValue()) * b.IntegralValue(), wide);
    }
    // Converting dates here gives a product of Double rank rather than a Date.
    TVbsValue x = Operand(a), y = Operand(b);
    // Dates multiply as plain numbers.
    if (x.Type() == TVbsType::Date)
        x = TVbsValue::Double(x.AsDate());
    if (y.Type() == TVbsType::Date)
        y = TVbsValue::Double(y.AsDate());
    return Arith(TArith::Multiply, x, y);
}

TVbsValue VbsDivide(const TVbsValue& a, const TVbsValue& b)
{
    // 0 / 0 raises Overflow and any other n / 0 raises Division by zero.
    const TVbsValue x = Operand(a), y = Operand(b);
    if (x.IsNull() || y.IsNull())
        return TVbsValue::Null();
    const double d = DoubleOf(y), n = DoubleOf(x);
    if (d == 0)
        ThrowVbs(n == 0 ? kVbsOverflow : kVbsDivisionByZero);
    const int ra = RankOf(x), rb = RankOf(y);
    // The result is Single only when a Single meets Single, Byte, Integer, Boolean or Empty. Any
    // Long, Currency, Double or Date side gives Double, and so does a division with no Single at
    // all: Integer 7 / Integer 2 gives Double 3.5.
    if ((ra == kSingle || rb == kSingle) && ra <= kSingle && rb <= kSingle && ra != kLong && rb != kLong)
        return FromSingle(n / d);
    return CheckedDouble(n / d);
}

TVbsValue VbsIntDivide(const TVbsValue& a, const TVbsValue& b) { return IntegerDivision(a, b, false); }

TVbsValue VbsMod(const TVbsValue& a, const TVbsValue& b) { return IntegerDivision(a, b, true); }

TVbsValue VbsPower(const TVbsValue& a, const TVbsValue& b)
{
    const TVbsValue x = Operand(a), y = Operand(b);
    if (x.IsNull() || y.IsNull())
        return TVbsValue::Null();
    // The result is always a Double. Zero to a negative power raises Invalid procedure call, as
    // does any NaN result such as a negative base with a fractional exponent; an infinite result
    // raises Overflow.
    const double base = DoubleOf(x), exponent = DoubleOf(y);
    if (base == 0 && exponent < 0)
        ThrowVbs(kVbsInvalidCall);
    const double r = std::pow(base, exponent);
    if (std::isnan(r))
        ThrowVbs(kVbsInvalidCall);
    return CheckedDouble(r);
}

TVbsValue VbsNegate(const TVbsValue& a)
{
    // Boolean and Byte widen to Integer, so Byte 200 gives Integer -200. Integer -32768 widens to
    // Long 32768 and the Long minimum to Double. The Currency minimum has no positive counterpart,
    // so it raises Overflow.
    const TVbsValue x = Operand(a);
    switch (x.Type()) {
    case TVbsType::Null: return x;
    case TVbsType::Empty: return TVbsValue::Integer(0);
    case TVbsType::Boolean:
    case TVbsType::Byte: return TVbsValue::Integer(static_cast<int16_t>(-x.IntegralValue()));
    case TVbsType::Integer: return VbsIntResult(-static_cast<int64_t>(x.AsInteger()), false);
    case TVbsType::Long: return VbsIntResult(-static_cast<int64_t>(x.AsLong()), true);
    case TVbsType::Single: return TVbsValue::Single(-x.AsSingle());
    case TVbsType::Double: return TVbsValue::Double(-x.AsDouble());
    case TVbsType::Date: return TVbsValue::Date(VbsCheckDate(-x.AsDate()));
    case TVbsType::Currency:
        if (x.AsCurrency() == INT64_MIN)
            ThrowVbs(kVbsOverflow);
        return TVbsValue::Currency(-x.AsCurrency());
    default: ThrowVbs(kVbsTypeMismatch);
    }
}

namespace {

// One allocation of the exact size.
TVbsValue Joined(QStringView l, QStringView r, int64_t maxString)
{
    // The length limit is checked before allocating; exceeding it raises Out of memory.
    if (l.size() + r.size() > maxString)
        ThrowVbs(kVbsOutOfMemory);
    QString s(l.size() + r.size(), Qt::Uninitialized);
    QChar* out = s.data();
    std::copy(l.begin(), l.end(), out);
    std::copy(r.begin(), r.end(), out + l.size());
    return TVbsValue::String(std::move(s));
}

}  // namespace

TVbsValue VbsConcat(const TVbsValue& a, const TVbsValue& b, int64_t maxString)
{
    const TVbsValue& x = a.Deref();
    const TVbsValue& y = b.Deref();
    // The result is Null only when both sides are Null. A single Null, like any other non-string
    // value, goes through VbsToText.
    if (x.IsNull() && y.IsNull())
        return TVbsValue::Null();
    if (x.IsString() && y.IsString())
        return Joined(x.AsString(), y.AsString(), maxString);
    if (x.IsString())
        return Joined(x.AsString(), VbsToText(y), maxString);
    if (y.IsString())
        return Joined(VbsToText(x), y.AsString(), maxString);
    return Joined(VbsToText(x), VbsToText(y), maxString);
}

TVbsValue VbsNot(const TVbsValue& a)
{
    // Empty acts as 0, so Not Empty gives Integer -1. A Byte stays a Byte (Not 5 gives 250), and
    // an Integer stays an Integer.
    const TVbsValue x = LogicalOperand(a);
    switch (x.Type()) {
    case TVbsType::Null: return x;
    case TVbsType::Boolean: return TVbsValue::Boolean(!x.AsBoolean());
    case TVbsType::Byte: return TVbsValue::Byte(static_cast<uint8_t>(~x.AsByte()));
    case TVbsType::Empty: return TVbsValue::Integer(-1);
    case TVbsType::Integer: return TVbsValue::Integer(static_cast<int16_t>(~x.AsInteger()));
    default: return TVbsValue::Long(~x.AsLong());
    }
}

TVbsValue VbsLogical(TVbsBinaryOp op, const TVbsValue& a, const TVbsValue& b)
{
    const TVbsValue x = LogicalOperand(a), y = LogicalOperand(b);
    // With one Null side, And returns the other side when its bits are 0 (False And Null gives
    // False), and Or returns it when its bits are all set (True Or Null gives True). Every other
    // mix, and Xor or Eqv with any Null, gives Null.
    if (x.IsNull() || y.IsNull()) {
        if (x.IsNull() && y.IsNull())
            return TVbsValue::Null();
        const bool nullLeft = x.IsNull();
        const TVbsValue& other = nullLeft ? y : x;
        const int64_t bits = IntOf(other);
        switch (op) {
        case TVbsBinaryOp::And: return bits == 0 ? other : TVbsValue::Null();
        case TVbsBinaryOp::Or: return bits == -1 ? other : TVbsValue::Null();
        case TVbsBinaryOp::Imp:
            // Null Imp True and False Imp Null are True; the rest unknown.
            if ((nullLeft && bits == -1) || (!nullLeft && bits == 0))
                return other.Type() == TVbsType::Boolean ? TVbsValue::Boolean(true) : LogicalResult(-1, other, other);
            return TVbsValue::Null();
        default: return TVbsValue::Null();
        }
    }
    // The bits are combined in int64 on sign-extended values, and LogicalResult then narrows them
    // to the operands' width.
    const int64_t p = IntOf(x), q = IntOf(y);
    int64_t r = 0;
    switch (op) {
    case TVbsBinaryOp::And: r = p & q; break;
    case TVbsBinaryOp::Or: r = p | q; break;
    case TVbsBinaryOp::Xor: r = p ^ q; break;
    case TVbsBinaryOp::Eqv: r = ~(p ^ q); break;
    case TVbsBinaryOp::Imp: r = ~p | q; break;
    default: break;
    }
    return LogicalResult(r, x, y);
}

int VbsCompare(const TVbsValue& a0, const TVbsValue& b0, bool aLiteral, bool bLiteral)
{
    const TVbsValue& ar = a0.Deref();
    const TVbsValue& br = b0.Deref();
    TVbsValue ao, bo;
    // The primitive values are stored in the locals ao and bo so that the references a and b stay
    // valid.
    const TVbsValue& a = ar.IsObject() ? (ao = VbsPrimitive(ar)) : ar;
    const TVbsValue& b = br.IsObject() ? (bo = VbsPrimitive(br)) : br;
    // Null is answered with 2 before the type checks, so Null compared with an array gives 2
    // rather than an error.
    if (a.IsNull() || b.IsNull())
        return 2;
    if (a.IsArray() || b.IsArray() || a.Type() == TVbsType::Error || b.Type() == TVbsType::Error)
        ThrowVbs(kVbsTypeMismatch);
    if (a.IsString() && b.IsString())
        return CompareStrings(a.AsString(), b.AsString());
    if (a.IsString() && b.IsEmpty())
        return CompareStrings(a.AsString(), QString());
    if (a.IsEmpty() && b.IsString())
        return CompareStrings(QString(), b.AsString());
    if (a.IsString() || b.IsString()) {
        const bool stringLeft = a.IsString();
        const TVbsValue& s = stringLeft ? a : b;
        const TVbsValue& n = stringLeft ? b : a;
        const bool stringLiteral = stringLeft ? aLiteral : bLiteral;
        const bool numberLiteral = stringLeft ? bLiteral : aLiteral;
        int r = 0;
        // With a literal number, the string is converted to the literal's kind: a variable holding
        // "5" = 5 is read as Double 5 and compares equal. With only the string written as a
        // literal, the number is turned into text. With neither side a literal, the string is
        // greater. The result is negated when the string is on the right.
        if (numberLiteral) {
            // The string takes the literal's kind.
            const TVbsValue sn =
                n.Type() == TVbsType::Boolean ? TVbsValue::Boolean(VbsToBoolean(s)) : TVbsValue::Double(VbsToDouble(s));
            r = CompareNumbers(sn, n);
        } else if (stringLiteral) {
            r = CompareStrings(s.AsString(), VbsToString(n));
        } else {
            r = 1;  // a string is greater than any number
        }
        return stringLeft ? r : -r;
    }
    // Empty against a number compares as 0 here.
    return CompareNumbers(a, b);
}

TVbsValue VbsCompareOp(TVbsBinaryOp op, const TVbsValue& a, const TVbsValue& b, bool aLiteral, bool bLiteral)
{
    int c = 0;
    // Fast path compares Integer/Long pairs directly; Null cannot occur there, so the 2 check is
    // needed only on the general path.
    if (VbsSmallInts(a, b)) {
        const int32_t x = a.IntegralValue(), y = b.IntegralValue();
        c = x < y ? -1 : x > y ? 1 : 0;
    } else {
        c = VbsCompare(a, b, aLiteral, bLiteral);
        if (c == 2)
            return TVbsValue::Null();
    }
    switch (op) {
    case TVbsBinaryOp::Equal: return TVbsValue::Boolean(c == 0);
    case TVbsBinaryOp::NotEqual: return TVbsValue::Boolean(c != 0);
    case TVbsBinaryOp::Less: return TVbsValue::Boolean(c < 0);
    case TVbsBinaryOp::Greater: return TVbsValue::Boolean(c > 0);
    case TVbsBinaryOp::LessEqual: return TVbsValue::Boolean(c <= 0);
    default: return TVbsValue::Boolean(c >= 0);
    }
}

bool VbsIs(const TVbsValue& a0, const TVbsValue& b0)
{
    const TVbsValue& a = a0.Deref();
    const TVbsValue& b = b0.Deref();
    if (!a.IsObject() || !b.IsObject())
        ThrowVbs(kVbsObjectRequired);
    IVbsDispatch* x = a.AsObject();
    IVbsDispatch* y = b.AsObject();
    // Two Nothing values hold equal null pointers and so are the same object; Nothing against an
    // object is false.
    if (x == y)
        return true;
    if (!x || !y)
        return false;
    // Two wrappers of one program object are the same object to a script.
    TObject* nx = x->NativeObject();
    return nx && nx == y->NativeObject();
}

TVbsValue VbsBinary(TVbsBinaryOp op, const TVbsValue& a, const TVbsValue& b, int64_t maxString)
{
    // Comparisons routed here pass no literal flags, so a string meeting a number always compares
    // greater. Operators not listed fall through to VbsLogical.
    switch (op) {
    case TVbsBinaryOp::Power: return VbsPower(a, b);
    case TVbsBinaryOp::Multiply: return VbsMultiply(a, b);
    case TVbsBinaryOp::Divide: return VbsDivide(a, b);
    case TVbsBinaryOp::IntDivide: return VbsIntDivide(a, b);
    case TVbsBinaryOp::Mod: return VbsMod(a, b);
    case TVbsBinaryOp::Add: return VbsAdd(a, b, maxString);
    case TVbsBinaryOp::Subtract: return VbsSubtract(a, b);
    case TVbsBinaryOp::Concat: return VbsConcat(a, b, maxString);
    case TVbsBinaryOp::Equal:
    case TVbsBinaryOp::NotEqual:
    case TVbsBinaryOp::Less:
    case TVbsBinaryOp::Greater:
    case TVbsBinaryOp::LessEqual:
    case TVbsBinaryOp::GreaterEqual: return VbsCompareOp(op, a, b, false, false);
    case TVbsBinaryOp::Is: return TVbsValue::Boolean(VbsIs(a, b));
    default: return VbsLogical(op, a, b);
    }
}

}  // namespace lum
