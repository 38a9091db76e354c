// A parameter's value typed as text, converted to the parameter's type: the
// one conversion behind the parameter prompt's edit fields and the render
// tool's command line.
#pragma once

#include "framework/format/format_settings.h"

#include <QString>

namespace lum {

class TParam;

// Strings as they stand; whole numbers inside the type's range (refused,
// never wrapped; "$" or "0x" for hexadecimal); floats with the notation's
// decimal separator; Booleans as true, false, 1 or 0; dates as yyyy-MM-dd,
// times as hh:mm[:ss[.zzz]], date-times as a date, then a blank or "T" and a
// time. An empty text makes a number null. EConvertError naming the
// parameter when the text does not convert; the parameter is then unchanged.
// False, with nothing changed, for a type no text gives (blobs, cursors ...).
bool SetParamFromText(TParam& param, const QString& text, const TFormatSettings& notation);

}  // namespace lum
