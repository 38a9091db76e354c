/*
 * Converts text typed for a query parameter into a value of the parameter's field type.
 * SetParamFromText picks the conversion by DataType: whole numbers are range-checked, floats must
 * be finite, and dates and times must match fixed Qt formats. Every refusal goes through
 * NotConverted, which throws EConvertError before any setter runs, so a rejected text leaves the
 * parameter unchanged.
 */
#include "document/param_text.h"

#include "framework/core/date_time.h"
#include "framework/core/exceptions.h"
#include "framework/data/params.h"
#include "framework/format/conversions.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

#include <cmath>
#include <limits>

namespace lum {

namespace {

[[noreturn]] void NotConverted(const TParam& param, const QString& text, const QString& expected)
{
    throw EConvertError(QStringLiteral("Parameter %1: \"%2\" is not %3").arg(param.Name(), text, expected));
}

// A whole number of the parameter's type; a number outside it is refused,
// never wrapped.
int64_t WholeNumber(const TParam& param, const QString& text, int64_t low, int64_t high)
{
    int64_t value = 0;
    // The limits come from the caller, so "70000" for ftSmallint (-32768 to 32767) throws instead
    // of being cast to 4464.
    if (!TryStrToInt64(text, value) || value < low || value > high)
        NotConverted(param, text.trimmed(), QStringLiteral("a whole number from %1 to %2").arg(low).arg(high));
    return value;
}

double Number(const TParam& param, const QString& text, const TFormatSettings& notation)
{
    double value = 0;
    // A parsed infinity or NaN is refused as well, so a float parameter only ever receives a
    // finite value.
    if (!TryStrToFloat(text.trimmed(), value, notation) || !std::isfinite(value))
        NotConverted(param, text.trimmed(), QStringLiteral("a number"));
    return value;
}

bool IsNumericType(TFieldType type)
{
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
    case ftFloat:
    case ftCurrency:
    case ftBCD: return true;
    default: return false;
    }
}

QTime ToTime(const QString& text)
{
    // The formats are tried in order and each must match the whole text: "12:30" fails hh:mm:ss
    // and matches hh:mm, while a text with milliseconds matches only the third format.
    for (const char* format : {"hh:mm:ss", "hh:mm", "hh:mm:ss.zzz"}) {
        const QTime t = QTime::fromString(text, QLatin1String(format));
        if (t.isValid())
            return t;
    }
    return {};
}

QDate ToDate(const QString& text) { return QDate::fromString(text, QStringLiteral("yyyy-MM-dd")); }

QDateTime ToDateTime(const QString& text)
{
    // A text that is a date alone becomes midnight of that day; only otherwise is the text split
    // into a date and a time.
    if (const QDate dateOnly = ToDate(text); dateOnly.isValid())
        return QDateTime(dateOnly, QTime(0, 0));
    static const QRegularExpression separator(QStringLiteral("[ T]"));
    // The date part holds only digits and dashes, so the first blank or T is the split point, and
    // the rest is trimmed before it is read as a time.
    const qsizetype at = text.indexOf(separator);
    if (at < 0)
        return {};
    const QDate date = ToDate(text.left(at));
    const QTime time = ToTime(text.mid(at + 1).trimmed());
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

}  // namespace

bool SetParamFromText(TParam& param, const QString& text, const TFormatSettings& notation)
{
    const TFieldType type = param.DataType();
    // A number left empty stays without a value rather than stopping the run.
    if (IsNumericType(type) && text.trimmed().isEmpty()) {
        param.SetValue(Variant::Null());
        return true;
    }
    const QString trimmed = text.trimmed();
    switch (type) {
    case ftString:
    case ftFixedChar:
    // String, memo and unknown types store the text with its blanks; every other branch works on
    // the trimmed text.
    case ftWideString: param.SetValue(Variant(text)); break;
    case ftMemo: param.SetAsMemo(text); break;
    case ftUnknown: param.SetAsString(text); break;
    case ftSmallint: param.SetAsSmallInt(static_cast<int16_t>(WholeNumber(param, text, -32768, 32767))); break;
    case ftInteger:
    case ftAutoInc:
        param.SetAsInteger(static_cast<int32_t>(
            WholeNumber(param, text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
        break;
    case ftWord: param.SetAsWord(static_cast<uint16_t>(WholeNumber(param, text, 0, 65535))); break;
    case ftLargeint:
        param.SetAsLargeInt(
            WholeNumber(param, text, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()));
        break;
    case ftFloat: param.SetAsFloat(Number(param, text, notation)); break;
    case ftCurrency: param.SetAsCurrency(Number(param, text, notation)); break;
    case ftBCD: param.SetAsBCD(Number(param, text, notation)); break;
    case ftBoolean:
        // Only true and false in any letter case, 1 and 0 are accepted; "yes" throws.
        if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || trimmed == QLatin1String("1"))
            param.SetAsBoolean(true);
        else if (trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || trimmed == QLatin1String("0"))
            param.SetAsBoolean(false);
        else
            NotConverted(param, trimmed, QStringLiteral("a Boolean (true, false, 1 or 0)"));
        break;
    case ftDate: {
        const QDate d = ToDate(trimmed);
        if (!d.isValid())
            NotConverted(param, trimmed, QStringLiteral("a date (yyyy-MM-dd)"));
        param.SetAsDate(FromQDate(d));
        break;
    }
    case ftTime: {
        const QTime t = ToTime(trimmed);
        if (!t.isValid())
            NotConverted(param, trimmed, QStringLiteral("a time (hh:mm or hh:mm:ss)"));
        // Milliseconds are carried over, so a time matched by hh:mm:ss.zzz keeps them.
        param.SetAsTime(EncodeTime(t.hour(), t.minute(), t.second(), t.msec()));
        break;
    }
    case ftDateTime: {
        const QDateTime dt = ToDateTime(trimmed);
        if (!dt.isValid())
            NotConverted(param, trimmed, QStringLiteral("a date-time (yyyy-MM-dd hh:mm:ss)"));
        param.SetAsDateTime(FromQDateTime(dt));
        break;
    }
    // A type with no branch here returns false and leaves the parameter untouched.
    default: return false;
    }
    return true;
}

}  // namespace lum
