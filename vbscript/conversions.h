// Conversions between the subtypes as the language makes them (CBool, CByte,
// CInt, CLng, CSng, CDbl, CCur, CDate, CStr) and the number texts they read
// and write. Texts are read and written with the program's format settings;
// objects convert through their default value. Failures raise the
// language's errors (13 Type mismatch, 6 Overflow, 94 Invalid use of Null).
#pragma once

#include "framework/format/format_settings.h"
#include "vbscript/value.h"

#include <QString>
#include <QStringView>

#include <cstdint>

namespace lum {

// Digits with the settings' decimal and thousands separators, an optional
// sign and exponent, or "&H"/"&O" numbers; blanks around are allowed.
bool VbsParseNumber(QStringView text, double& out, const TFormatSettings& settings = FormatSettings());

// 15 significant digits (7 for Single), fixed from 1E-5 up to 1E15 and
// otherwise "1.5E+20".
QString VbsDoubleText(double value, const TFormatSettings& settings = FormatSettings());
QString VbsSingleText(float value, const TFormatSettings& settings = FormatSettings());
// Up to four decimals, trailing zeros dropped.
QString VbsCurrencyText(int64_t scaled, const TFormatSettings& settings = FormatSettings());

// Ties to even; outside the type 6 Overflow.
int32_t VbsRoundToLong(double value);
int64_t VbsRoundToCurrency(double value);

// The value itself for anything but an object; an object gives its default
// value (Nothing: 91).
TVbsValue VbsPrimitive(const TVbsValue& value);

bool VbsToBoolean(const TVbsValue& value);
uint8_t VbsToByte(const TVbsValue& value);
int16_t VbsToInteger(const TVbsValue& value);
int32_t VbsToLong(const TVbsValue& value);
float VbsToSingle(const TVbsValue& value);
double VbsToDouble(const TVbsValue& value);
int64_t VbsToCurrency(const TVbsValue& value);
double VbsToDate(const TVbsValue& value);
QString VbsToString(const TVbsValue& value);  // Null: 94
QString VbsToText(const TVbsValue& value);    // as "&" reads it: Null and Empty are ""

// A numeric subtype for arithmetic: strings become Double, Empty stays;
// Null stays Null. Objects give their default value.
TVbsValue VbsToNumber(const TVbsValue& value);
// True when CDbl would accept the value (IsNumeric).
bool VbsIsNumeric(const TVbsValue& value);

// A date inside 100-01-01 .. 9999-12-31, else 6 Overflow.
double VbsCheckDate(double value);
constexpr double kVbsMinDate = -657434.0;         // 100-01-01
constexpr double kVbsMaxDate = 2958465.99999999;  // 9999-12-31 23:59:59

}  // namespace lum
