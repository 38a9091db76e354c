/*
 * Converts script values between subtypes and between numbers and text. Every converter first
 * dereferences its argument and sends objects through VbsDefaultValue, recursing on the result.
 * Number text is rebuilt into a plain C-locale string for std::from_chars, or read as a hex or
 * octal pattern. Output text comes from TDecimalDigits rounded to 15 or 7 significant digits. Byte
 * and Integer are derived from VbsToLong, and failures are raised through ThrowVbs with type
 * mismatch, overflow or invalid-use-of-Null.
 */
#include "vbscript/conversions.h"

#include "framework/format/decimal_digits.h"
#include "vbscript/date_text.h"
#include "vbscript/errors.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace lum {

namespace {

// Only space and tab count as blanks around a number.
bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

// "&H1F", "&O17": 32-bit patterns, so "&HFFFFFFFF" is -1.
bool ParseRadix(QStringView t, double& out)
{
    // At least "&H" or "&O" plus one digit is needed. Any other kind letter fails.
    if (t.size() < 3 || t[0] != u'&')
        return false;
    const QChar kind = t[1].toUpper();
    const int radix = kind == u'H' ? 16 : kind == u'O' ? 8 : 0;
    if (!radix)
        return false;
    uint64_t v = 0;
    for (qsizetype i = 2; i < t.size(); ++i) {
        // Letters outside the radix, and any other character, get 99 so that the radix test below
        // rejects them.
        const int d = QChar(t[i]).isDigit() ? t[i].unicode() - u'0'
            : radix == 16 && QChar(t[i]).toUpper() >= u'A' && QChar(t[i]).toUpper() <= u'F'
            ? QChar(t[i]).toUpper().unicode() - u'A' + 10
            : 99;
        if (d >= radix)
            return false;
        v = v * radix + d;
        // The check runs after every digit, so v stays below 2^32 and the next multiply cannot
        // overflow 64 bits.
        if (v > 0xFFFFFFFFull)
            return false;
    }
    // Hex with at most four digits becomes an Integer, so "&HFFFF" gives -1. "&H10000" and every
    // octal value become a Long.
    out = v <= 0xFFFF && t.size() <= 6 && radix == 16 ? static_cast<int16_t>(v)
                                                      : static_cast<int32_t>(static_cast<uint32_t>(v));
    return true;
}

// Writes one leading digit, the rest after the separator, and a signed exponent of at least two
// digits. Digits 1,5 at scientific exponent 20 give "1.5E+20", and exponent -7 gives "E-07".
QString ExponentForm(const TDecimalDigits& d, QChar sep)
{
    QString out;
    if (d.Negative())
        out += u'-';
    out += d.Digit(0);
    if (d.Count() > 1) {
        out += sep;
        for (int i = 1; i < d.Count(); ++i)
            out += d.Digit(i);
    }
    const int e = d.Exponent() - 1;
    out += e < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
    const int a = std::abs(e);
    if (a < 10)
        out += u'0';
    out += QString::number(a);
    return out;
}

QString FloatText(double value, int significant, QChar sep)
{
    // Both zeros print as "0", and non-finite values print as words, before any digits are taken.
    if (value == 0)
        return QStringLiteral("0");
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("NaN")
            : value > 0          ? QStringLiteral("Infinity")
                                 : QStringLiteral("-Infinity");
    TDecimalDigits d(value);
    d.RoundToSignificant(significant);
    const int e = d.Exponent() - 1;  // scientific exponent
    // Fixed notation covers scientific exponents -5 to 14, so 0.00001 stays fixed while 1E15 and
    // 0.000001 use exponent form.
    if (e < -5 || e >= 15)
        return ExponentForm(d, sep);
    QString out;
    if (d.Negative())
        out += u'-';
    // Below 1 the text is "0", the separator, -e-1 zeros and then all digits. For example, 0.00123
    // has e = -3 and gives "0.00123".
    if (e < 0) {
        out += u'0';
        out += sep;
        out += QString(-e - 1, u'0');
        for (int i = 0; i < d.Count(); ++i)
            out += d.Digit(i);
        return out;
    }
    // From 1 upward the integer digits come first, and only digits past Exponent() follow the
    // separator. For example, 1234.5 gives "1234" then ".5".
    out += d.IntegerDigits();
    if (d.Count() > d.Exponent()) {
        out += sep;
        for (int i = d.Exponent(); i < d.Count(); ++i)
            out += d.Digit(i);
    }
    return out;
}

[[noreturn]] void Mismatch() { ThrowVbs(kVbsTypeMismatch); }

// A whole number's digits, written straight into one string of its size.
QString WholeNumberText(int32_t value)
{
    char16_t digits[12];
    int n = 0;
    // Negating through uint32_t keeps INT32_MIN exact, since 2147483648 fits unsigned. Ten digits
    // plus a sign fit the buffer.
    uint32_t a = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    do {
        digits[n++] = static_cast<char16_t>(u'0' + a % 10);
        a /= 10;
    } while (a);
    const int sign = value < 0 ? 1 : 0;
    // The digits were collected lowest first, so they are copied backward into a string allocated
    // at its final size.
    QString s(n + sign, Qt::Uninitialized);
    QChar* out = s.data();
    if (sign)
        *out++ = u'-';
    while (n)
        *out++ = QChar(digits[--n]);
    return s;
}

}  // namespace

