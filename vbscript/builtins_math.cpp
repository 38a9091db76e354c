// Numbers: Int, Fix, Round, Abs, Sgn, Sqr, Exp, Log, Sin, Cos, Tan, Atn,
// Rnd and Randomize. Null in gives Null out.
#include "framework/core/date_time.h"
#include "framework/format/decimal_digits.h"
#include "vbscript/builtins.h"
#include "vbscript/conversions.h"
#include "vbscript/errors.h"
#include "vbscript/interpreter.h"
#include "vbscript/operators.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace lum {

namespace {

// Int and Fix: the subtype stays, strings become Double.
TVbsValue WholePart(TVbsBuiltinCall& c, bool floor)
{
    const TVbsValue v = VbsToNumber(c[0]);
    // Int floors and Fix truncates: Int(-2.5) is -3, Fix(-2.5) is -2.
    auto cut = [floor](double d) { return floor ? std::floor(d) : std::trunc(d); };
    switch (v.Type()) {
    case TVbsType::Empty: return TVbsValue::Integer(0);
    // True becomes the Integer -1.
    case TVbsType::Boolean: return TVbsValue::Integer(static_cast<int16_t>(v.IntegralValue()));
    case TVbsType::Single: return TVbsValue::Single(static_cast<float>(cut(v.AsSingle())));
    case TVbsType::Double: return TVbsValue::Double(cut(v.AsDouble()));
    case TVbsType::Date: return TVbsValue::Date(cut(v.AsDate()));
    case TVbsType::Currency: {
        // Currency is stored scaled by 10000 and C++ division truncates, so Int steps a negative
        // remainder down: -2.5 is stored as -25000, q is -2 with remainder -5000, and the result
        // is -3.
        const int64_t s = v.AsCurrency();
        int64_t q = s / 10000;
        if (floor && s % 10000 < 0)
            --q;
        return TVbsValue::Currency(q * 10000);
    }
    default: return v;  // Null and the whole-number subtypes
    }
}

TVbsValue Int(TVbsBuiltinCall& c) { return WholePart(c, true); }
TVbsValue Fix(TVbsBuiltinCall& c) { return WholePart(c, false); }

// Ties to even on the decimal digits the value shows, so that 2.675 and
// 2.665 round as they read, not as their binary approximations fall.
double RoundDecimal(double value, int decimals)
{
    // A double has no digits past 10^-330; more decimals change nothing.
    if (!std::isfinite(value) || value == 0 || decimals > 400)
        return value;
    TDecimalDigits d(value);
    const int keep = d.Exponent() + decimals;  // digits left of the cut
    // The value has no digits past the cut, so it is returned as is.
    if (keep >= d.Count())
        return value;
    // The cut lies left of the leading digit, so the value is too small to reach the last kept
    // place and rounds to 0.
    if (keep < 0)
        return 0;
    const int first = d.Digit(keep).unicode() - u'0';
    bool restNonZero = false;
    for (int i = keep + 1; i < d.Count(); ++i)
        restNonZero |= d.Digit(i) != u'0';
    const int last = keep > 0 ? d.Digit(keep - 1).unicode() - u'0' : 0;
    // Ties go to an even last digit: for 2.675 to two decimals the cut digit 5 has nothing after
    // it and 7 before it is odd, so it rounds up to 2.68, while 2.665 stays 2.66.
    const bool up = first > 5 || (first == 5 && (restNonZero || (last & 1)));
    // "[-][1]digits" then "e-decimals", read back as the nearest double.
    char digits[TDecimalDigits::kSignificant + 2] = {};
    int count = 0;
    for (int i = 0; i < keep; ++i)
        digits[count++] = static_cast<char>(d.Digit(i).unicode());
    // With no digits kept a "0" stands in, so rounding up yields 1: 0.6 to 0 decimals becomes
    // "1e-0".
    if (count == 0)
        digits[count++] = '0';
    bool carry = up;
    // Trailing 9s turn to 0 while the carry runs; a carry left over puts a 1 in front, so "99"
    // becomes "100".
    for (int i = count - 1; carry && i >= 0; --i) {
        carry = digits[i] == '9';
        digits[i] = carry ? '0' : static_cast<char>(digits[i] + 1);
    }
    char text[64];
    char* p = text;
    if (d.Negative())
        *p++ = '-';
    if (carry)
        *p++ = '1';
    for (int i = 0; i < count; ++i)
        *p++ = digits[i];
    *p++ = 'e';
    // The exponent -decimals puts the decimal point back where the kept digits belong.
    p = std::to_chars(p, text + sizeof text, -decimals).ptr;
    double out = 0;
    std::from_chars(text, p, out);
    return out;
}

TVbsValue Round(TVbsBuiltinCall& c)
{
    const int32_t decimals = c.Long(1, 0);
    // Negative decimals are an invalid call.
    if (decimals < 0)
        c.Invalid();
    const TVbsValue v = VbsToNumber(c[0]);
    switch (v.Type()) {
    case TVbsType::Empty: return TVbsValue::Integer(0);
    case TVbsType::Boolean: return TVbsValue::Integer(static_cast<int16_t>(v.IntegralValue()));
    // A Single is rounded as a double, then narrowed back.
    case TVbsType::Single: return TVbsValue::Single(static_cast<float>(RoundDecimal(v.AsSingle(), decimals)));
    case TVbsType::Double: return TVbsValue::Double(RoundDecimal(v.AsDouble(), decimals));
    case TVbsType::Date: return TVbsValue::Date(RoundDecimal(v.AsDate(), decimals));
    case TVbsType::Currency:
        // Currency already holds four decimals, so four or more change nothing; fewer are rounded
        // as a double and converted back with VbsRoundToCurrency.
        if (decimals >= 4)
            return v;
        return TVbsValue::Currency(
            VbsRoundToCurrency(RoundDecimal(static_cast<double>(v.AsCurrency()) / 10000.0, decimals)));
    default: return v;
    }
}

TVbsValue Abs(TVbsBuiltinCall& c)
{
    const TVbsValue v = VbsToNumber(c[0]);
    switch (v.Type()) {
    case TVbsType::Empty: return TVbsValue::Integer(0);
    case TVbsType::Boolean:
    // The absolute value is taken in 64 bits, so the most negative Integer or Long is
    // representable before VbsIntResult builds the result.
    case TVbsType::Integer: return VbsIntResult(std::abs(static_cast<int64_t>(v.IntegralValue())), false);
    case TVbsType::Long: return VbsIntResult(std::abs(static_cast<int64_t>(v.AsLong())), true);
    case TVbsType::Single: return TVbsValue::Single(std::fabs(v.AsSingle()));
    case TVbsType::Double: return TVbsValue::Double(std::fabs(v.AsDouble()));
    case TVbsType::Date: return TVbsValue::Date(std::fabs(v.AsDate()));
    case TVbsType::Currency:
        // The most negative currency has no positive counterpart, so it is an overflow.
        if (v.AsCurrency() == INT64_MIN)
            ThrowVbs(kVbsOverflow, c.Name());
        return TVbsValue::Currency(std::abs(v.AsCurrency()));
    default: return v;
    }
}

TVbsValue Sgn(TVbsBuiltinCall& c)
{
    if (c[0].IsNull())
        return TVbsValue::Null();
    const double d = VbsToDouble(c[0]);
    // The result is always an Integer -1, 0 or 1, whatever the input subtype.
    return TVbsValue::Integer(static_cast<int16_t>(d > 0 ? 1 : d < 0 ? -1 : 0));
}

// Sqr, Exp, Log and the trigonometry: Double in, Double out.
template <double (*F)(double)>
TVbsValue Real(TVbsBuiltinCall& c)
{
    if (c[0].IsNull())
        return TVbsValue::Null();
    const double r = F(VbsToDouble(c[0]));
    // NaN, as SqrOf and LogOf give outside their domain, is an invalid call; an infinite result
    // such as Exp(1000) is an overflow.
    if (std::isnan(r))
        c.Invalid();
    if (!std::isfinite(r))
        ThrowVbs(kVbsOverflow, c.Name());
    return TVbsValue::Double(r);
}

double SqrOf(double d) { return d < 0 ? NAN : std::sqrt(d); }
double ExpOf(double d) { return std::exp(d); }
double LogOf(double d) { return d <= 0 ? NAN : std::log(d); }
double SinOf(double d) { return std::sin(d); }
double CosOf(double d) { return std::cos(d); }
double TanOf(double d) { return std::tan(d); }
double AtnOf(double d) { return std::atan(d); }

// The language's 24-bit generator, so a seeded sequence repeats as scripts
// expect.
float NextRandom(uint32_t& seed)
{
    // The seed stays within 24 bits, and dividing by 2^24 gives a result from 0 up to, but never
    // reaching, 1.
    seed = (seed * 1140671485u + 12820163u) & 0xFFFFFFu;
    return static_cast<float>(seed) / 16777216.0f;
}

TVbsValue Rnd(TVbsBuiltinCall& c)
{
    uint32_t& seed = c.in.RandomSeed();
    float& last = c.in.LastRandom();
    // No argument or a positive one gives the next number, 0 repeats the last one, and a negative
    // one reseeds from its bits first, so the same negative number always gives the same result.
    if (c.Has(0)) {
        if (c[0].IsNull())
            ThrowVbs(kVbsInvalidNull, c.Name());
        const float n = VbsToSingle(c[0]);
        if (n == 0)
            return TVbsValue::Single(last);
        if (n < 0) {
            uint32_t bits = 0;
            std::memcpy(&bits, &n, sizeof bits);
            // The float's top byte is folded into its low 24 bits to form the seed.
            seed = (bits + (bits >> 24)) & 0xFFFFFFu;
        }
    }
    last = NextRandom(seed);
    return TVbsValue::Single(last);
}

TVbsValue Randomize(TVbsBuiltinCall& c)
{
    double n = 0;
    if (c.Has(0)) {
        // With an argument the seed comes from its Double value.
        n = c.Double(0);
    } else {
        // Seconds since midnight, as Timer reads them.
        n = TimeOf(Now()) * 86400.0;
    }
    uint64_t bits = 0;
    std::memcpy(&bits, &n, sizeof bits);
    uint32_t high = static_cast<uint32_t>(bits >> 32);
    // The top 32 bits of the double are folded to 16 and moved into bits 8..23 of the seed; the
    // seed's low byte is kept.
    high = ((high & 0xFFFFu) ^ (high >> 16)) << 8;
    uint32_t& seed = c.in.RandomSeed();
    seed = (seed & 0xFFu) | (high & 0xFFFF00u);
    // Randomize returns Empty.
    return TVbsValue();
}

// Each entry gives the name, the fewest and most arguments, and the handler.
constexpr TVbsBuiltin kBuiltins[] = {
    {"Int", 1, 1, Int},         {"Fix", 1, 1, Fix},
    {"Round", 1, 2, Round},     {"Abs", 1, 1, Abs},
    {"Sgn", 1, 1, Sgn},         {"Sqr", 1, 1, Real<SqrOf>},
    {"Exp", 1, 1, Real<ExpOf>}, {"Log", 1, 1, Real<LogOf>},
    {"Sin", 1, 1, Real<SinOf>}, {"Cos", 1, 1, Real<CosOf>},
    {"Tan", 1, 1, Real<TanOf>}, {"Atn", 1, 1, Real<AtnOf>},
    {"Rnd", 0, 1, Rnd},         {"Randomize", 0, 1, Randomize},
};

}  // namespace

std::span<const TVbsBuiltin> VbsMathBuiltins() { return kBuiltins; }

}  // namespace lum
