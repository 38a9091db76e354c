// Text to numbers, dates and times under the settings' conventions. The
// StrTo... functions raise EConvertError with a message naming the text; the
// TryStrTo... ones report failure and leave `out` unchanged.
#pragma once

#include "framework/core/date_time.h"
#include "framework/format/format_settings.h"

#include <QString>

#include <cstdint>

namespace lum {

// Decimal digits with an optional sign, or hexadecimal after "$" or "0x"
// (hex takes the type's full width, so "$FFFFFFFF" is -1); blanks around the
// number are allowed.
int32_t StrToInt(const QString& text);
int64_t StrToInt64(const QString& text);
bool TryStrToInt(const QString& text, int32_t& out);
bool TryStrToInt64(const QString& text, int64_t& out);

// [sign] digits [separator digits] [E [sign] digits], with the settings'
// decimal separator and no grouping.
double StrToFloat(const QString& text, const TFormatSettings& settings = FormatSettings());
bool TryStrToFloat(const QString& text, double& out, const TFormatSettings& settings = FormatSettings());
// For values read back from files and settings: "." is accepted as well as
// the settings' separator.
double StrToFloatStored(const QString& text, const TFormatSettings& settings = FormatSettings());
bool TryStrToFloatStored(const QString& text, double& out, const TFormatSettings& settings = FormatSettings());

// Two or three numbers split by the date separator, in the order of the
// short date format; without a year the current one is taken, and a year of
// one or two digits falls in the century window.
TDateTime StrToDate(const QString& text, const TFormatSettings& settings = FormatSettings());
bool TryStrToDate(const QString& text, TDateTime& out, const TFormatSettings& settings = FormatSettings());
// Hours, then minutes, seconds and milliseconds split by the time separator
// (milliseconds after the decimal separator or "."), with an optional AM/PM
// marker before or after; hours alone need the marker.
TDateTime StrToTime(const QString& text, const TFormatSettings& settings = FormatSettings());
bool TryStrToTime(const QString& text, TDateTime& out, const TFormatSettings& settings = FormatSettings());
// A date, optionally followed by a time; or a time alone (on day 0).
TDateTime StrToDateTime(const QString& text, const TFormatSettings& settings = FormatSettings());
bool TryStrToDateTime(const QString& text, TDateTime& out, const TFormatSettings& settings = FormatSettings());

}  // namespace lum
