// What expressions take from the locale's formatting: the decimal separator,
// number conversion and the date, time and numeric-mask texts. One place, so
// the evaluator and the functions agree with the rest of the program.
#pragma once

#include "framework/core/date_time.h"

#include <QChar>
#include <QString>

namespace lum {

QChar QREvDecimalSeparator();

// A float text written with the locale's decimal separator; false when it is
// not a number.
bool QREvStrToFloat(const QString& text, double& value);

QString QREvLongTimeText(TDateTime value);
QString QREvShortDateText(TDateTime value);

// value through a float-format mask ("0", "#", ".", ",", "E+", sections);
// false when the mask or the value cannot be formatted.
bool QREvFormatFloat(const QString& mask, double value, QString& text);

}  // namespace lum
