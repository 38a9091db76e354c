/*
 * Checks the number-to-text routines against fixed expectations under two settings, one writing a
 * point and one a comma as decimal separator. Table-driven tests feed each case to FloatToStr or
 * FormatFloat under both settings and label failures with SCOPED_TRACE. Further tests cover
 * non-finite values, the parsed-mask cache, FormatFixedInvariant and PlaceCurrency. The largest
 * test runs FormatFloat beside FormatFloatTokenWalk over a grid of masks, settings and values and
 * requires identical text. A second test pins some of those answers to literal strings.
 */
#include "framework/format/number_format.h"

#include "tests/framework/format/fixed_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace lum;
using lum::test::CommaSettings;
using lum::test::PointSettings;

namespace {

// One value with the text FloatToStr must give under PointSettings and under CommaSettings; the
// columns differ only in the decimal separator, because the general format writes no grouping
// (1234567.891 stays ungrouped).
struct GeneralCase {
    double value;
    const char16_t* point;
    const char16_t* comma;
};

// The general format switches to an exponent below 1E-5 and from 1E15 on.
const GeneralCase kGeneral[] = {
    {0.0, u"0", u"0"},
    {1.0, u"1", u"1"},
    {-1.5, u"-1.5", u"-1,5"},
    {0.1, u"0.1", u"0,1"},
    {1234567.891, u"1234567.891", u"1234567,891"},
    {999999999999999.0, u"999999999999999", u"999999999999999"},
    {1e15, u"1E15", u"1E15"},
    {-2.5e20, u"-2.5E20", u"-2,5E20"},
    {1e-5, u"0.00001", u"0,00001"},
    {1.5e-6, u"1.5E-6", u"1,5E-6"},
    {1.0 / 3.0, u"0.333333333333333", u"0,333333333333333"},
    {1.23456789012345678, u"1.23456789012346", u"1,23456789012346"},
    {123456789012345678.0, u"1.23456789012346E17", u"1,23456789012346E17"},
};

TEST(FloatToStr, WritesFifteenDigitsWithTheSettingsSeparator)
{
    for (const auto& c : kGeneral) {
        // Labels a failure with the value, since one test runs every case.
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FloatToStr(c.value, PointSettings()), QString::fromUtf16(c.point));
        EXPECT_EQ(FloatToStr(c.value, CommaSettings()), QString::fromUtf16(c.comma));
    }
}

struct MaskCase {
    const char* mask;
    double value;
    const char16_t* point;
    const char16_t* comma;
};

