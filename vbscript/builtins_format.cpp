// FormatNumber, FormatCurrency, FormatPercent and FormatDateTime, laid out
// with the program's format settings. The tristate arguments take True
// (-1), False (0) or vbUseDefault (-2).
#include "framework/core/exceptions.h"
#include "framework/format/date_time_format.h"
#include "framework/format/decimal_digits.h"
#include "framework/format/number_format.h"
#include "vbscript/builtins.h"
#include "vbscript/conversions.h"
#include "vbscript/date_text.h"
#include "vbscript/errors.h"

namespace lum {

namespace {

// The tristate value that leaves a choice to the format settings.
constexpr int kUseDefault = -2;

int Tristate(TVbsBuiltinCall& c, int i)
{
    // An omitted tristate counts as vbUseDefault; only -2, -1 and 0 are accepted, so 1 is invalid.
    const int32_t v = c.Long(i, kUseDefault);
    if (v < kUseDefault || v > 0)
        c.Invalid();
    return v;
}

struct TNumberLayout {
    int decimals = 2;
    bool leadingDigit = true;
    bool parens = false;
    bool group = true;
};

// Arguments 1..4 of the three number formats.
TNumberLayout LayoutArgs(TVbsBuiltinCall& c, int defaultDecimals)
{
    TNumberLayout l;
    // -1, the default, takes the caller's default decimal count; up to 255 decimals are accepted.
    const int32_t decimals = c.Long(1, -1);
    if (decimals < -1 || decimals > 255)
        c.Invalid();
    l.decimals = decimals == -1 ? defaultDecimals : decimals;
    const int leading = Tristate(c, 2), parens = Tristate(c, 3), group = Tristate(c, 4);
    // The leading digit and grouping stay on unless the argument is False, so vbUseDefault keeps
    // them; parentheses appear only when it is True.
    l.leadingDigit = leading != 0;
    l.parens = parens == -1;
    l.group = group != 0;
    return l;
}

// The unsigned amount text.
QString Amount(double value, const TNumberLayout& l)
{
    const TFormatSettings& s = FormatSettings();
    QString text = FixedText(std::fabs(value), l.decimals, s.decimalSeparator, l.group ? s.thousandSeparator : QChar());
    // Without a leading digit, "0.50" becomes ".50"; only a lone 0 directly before the decimal
    // separator is removed.
    if (!l.leadingDigit && text.startsWith(QLatin1String("0")) && text.size() > 1 && text.at(1) == s.decimalSeparator)
        text.remove(0, 1);
    return text;
}

bool IsNegative(double value, const TNumberLayout& l)
{
    // The sign is judged after rounding to the shown decimals, so -0.001 with two decimals reads
    // "0.00", not "-0.00".
    TDecimalDigits d(value);
    d.RoundToDecimals(l.decimals);
    return value < 0 && !d.IsZero();
}

double NumberArg(TVbsBuiltinCall& c)
{
    if (c[0].IsNull())
        ThrowVbs(kVbsInvalidNull, c.Name());
    return VbsToDouble(c[0]);
}

QString Signed(const QString& amount, bool negative, bool parens)
{
    if (!negative)
        return amount;
    return parens ? u'(' + amount + u')' : u'-' + amount;
}

TVbsValue FormatNumber(TVbsBuiltinCall& c)
{
    const double v = NumberArg(c);
    const TNumberLayout l = LayoutArgs(c, 2);
    return TVbsValue::String(Signed(Amount(v, l), IsNegative(v, l), l.parens));
}

TVbsValue FormatPercent(TVbsBuiltinCall& c)
{
    // The value is scaled before formatting, so 0.5 shows as "50.00%".
    const double v = NumberArg(c) * 100.0;
    const TNumberLayout l = LayoutArgs(c, 2);
    return TVbsValue::String(Signed(Amount(v, l), IsNegative(v, l), l.parens) + u'%');
}

TVbsValue FormatCurrency(TVbsBuiltinCall& c)
{
    const double v = NumberArg(c);
    const TFormatSettings& s = FormatSettings();
    const TNumberLayout l = LayoutArgs(c, s.currencyDecimals);
    const bool negative = IsNegative(v, l);
    // The parentheses tristate picks the currency layout: True forces layout 0, False layout 1,
    // and vbUseDefault keeps the settings' negative layout.
    const int parens = Tristate(c, 3);
    int format = negative ? s.negCurrFormat : s.currencyFormat;
    if (negative && parens == -1)
        format = 0;  // ($1)
    if (negative && parens == 0)
        format = 1;  // -$1
    return TVbsValue::String(PlaceCurrency(Amount(v, l), negative, format, s.currencyString));
}

TVbsValue FormatDateTime(TVbsBuiltinCall& c)
{
    if (c[0].IsNull())
        ThrowVbs(kVbsInvalidNull, c.Name());
    const double v = VbsToDate(c[0]);
    // Kind 0, the default, is VbsDateText's general form; 1 to 4 use the long date, short date,
    // long time and "hh:nn" patterns, any other kind is invalid, and a conversion error from
    // formatting becomes an invalid call too.
    const int32_t kind = c.Long(1, 0);
    const TFormatSettings& s = FormatSettings();
    try {
        switch (kind) {
        case 0: return TVbsValue::String(VbsDateText(v, s));
        case 1: return TVbsValue::String(lum::FormatDateTime(s.longDateFormat, v, s));
        case 2: return TVbsValue::String(lum::FormatDateTime(s.shortDateFormat, v, s));
        case 3: return TVbsValue::String(lum::FormatDateTime(s.longTimeFormat, v, s));
        case 4: return TVbsValue::String(lum::FormatDateTime(QStringLiteral("hh:nn"), v, s));
        default: c.Invalid();
        }
    } catch (const EConvertError&) {
        c.Invalid();
    }
}

constexpr TVbsBuiltin kBuiltins[] = {
    {"FormatNumber", 1, 5, FormatNumber},
    {"FormatCurrency", 1, 5, FormatCurrency},
    {"FormatPercent", 1, 5, FormatPercent},
    {"FormatDateTime", 1, 2, FormatDateTime},
};

}  // namespace

std::span<const TVbsBuiltin> VbsFormatBuiltins() { return kBuiltins; }

}  // namespace lum