bool VbsParseNumber(QStringView text, double& out, const TFormatSettings& settings)
{
    qsizetype b = 0, e = text.size();
    while (b < e && IsBlank(text[b]))
        ++b;
    while (e > b && IsBlank(text[e - 1]))
        --e;
    // Only spaces and tabs are trimmed. Other whitespace makes the text fail.
    QStringView t = text.mid(b, e - b);
    if (t.isEmpty())
        return false;
    if (t[0] == u'&')
        return ParseRadix(t, out);
    // Rebuild a plain "C" number: sign, digits, '.', exponent.
    std::string plain;
    plain.reserve(static_cast<size_t>(t.size()));
    qsizetype i = 0;
    // Blanks may follow the sign, so "- 5" reads as -5. A plus sign adds nothing.
    if (t[i] == u'+' || t[i] == u'-') {
        if (t[i] == u'-')
            plain += '-';
        ++i;
        while (i < t.size() && IsBlank(t[i]))
            ++i;
    }
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            plain += static_cast<char>(c.unicode());
            digits = true;
        } else if (c == settings.decimalSeparator && !point) {
            plain += '.';
            point = true;
        } else if (!point && !settings.thousandSeparator.isNull() && c == settings.thousandSeparator && digits) {
            continue;
        } else {
            break;
        }
    }
    if (!digits)
        return false;
    // D or d is accepted like E as the exponent mark, and the exponent must have at least one
    // digit, so "1E" fails.
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E' || t[i] == u'd' || t[i] == u'D')) {
        plain += 'e';
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
            plain += static_cast<char>(t[i++].unicode());
        bool expDigits = false;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
            plain += static_cast<char>(t[i++].unicode());
            expDigits = true;
        }
        if (!expDigits)
            return false;
    }
    if (i != t.size())
        return false;
    double v = 0;
    const auto res = std::from_chars(plain.data(), plain.data() + plain.size(), v);
    // Leftover characters make from_chars fail, and so does a result out of double range such as
    // "1e400".
    if (res.ec != std::errc() || res.ptr != plain.data() + plain.size() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

QString VbsDoubleText(double value, const TFormatSettings& settings)
{
    return FloatText(value, 15, settings.decimalSeparator);
}

QString VbsSingleText(float value, const TFormatSettings& settings)
{
    return FloatText(static_cast<double>(value), 7, settings.decimalSeparator);
}

QString VbsCurrencyText(int64_t scaled, const TFormatSettings& settings)
{
    const bool negative = scaled < 0;
    // Taking the magnitude as unsigned keeps INT64_MIN exact.
    const uint64_t a = negative ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
    QString out = negative ? QStringLiteral("-") : QString();
    out += QString::number(a / 10000);
    uint64_t frac = a % 10000;
    if (frac) {
        // The fraction is padded to four places and then stripped of trailing zeros. Scaled 15000
        // gives "1.5", and -12345678 gives "-1234.5678".
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(u'0'))
            f.chop(1);
        out += settings.decimalSeparator;
        out += f;
    }
    return out;
}

int32_t VbsRoundToLong(double value)
{
    // nearbyint follows the current rounding mode, which by default rounds ties to even: 2.5 gives
    // 2 and 3.5 gives 4.
    const double r = std::nearbyint(value);
    // The negated range test also rejects NaN as an overflow.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        ThrowVbs(kVbsOverflow);
    return static_cast<int32_t>(r);
}

