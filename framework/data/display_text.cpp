#include "framework/data/display_text.h"

#include "framework/format/date_time_format.h"
#include "framework/format/format_settings.h"
#include "framework/format/number_format.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace lum {

QString FieldGeneralText(double value, int precision)
{
    precision = std::clamp(precision, 1, 15);
    if (precision < 15 && std::isfinite(value)) {
        // Round to the precision first; the general layout then drops the
        // trailing zeros.
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, value);
        value = std::strtod(buf, nullptr);
    }
    return FloatToStr(value);
}

QString FieldCurrencyText(double value)
{
    const TFormatSettings& settings = FormatSettings();
    const int decimals = std::clamp(settings.currencyDecimals, 0, 18);
    QString mask = QStringLiteral("#,##0");
    if (decimals > 0)
        mask += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    const QString amount = FormatFloat(mask, std::fabs(value), settings);
    const bool negative = value < 0 && amount.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return PlaceCurrency(amount, negative, settings);
}

QString FieldFormatFloat(const QString& mask, double value) { return FormatFloat(mask, value); }

QString FieldFormatDateTime(const QString& mask, TDateTime value) { return FormatDateTime(mask, value); }

QString FieldDateTimeText(TDateTime value, TFieldType type)
{
    if (type == ftDate)
        return DateToStr(value);
    if (type == ftTime)
        return TimeToStr(value);
    return DateTimeToStr(value);
}

}  // namespace lum
