/*
 * Implements the built-in functions of report expressions and registers them with a function
 * library. Each Calculate reads its inputs through ArgumentCount and Argument and reports misuse
 * as an error value rather than by throwing. The aggregates keep state: Aggregate is called once
 * per record to fold in the current argument, Calculate returns the running result and Reset
 * starts over. AVERAGE builds on SUM's AddValue and adds a count. RegisterBuiltinFunctions adds
 * one library entry per function, each under the vendor name kQRBuiltinVendor.
 */
#include "engine/expr/builtin_functions.h"

#include "engine/expr/value_format.h"
#include "engine/expr/function_library.h"
#include "framework/core/variant.h"

#include <cmath>

namespace lum {

const char* const kQRBuiltinVendor = "QReport engine";

namespace {

TQREvValue WrongArguments(const char* name)
{
    return TQREvValue::Error(QStringLiteral("Wrong arguments for %1").arg(QLatin1String(name)));
}

// A float that fits a 32-bit integer once cut or rounded; false for NaN and
// values outside the range.
bool FitsInt32(double v)
{
    // The upper bound is exclusive: -2147483648.0 fits and 2147483648.0 does not. NaN fails both
    // comparisons.
    return v >= -2147483648.0 && v < 2147483648.0;
}

// 32-bit wrap-around of a wider result.
int32_t Wrap(int64_t v)
{
    // The value is cast through unsigned types so that keeping the low 32 bits is well defined.
    // For example, 2147483648 becomes -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

int CompareValues(const TQREvValue& a, const TQREvValue& b)
{
    switch (a.kind) {
    case resInt:
    case resDouble: {
        // Two integers are compared exactly; an integer against a double is compared as floats.
        if (a.kind == resInt && b.kind == resInt)
            return a.intResult < b.intResult ? -1 : (a.intResult > b.intResult ? 1 : 0);
        const double x = a.AsFloat();
        const double y = b.AsFloat();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // This is an ordinal, case-sensitive comparison, so "B" sorts before "a".
    case resString: return QString::compare(a.strResult, b.strResult, Qt::CaseSensitive);
    // false sorts before true.
    case resBool: return int(a.booResult) - int(b.booResult);
    default: return 0;
    }
}

}  // namespace

TQREvValue TQREvIfFunction::Calculate()
{
    if (ArgumentCount() != 3 || Argument(0).kind != resBool)
        return WrongArguments("IF");
    // The chosen branch is returned unchanged, even when it is an error.
    return Argument(0).booResult ? Argument(1) : Argument(2);
}

TQREvValue TQREvStrFunction::Calculate()
{
    const TQREvValue v = Argument(0);
    // Strings and errors are refused; numbers and booleans are turned into text by QREvValueText.
    if (ArgumentCount() != 1 || v.kind == resString || v.kind == resError)
        return TQREvValue::Error(QStringLiteral("Conversion error"));
    return TQREvValue::String(QREvValueText(v));
}

namespace {

// UPPER, LOWER and PRETTY: one string, or the argument's own text as the
// message (an error passes its message on).
template <class F>
TQREvValue CaseFunction(int count, const TQREvValue& v, const char* name, F change)
{
    if (count != 1)
        return TQREvValue::Error(QStringLiteral("Missing argument for %1").arg(QLatin1String(name)));
    if (v.kind != resString)
        return TQREvValue::Error(v.strResult);
    return TQREvValue::String(change(v.strResult));
}

}  // namespace

TQREvValue TQREvUpperFunction::Calculate()
{
    return CaseFunction(ArgumentCount(), Argument(0), "UPPER", [](const QString& s) { return s.toUpper(); });
}

TQREvValue TQREvLowerFunction::Calculate()
{
    return CaseFunction(ArgumentCount(), Argument(0), "LOWER", [](const QString& s) { return s.toLower(); });
}

TQREvValue TQREvPrettyFunction::Calculate()
{
    return CaseFunction(ArgumentCount(), Argument(0), "PRETTY", [](const QString& s) {
        if (s.isEmpty())
            return s;
        // A surrogate pair counts as one first character, so a letter outside the BMP is
        // upper-cased whole. For example, "hELLO" becomes "Hello".
        const int head = s.size() > 1 && s.at(0).isHighSurrogate() && s.at(1).isLowSurrogate() ? 2 : 1;
        return s.left(head).toUpper() + s.mid(head).toLower();
    });
}

TQREvValue TQREvTimeFunction::Calculate()
{
    if (ArgumentCount() != 0)
        return TQREvValue::Error();
    return TQREvValue::String(QREvLongTimeText(Now()));
}

TQREvValue TQREvDateFunction::Calculate()
{
    if (ArgumentCount() != 0)
        return TQREvValue::Error();
    return TQREvValue::String(QREvShortDateText(Date()));
}

TQREvValue TQREvCopyFunction::Calculate()
{
    const TQREvValue text = Argument(0);
    const TQREvValue start = Argument(1);
    const TQREvValue length = Argument(2);
    if (ArgumentCount() != 3 || text.kind != resString || start.kind != resInt || length.kind != resInt)
        return TQREvValue::Error();
    // The start is 1-based, and anything below 1 counts as 1. COPY("report", 3, 2) gives mid(2,
    // 2), which is "po". A start past the end gives "".
    const int64_t from = std::max<int64_t>(start.intResult, 1);
    if (length.intResult <= 0 || from > text.strResult.size())
        return TQREvValue::String(QString());
    return TQREvValue::String(text.strResult.mid(static_cast<int>(from - 1), length.intResult));
}

// ---- aggregates

bool TQREvSumFunction::AddValue(const TQREvValue& value)
{
    if (!hasValue_) {
        hasValue_ = true;
        // The first value decides the total. A number seeds it, an error is carried, and a string
        // or boolean becomes a SUM error. The return value says whether the value counted.
        if (value.IsNumeric())
            total_ = value;
        else if (value.IsError())
            total_ = value;
        else
            total_ = WrongArguments("SUM");
        return value.IsNumeric();
    }
    if (total_.IsError())
        return false;
    // Once the total is an error, later values are ignored. A later string turns the total into an
    // error, while later booleans and errors are skipped.
    if (value.kind == resString) {
        total_ = WrongArguments("SUM");
        return false;
    }
    if (!value.IsNumeric())
        return false;  // Booleans and errors are passed over
    // Integer plus integer stays an integer with 32-bit wrap, so 2147483647 + 1 gives -2147483648.
    // Any double turns the total into a float.
    if (total_.kind == resInt && value.kind == resInt)
        total_.intResult = Wrap(int64_t(total_.intResult) + value.intResult);
    else
        total_ = TQREvValue::Float(total_.AsFloat() + value.AsFloat());
    return true;
}

void TQREvSumFunction::Aggregate()
{
    if (ArgumentCount() != 1) {
        hasValue_ = true;
        total_ = WrongArguments("SUM");
        return;
    }
    AddValue(Argument(0));
}

TQREvValue TQREvSumFunction::Calculate()
{
    // With no records, the result is the integer 0.
    return hasValue_ ? total_ : TQREvValue::Int(0);
}

void TQREvSumFunction::Reset()
{
    hasValue_ = false;
    total_ = TQREvValue();
}

void TQREvAverageFunction::Aggregate()
{
    if (ArgumentCount() != 1) {
        // A wrong argument count takes SUM's error path, and count_ stays as it is.
        TQREvSumFunction::Aggregate();
        return;
    }
    // Only values that AddValue accepted are counted. The values 2, 3, TRUE, 4 give a total of 9
    // and a count of 3, so 3.0.
    if (AddValue(Argument(0)))
        ++count_;
}

TQREvValue TQREvAverageFunction::Calculate()
{
    if (!HasValue())
        return TQREvValue::Float(0.0);
    if (!Total().IsNumeric())
        return Total().IsError() ? Total() : WrongArguments("AVERAGE");
    // A numeric total means the first value was counted, so count_ is at least 1 here.
    return TQREvValue::Float(count_ > 0 ? Total().AsFloat() / count_ : 0.0);
}

void TQREvAverageFunction::Reset()
{
    TQREvSumFunction::Reset();
    count_ = 0;
}

void TQREvCountFunction::Aggregate()
{
    // Every record is counted; the argument check waits for Calculate.
    ++count_;
}

TQREvValue TQREvCountFunction::Calculate()
{
    if (ArgumentCount() != 0)
        return TQREvValue::Error(QStringLiteral("COUNT - Too many arguments"));
    return TQREvValue::Int(static_cast<int32_t>(count_));
}

void TQREvMaxFunction::Aggregate()
{
    if (ArgumentCount() != 1) {
        hasValue_ = true;
        // Better(1) tells whether this instance keeps larger values, and that picks the name in
        // the error.
        stored_ = WrongArguments(Better(1) ? "MAX" : "MIN");
        return;
    }
    const TQREvValue v = Argument(0);
    if (!hasValue_) {
        hasValue_ = true;
        // The first value is kept whatever its kind, an error included.
        stored_ = v;
        return;
    }
    if (stored_.IsError())
        return;
    // A value whose kind cannot be compared with the stored one is skipped, for example a string
    // after numbers. Better receives the sign of the new value compared with the stored one.
    const bool comparable = stored_.kind == v.kind || (stored_.IsNumeric() && v.IsNumeric());
    if (comparable && Better(CompareValues(v, stored_)))
        stored_ = v;
}

TQREvValue TQREvMaxFunction::Calculate()
{
    return hasValue_ ? stored_ : TQREvValue::Int(0);
}

// ---- constants and numbers

TQREvValue TQREvTrue::Calculate()
{
    if (ArgumentCount() != 0)
        return TQREvValue::Error(QStringLiteral("Too many arguments"));
    return TQREvValue::Boolean(true);
}

TQREvValue TQREvFalse::Calculate()
{
    if (ArgumentCount() != 0)
        return TQREvValue::Error(QStringLiteral("Too many arguments"));
    return TQREvValue::Boolean(false);
}

TQREvValue TQREvIntFunction::Calculate()
{
    const TQREvValue v = Argument(0);
    if (ArgumentCount() == 1 && v.kind == resInt)
        return v;
    // Truncation is toward zero, so INT(-2.7) is -2. A result outside the int32 range is an error.
    if (ArgumentCount() == 1 && v.kind == resDouble && FitsInt32(std::trunc(v.dblResult)))
        return TQREvValue::Int(static_cast<int32_t>(std::trunc(v.dblResult)));
    return WrongArguments("INT");
}

TQREvValue TQREvFracFunction::Calculate()
{
    const TQREvValue v = Argument(0);
    if (ArgumentCount() != 1 || !v.IsNumeric())
        return TQREvValue::Error();
    // An integer has no fraction. modf keeps the sign, so FRAC(-2.75) is -0.75.
    if (v.kind == resInt)
        return TQREvValue::Float(0.0);
    double whole = 0;
    return TQREvValue::Float(std::modf(v.dblResult, &whole));
}

TQREvValue TQREvSQRTFunction::Calculate()
{
    const TQREvValue v = Argument(0);
    // Negative and NaN arguments are refused.
    if (ArgumentCount() != 1 || !v.IsNumeric() || v.AsFloat() < 0 || std::isnan(v.AsFloat()))
        return TQREvValue::Error(QStringLiteral("Invalid argument to SQRT function"));
    return TQREvValue::Float(std::sqrt(v.AsFloat()));
}

TQREvValue TQREvDivFunction::Calculate()
{
    if (ArgumentCount() != 2 || !Argument(0).IsNumeric() || !Argument(1).IsNumeric())
        return WrongArguments("DIV");
    int64_t operands[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const TQREvValue v = Argument(i);
        if (v.kind == resInt) {
            operands[i] = v.intResult;
            continue;
        }
        // For example, DIV(7, 2.5) rounds 2.5 to 2 and gives 3, and DIV(7.5, 2) rounds to 8 / 2
        // and gives 4.
        const double rounded = std::nearbyint(v.dblResult);  // halves to even
        if (!FitsInt32(rounded))
            return WrongArguments("DIV");
        operands[i] = static_cast<int64_t>(rounded);
    }
    if (operands[1] == 0)
        return TQREvValue::Error(QStringLiteral("Division by Zero"));
    // Integer division truncates toward zero, so -7 / 2 is -3. The only quotient outside int32 is
    // -2147483648 / -1, which wraps back to -2147483648.
    return TQREvValue::Int(Wrap(operands[0] / operands[1]));
}

TQREvValue TQREvTypeOfFunction::Calculate()
{
    if (ArgumentCount() != 1)
        return TQREvValue::Error(QStringLiteral("Wrong arguments for TypeOf"));
    switch (Argument(0).kind) {
    case resInt: return TQREvValue::String(QStringLiteral("INTEGER"));
    case resDouble: return TQREvValue::String(QStringLiteral("FLOAT"));
    case resString: return TQREvValue::String(QStringLiteral("STRING"));
    case resBool: return TQREvValue::String(QStringLiteral("BOOLEAN"));
    case resError: return TQREvValue::String(QStringLiteral("ERROR"));
    }
    // A kind outside the five listed falls through to this error.
    return TQREvValue::Error(QStringLiteral("Unknown type"));
}

TQREvValue TQREvFormatNumericFunction::Calculate()
{
    const TQREvValue mask = Argument(0);
    const TQREvValue number = Argument(1);
    if (ArgumentCount() != 2 || mask.kind != resString || !number.IsNumeric())
        return TQREvValue::Error();
    QString text;
    if (!QREvFormatFloat(mask.strResult, number.AsFloat(), text))
        return TQREvValue::Error(QStringLiteral("Invalid format or value specified"));
    return TQREvValue::String(text);
}

// ---- registration

void RegisterBuiltinFunctions(TQRFunctionLibrary& library)
{
    struct TRow {
        TQREvElementClass elementClass;
        const char* name;
        const char* code;
        const char* description;
    };
    // Each description holds the call syntax before the '|' and the help text after it.
    const TRow rows[] = {
        {QREvElementClassOf<TQREvIfFunction>(), "IF", "5BVV",
         "IF(<Exp>, <X>, <Y>)|Returns <X> or <Y> depending on the boolean expression <Exp>"},
        {QREvElementClassOf<TQREvStrFunction>(), "STR", "7N", "STR(<X>)|Convert a numeric <X> to a string"},
        {QREvElementClassOf<TQREvUpperFunction>(), "UPPER", "7S", "UPPER(<X>)|Converts a string to upper case letters"},
        {QREvElementClassOf<TQREvLowerFunction>(), "LOWER", "7S", "LOWER(<X>)|Converts a string to lower case letters"},
        {QREvElementClassOf<TQREvPrettyFunction>(), "PRETTY", "7S",
         "PRETTY(<X>)|Makes the first character upper case and the rest lower case"},
        {QREvElementClassOf<TQREvTimeFunction>(), "TIME", "1", "TIME|Return current time as a string"},
        {QREvElementClassOf<TQREvDateFunction>(), "DATE", "1", "DATE|Return current date as a string"},
        {QREvElementClassOf<TQREvCopyFunction>(), "COPY", "7SNN", "COPY(<X>, <St>,<Len>)|Returns a substring of string X"},
        {QREvElementClassOf<TQREvSumFunction>(), "SUM", "3N", "SUM(<X>)|Sums the numeric <X>"},
        {QREvElementClassOf<TQREvCountFunction>(), "COUNT", "3", "COUNT|Increments for each iteration"},
        {QREvElementClassOf<TQREvMaxFunction>(), "MAX", "3V", "MAX(<X>)|Returns the highest <X>"},
        {QREvElementClassOf<TQREvMinFunction>(), "MIN", "3V", "MIN(<X>)|Returns the lowest <X>"},
        {QREvElementClassOf<TQREvAverageFunction>(), "AVERAGE", "3N", "AVERAGE(<X>)|Returns the average of numeric <X>"},
        {QREvElementClassOf<TQREvTrue>(), "TRUE", "5", "TRUE|boolean value"},
        {QREvElementClassOf<TQREvFalse>(), "FALSE", "5", "FALSE|boolean value"},
        {QREvElementClassOf<TQREvIntFunction>(), "INT", "2N", "INT(<X>)|Returns the integer part of <X>"},
        {QREvElementClassOf<TQREvFracFunction>(), "FRAC", "2N", "FRAC(<X>)|Returns the fractional part of <X>"},
        {QREvElementClassOf<TQREvSQRTFunction>(), "SQRT", "2N", "SQRT(<X>)|Returns square root of <X>"},
        {QREvElementClassOf<TQREvDivFunction>(), "DIV", "2NN", "DIV(<X>, <Y>) | Integer division of <X> by <Y>"},
        {QREvElementClassOf<TQREvTypeOfFunction>(), "TYPEOF", "6N", "TYPEOF(<Exp>)|Returns the data type of <Exp>"},
        {QREvElementClassOf<TQREvFormatNumericFunction>(), "FORMATNUMERIC", "7SN",
         "FORMATNUMERIC(<F>,<N>)|Formats numeric <N> using the mask in <F>"},
    };
    // Names, codes and the vendor are read as Latin-1 and descriptions as UTF-8.
    for (const TRow& row : rows)
        library.Add(TQRLibraryEntry{QLatin1String(row.name), QString::fromUtf8(row.description),
                                    QLatin1String(row.code), row.elementClass, QLatin1String(kQRBuiltinVendor)});
}

}  // namespace lum