int64_t VbsRoundToCurrency(double value)
{
    const double r = std::nearbyint(value * 10000.0);
    // The upper bound is exclusive because 2^63 does not fit in int64_t.
    if (!(r >= -9.2233720368547758e18 && r < 9.2233720368547758e18))
        ThrowVbs(kVbsOverflow);
    return static_cast<int64_t>(r);
}

TVbsValue VbsPrimitive(const TVbsValue& value)
{
    const TVbsValue& v = value.Deref();
    if (v.IsObject())
        return VbsDefaultValue(v.AsObject());
    return v;
}

bool VbsToBoolean(const TVbsValue& value)
{
    const TVbsValue& v = value.Deref();
    switch (v.Type()) {
    case TVbsType::Empty: return false;
    case TVbsType::Null: ThrowVbs(kVbsInvalidNull);
    case TVbsType::Boolean: return v.AsBoolean();
    case TVbsType::Byte:
    case TVbsType::Integer:
    case TVbsType::Long: return v.IntegralValue() != 0;
    case TVbsType::Single: return v.AsSingle() != 0;
    case TVbsType::Double:
    case TVbsType::Date: return v.AsDouble() != 0;
    case TVbsType::Currency: return v.AsCurrency() != 0;
    case TVbsType::String: {
        // Whitespace is trimmed here, then "true" and "false" in any case are tried before
        // numbers. For example, " TRUE " gives True and "0" gives False.
        const QString t = v.AsString().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        double d = 0;
        if (VbsParseNumber(t, d))
            return d != 0;
        Mismatch();
    }
    case TVbsType::Object: return VbsToBoolean(VbsDefaultValue(v.AsObject()));
    default: Mismatch();
    }
}

double VbsToDouble(const TVbsValue& value)
{
    const TVbsValue& v = value.Deref();
    switch (v.Type()) {
    case TVbsType::Empty: return 0;
    case TVbsType::Null: ThrowVbs(kVbsInvalidNull);
    case TVbsType::Boolean:
    case TVbsType::Byte:
    case TVbsType::Integer:
    case TVbsType::Long: return v.IntegralValue();
    case TVbsType::Single: return v.AsSingle();
    case TVbsType::Double:
    case TVbsType::Date: return v.AsDouble();
    // Currency is stored scaled by 10000, so 15000 reads as 1.5.
    case TVbsType::Currency: return static_cast<double>(v.AsCurrency()) / 10000.0;
    case TVbsType::String: {
        double d = 0;
        if (!VbsParseNumber(v.AsString(), d))
            Mismatch();
        return d;
    }
    case TVbsType::Object: return VbsToDouble(VbsDefaultValue(v.AsObject()));
    default: Mismatch();
    }
}

int32_t VbsToLong(const TVbsValue& value)
{
    const TVbsValue& v = value.Deref();
    if (v.IsIntegral())
        return v.IntegralValue();
    if (v.Type() == TVbsType::Currency) {
        // Ties to even on the exact ten-thousandths.
        const int64_t c = v.AsCurrency();
        // C++ division truncates, so a negative amount has a negative remainder, and both halves
        // of the tie test are needed. 2.5 stays 2, 3.5 becomes 4, -2.5 stays -2 and -3.5 becomes
        // -4.
        int64_t q = c / 10000, r = c % 10000;
        if (r > 5000 || (r == 5000 && (q & 1)))
            ++q;
        if (r < -5000 || (r == -5000 && (q & 1)))
            --q;
        if (q < INT32_MIN || q > INT32_MAX)
            ThrowVbs(kVbsOverflow);
        return static_cast<int32_t>(q);
    }
    return VbsRoundToLong(VbsToDouble(v));
}

int16_t VbsToInteger(const TVbsValue& value)
{
    // The range is tested after rounding, so 32767.5 rounds to 32768 and overflows.
    const int32_t l = VbsToLong(value);
    if (l < -32768 || l > 32767)
        ThrowVbs(kVbsOverflow);
    return static_cast<int16_t>(l);
}

uint8_t VbsToByte(const TVbsValue& value)
{
    // 255.5 rounds to 256 and overflows, while 254.5 rounds to 254.
    const int32_t l = VbsToLong(value);
    if (l < 0 || l > 255)
        ThrowVbs(kVbsOverflow);
    return static_cast<uint8_t>(l);
}

