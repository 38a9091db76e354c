/*
 * Maps the language's error numbers to their texts and to the 32-bit codes that errors travel
 * with, and builds the runtime error that is thrown. VbsRuntimeError packs the number with
 * VbsErrorCode, takes the text from the table through VbsErrorText and adds the name if one is
 * given. ThrowVbs throws that value with line and character still at -1, for the failing statement
 * to fill in. Number() on the error turns the code back into the number with VbsErrorNumber.
 */
#include "vbscript/errors.h"

namespace lum {

const QString kVbsRuntimeSource = QStringLiteral("VBScript runtime error");
const QString kVbsCompilationSource = QStringLiteral("VBScript compilation error");

namespace {

struct TErrorText {
    int number;
    const char* text;
};

// Both runtime and compile texts are looked up here by a linear scan, so the order of entries does
// not matter. Two numbers can share a text, as 7 and 1001 do. A number missing from the table gets
// "Unknown runtime error".
constexpr TErrorText kTexts[] = {
    {3, "Return without GoSub"},
    {5, "Invalid procedure call or argument"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {9, "Subscript out of range"},
    {10, "This array is fixed or temporarily locked"},
    {11, "Division by zero"},
    {13, "Type mismatch"},
    {14, "Out of string space"},
    {17, "Can't perform requested operation"},
    {28, "Out of stack space"},
    {35, "Sub or Function not defined"},
    {48, "Error in loading DLL"},
    {51, "Internal error"},
    {91, "Object variable not set"},
    {92, "For loop not initialized"},
    {94, "Invalid use of Null"},
    {424, "Object required"},
    {429, "ActiveX component can't create object"},
    {438, "Object doesn't support this property or method"},
    {445, "Object doesn't support this action"},
    {449, "Argument not optional"},
    {450, "Wrong number of arguments or invalid property assignment"},
    {451, "Object not a collection"},
    {500, "Variable is undefined"},
    {501, "Illegal assignment"},
    {505, "Invalid or unqualified reference"},
    {1001, "Out of memory"},
    {1002, "Syntax error"},
    {1003, "Expected ':'"},
    {1005, "Expected '('"},
    {1006, "Expected ')'"},
    {1007, "Expected ']'"},
    {1010, "Expected identifier"},
    {1011, "Expected '='"},
    {1012, "Expected 'If'"},
    {1013, "Expected 'To'"},
    {1014, "Expected 'End'"},
    {1015, "Expected 'Function'"},
    {1016, "Expected 'Sub'"},
    {1017, "Expected 'Then'"},
    {1018, "Expected 'Wend'"},
    {1019, "Expected 'Loop'"},
    {1020, "Expected 'Next'"},
    {1021, "Expected 'Case'"},
    {1022, "Expected 'Select'"},
    {1023, "Expected expression"},
    {1024, "Expected statement"},
    {1025, "Expected end of statement"},
    {1026, "Expected integer constant"},
    {1027, "Expected 'While' or 'Until'"},
    {1028, "Expected 'While', 'Until' or end of statement"},
    {1029, "Expected 'With'"},
    {1030, "Identifier too long"},
    {1031, "Invalid number"},
    {1032, "Invalid character"},
    {1033, "Unterminated string constant"},
    {1037, "Invalid use of 'Me' keyword"},
    {1038, "'loop' without 'do'"},
    {1039, "Invalid 'exit' statement"},
    {1040, "Invalid 'for' loop control variable"},
    {1041, "Name redefined"},
    {1042, "Must be first statement on the line"},
    {1044, "Cannot use parentheses when calling a Sub"},
    {1045, "Expected literal constant"},
    {1046, "Expected 'In'"},
    {1055, "Unexpected 'Next'"},
};

}  // namespace

int VbsErrorNumber(int32_t code)
{
    // Only codes whose upper half is 0x800A are unpacked, the form VbsErrorCode builds: 0x800A000B
    // gives 11. Any other code, such as one a host object returned, is reported unchanged, so
    // Err.Number can be negative.
    if ((static_cast<uint32_t>(code) & 0xFFFF0000u) == 0x800A0000u)
        return static_cast<int>(code & 0xFFFF);
    return code;
}

QString VbsErrorText(int number)
{
    // The first entry with an equal number wins; an unknown number falls through to the generic
    // text.
    for (const TErrorText& t : kTexts)
        if (t.number == number)
            return QString::fromLatin1(t.text);
    return QStringLiteral("Unknown runtime error");
}

TVbsError VbsRuntimeError(int number, const QString& name)
{
    TVbsError e;
    // VbsErrorCode keeps only the low 16 bits of the number.
    e.code = VbsErrorCode(number);
    e.source = kVbsRuntimeSource;
    e.description = VbsErrorText(number);
    // VbsRuntimeError(500, "x") gives the description "Variable is undefined: 'x'". An empty name
    // leaves the plain text.
    if (!name.isEmpty())
        e.description += QStringLiteral(": '") + name + QLatin1Char('\'');
    return e;
}

void ThrowVbs(int number, const QString& name) { throw VbsRuntimeError(number, name); }

}  // namespace lum
