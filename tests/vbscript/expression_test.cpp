// One table of expressions and what they give: the subtype and value, or
// the error number and text. Format settings are pinned to US conventions
// ("." decimals, "," thousands, m/d/yyyy, 12-hour clock, "$").
#include "tests/vbscript/vbs_test_support.h"

#include <gtest/gtest.h>

namespace lum::vbstest {
namespace {

// The result takes the wider of the two operand subtypes and widens again when the value will not
// fit. 32767 + 1 becomes Long 32768, and 2147483647 + 1 becomes Double.
TEST(Expressions, ArithmeticTakesTheWiderSubtypeAndPromotesOnOverflow)
{
    // Byte stays Byte until it passes 255, so 200 + 100 gives Integer 300. Single with Long gives
    // Double, not Single, and Currency with a Double gives Double. True counts as -1, so True +
    // True is -2. Empty takes the subtype of a Byte partner, and Null yields Null. CSng(3E38) * 10
    // shows the Single's stored value widened to Double.
    Check({
        {"1 + 1", "Integer", "2"},
        {"32767 + 1", "Long", "32768"},
        {"CInt(-32768) - 1", "Long", "-32769"},
        {"2147483647 + 1", "Double", "2147483648"},
        {"CLng(-2147483647) - 2", "Double", "-2147483649"},
        {"CByte(2) + CByte(3)", "Byte", "5"},
        {"CByte(200) + CByte(100)", "Integer", "300"},
        {"CByte(2) * 3", "Integer", "6"},
        {"CInt(2) * CLng(3)", "Long", "6"},
        {"100 * 1000", "Long", "100000"},
        {"65536 * 65536", "Double", "4294967296"},
        {"1.5 + 1", "Double", "2.5"},
        {"CSng(1.5) + 1", "Single", "2.5"},
        {"CSng(1.5) + CLng(1)", "Double", "2.5"},
        {"CSng(3E38) * 10", "Double", "3.00000000549776E+39"},
        {"CCur(1.5) + 1", "Currency", "2.5"},
        {"CCur(1.5) * CCur(2.25)", "Currency", "3.375"},
        {"CCur(1) + 0.5", "Double", "1.5"},
        {"CCur(900000000000000) * 100", kErr, "6 Overflow"},
        {"True + True", "Integer", "-2"},
        {"Empty + Empty", "Integer", "0"},
        {"Empty + CByte(1)", "Byte", "1"},
        {"Null + 1", "Null", "Null"},
        {"1 - Null", "Null", "Null"},
        {"1E308 * 10", kErr, "6 Overflow"},
        {"Nothing + 1", kErr, "91 Object variable not set"},
    });
}

// A numeric string next to a number is read as a Double, so "2" + 3 gives Double 5, not Integer.
// Plus between two strings joins them instead, giving "23".
TEST(Expressions, StringsReadAsNumbersAndPlusJoinsTwoStrings)
{
    // The reading accepts thousands separators, surrounding spaces and an &H prefix: "&H10" gives
    // 16. A string that is not numeric gives error 13. Empty beside a string joins as an empty
    // string, while Null wins and yields Null.
    Check({
        {"\"2\" + 3", "Double", "5"},
        {"\"2\" + \"3\"", "String", "23"},
        {"\"2\" * \"3\"", "Double", "6"},
        {"\"a\" + Empty", "String", "a"},
        {"Empty + \"a\"", "String", "a"},
        {"\"a\" + Null", "Null", "Null"},
        {"\"a\" + 1", kErr, "13 Type mismatch"},
        {"\"1,234.5\" + 0", "Double", "1234.5"},
        {"\" 12 \" - 2", "Double", "10"},
        {"\"&H10\" + 0", "Double", "16"},
    });
}

// Adding a number to a Date adds days and keeps Date in either order, and 0.5 adds 12 hours. Date
// minus Date gives a Double count of days.
TEST(Expressions, DatesAddDaysAndSubtractToDays)
{
    // Other operators drop to the serial number: #1/1/2000# is day 36526, so times 2 gives 73052.
    // Going past 12/31/9999 is error 6.
    Check({
        {"#1/2/2000# + 1", "Date", "1/3/2000"},
        {"1 + #1/2/2000#", "Date", "1/3/2000"},
        {"#1/2/2000# - 1", "Date", "1/1/2000"},
        {"#1/2/2000# - #1/1/2000#", "Double", "1"},
        {"#1/1/2000# + 0.5", "Date", "1/1/2000 12:00:00 PM"},
        {"#1/1/2000# * 2", "Double", "73052"},
        {"#12/31/9999# + 1", kErr, "6 Overflow"},
    });
}

TEST(Expressions, DivisionIntegerDivisionModAndPower)
{
    Check({
        {"10 / 4", "Double", "2.5"},
        {"10 / 5", "Double", "2"},
        {"CSng(1) / 2", "Single", "0.5"},
        {"1 / 0", kErr, "11 Division by zero"},
        {"0 / 0", kErr, "6 Overflow"},
        {"7 \\ 2", "Integer", "3"},
        {"-7 \\ 2", "Integer", "-3"},
        {"7.5 \\ 2", "Long", "4"},
        {"6.5 \\ 2", "Long", "3"},
        {"CInt(-32768) \\ -1", "Long", "32768"},
        {"CLng(-2147483647) \\ 1", "Long", "-2147483647"},
        {"CByte(7) \\ CByte(2)", "Byte", "3"},
        {"7 Mod 3", "Integer", "1"},
        {"-7 Mod 3", "Integer", "-1"},
        {"5.5 Mod 2", "Long", "0"},
        {"4.5 Mod 10", "Long", "4"},
        {"5 Mod 0", kErr, "11 Division by zero"},
        {"Null \\ 2", "Null", "Null"},
        {"2 ^ 10", "Double", "1024"},
        {"2 ^ -1", "Double", "0.5"},
        {"-2 ^ 2", "Double", "-4"},
        {"2 ^ 3 ^ 2", "Double", "64"},
        {"(-8) ^ (1 / 3)", kErr, "5 Invalid procedure call or argument"},
        {"0 ^ -1", kErr, "5 Invalid procedure call or argument"},
        {"10 ^ 400", kErr, "6 Overflow"},
    });
}

// Negation widens when the value cannot fit: -CInt(-32768) becomes Long. Negating a Byte gives
// Integer because Byte has no negative values. -True is 1.
TEST(Expressions, NegationAndConcatenation)
{
    // "&" treats Null as an empty string and gives Null only when both sides are Null. Dates are
    // written with the pinned format, and a date on day 0 shows only its time. "+" binds tighter
    // than "&", so 1 + 2 & 3 is "3" & "3" = "33".
    Check({
        {"-CInt(-32768)", "Long", "32768"},
        {"-True", "Integer", "1"},
        {"-Empty", "Integer", "0"},
        {"-\"3\"", "Double", "-3"},
        {"-Null", "Null", "Null"},
        {"-CByte(5)", "Integer", "-5"},
        {"\"a\" & Null", "String", "a"},
        {"Null & Null", "Null", "Null"},
        {"Empty & 1", "String", "1"},
        {"1 & 2", "String", "12"},
        {"1.5 & \"\"", "String", "1.5"},
        {"True & \"\"", "String", "True"},
        {"#1/2/2000# & \"\"", "String", "1/2/2000"},
        {"#1/2/2000 1:02:03 PM# & \"\"", "String", "1/2/2000 1:02:03 PM"},
        {"#13:30# & \"\"", "String", "1:30:00 PM"},
        {"1 + 2 & 3", "String", "33"},
    });
}

// Strings compare by binary code and case matters, so "a" < "B" is False.
TEST(Expressions, ComparisonsAnswerBooleanOrNull)
{
    // A string against a literal number is converted and compared as a number, and a non-numeric
    // string gives error 13. Against a value from CInt the string counts as greater: "1" = 1 is
    // False and "2" > 10 is True. Null on either side gives Null. Empty equals both 0 and "".
    // Comparisons run left to right: (1 < 2) = True. Is on a non-object gives 424.
    Check({
        {"1 < 2", "Boolean", "True"},
        {"\"a\" < \"b\"", "Boolean", "True"},
        {"\"a\" < \"B\"", "Boolean", "False"},
        {"\"abc\" = \"ABC\"", "Boolean", "False"},
        {"\"a\" <> \"b\"", "Boolean", "True"},
        {"1 = \"1\"", "Boolean", "True"},
        {"CStr(1) = 1", "Boolean", "True"},
        {"CStr(1) = CInt(1)", "Boolean", "False"},
        {"CStr(2) > CInt(10)", "Boolean", "True"},
        {"CStr(\"x\") = 1", kErr, "13 Type mismatch"},
        {"Null = Null", "Null", "Null"},
        {"Null = 1", "Null", "Null"},
        {"Empty = 0", "Boolean", "True"},
        {"Empty = \"\"", "Boolean", "True"},
        {"True = -1", "Boolean", "True"},
        {"#1/1/2000# = 36526", "Boolean", "True"},
        {"CSng(1.5) = 1.5", "Boolean", "True"},
        {"CCur(0.1) = 0.1", "Boolean", "True"},
        {"CLng(3) >= CByte(3)", "Boolean", "True"},
        {"1 < 2 = True", "Boolean", "True"},
        {"Nothing Is Nothing", "Boolean", "True"},
        {"1 Is Nothing", kErr, "424 Object required"},
        {"Array(1) = 1", kErr, "13 Type mismatch"},
    });
}

// With two Booleans the operators are logical and answer Boolean. Otherwise they work bit by bit
// on the widened subtype: 6 And 3 is 2, 6 Or 3 is 7, 6 Xor 3 is 5, and 5 Eqv 3 is Not 6 = -7.
TEST(Expressions, LogicOnBooleansIsLogicalAndOnNumbersBitwise)
{
    // Not on Byte 1 stays Byte at 254. 2.6 rounds to 3 and gives Long. The string "True" reads as
    // a Boolean. With Null, a known side that fixes the answer wins: Null And False is False and
    // Null Or True is True. Otherwise the result is Null. Not binds looser than "=", so Not 1 = 2
    // is Not False, which is True.
    Check({
        {"True And False", "Boolean", "False"},
        {"True Or False", "Boolean", "True"},
        {"True Xor True", "Boolean", "False"},
        {"True Eqv True", "Boolean", "True"},
        {"False Imp True", "Boolean", "True"},
        {"True Imp False", "Boolean", "False"},
        {"Not True", "Boolean", "False"},
        {"Not 0", "Integer", "-1"},
        {"Not CByte(1)", "Byte", "254"},
        {"Not Empty", "Integer", "-1"},
        {"Not CLng(0)", "Long", "-1"},
        {"6 And 3", "Integer", "2"},
        {"6 Or 3", "Integer", "7"},
        {"6 Xor 3", "Integer", "5"},
        {"5 Eqv 3", "Integer", "-7"},
        {"True And 3", "Integer", "3"},
        {"CLng(1) Or 2", "Long", "3"},
        {"2.6 And 3", "Long", "3"},
        {"\"True\" And True", "Boolean", "True"},
        {"\"x\" And True", kErr, "13 Type mismatch"},
        {"Not Null", "Null", "Null"},
        {"Null And False", "Boolean", "False"},
        {"Null And True", "Null", "Null"},
        {"Null Or True", "Boolean", "True"},
        {"Null Or False", "Null", "Null"},
        {"Null Xor True", "Null", "Null"},
        {"Null Eqv True", "Null", "Null"},
        {"False Imp Null", "Boolean", "True"},
        {"Null Imp True", "Boolean", "True"},
        {"True Imp Null", "Null", "Null"},
        {"Not 1 = 2", "Boolean", "True"},
        {"True Or False And False", "Boolean", "True"},
    });
}

TEST(Expressions, PrecedenceFollowsTheLanguage)
{
    Check({
        {"1 + 2 * 3", "Integer", "7"},
        {"2 * 3 ^ 2", "Double", "18"},
        {"10 - 2 - 3", "Integer", "5"},
        {"7 \\ 2 * 2", "Integer", "1"},
        {"7 Mod 4 \\ 2", "Integer", "1"},
        {"8 / 2 \\ 3", "Long", "1"},
        {"-3 ^ 2", "Double", "-9"},
        {"(1 + 2) * 3", "Integer", "9"},
    });
}

TEST(Expressions, LiteralsHaveTheirSubtypes)
{
    // Hex literals that fit 16 bits are signed Integers, so &HFFFF is -1. A trailing "&" forces
    // Long, so &H8000& is 32768. -32768 is Long because the minus applies to the literal 32768,
    // which is already Long. A bracketed name is an unset variable, so it reads as Empty.
    Check({
        {"&HFF", "Integer", "255"},
        {"&HFFFF", "Integer", "-1"},
        {"&H10000", "Long", "65536"},
        {"&HFFFFFFFF", "Long", "-1"},
        {"&H8000&", "Long", "32768"},
        {"&O17", "Integer", "15"},
        {"32768", "Long", "32768"},
        {"2147483648", "Double", "2147483648"},
        {"-32768", "Long", "-32768"},
        {"1E3", "Double", "1000"},
        {".5", "Double", "0.5"},
        {"\"say \"\"hi\"\"\"", "String", "say \"hi\""},
        {"#1/2/2000#", "Date", "1/2/2000"},
        {"#2000-01-02 10:30 PM#", "Date", "1/2/2000 10:30:00 PM"},
        {"[my var]", "Empty", ""},
    });
}

// CByte, CInt and CLng round half to even. 2.5 becomes 2, 3.5 becomes 4, and 254.5 becomes 254,
// while 255.5 would round to 256 and overflows. CCur keeps four decimals, so 1.23456 becomes
// 1.2346.
TEST(Expressions, ConversionFunctions)
{
    // CDate reads "13/1/2000" as day then month because 13 cannot be a month. CStr shows up to 15
    // significant digits for a Double and 7 for a Single. It switches to exponent form from 1E15
    // up and for 1.5E-7, always with at least two exponent digits. Hex gives 4 digits for a
    // negative Integer and 8 for a Long.
    Check({
        {"CBool(\"true\")", "Boolean", "True"},
        {"CBool(0)", "Boolean", "False"},
        {"CBool(\"0\")", "Boolean", "False"},
        {"CBool(\"x\")", kErr, "13 Type mismatch"},
        {"CBool(Null)", kErr, "94 Invalid use of Null: 'CBool'"},
        {"CByte(254.5)", "Byte", "254"},
        {"CByte(255.5)", kErr, "6 Overflow"},
        {"CByte(-1)", kErr, "6 Overflow"},
        {"CInt(2.5)", "Integer", "2"},
        {"CInt(3.5)", "Integer", "4"},
        {"CInt(-2.5)", "Integer", "-2"},
        {"CInt(\"12\")", "Integer", "12"},
        {"CInt(32767.6)", kErr, "6 Overflow"},
        {"CLng(2147483647.4)", "Long", "2147483647"},
        {"CLng(2147483647.6)", kErr, "6 Overflow"},
        {"CLng(CCur(2.5))", "Long", "2"},
        {"CSng(1.1)", "Single", "1.1"},
        {"CDbl(\"1,234.5\")", "Double", "1234.5"},
        {"CDbl(\"1.5E3\")", "Double", "1500"},
        {"CDbl(\"\")", kErr, "13 Type mismatch"},
        {"CDbl(True)", "Double", "-1"},
        {"CCur(1.23456)", "Currency", "1.2346"},
        {"CDate(\"1/2/2000\")", "Date", "1/2/2000"},
        {"CDate(\"January 2, 2000\")", "Date", "1/2/2000"},
        {"CDate(\"2 Jan 2000\")", "Date", "1/2/2000"},
        {"CDate(\"2000-01-02\")", "Date", "1/2/2000"},
        {"CDate(\"13/1/2000\")", "Date", "1/13/2000"},
        {"CDate(\"10:30 PM\")", "Date", "10:30:00 PM"},
        {"CDate(36526)", "Date", "1/1/2000"},
        {"CDate(\"x\")", kErr, "13 Type mismatch"},
        {"CStr(1.5)", "String", "1.5"},
        {"CStr(1 / 3)", "String", "0.333333333333333"},
        {"CStr(1E20)", "String", "1E+20"},
        {"CStr(1.5E-7)", "String", "1.5E-07"},
        {"CStr(0.00001)", "String", "0.00001"},
        {"CStr(123456789012345)", "String", "123456789012345"},
        {"CStr(1E15)", "String", "1E+15"},
        {"CStr(CSng(1 / 3))", "String", "0.3333333"},
        {"CStr(0.1 + 0.2)", "String", "0.3"},
        {"CStr(CCur(2.5))", "String", "2.5"},
        {"CStr(Empty)", "String", ""},
        {"CStr(Null)", kErr, "94 Invalid use of Null: 'CStr'"},
        {"CStr(Nothing)", kErr, "91 Object variable not set"},
        {"Hex(255)", "String", "FF"},
        {"Hex(-1)", "String", "FFFF"},
        {"Hex(CLng(-1))", "String", "FFFFFFFF"},
        {"Hex(65536)", "String", "10000"},
        {"Hex(2.5)", "String", "2"},
        {"Hex(Null)", "Null", "Null"},
        {"Oct(8)", "String", "10"},
    });
}

// Int rounds down and Fix rounds toward zero: -2.5 gives -3 and -2. Both keep an Integer or
// Currency subtype. Round goes half to even on the decimal digits: 2.675 to two places is 2.68 and
// 2.665 is 2.66. A negative digit count is error 5. Abs(-32768) widens to Long, and Sgn answers
// Integer. Rnd is Single, and Rnd(-1) reseeds, so two calls match.
TEST(Expressions, MathFunctions)
{
    Check({
        {"Int(-2.5)", "Double", "-3"},
        {"Fix(-2.5)", "Double", "-2"},
        {"Int(2.7)", "Double", "2"},
        {"Int(\"2.5\")", "Double", "2"},
        {"Int(CInt(5))", "Integer", "5"},
        {"Int(CCur(-1.5))", "Currency", "-2"},
        {"Int(Null)", "Null", "Null"},
        {"Round(2.5)", "Double", "2"},
        {"Round(3.5)", "Double", "4"},
        {"Round(-2.5)", "Double", "-2"},
        {"Round(2.675, 2)", "Double", "2.68"},
        {"Round(2.665, 2)", "Double", "2.66"},
        {"Round(1.23456, 3)", "Double", "1.235"},
        {"Round(CInt(7))", "Integer", "7"},
        {"Round(1.5, -1)", kErr, "5 Invalid procedure call or argument: 'Round'"},
        {"Abs(-3)", "Integer", "3"},
        {"Abs(CInt(-32768))", "Long", "32768"},
        {"Abs(-2.5)", "Double", "2.5"},
        {"Abs(\"-2\")", "Double", "2"},
        {"Abs(Null)", "Null", "Null"},
        {"Sgn(-5)", "Integer", "-1"},
        {"Sgn(0)", "Integer", "0"},
        {"Sgn(2.5)", "Integer", "1"},
        {"Sqr(16)", "Double", "4"},
        {"Sqr(-1)", kErr, "5 Invalid procedure call or argument: 'Sqr'"},
        {"Exp(0)", "Double", "1"},
        {"Exp(1000)", kErr, "6 Overflow: 'Exp'"},
        {"Log(1)", "Double", "0"},
        {"Log(0)", kErr, "5 Invalid procedure call or argument: 'Log'"},
        {"Sin(0)", "Double", "0"},
        {"Cos(0)", "Double", "1"},
        {"Tan(0)", "Double", "0"},
        {"Atn(1) * 4", "Double", "3.14159265358979"},
        {"TypeName(Rnd)", "String", "Single"},
        {"Rnd(-1) = Rnd(-1)", "Boolean", "True"},
        {"Rnd >= 0 And Rnd < 1", "Boolean", "True"},
    });
}

TEST(Expressions, StringFunctions)
{
    // Asc and Chr use a one-byte code, so "€" is 128, while AscW and ChrW use the UTF-16 value
    // 8364. InStr positions start at 1. A start of 0 is error 5, a start past the end gives 0, and
    // an empty search string gives 1. A compare argument of 1 ignores case.
    Check({
        {"Asc(\"A\")", "Integer", "65"},
        {"Asc(\"\u20AC\")", "Integer", "128"},
        {"Asc(\"\")", kErr, "5 Invalid procedure call or argument: 'Asc'"},
        {"AscW(\"\u20AC\")", "Integer", "8364"},
        {"Chr(65)", "String", "A"},
        {"Chr(128)", "String", "\u20AC"},
        {"Chr(256)", kErr, "5 Invalid procedure call or argument: 'Chr'"},
        {"ChrW(8364)", "String", "\u20AC"},
        {"InStr(\"abcabc\", \"c\")", "Long", "3"},
        {"InStr(4, \"abcabc\", \"c\")", "Long", "6"},
        {"InStr(1, \"ABC\", \"b\", 1)", "Long", "2"},
        {"InStr(1, \"ABC\", \"b\")", "Long", "0"},
        {"InStr(\"abc\", \"\")", "Long", "1"},
        {"InStr(\"\", \"a\")", "Long", "0"},
        {"InStr(5, \"abc\", \"a\")", "Long", "0"},
        {"InStr(Null, \"a\")", "Null", "Null"},
        {"InStr(0, \"a\", \"a\")", kErr, "5 Invalid procedure call or argument: 'InStr'"},
        {"InStrRev(\"abcabc\", \"c\")", "Long", "6"},
        {"InStrRev(\"abcabc\", \"c\", 5)", "Long", "3"},
        {"InStrRev(\"abcabc\", \"C\", -1, vbTextCompare)", "Long", "6"},
        {"InStrRev(\"abc\", \"x\")", "Long", "0"},
        {"LCase(\"AbC\")", "String", "abc"},
        {"UCase(\"AbC\")", "String", "ABC"},
        {"UCase(Null)", "Null", "Null"},
        {"Left(\"abc\", 2)", "String", "ab"},
        {"Left(\"abc\", 5)", "String", "abc"},
        {"Left(\"abc\", -1)", kErr, "5 Invalid procedure call or argument: 'Left'"},
        {"Left(\"abc\")", kErr, "450 Wrong number of arguments or invalid property assignment: 'Left'"},
        {"Right(\"abc\", 2)", "String", "bc"},
        {"Mid(\"abcdef\", 2, 3)", "String", "bcd"},
        {"Mid(\"abc\", 2)", "String", "bc"},
        {"Mid(\"abc\", 5)", "String", ""},
        {"Mid(\"abc\", 0)", kErr, "5 Invalid procedure call or argument: 'Mid'"},
        {"Mid(Null, 1)", "Null", "Null"},
        {"Len(\"abc\")", "Long", "3"},
        {"Len(12.5)", "Long", "4"},
        {"Len(Null)", "Null", "Null"},
        {"LTrim(\"  a  \")", "String", "a  "},
        {"RTrim(\"  a  \")", "String", "  a"},
        {"Trim(\"  a  \")", "String", "a"},
        {"Replace(\"aXbXc\", \"X\", \"-\")", "String", "a-b-c"},
        {"Replace(\"aXbXc\", \"x\", \"-\", 1, -1, vbTextCompare)", "String", "a-b-c"},
        {"Replace(\"aXbXc\", \"X\", \"-\", 3)", "String", "b-c"},
        {"Replace(\"aXbXc\", \"X\", \"-\", 1, 1)", "String", "a-bXc"},
        {"Replace(\"abc\", \"\", \"-\")", "String", "abc"},
        {"Space(3)", "String", "   "},
        {"String(3, \"ab\")", "String", "aaa"},
        {"String(2, 65)", "String", "AA"},
        {"String(-1, \"a\")", kErr, "5 Invalid procedure call or argument: 'String'"},
        {"StrComp(\"a\", \"B\")", "Integer", "1"},
        {"StrComp(\"a\", \"B\", vbTextCompare)", "Integer", "-1"},
        {"StrComp(\"a\", \"a\")", "Integer", "0"},
        {"StrComp(Null, \"a\")", "Null", "Null"},
        {"StrReverse(\"abc\")", "String", "cba"},
        {"Split(\"a,b,c\", \",\")", "Variant()", "(a, b, c)"},
        {"Split(\"a b\")", "Variant()", "(a, b)"},
        {"Split(\"a,b,c\", \",\", 2)", "Variant()", "(a, b,c)"},
        {"Split(\"aXbxc\", \"x\", -1, vbTextCompare)", "Variant()", "(a, b, c)"},
        {"UBound(Split(\"\"))", "Long", "-1"},
        {"Join(Array(1, 2, 3), \"-\")", "String", "1-2-3"},
        {"Join(Array(\"a\", \"b\"))", "String", "a b"},
        {"Join(5)", kErr, "13 Type mismatch: 'Join'"},
        {"Filter(Array(\"apple\", \"banana\", \"cherry\"), \"an\")", "Variant()", "(banana)"},
        {"Filter(Array(\"apple\", \"banana\", \"cherry\"), \"an\", False)", "Variant()", "(apple, cherry)"},
        {"Filter(Array(\"A\", \"b\"), \"a\", True, vbTextCompare)", "Variant()", "(A)"},
    });
}

TEST(Expressions, ArraysAndInspection)
{
    // Array() is zero-based, so an empty one has UBound -1. Asking for dimension 2 of a
    // one-dimension array is error 9. A call's result can be indexed directly. IsNumeric accepts
    // Empty but not a Date, and IsDate rejects a plain number. VarType of an array is 8204, which
    // is vbArray plus vbVariant, as the constants table also checks.
    Check({
        {"Array(1, \"a\", Null)", "Variant()", "(1, a, Null)"},
        {"UBound(Array(1, 2, 3))", "Long", "2"},
        {"LBound(Array(1))", "Long", "0"},
        {"UBound(Array())", "Long", "-1"},
        {"UBound(1)", kErr, "13 Type mismatch: 'UBound'"},
        {"UBound(Array(1), 2)", kErr, "9 Subscript out of range: 'UBound'"},
        {"Array(1, 2)(1)", "Integer", "2"},
        {"Array(1, 2)(2)", kErr, "9 Subscript out of range"},
        {"IsArray(Array())", "Boolean", "True"},
        {"IsEmpty(Empty)", "Boolean", "True"},
        {"IsEmpty(0)", "Boolean", "False"},
        {"IsNull(Null)", "Boolean", "True"},
        {"IsNumeric(\"1.5\")", "Boolean", "True"},
        {"IsNumeric(\"abc\")", "Boolean", "False"},
        {"IsNumeric(Empty)", "Boolean", "True"},
        {"IsNumeric(Null)", "Boolean", "False"},
        {"IsNumeric(#1/1/2000#)", "Boolean", "False"},
        {"IsDate(\"1/2/2000\")", "Boolean", "True"},
        {"IsDate(\"x\")", "Boolean", "False"},
        {"IsDate(36526)", "Boolean", "False"},
        {"IsObject(Nothing)", "Boolean", "True"},
        {"IsObject(1)", "Boolean", "False"},
        {"TypeName(1)", "String", "Integer"},
        {"TypeName(Array())", "String", "Variant()"},
        {"TypeName(Nothing)", "String", "Nothing"},
        {"TypeName(Err)", "String", "ErrObject"},
        {"TypeName(CCur(1))", "String", "Currency"},
        {"VarType(Array())", "Integer", "8204"},
        {"VarType(\"a\")", "Integer", "8"},
        {"VarType(CByte(1))", "Integer", "17"},
        {"VarType(Null)", "Integer", "1"},
    });
}

// Weekday counts from Sunday = 1 unless told otherwise. 1/1/2000 is a Saturday, so it gives 7, or
// 6 with vbMonday first. DateAdd by months or years clamps to the month's end: 1/31 plus one month
// is 2/29/2000.
TEST(Expressions, DateFunctions)
{
    // DateDiff counts boundaries crossed, not whole periods. 1/31 to 2/1 is 1 month, and 11:59 PM
    // to midnight is 1 hour. "w" counts whole 7-day spans, while "ww" counts Sundays crossed: 1/2
    // and 1/9 give 2. With vbFirstFourDays, 1/1/2000 falls in week 52 of 1999. DateSerial carries
    // extra months and days, so day 0 of March is 2/29. Two-digit years 29 and 99 map to 2029 and
    // 1999. Now and Timer depend on the clock.
    Check({
        {"Year(#2/29/2000#)", "Integer", "2000"},
        {"Month(#2/29/2000#)", "Integer", "2"},
        {"Day(#2/29/2000#)", "Integer", "29"},
        {"Hour(#1:02:03 PM#)", "Integer", "13"},
        {"Minute(#1:02:03 PM#)", "Integer", "2"},
        {"Second(#1:02:03 PM#)", "Integer", "3"},
        {"Year(Null)", "Null", "Null"},
        {"Year(\"1/2/2000\")", "Integer", "2000"},
        {"Weekday(#1/1/2000#)", "Integer", "7"},
        {"Weekday(#1/1/2000#, vbMonday)", "Integer", "6"},
        {"WeekdayName(1)", "String", "Sunday"},
        {"WeekdayName(1, True)", "String", "Sun"},
        {"WeekdayName(1, False, vbMonday)", "String", "Monday"},
        {"MonthName(2)", "String", "February"},
        {"MonthName(2, True)", "String", "Feb"},
        {"MonthName(13)", kErr, "5 Invalid procedure call or argument: 'MonthName'"},
        {"DateAdd(\"m\", 1, #1/31/2000#)", "Date", "2/29/2000"},
        {"DateAdd(\"yyyy\", 1, #2/29/2000#)", "Date", "2/28/2001"},
        {"DateAdd(\"q\", 1, #1/15/2000#)", "Date", "4/15/2000"},
        {"DateAdd(\"d\", -1, #1/1/2000#)", "Date", "12/31/1999"},
        {"DateAdd(\"ww\", 2, #1/1/2000#)", "Date", "1/15/2000"},
        {"DateAdd(\"h\", 25, #1/1/2000#)", "Date", "1/2/2000 1:00:00 AM"},
        {"DateAdd(\"n\", 90, #1/1/2000#)", "Date", "1/1/2000 1:30:00 AM"},
        {"DateAdd(\"s\", -1, #1/1/2000#)", "Date", "12/31/1999 11:59:59 PM"},
        {"DateAdd(\"d\", 1, #12/29/1899 6:00 AM#)", "Date", "6:00:00 AM"},  // day 0 shows no date
        {"DateAdd(\"x\", 1, #1/1/2000#)", kErr, "5 Invalid procedure call or argument: 'DateAdd'"},
        {"DateDiff(\"d\", #1/1/2000#, #3/1/2000#)", "Long", "60"},
        {"DateDiff(\"d\", #3/1/2000#, #1/1/2000#)", "Long", "-60"},
        {"DateDiff(\"m\", #1/31/2000#, #2/1/2000#)", "Long", "1"},
        {"DateDiff(\"yyyy\", #12/31/1999#, #1/1/2000#)", "Long", "1"},
        {"DateDiff(\"q\", #1/1/2000#, #12/31/2000#)", "Long", "3"},
        {"DateDiff(\"h\", #1/1/2000 11:59:00 PM#, #1/2/2000#)", "Long", "1"},
        {"DateDiff(\"n\", #1/1/2000 10:00 AM#, #1/1/2000 11:30 AM#)", "Long", "90"},
        {"DateDiff(\"s\", #1/1/2000#, #1/1/2000 12:01:00 AM#)", "Long", "60"},
        {"DateDiff(\"w\", #1/1/2000#, #1/9/2000#)", "Long", "1"},
        {"DateDiff(\"ww\", #1/1/2000#, #1/9/2000#)", "Long", "2"},
        {"DatePart(\"q\", #5/5/2000#)", "Integer", "2"},
        {"DatePart(\"y\", #2/1/2000#)", "Integer", "32"},
        {"DatePart(\"w\", #1/1/2000#)", "Integer", "7"},
        {"DatePart(\"ww\", #1/1/2000#)", "Integer", "1"},
        {"DatePart(\"ww\", #1/2/2000#)", "Integer", "2"},
        {"DatePart(\"ww\", #1/1/2000#, vbSunday, vbFirstFourDays)", "Integer", "52"},
        {"DateSerial(2000, 13, 1)", "Date", "1/1/2001"},
        {"DateSerial(2000, 3, 0)", "Date", "2/29/2000"},
        {"DateSerial(2000, 1, -1)", "Date", "12/30/1999"},
        {"DateSerial(99, 1, 1)", "Date", "1/1/1999"},
        {"DateSerial(29, 1, 1)", "Date", "1/1/2029"},
        {"DateSerial(10000, 1, 1)", kErr, "5 Invalid procedure call or argument: 'DateSerial'"},
        {"TimeSerial(12, 30, 0)", "Date", "12:30:00 PM"},
        {"TimeSerial(25, 0, 0)", "Date", "12/31/1899 1:00:00 AM"},
        {"TimeSerial(0, -1, 0)", "Date", "12/29/1899 11:59:00 PM"},
        {"DateValue(\"1/2/2000 10:00 AM\")", "Date", "1/2/2000"},
        {"TimeValue(\"1/2/2000 10:00 AM\")", "Date", "10:00:00 AM"},
        {"Now > #1/1/2020#", "Boolean", "True"},
        {"Date = Int(Now)", "Boolean", "True"},
        {"TypeName(Time)", "String", "Date"},
        {"Timer >= 0 And Timer < 86400", "Boolean", "True"},
    });
}

TEST(Expressions, FormatFunctions)
{
    // FormatNumber defaults to two decimals with grouping. Unlike CInt and Round, 1234.5 with 0
    // digits gives 1,235. Dropping the leading zero gives ".50", and -0.001 rounds to an unsigned
    // "0.00". FormatCurrency puts negatives in parentheses by default and uses "-$" when that is
    // turned off. FormatPercent multiplies by 100, so 0.256 becomes 25.60%. vbShortTime uses a
    // 24-hour clock, giving "15:04".
    Check({
        {"FormatNumber(1234.5)", "String", "1,234.50"},
        {"FormatNumber(1234.5, 0)", "String", "1,235"},
        {"FormatNumber(0.5, 2, vbFalse)", "String", ".50"},
        {"FormatNumber(-2, 1, vbUseDefault, vbTrue)", "String", "(2.0)"},
        {"FormatNumber(1234.5, 1, vbUseDefault, vbUseDefault, vbFalse)", "String", "1234.5"},
        {"FormatNumber(-0.001, 2)", "String", "0.00"},
        {"FormatNumber(\"x\")", kErr, "13 Type mismatch"},
        {"FormatCurrency(1234.5)", "String", "$1,234.50"},
        {"FormatCurrency(-5)", "String", "($5.00)"},
        {"FormatCurrency(-5, 2, vbUseDefault, vbFalse)", "String", "-$5.00"},
        {"FormatPercent(0.256)", "String", "25.60%"},
        {"FormatPercent(0.256, 0)", "String", "26%"},
        {"FormatDateTime(#1/2/2000 3:04:05 PM#)", "String", "1/2/2000 3:04:05 PM"},
        {"FormatDateTime(#1/2/2000 3:04:05 PM#, vbLongDate)", "String", "Sunday, January 2, 2000"},
        {"FormatDateTime(#1/2/2000 3:04:05 PM#, vbShortDate)", "String", "1/2/2000"},
        {"FormatDateTime(#1/2/2000 3:04:05 PM#, vbLongTime)", "String", "3:04:05 PM"},
        {"FormatDateTime(#1/2/2000 3:04:05 PM#, vbShortTime)", "String", "15:04"},
    });
}

TEST(Expressions, NamedConstants)
{
    // Constant names ignore case, as VBCRLF = vbcrlf shows. Small constants are Integer, while
    // colours and vbObjectError are Long. vbNewLine equals vbCrLf, which is Chr(13) & Chr(10).
    Check({
        {"vbCrLf = Chr(13) & Chr(10)", "Boolean", "True"},
        {"vbNewLine = vbCrLf", "Boolean", "True"},
        {"vbTab = Chr(9)", "Boolean", "True"},
        {"Len(vbNullChar)", "Long", "1"},
        {"vbTextCompare", "Integer", "1"},
        {"vbYesNo + vbQuestion", "Integer", "36"},
        {"vbDefaultButton2", "Integer", "256"},
        {"vbNo", "Integer", "7"},
        {"VarType(\"\") = vbString", "Boolean", "True"},
        {"vbArray + vbVariant", "Integer", "8204"},
        {"vbSaturday", "Integer", "7"},
        {"vbFirstFullWeek", "Integer", "3"},
        {"vbShortTime", "Integer", "4"},
        {"vbUseDefault", "Integer", "-2"},
        {"vbRed", "Long", "255"},
        {"vbBlue", "Long", "16711680"},
        {"vbObjectError", "Long", "-2147221504"},
        {"VBCRLF = vbcrlf", "Boolean", "True"},
    });
}

TEST(Expressions, LeftOutFeaturesFailClearly)
{
    // Eval and GetRef fail at run time with number 5. CreateObject and GetObject give 429 and name
    // the requested class; for GetObject with an empty path that is its second argument. New
    // inside an expression is caught by the parser, so its row reports the compile-error number
    // 1002.
    Check({
        {"Eval(\"1\")", kErr, "5 'Eval' is not supported"},
        {"GetRef(\"F\")", kErr, "5 'GetRef' is not supported"},
        {"CreateObject(\"Scripting.Dictionary\")", kErr,
         "429 ActiveX component can't create object: 'Scripting.Dictionary'"},
        {"GetObject(, \"Excel.Application\")", kErr, "429 ActiveX component can't create object: 'Excel.Application'"},
        {"New Thing", kErr, "1002 'New' is not supported"},
    });
}

}  // namespace
}  // namespace lum::vbstest
