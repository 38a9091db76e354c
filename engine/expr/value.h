// The value of an expression: integer, float, string, Boolean or an error
// carrying its message. Errors travel as values; only an unprepared evaluator
// raises.
#pragma once

#include <QString>

#include <cstdint>

namespace lum {

enum TQREvResultType : uint8_t { resInt, resDouble, resString, resBool, resError };

// Every text an expression produces is held to this many UTF-16 units.
constexpr int kQREvMaxString = 255;

// Cuts a text to kQREvMaxString units without splitting a surrogate pair.
QString QREvCut(const QString& text);

struct TQREvValue {
    TQREvResultType kind = resInt;
    int32_t intResult = 0;
    double dblResult = 0.0;
    QString strResult;  // the value of a string, the message of an error
    bool booResult = false;

    static TQREvValue Int(int32_t v);
    static TQREvValue Float(double v);
    static TQREvValue String(const QString& v);  // cut to kQREvMaxString
    static TQREvValue Boolean(bool v);
    static TQREvValue Error(const QString& message = QString());

    bool IsError() const { return kind == resError; }
    bool IsNumeric() const { return kind == resInt || kind == resDouble; }
    double AsFloat() const { return kind == resInt ? static_cast<double>(intResult) : dblResult; }
};

// A value on the heap, as function elements keep their evaluated arguments.
struct TQREvResultClass {
    TQREvValue EvResult;
};

// The value as text, as operators convert mixed kinds: integers as decimal
// digits, floats in the general format with the locale's decimal separator,
// Booleans as "True" or "False", strings and messages as they are.
QString QREvValueText(const TQREvValue& value);

// "numeric", "string" or "boolean", as messages name a kind.
QString QREvKindName(TQREvResultType kind);

}  // namespace lum
