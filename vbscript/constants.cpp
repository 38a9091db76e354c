// The language's named constants: texts, compare modes, MsgBox buttons and
// answers, VarType numbers, weekdays, date formats, tristates, colours and
// vbObjectError.
#include "vbscript/builtins.h"

namespace lum {

namespace {

TVbsValue I(int v) { return TVbsValue::Integer(static_cast<int16_t>(v)); }
TVbsValue L(int32_t v) { return TVbsValue::Long(v); }
TVbsValue S(const char16_t* v) { return TVbsValue::String(QString::fromUtf16(v)); }

}  // namespace

// Returns one shared table of the named constants. MsgBox button, icon, default-button and
// modality values sit in separate bit ranges so scripts can add them, which is why several names
// share 0. For example, vbYesNo + vbQuestion + vbDefaultButton2 = 4 + 32 + 256 = 292.
const std::vector<TVbsConstant>& VbsConstants()
{
    // The function-local static is built once, on the first call, with thread-safe initialisation.
    // vbNullChar is made from QChar(0) because fromUtf16 on a literal stops at the first zero
    // unit. Colours are Longs with red in the low byte. vbObjectError's 0x80040000, reinterpreted
    // as int32_t, is -2147221504.
    static const std::vector<TVbsConstant> constants = {
        // Texts.
        {"vbCr", S(u"\r")},
        {"vbLf", S(u"\n")},
        {"vbCrLf", S(u"\r\n")},
        {"vbNewLine", S(u"\r\n")},
        {"vbTab", S(u"\t")},
        {"vbFormFeed", S(u"\f")},
        {"vbVerticalTab", S(u"\v")},
        {"vbNullChar", TVbsValue::String(QString(QChar(0)))},
        {"vbNullString", S(u"")},
        // Compare modes.
        {"vbBinaryCompare", I(0)},
        {"vbTextCompare", I(1)},
        {"vbDatabaseCompare", I(2)},
        // MsgBox buttons, icons, defaults and modality.
        {"vbOKOnly", I(0)},
        {"vbOKCancel", I(1)},
        {"vbAbortRetryIgnore", I(2)},
        {"vbYesNoCancel", I(3)},
        {"vbYesNo", I(4)},
        {"vbRetryCancel", I(5)},
        {"vbCritical", I(16)},
        {"vbQuestion", I(32)},
        {"vbExclamation", I(48)},
        {"vbInformation", I(64)},
        {"vbDefaultButton1", I(0)},
        {"vbDefaultButton2", I(256)},
        {"vbDefaultButton3", I(512)},
        {"vbDefaultButton4", I(768)},
        {"vbApplicationModal", I(0)},
        {"vbSystemModal", I(4096)},
        // MsgBox answers.
        {"vbOK", I(1)},
        {"vbCancel", I(2)},
        {"vbAbort", I(3)},
        {"vbRetry", I(4)},
        {"vbIgnore", I(5)},
        {"vbYes", I(6)},
        {"vbNo", I(7)},
        // VarType.
        {"vbEmpty", I(0)},
        {"vbNull", I(1)},
        {"vbInteger", I(2)},
        {"vbLong", I(3)},
        {"vbSingle", I(4)},
        {"vbDouble", I(5)},
        {"vbCurrency", I(6)},
        {"vbDate", I(7)},
        {"vbString", I(8)},
        {"vbObject", I(9)},
        {"vbError", I(10)},
        {"vbBoolean", I(11)},
        {"vbVariant", I(12)},
        {"vbDataObject", I(13)},
        {"vbDecimal", I(14)},
        {"vbByte", I(17)},
        {"vbArray", I(8192)},
        // Weekdays and the first week of the year.
        {"vbUseSystemDayOfWeek", I(0)},
        {"vbSunday", I(1)},
        {"vbMonday", I(2)},
        {"vbTuesday", I(3)},
        {"vbWednesday", I(4)},
        {"vbThursday", I(5)},
        {"vbFriday", I(6)},
        {"vbSaturday", I(7)},
        {"vbUseSystem", I(0)},
        {"vbFirstJan1", I(1)},
        {"vbFirstFourDays", I(2)},
        {"vbFirstFullWeek", I(3)},
        // Date formats.
        {"vbGeneralDate", I(0)},
        {"vbLongDate", I(1)},
        {"vbShortDate", I(2)},
        {"vbLongTime", I(3)},
        {"vbShortTime", I(4)},
        // Tristates.
        {"vbUseDefault", I(-2)},
        {"vbTrue", I(-1)},
        {"vbFalse", I(0)},
        // Colours (0x00BBGGRR).
        {"vbBlack", L(0x000000)},
        {"vbRed", L(0x0000FF)},
        {"vbGreen", L(0x00FF00)},
        {"vbYellow", L(0x00FFFF)},
        {"vbBlue", L(0xFF0000)},
        {"vbMagenta", L(0xFF00FF)},
        {"vbCyan", L(0xFFFF00)},
        {"vbWhite", L(0xFFFFFF)},
        // Errors raised by objects start here.
        {"vbObjectError", L(static_cast<int32_t>(0x80040000u))},
    };
    // The reference points at the static, so it stays valid for the rest of the program and every
    // caller sees the same vector.
    return constants;
}

}  // namespace lum