// The ',' and '.' in a mask stand for the settings' group and decimal separators, so '#,##0.00'
// gives '1.234.567,89' under CommaSettings. Rounding carries through the groups ('#,##0' turns
// 999.5 into '1,000'). A '0' sets a minimum digit count but never cuts integer digits ('00' keeps
// 12345). A '#' writes nothing for zero ('#.##' gives an empty text for 0). A value that rounds to
// zero loses its minus ('0.0' with -0.01 gives '0.0'). 2.675 gives '2.68' although the nearest
// double lies just below 2.675.
const MaskCase kMasks[] = {
    // digits, decimals and grouping
    {"0.00", 3, u"3.00", u"3,00"},
    {"##0.00", 0.5, u"0.50", u"0,50"},
    {"#,##0.00", 1234567.891, u"1,234,567.89", u"1.234.567,89"},
    {"#,##0.00", -1234.5, u"-1,234.50", u"-1.234,50"},
    {"#,###", 1234567, u"1,234,567", u"1.234.567"},
    {"#,##0", 999.5, u"1,000", u"1.000"},
    {"#,##0.00", 0.004, u"0.00", u"0,00"},
    {"000", 7, u"007", u"007"},
    {"#", 1234, u"1234", u"1234"},
    {"00", 12345, u"12345", u"12345"},
    {"#.##", 0, u"", u""},
    {"#.##", 0.5, u".5", u",5"},
    {"0.##", 1, u"1", u"1"},
    {"0.##", 1.5, u"1.5", u"1,5"},
    {"0.0#", 1.256, u"1.26", u"1,26"},
    {".00", 12.5, u"12.50", u"12,50"},
    {"0.0.0", 1.25, u"1.25", u"1,25"},
    {"000-0000", 1234567, u"123-4567", u"123-4567"},
    // halves away from zero, on the digits the user sees
    {"0", 0.5, u"1", u"1"},
    {"0", 1.5, u"2", u"2"},
    {"0", 2.5, u"3", u"3"},
    {"0", -2.5, u"-3", u"-3"},
    {"0.00", 0.125, u"0.13", u"0,13"},
    {"0.00", 2.675, u"2.68", u"2,68"},
    {"0.00", -2.675, u"-2.68", u"-2,68"},
    {"0.00", -0.005, u"-0.01", u"-0,01"},
    {"0.0", -0.01, u"0.0", u"0,0"},
    {"#,##0.00", -0.001, u"0.00", u"0,00"},
    // exponents
    {"0.00E+00", 1234.5, u"1.23E+03", u"1,23E+03"},
    {"0.00E+00", 0.000123, u"1.23E-04", u"1,23E-04"},
    {"0.00E-00", 1234.5, u"1.23E03", u"1,23E03"},
    {"0.00e-0", 0.000123, u"1.23e-4", u"1,23e-4"},
    {"0.00e+0", -1234.5, u"-1.23e+3", u"-1,23e+3"},
    {"00.0E+0", 1234.5, u"12.3E+2", u"12,3E+2"},
    {"0.0E+00", 9.96, u"1.0E+01", u"1,0E+01"},
    {"0.000E+0", 1, u"1.000E+0", u"1,000E+0"},
    {"0.00E+00", 0, u"0.00E+00", u"0,00E+00"},
    {"0.##E+00", 1500, u"1.5E+03", u"1,5E+03"},
    // sections
    {"0.00;(0.00)", 5.5, u"5.50", u"5,50"},
    {"0.00;(0.00)", -5.5, u"(5.50)", u"(5,50)"},
    {"0.00;(0.00);\"zero\"", 0, u"zero", u"zero"},
    {"0.00;(0.00);\"zero\"", -0.001, u"zero", u"zero"},
    {"0;(0)", -0.4, u"0", u"0"},
    {"0.00;;\"nil\"", -3, u"-3.00", u"-3,00"},
    {"0.00;;\"nil\"", 0, u"nil", u"nil"},
    {"\"pos\";\"neg\"", -1, u"neg", u"neg"},
    // quoted and literal text
    {"\"$\"#,##0.00", 1234.5, u"$1,234.50", u"$1.234,50"},
    {"'Total: '0", 42, u"Total: 42", u"Total: 42"},
    {"0.00 \"kg;g\"", 3, u"3.00 kg;g", u"3,00 kg;g"},
    {"0 \"E+\"", 3, u"3 E+", u"3 E+"},
    {"0 x", 3, u"3 x", u"3 x"},
    // what the mask cannot hold falls back to the general format
    {"", 1.5, u"1.5", u"1,5"},
    {"#,##0.00", 1e20, u"1E20", u"1E20"},
};

// In the exponent cases, 'E+' always writes the exponent's sign and 'E-' writes only a minus. The
// mantissa keeps as many integer digits as the mask has ('00.0E+0' gives '12.3E+2') and is
// renormalised after rounding (9.96 under '0.0E+00' becomes '1.0E+01'). Sections split at an
// unquoted ';' into positive, negative and zero parts. An empty negative part writes the first
// part with a minus, and -0.001 under a three-part mask takes the zero part. Quoted text such as
// "kg;g" or "E+" stays literal.
TEST(FormatFloat, AppliesEveryMaskElementUnderBothSettings)
{
    for (const auto& c : kMasks) {
        // The table repeats masks, so the value is needed beside the mask to find a failing case.
        SCOPED_TRACE(std::string(c.mask) + " with " + std::to_string(c.value));
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.mask), c.value, PointSettings()), QString::fromUtf16(c.point));
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.mask), c.value, CommaSettings()), QString::fromUtf16(c.comma));
    }
}

// The '0.00' mask plays no part here: NaN gives 'NAN' and minus infinity gives '-INF', with no
// decimals added.
TEST(FormatFloat, NonFiniteValuesUseTheGeneralFormat)
{
    EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), std::numeric_limits<double>::quiet_NaN(), PointSettings()),
              QStringLiteral("NAN"));
    EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), -std::numeric_limits<double>::infinity(), PointSettings()),
              QStringLiteral("-INF"));
}

TEST(FormatFloat, AlternatingMasksDoNotReuseTheWrongParse)
{
    // The parsed mask is cached; a different mask must be parsed afresh.
    const auto s = PointSettings();
    EXPECT_EQ(FormatFloat(QStringLiteral("0.0"), 2, s), QStringLiteral("2.0"));
    // A cache stuck on the first parse would give '2.0' here.
    EXPECT_EQ(FormatFloat(QStringLiteral("0.000"), 2, s), QStringLiteral("2.000"));
    // Going back to the first mask catches a cache stuck on the latest parse, which would give
    // '2.000'.
    EXPECT_EQ(FormatFloat(QStringLiteral("0.0"), 2, s), QStringLiteral("2.0"));
}

// Settings whose separators are neither ASCII nor the usual pair, and ones
// that group nothing.
TFormatSettings SpaceGroupSettings()
{
    // Starts from CommaSettings so that only the two separators change and every other field keeps
    // the comma settings' value.
    TFormatSettings s = CommaSettings();
    s.thousandSeparator = QChar(0x202F);
    s.decimalSeparator = QChar(0x066B);
    return s;
}

