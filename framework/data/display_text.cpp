#include "framework/data/display_text.h"

#include "framework/format/date_time_format.h"
#include "framework/format/format_settings.h"
#include "framework/format/number_format.h"

#include <algorithm>
#include <array>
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
    // The amount's mask for each number of decimals, made once: money
    // columns show one for every record.
    static const std::array<QString, 19> kMasks = [] {
        std::array<QString, 19> masks;
        for (int decimals = 0; decimals < static_cast<int>(masks.size()); ++decimals)
            masks[decimals] = decimals == 0 ? QStringLiteral("#,##0")
                                            : QStringLiteral("#,##0.") + QString(decimals, QLatin1Char('0'));
        return masks;
    }();
    const QString amount =
        FormatFloat(kMasks[std::clamp(settings.currencyDecimals, 0, 18)], std::fabs(value), settings);
    // An amount that shows as zero has no sign.
    const bool negative =
        value < 0 && std::any_of(amount.begin(), amount.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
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
