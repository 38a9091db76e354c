// Dates as text: reading a date and time from a string in the order of the
// program's format settings (CDate, IsDate, DateValue), reading the source
// literal "#m/d/yyyy h:mm:ss PM#" always in US order, and writing a date as
// CStr shows it.
#pragma once

#include "framework/format/format_settings.h"

#include <QString>
#include <QStringView>

namespace lum {

// Days since 1899-12-30 with the time as the fraction (before that day the
// fraction still counts forward from midnight, as the platform stores it).
bool VbsParseDate(QStringView text, double& out, const TFormatSettings& settings);
bool VbsParseDateLiteral(QStringView text, double& out);

// The short date, the long time, or both: a date without time shows no
// time, a time on day 0 shows no date.
QString VbsDateText(double value, const TFormatSettings& settings);

// A date from its parts; the time part of a value before day 0 counts
// forward from midnight.
double VbsJoinDateTime(double datePart, double timePart);

// Years of one or two digits: 0-29 are 2000-2029, 30-99 are 1930-1999.
int VbsExpandYear(int year, int digits);

}  // namespace lum