TFormatSettings NoGroupSettings()
{
    TFormatSettings s = PointSettings();
    // A null QChar groups nothing: '#,##0.00' with 1234.5 then gives '1234.50'.
    s.thousandSeparator = QChar();
    return s;
}

TEST(FormatFloat, PlainMaskShortcutWritesWhatTheTokenWalkWrites)
{
    // Masks of digits and a point, with text only before and after them, take
    // a shortcut; every value here must come out as the general path writes
    // it: rounding boundaries, values with more decimals than the mask, zero
    // and negative zero, grouping, the largest values the shortcut takes and
    // the first it leaves, and tiny values. Masks with text between digits,
    // exponents or text alone are here to show the shortcut leaves them be.
    const char* masks[] = {"0",
                           "0.00",
                           "#,##0.00",
                           "#.##",
                           "0.0#",
                           ".00",
                           "000.000",
                           "#,##0",
                           "#,###",
                           "0.",
                           ",0.00",
                           "0.00;(0.00)",
                           "0.00;;\"nil\"",
                           "0.00;0.00",
                           "#,##0.00;-#,##0.00;0",
                           "000000000000000000000000.0",
                           "0000000000000000000000000",
                           "0.000000000000000",
                           "0.0000000000000000",
                           "#,##0.##############",
                           "\"$\"#,##0.00",
                           "#,##0.00 \"kg\"",
                           "#,##0.00;(#,##0.00)",
                           "'Total: '0.0 'EUR'",
                           "000-0000",
                           "0 \"E+\"",
                           "0.00 E",
                           "#,##0.00;\"minus \"0.00;\"none\"",
                           "x0.0y0z",
                           "\"only text\"",
                           "0.00E+00",
                           "#.##\"%\""};
    // These values sit on two-decimal rounding boundaries (0.995, 9.995), on doubles just below a
    // written decimal (2.675, 1.005), and at 15 and 16 significant digits. Others lie past 2^53
    // (the literal 9007199254740993.0 reads as 2^53) or at the smallest subnormal, 5e-324. The
    // nextafter entries step one double to either side of a boundary.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.005,
                                  0.015,
                                  1.005,
                                  2.675,
                                  0.995,
                                  9.995,
                                  99.995,
                                  999.995,
                                  0.125,
                                  0.5,
                                  1.5,
                                  2.5,
                                  0.004999,
                                  0.001,
                                  1e-9,
                                  5e-324,
                                  0.1 + 0.2,
                                  1.0 / 3.0,
                                  2.0 / 3.0,
                                  123.45,
                                  1234.5,
                                  1234567.891,
                                  999.5,
                                  999999.995,
                                  9999999999999.99,
                                  99999999999999.9,
                                  999999999999999.0,
                                  1e15,
                                  1e15 + 2,
                                  123456789012345.6,
                                  4503599627370495.5,
                                  9007199254740993.0,
                                  1e17,
                                  1e19,
                                  1e21,
                                  std::nextafter(0.995, 1.0),
                                  std::nextafter(0.995, 0.0),
                                  std::nextafter(1.005, 2.0),
                                  std::nextafter(123.45, 0.0)};
    // Every amount of cents and of thousandths in a range, as a column of
    // money or quantities holds them.
    for (int i = 0; i <= 2000; ++i) {
        values.push_back(i / 100.0);
        values.push_back(i / 1000.0);
        // Multiplying by 7919 modulo 100000 scatters the values over 0 to 999.99 out of order; i *
        // 7919 stays below 16 million, well inside int.
        values.push_back(i * 7919 % 100000 / 100.0);
        // Multiples of 1.1 carry binary error in their last bits; 3 * 1.1, for example, is
        // 3.3000000000000003.
        values.push_back(i * 1.1);
    }
    // With 32 masks, 4 settings, 8045 values and two signs, the loops make 2,059,520 comparisons.
    const TFormatSettings settings[] = {PointSettings(), CommaSettings(), SpaceGroupSettings(), NoGroupSettings()};
    int checked = 0;
    for (const char* mask : masks) {
        const QString m = QString::fromUtf8(mask);
        for (const TFormatSettings& s : settings) {
            for (double v : values) {
                // Negating 0.0 gives -0.0, so negative zero is covered too.
                for (double signedValue : {v, -v}) {
                    // The token walk is the reference; FormatFloat may take the shortcut and must
                    // match it character for character.
                    const QString expected = FormatFloatTokenWalk(m, signedValue, s);
                    const QString actual = FormatFloat(m, signedValue, s);
                    // ADD_FAILURE records a mismatch and carries on, so one run lists every
                    // differing mask and value instead of stopping at the first.
                    if (actual != expected)
                        ADD_FAILURE() << mask << " with " << signedValue << ": " << actual.toStdString()
                                      << " != " << expected.toStdString();
                    ++checked;
                }
            }
        }
    }
    // Fails if the loops ran zero times, which would otherwise pass with no comparison made.
    EXPECT_GT(checked, 0);
}

