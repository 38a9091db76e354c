// Dates and times as text through a mask: d..dddddd, m..mmmm, yy, yyyy, h, hh,
// n, nn, s, ss, z, zzz, c, t, tt, am/pm, a/p, ampm, "/" and ":" for the
// settings' separators, and quoted text. "m" right after an hour token means
// minutes; tokens are read without regard to case.
#pragma once

#include "framework/core/date_time.h"
#include "framework/format/format_settings.h"

#include <QString>

namespace lum {

// An empty mask is "c": the short date, then the long time unless the value
// is exactly midnight. A value outside 0001-01-01 .. 9999-12-31 raises
// EConvertError.
QString FormatDateTime(const QString& mask, TDateTime value, const TFormatSettings& settings = FormatSettings());

QString DateToStr(TDateTime value, const TFormatSettings& settings = FormatSettings());      // short date
QString TimeToStr(TDateTime value, const TFormatSettings& settings = FormatSettings());      // long time
QString DateTimeToStr(TDateTime value, const TFormatSettings& settings = FormatSettings());  // "c"

}  // namespace lum
