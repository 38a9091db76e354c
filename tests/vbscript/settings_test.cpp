// Texts read as numbers and dates follow the program's format settings;
// source literals always use "." and the US date order. Pinned here to a
// "," decimal, "." thousands and day-month-year convention.
#include "tests/vbscript/vbs_test_support.h"

#include <gtest/gtest.h>

namespace lum::vbstest {
namespace {

TEST(FormatSettings, TextsFollowTheSettingsAndLiteralsDoNot)
{
    Check(
        {
            {"1.5 + 0", "Double", "1,5"},
            {"CStr(1.5)", "String", "1,5"},
            {"CDbl(\"1,5\")", "Double", "1,5"},
            {"CDbl(\"1.500,25\")", "Double", "1500,25"},
            {"CDbl(\"1.5\")", "Double", "15"},
            {"\"1,5\" + 1", "Double", "2,5"},
            {"IsNumeric(\"2,5\")", "Boolean", "True"},
            {"IsNumeric(\"2,5,1\")", "Boolean", "False"},
            {"CStr(CCur(2.5))", "String", "2,5"},
            {"#1/2/2000#", "Date", "02.01.2000"},
            {"CDate(\"2.1.2000\")", "Date", "02.01.2000"},
            {"CDate(\"2. M\u00E4rz 2000\")", "Date", "02.03.2000"},
            {"IsDate(\"31.12.1999\")", "Boolean", "True"},
            {"IsDate(\"12/31/1999\")", "Boolean", "True"},
            {"#1:30 PM#", "Date", "13:30:00"},
            {"MonthName(3)", "String", "M\u00E4rz"},
            {"WeekdayName(2, True)", "String", "Mo"},
            {"FormatNumber(1234.5)", "String", "1.234,50"},
            {"FormatCurrency(-5)", "String", "-5,00 \u20AC"},
            {"FormatDateTime(#1/2/2000#, vbLongDate)", "String", "Sonntag, 2. Januar 2000"},
        },
        test::CommaSettings());
}

}  // namespace
}  // namespace lum::vbstest