TEST(FormatFloat, PlainMaskShortcutKeepsTheKnownTexts)
{
    // The same answers written out, so both paths cannot drift together.
    const auto s = PointSettings();
    // 0.995 rounds up across the point, carrying into the integer digit.
    EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), 0.995, s), QStringLiteral("1.00"));
    // The double for 1.005 lies just below it, yet the shown digits round up to '1.01'.
    EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), 1.005, s), QStringLiteral("1.01"));
    // Negative zero writes no minus.
    EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), -0.0, s), QStringLiteral("0.00"));
    EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), 123.4, s), QStringLiteral("123.40"));
    // Sixteen significant digits with grouping and a minus.
    EXPECT_EQ(FormatFloat(QStringLiteral("#,##0.00"), -9999999999999.99, s), QStringLiteral("-9,999,999,999,999.99"));
    // The settings' own non-ASCII separators appear in the text, one character each.
    EXPECT_EQ(FormatFloat(QStringLiteral("#,##0.00"), 1234.5, SpaceGroupSettings()),
              QString::fromUtf16(u"1\u202F234\u066B50"));
    EXPECT_EQ(FormatFloat(QStringLiteral("#,##0.00"), 1234.5, NoGroupSettings()), QStringLiteral("1234.50"));
    // '000.0#' pads to three integer digits and drops the optional second decimal because it is
    // zero.
    EXPECT_EQ(FormatFloat(QStringLiteral("000.0#"), 7.1, s), QStringLiteral("007.1"));
    EXPECT_EQ(FormatFloat(QStringLiteral("0.00;(0.00)"), -3.5, s), QStringLiteral("(3.50)"));
    // The minus goes before the leading quoted text, not between '$' and the digits.
    EXPECT_EQ(FormatFloat(QStringLiteral("\"$\"#,##0.00 'net'"), -1234.5, s), QStringLiteral("-$1,234.50 net"));
    // One decimal of 2.25 gives '2,3': the half rounds away from zero on the digits shown.
    EXPECT_EQ(FormatFloat(QStringLiteral("0.0 \"kg\""), 2.25, CommaSettings()), QStringLiteral("2,3 kg"));
}

// A value, the number of decimals asked for and the expected text.
struct FixedCase {
    double value;
    int decimals;
    const char* text;
};

// A tiny negative that rounds to zero loses its minus (-0.00004), while one that rounds away from
// zero keeps it (-0.00005 gives '-0.0001'). 1e17 is written in full with no exponent. A negative
// decimals count writes no decimals (2.5 gives '3').
const FixedCase kFixed[] = {
    {1.5, 4, "1.5000"},
    {-0.00004, 4, "0.0000"},
    {-0.00005, 4, "-0.0001"},
    {123456.78905, 4, "123456.7891"},
    {0.5, 0, "1"},
    {1.0 / 255.0, 4, "0.0039"},
    {1e17, 4, "100000000000000000.0000"},
    {2.5, -3, "3"},
};

TEST(FormatFixedInvariant, AlwaysUsesAPointWhateverTheProcessSettings)
{
    TFormatSettings saved = FormatSettings();
    // FormatSettings() gives the process-wide settings by reference; switching them to comma
    // settings shows that FormatFixedInvariant does not read them.
    FormatSettings() = CommaSettings();
    for (const auto& c : kFixed) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatFixedInvariant(c.value, c.decimals), QString::fromLatin1(c.text));
    }
    // Restores the process settings so that later tests start from what this one found.
    FormatSettings() = saved;
}

TEST(PlaceCurrency, RecognisesEveryLayoutWithItsOwnNumber)
{
    // Each layout number gives a different text, so a locale's pattern maps back
    // to exactly one number.
    QStringList seen;
    // The flag picks one of two families: sixteen layouts for true and four for false.
    for (int f = 0; f < 16; ++f) seen << PlaceCurrency(QStringLiteral("1"), true, f, QStringLiteral("$"));
    for (int f = 0; f < 4; ++f) seen << PlaceCurrency(QStringLiteral("1"), false, f, QStringLiteral("$"));
    // removeDuplicates returns how many entries it dropped, so zero means all twenty texts differ.
    EXPECT_EQ(seen.removeDuplicates(), 0);
    EXPECT_EQ(PlaceCurrency(QStringLiteral("1"), true, 14, QStringLiteral("$")), QStringLiteral("($ 1)"));
    EXPECT_EQ(PlaceCurrency(QStringLiteral("1"), false, 3, QStringLiteral("$")), QStringLiteral("1 $"));
}

}  // namespace