float VbsToSingle(const TVbsValue& value)
{
    const double d = VbsToDouble(value);
    if (std::fabs(d) > std::numeric_limits<float>::max())
        ThrowVbs(kVbsOverflow);
    return static_cast<float>(d);
}

int64_t VbsToCurrency(const TVbsValue& value)
{
    const TVbsValue& v = value.Deref();
    if (v.Type() == TVbsType::Currency)
        return v.AsCurrency();
    // Integral values are scaled in 64 bits without passing through double, so every Long converts
    // exactly.
    if (v.IsIntegral())
        return static_cast<int64_t>(v.IntegralValue()) * 10000;
    return VbsRoundToCurrency(VbsToDouble(v));
}

double VbsCheckDate(double value)
{
    // The negated test also rejects NaN.
    if (!(value >= kVbsMinDate && value <= kVbsMaxDate))
        ThrowVbs(kVbsOverflow);
    return value;
}

double VbsToDate(const TVbsValue& value)
{
    const TVbsValue& v = value.Deref();
    switch (v.Type()) {
    case TVbsType::Date: return v.AsDate();
    case TVbsType::String: {
        double d = 0;
        // Strings are read with the current format settings. A text that is not a date is a type
        // mismatch, even if it is a number.
        if (VbsParseDate(v.AsString(), d, FormatSettings()))
            return d;
        Mismatch();
    }
    case TVbsType::Object: return VbsToDate(VbsDefaultValue(v.AsObject()));
    // A Date is returned unchecked above. Every other subtype goes through its number and must lie
    // in the date range.
    default: return VbsCheckDate(VbsToDouble(v));
    }
}

QString VbsToString(const TVbsValue& value)
{
    const TVbsValue& v = value.Deref();
    switch (v.Type()) {
    case TVbsType::Empty: return QString();
    case TVbsType::Null: ThrowVbs(kVbsInvalidNull);
    case TVbsType::Boolean: return v.AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    case TVbsType::Byte:
    case TVbsType::Integer:
    case TVbsType::Long: return WholeNumberText(v.IntegralValue());
    case TVbsType::Single: return VbsSingleText(v.AsSingle());
    case TVbsType::Double: return VbsDoubleText(v.AsDouble());
    case TVbsType::Currency: return VbsCurrencyText(v.AsCurrency());
    case TVbsType::Date: return VbsDateText(v.AsDate(), FormatSettings());
    case TVbsType::String: return v.AsString();
    case TVbsType::Object: return VbsToString(VbsDefaultValue(v.AsObject()));
    default: Mismatch();
    }
}

QString VbsToText(const TVbsValue& value)
{
    const TVbsValue& v = value.Deref();
    if (v.IsString())
        return v.AsString();
    // Null and Empty read as an empty text here, where VbsToString would raise an error for Null.
    if (v.IsNull() || v.IsEmpty())
        return QString();
    return VbsToString(v);
}

TVbsValue VbsToNumber(const TVbsValue& value)
{
    const TVbsValue& v = value.Deref();
    switch (v.Type()) {
    // Only strings and objects change. Null, Empty, Boolean, Date and the numeric subtypes are
    // returned as they are.
    case TVbsType::String: return TVbsValue::Double(VbsToDouble(v));
    case TVbsType::Object: return VbsToNumber(VbsDefaultValue(v.AsObject()));
    case TVbsType::Array:
    case TVbsType::Error: Mismatch();
    default: return v;
    }
}

bool VbsIsNumeric(const TVbsValue& value)
{
    const TVbsValue& v = value.Deref();
    switch (v.Type()) {
    case TVbsType::Empty:
    case TVbsType::Boolean:
    case TVbsType::Byte:
    case TVbsType::Integer:
    case TVbsType::Long:
    case TVbsType::Single:
    case TVbsType::Double:
    case TVbsType::Currency: return true;
    case TVbsType::String: {
        double d = 0;
        return VbsParseNumber(v.AsString(), d);
    }
    case TVbsType::Object:
        // An object reference with no object counts as not numeric. Errors from its default value
        // count as not numeric too, instead of propagating.
        if (!v.AsObject())
            return false;
        try {
            return VbsIsNumeric(VbsDefaultValue(v.AsObject()));
        } catch (const TVbsError&) {
            return false;
        }
    // Dates, arrays, Null and errors are not numeric.
    default: return false;
    }
}

}  // namespace lum
