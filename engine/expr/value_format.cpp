/*
 * Wraps the framework's locale formatting for expressions: the decimal separator comes from
 * FormatSettings. Conversions refuse infinite and NaN numbers. QREvStrToFloat leaves value
 * untouched when it fails, and QREvFormatFloat turns a formatting exception into false, so no
 * exception passes out to the evaluator.
 */
#include "engine/expr/value_format.h"

#include "framework/core/exceptions.h"
#include "framework/format/conversions.h"
#include "framework/format/date_time_format.h"
#include "framework/format/format_settings.h"
#include "framework/format/number_format.h"

#include <cmath>

namespace lum {

QChar QREvDecimalSeparator()
{
    return FormatSettings().decimalSeparator;
}

bool QREvStrToFloat(const QString& text, double& value)
{
    double v = 0;
    // A text that parses to infinity or NaN counts as not a number, the same as unparsable text.
    if (!TryStrToFloat(text, v) || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

QString QREvLongTimeText(TDateTime value)
{
    return TimeToStr(value);
}

QString QREvShortDateText(TDateTime value)
{
    return DateToStr(value);
}

bool QREvFormatFloat(const QString& mask, double value, QString& text)
{
    if (!std::isfinite(value))
        return false;
    try {
        text = FormatFloat(mask, value);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

}  // namespace lum
