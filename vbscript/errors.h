// The language's errors: their numbers and texts, and the exception that
// carries a runtime error from where it happens to the statement that
// reports it or resumes after it.
#pragma once

#include <QString>

#include <cstdint>

namespace lum {

// Runtime errors.
constexpr int kVbsInvalidCall = 5;
constexpr int kVbsOverflow = 6;
constexpr int kVbsOutOfMemory = 7;
constexpr int kVbsSubscript = 9;
constexpr int kVbsArrayLocked = 10;
constexpr int kVbsDivisionByZero = 11;
constexpr int kVbsTypeMismatch = 13;
constexpr int kVbsOutOfStack = 28;
constexpr int kVbsObjectNotSet = 91;
constexpr int kVbsForNotInitialized = 92;
constexpr int kVbsInvalidNull = 94;
constexpr int kVbsObjectRequired = 424;
constexpr int kVbsCannotCreate = 429;
constexpr int kVbsNoSuchMember = 438;
constexpr int kVbsNoSuchAction = 445;
constexpr int kVbsArgumentNotOptional = 449;
constexpr int kVbsWrongArguments = 450;
constexpr int kVbsNotCollection = 451;
constexpr int kVbsUndefinedVariable = 500;
constexpr int kVbsIllegalAssignment = 501;

// Compile errors.
constexpr int kVbsSyntax = 1002;
constexpr int kVbsExpectedColon = 1003;
constexpr int kVbsExpectedOpenParen = 1005;
constexpr int kVbsExpectedCloseParen = 1006;
constexpr int kVbsExpectedCloseBracket = 1007;
constexpr int kVbsExpectedIdentifier = 1010;
constexpr int kVbsExpectedEquals = 1011;
constexpr int kVbsExpectedIf = 1012;
constexpr int kVbsExpectedTo = 1013;
constexpr int kVbsExpectedEnd = 1014;
constexpr int kVbsExpectedFunction = 1015;
constexpr int kVbsExpectedSub = 1016;
constexpr int kVbsExpectedThen = 1017;
constexpr int kVbsExpectedWend = 1018;
constexpr int kVbsExpectedLoop = 1019;
constexpr int kVbsExpectedNext = 1020;
constexpr int kVbsExpectedCase = 1021;
constexpr int kVbsExpectedSelect = 1022;
constexpr int kVbsExpectedExpression = 1023;
constexpr int kVbsExpectedStatement = 1024;
constexpr int kVbsExpectedEndOfStatement = 1025;
constexpr int kVbsExpectedInteger = 1026;
constexpr int kVbsExpectedWhileUntil = 1027;
constexpr int kVbsExpectedWith = 1029;
constexpr int kVbsIdentifierTooLong = 1030;
constexpr int kVbsInvalidNumber = 1031;
constexpr int kVbsInvalidCharacter = 1032;
constexpr int kVbsUnterminatedString = 1033;
constexpr int kVbsInvalidExit = 1039;
constexpr int kVbsInvalidForVariable = 1040;
constexpr int kVbsNameRedefined = 1041;
constexpr int kVbsParenthesesOnSub = 1044;
constexpr int kVbsExpectedLiteral = 1045;
constexpr int kVbsExpectedIn = 1046;
constexpr int kVbsUnexpectedNext = 1055;

// The code a language error travels with (facility 0x0A), and back.
constexpr int32_t VbsErrorCode(int number)
{
    return static_cast<int32_t>(0x800A0000u | static_cast<uint32_t>(number & 0xFFFF));
}
// Err.Number for a code: the language's number for its own codes, the code
// itself for everything else.
int VbsErrorNumber(int32_t code);

// The error's text ("Division by zero"); "Unknown runtime error" for a
// number the language does not define.
QString VbsErrorText(int number);

extern const QString kVbsRuntimeSource;      // "VBScript runtime error"
extern const QString kVbsCompilationSource;  // "VBScript compilation error"

// A runtime error on its way up. `line` and `character` are -1 until the
// statement that failed stamps its position.
struct TVbsError {
    int32_t code = 0;
    QString source;
    QString description;
    int line = -1;
    int character = -1;
    // Ends the whole script: On Error Resume Next does not catch it.
    bool fatal = false;

    int Number() const { return VbsErrorNumber(code); }
};

// A language error, its text followed by ": 'name'" when a name is given.
TVbsError VbsRuntimeError(int number, const QString& name = QString());
[[noreturn]] void ThrowVbs(int number, const QString& name = QString());

}  // namespace lum
