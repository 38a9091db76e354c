// The texts fields show: every number and date a field displays goes through
// these few functions, which hand over to the formatting library with the
// process-wide format settings.
#pragma once

#include "framework/core/date_time.h"
#include "framework/data/field_types.h"

#include <QString>

namespace lum {

// General format with up to precision significant digits (1..15).
QString FieldGeneralText(double value, int precision);
// Money: the settings' currency layout and decimals.
QString FieldCurrencyText(double value);
// A numeric mask ("#,##0.00", "0.0;(0.0);-").
QString FieldFormatFloat(const QString& mask, double value);
// A date-time mask ("dd/mm/yyyy hh:nn").
QString FieldFormatDateTime(const QString& mask, TDateTime value);
// Without a mask: the date, the time, or both (the time left out at midnight).
QString FieldDateTimeText(TDateTime value, TFieldType type);

}  // namespace lum
