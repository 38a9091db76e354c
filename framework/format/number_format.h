// Numbers as text: the general float format, masks ("#,##0.00", "0.0E+00",
// "0;(0);-"), currency layout and the locale-independent fixed format that
// file formats write.
#pragma once

#include "framework/format/format_settings.h"

#include <QString>

namespace lum {

// The general format: 15 significant digits with the settings' decimal
// separator.
QString FloatToStr(double value, const TFormatSettings& settings = FormatSettings());

// A value through a float mask: "0" a digit always shown, "#" a digit shown
// when significant, "." the decimal point, "," grouping, "E+"/"E-"/"e+"/"e-"
// scientific notation, quoted text copied; up to three sections
// positive;negative;zero. Halves round away from zero. An empty mask gives
// the general format.
QString FormatFloat(const QString& mask, double value, const TFormatSettings& settings = FormatSettings());
// FormatFloat without its shortcut for masks whose digits and point stand
// together: the tests hold the shortcut to what this gives.
QString FormatFloatTokenWalk(const QString& mask, double value, const TFormatSettings& settings);

// "%.Nf" with "." whatever the locale: numbers inside files.
QString FormatFixedInvariant(double value, int decimals);

// An unsigned amount text laid out with the currency symbol: a positive
// amount by `currencyFormat` (0..3), a negative one by `negCurrFormat` (0..15).
QString PlaceCurrency(const QString& amount, bool negative, int format, const QString& symbol);
QString PlaceCurrency(const QString& amount, bool negative, const TFormatSettings& settings);

}  // namespace lum
