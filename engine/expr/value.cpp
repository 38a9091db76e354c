/*
 * Builds expression values of each kind and turns them into text. Every string or error message
 * made through String or Error first passes QREvCut, which caps it at kQREvMaxString units.
 * QREvValueText and QREvKindName give the text forms that operators use when kinds mix and that
 * messages use when they name a kind.
 */
#include "engine/expr/value.h"

#include "engine/expr/value_format.h"
#include "framework/core/variant.h"

namespace lum {

QString QREvCut(const QString& text)
{
    if (text.size() <= kQREvMaxString)
        return text;
    // Example: in a 300-unit text whose units 254 and 255 (counted from zero) form a surrogate
    // pair, n drops to 254 and the whole pair is left out, so no lone high surrogate ends the
    // result. Reading at(n) is in range because the text is longer than n.
    int n = kQREvMaxString;
    if (text.at(n - 1).isHighSurrogate() && text.at(n).isLowSurrogate())
        --n;
    return text.left(n);
}

TQREvValue TQREvValue::Int(int32_t v)
{
    TQREvValue r;
    r.kind = resInt;
    r.intResult = v;
    return r;
}

TQREvValue TQREvValue::Float(double v)
{
    TQREvValue r;
    r.kind = resDouble;
    r.dblResult = v;
    return r;
}

TQREvValue TQREvValue::String(const QString& v)
{
    TQREvValue r;
    r.kind = resString;
    r.strResult = QREvCut(v);
    return r;
}

TQREvValue TQREvValue::Boolean(bool v)
{
    TQREvValue r;
    r.kind = resBool;
    r.booResult = v;
    return r;
}

TQREvValue TQREvValue::Error(const QString& message)
{
    TQREvValue r;
    r.kind = resError;
    r.strResult = QREvCut(message);
    return r;
}

QString QREvValueText(const TQREvValue& value)
{
    switch (value.kind) {
    case resInt: return QString::number(value.intResult);
    case resDouble: return FloatToTextGeneral(value.dblResult, QREvDecimalSeparator());
    case resBool: return value.booResult ? QStringLiteral("True") : QStringLiteral("False");
    // Strings and errors both return their stored text: the string's value or the error's message.
    case resString:
    case resError: break;
    }
    return value.strResult;
}

QString QREvKindName(TQREvResultType kind)
{
    switch (kind) {
    case resString: return QStringLiteral("string");
    case resBool: return QStringLiteral("boolean");
    // Every kind other than string and Boolean, integers and floats alike, is named numeric.
    default: return QStringLiteral("numeric");
    }
}

}  // namespace lum
