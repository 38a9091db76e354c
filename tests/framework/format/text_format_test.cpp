/*
 * Checks Format, the printf-style formatter over Variant arguments, against expected texts under
 * point and comma settings. It then checks that templates which do not fit their arguments raise
 * EConvertError, and that SafeFormat returns an error text in place of raising.
 */
#include "framework/format/text_format.h"

#include "framework/core/exceptions.h"
#include "tests/framework/format/fixed_settings.h"

#include <gtest/gtest.h>

using namespace lum;
using lum::test::CommaSettings;
using lum::test::PointSettings;

namespace {

struct FormatCase {
    const char* pattern;
    std::vector<Variant> args;
    const char16_t* point;
    const char16_t* comma;
};

// %u and %x read a 32-bit int as unsigned (-1 gives 4294967295 or FFFFFFFF) and a 64-bit one as 64
// bits. %f and %n default to two decimals; %e gives 15 significant digits with a three-digit
// exponent, and %.3e counts significant digits. A precision that would split a surrogate pair
// drops the whole pair. '%1:s %s' shows that an unindexed specifier goes on after the last index
// used. A negative '*' width left-justifies, a negative '*' precision falls back to the default,
// and extra arguments are ignored.
const FormatCase kFormats[] = {
    // integers
    {"%d", {42}, u"42", u"42"},
    {"%D", {int16_t(-7)}, u"-7", u"-7"},
    {"%5d", {42}, u"   42", u"   42"},
    {"%-5d|", {42}, u"42   |", u"42   |"},
    {"%.4d", {-42}, u"-0042", u"-0042"},
    {"%d", {int64_t(-9223372036854775807LL - 1)}, u"-9223372036854775808", u"-9223372036854775808"},
    {"%u", {-1}, u"4294967295", u"4294967295"},
    {"%u", {int64_t(-1)}, u"18446744073709551615", u"18446744073709551615"},
    {"%x", {255}, u"FF", u"FF"},
    {"%.4x", {255}, u"00FF", u"00FF"},
    {"%x", {-1}, u"FFFFFFFF", u"FFFFFFFF"},
    // strings
    {"%s", {"abc"}, u"abc", u"abc"},
    {"%.2s", {"abc"}, u"ab", u"ab"},
    {"%5s", {"abc"}, u"  abc", u"  abc"},
    {"%-5s|", {"abc"}, u"abc  |", u"abc  |"},
    {"%.1s", {QString::fromUtf16(u"\U0001F600x")}, u"", u""},
    // floats
    {"%f", {1234.5}, u"1234.50", u"1234,50"},
    {"%.1f", {0.25}, u"0.3", u"0,3"},
    {"%.0f", {2.5}, u"3", u"3"},
    {"%f", {Currency::FromDouble(1.5)}, u"1.50", u"1,50"},
    {"%8.3f|", {-1.5}, u"  -1.500|", u"  -1,500|"},
    {"%n", {1234567.891}, u"1,234,567.89", u"1.234.567,89"},
    {"%.0n", {-1234.5}, u"-1,235", u"-1.235"},
    {"%e", {1234.5}, u"1.23450000000000E+003", u"1,23450000000000E+003"},
    {"%.3e", {-0.00012345}, u"-1.23E-004", u"-1,23E-004"},
    {"%g", {1234.5}, u"1234.5", u"1234,5"},
    {"%g", {1e20}, u"1E20", u"1E20"},
    {"%.3g", {1234.5}, u"1.23E3", u"1,23E3"},
    {"%.3g", {2.675}, u"2.68", u"2,68"},
    {"%.3g", {0.000012345}, u"0.0000123", u"0,0000123"},
    {"%m", {1234.5}, u"$1,234.50", u"1.234,50 \u20AC"},
    {"%m", {-1234.5}, u"($1,234.50)", u"-1.234,50 \u20AC"},
    {"%.0m", {2.5}, u"$3", u"3 \u20AC"},
    {"%m", {-0.001}, u"$0.00", u"0,00 \u20AC"},
    // indexes, stars and escapes
    {"%1:s %0:s", {"a", "b"}, u"b a", u"b a"},
    {"%1:s %s", {"a", "b", "c"}, u"b c", u"b c"},
    {"%*d", {5, 42}, u"   42", u"   42"},
    {"%-*d|", {4, 7}, u"7   |", u"7   |"},
    {"%*d|", {-4, 7}, u"7   |", u"7   |"},
    {"%.*f", {1, 2.25}, u"2.3", u"2,3"},
    {"%.*f", {-1, 2.25}, u"2.25", u"2,25"},
    {"100%%", {}, u"100%", u"100%"},
    {"%s=%d", {"x", 3}, u"x=3", u"x=3"},
    {"%d", {1, 2}, u"1", u"1"},
    {"%p", {static_cast<TObject*>(nullptr)}, u"0000000000000000", u"0000000000000000"},
};

TEST(Format, FormatsEverySpecifierUnderBothSettings)
{
    for (const auto& c : kFormats) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Format(QString::fromUtf8(c.pattern), c.args, PointSettings()), QString::fromUtf16(c.point));
        EXPECT_EQ(Format(QString::fromUtf8(c.pattern), c.args, CommaSettings()), QString::fromUtf16(c.comma));
    }
}

struct BadCase {
    const char* pattern;
    std::vector<Variant> args;
};

// Templates from language files are untrusted: each of these must raise,
// never read a missing argument or allocate without bound.
const BadCase kBad[] = {
    {"%d", {}},
    {"%s and %s", {"one"}},
    {"%d", {"x"}},
    {"%d", {1.5}},
    {"%d", {true}},
    {"%s", {1}},
    {"%f", {1}},
    {"%x", {Variant::Null()}},
    {"%p", {1}},
    {"%", {1}},
    {"%5", {1}},
    {"%q", {1}},
    {"%2:d", {1}},
    {"%*:d", {"a", 1}},
    {"%*d", {"a", 1}},
    {"%.*f", {}},
    {"%999999999d", {1}},
    {"%.999999999f", {1.0}},
    {"%*d", {1000000, 1}},
};

// Widths and precisions of 999999999, and a '*' width of a million, must raise rather than pad.
TEST(Format, RejectsTemplatesThatDoNotFitTheirArguments)
{
    for (const auto& c : kBad) {
        SCOPED_TRACE(c.pattern);
        EXPECT_THROW(Format(QString::fromUtf8(c.pattern), c.args, PointSettings()), EConvertError);
    }
}

TEST(SafeFormat, GivesTheErrorTextInsteadOfRaising)
{
    const auto s = PointSettings();
    // A kind mismatch and a missing argument give two different texts, each quoting the template;
    // a template that fits is formatted as Format would format it.
    EXPECT_EQ(SafeFormat(QStringLiteral("%d items"), {"x"}, s),
              QStringLiteral("Format '%d items' invalid or incompatible with argument"));
    EXPECT_EQ(SafeFormat(QStringLiteral("%s of %s"), {"one"}, s), QStringLiteral("No argument for format '%s of %s'"));
    EXPECT_EQ(SafeFormat(QStringLiteral("%d items"), {3}, s), QStringLiteral("3 items"));
}

}  // namespace
