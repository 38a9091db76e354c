/*
 * Gives the expression evaluator its number and date text conventions. When the formatting
 * library's headers are present, these helpers follow the current format settings and its
 * formatters. Otherwise they use fixed conventions: '.' as the decimal separator, "HH:mm:ss" times
 * and "MM/dd/yyyy" dates, and masked float formatting always fails.
 */
#include "engine/ev_format.h"

#include "framework/core/exceptions.h"

#include <QLocale>

#include <cmath>

// The formatting library is built beside the engine; until its headers are in
// the tree the invariant conventions stand in.
#if __has_include("framework/format/number_format.h") && __has_include("framework/format/date_time_format.h")
#define LUM_EV_HAS_FORMAT 1
#include "framework/format/date_time_format.h"
#include "framework/format/format_settings.h"
#include "framework/format/number_format.h"
#else
#define LUM_EV_HAS_FORMAT 0
#endif

namespace lum {

QChar QREvDecimalSeparator()
{
#if LUM_EV_HAS_FORMAT
    return FormatSettings().decimalSeparator;
#else
    return QLatin1Char('.');
#endif
}

bool QREvStrToFloat(const QString& text, double& value)
{
    QString t = text;
    const QChar separator = QREvDecimalSeparator();
    // With a ',' separator, "1,5" becomes "1.5" and parses as 1.5. A dot is refused there, so
    // "1.5" fails. With '.' as the separator the text is parsed as it is.
    if (separator != QLatin1Char('.')) {
        if (t.contains(QLatin1Char('.')))
            return false;
        t.replace(separator, QLatin1Char('.'));
    }
    bool ok = false;
    value = QLocale::c().toDouble(t, &ok);
    // Text that parses to an infinity or NaN still counts as failure.
    return ok && std::isfinite(value);
}

QString QREvLongTimeText(TDateTime value)
{
#if LUM_EV_HAS_FORMAT
    return TimeToStr(value);
#else
    return ToQDateTime(value).time().toString(QStringLiteral("HH:mm:ss"));
#endif
}

QString QREvShortDateText(TDateTime value)
{
#if LUM_EV_HAS_FORMAT
    return DateToStr(value);
#else
    return ToQDateTime(value).date().toString(QStringLiteral("MM/dd/yyyy"));
#endif
}

bool QREvFormatFloat(const QString& mask, double value, QString& text)
{
#if LUM_EV_HAS_FORMAT
    // Non-finite values are refused before they reach the formatter, and a formatter exception
    // becomes false.
    if (!std::isfinite(value))
        return false;
    try {
        text = FormatFloat(mask, value);
        return true;
    } catch (const Exception&) {
        return false;
    }
#else
    return false;
#endif
}

}  // namespace lum
