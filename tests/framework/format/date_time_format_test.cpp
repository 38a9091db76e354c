/*
 * Checks FormatDateTime and the wrappers built on it by formatting fixed moments under both test
 * settings and comparing the exact text. Each row names a mask, a value and its expected output
 * under PointSettings and CommaSettings, so any difference between the two columns comes only from
 * separators, names and clock conventions in the settings.
 */
#include "framework/format/date_time_format.h"

#include "framework/core/exceptions.h"
#include "tests/framework/format/fixed_settings.h"

#include <gtest/gtest.h>

#include <limits>

using namespace lum;
using lum::test::CommaSettings;
using lum::test::PointSettings;

namespace {

// Sums the date and time parts so a row names a moment in one call.
TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return EncodeDate(y, mo, d) + EncodeTime(h, mi, s, ms);
}

// A Tuesday afternoon, a Wednesday morning, midnight and the hours around noon.
const TDateTime kTue = At(2024, 3, 5, 14, 7, 9, 45);
const TDateTime kWed = At(2024, 12, 25, 9, 5, 3, 7);
const TDateTime kMidnight = At(2024, 3, 5);
const TDateTime kHalfPastMidnight = At(2024, 3, 5, 0, 30);
const TDateTime kNoon = At(2024, 3, 5, 12, 0);

struct DateCase {
    const char* mask;
    TDateTime value;
    const char16_t* point;
    const char16_t* comma;
};

// The mask's '/' prints the date separator, and mm right after an hour prints minutes but
// elsewhere, as in mm:ss, the month. t and tt expand to the short and long time formats, c to
// short date plus long time with the time dropped at midnight. am/pm and a/p keep their case, ampm
// prints the settings' strings, and a marker before the hour leaves h on 24 hours. Quoted text is
// copied, an unterminated quote runs to the end, and unknown characters pass through.
const DateCase kDates[] = {
    // day
    {"d", kTue, u"5", u"5"},
    {"dd", kTue, u"05", u"05"},
    {"ddd", kTue, u"Tue", u"Di"},
    {"dddd", kWed, u"Wednesday", u"Mittwoch"},
    {"ddddd", kTue, u"3/5/2024", u"05.03.2024"},
    {"dddddd", kTue, u"Tuesday, March 5, 2024", u"Dienstag, 5. M\u00E4rz 2024"},
    // month and year
    {"m", kTue, u"3", u"3"},
    {"mm", kTue, u"03", u"03"},
    {"mmm", kTue, u"Mar", u"M\u00E4r"},
    {"mmmm", kWed, u"December", u"Dezember"},
    {"yy", kTue, u"24", u"24"},
    {"yyyy", kTue, u"2024", u"2024"},
    {"yyyy", At(5, 1, 1), u"0005", u"0005"},
    {"yyyy/mm/dd", kTue, u"2024/03/05", u"2024.03.05"},
    {"m/d/yy", kTue, u"3/5/24", u"3.5.24"},
    {"dd mmmm yyyy", kTue, u"05 March 2024", u"05 M\u00E4rz 2024"},
    // time
    {"h", kWed, u"9", u"9"},
    {"hh", kWed, u"09", u"09"},
    {"hh", kTue, u"14", u"14"},
    {"n:nn", kWed, u"5:05", u"5:05"},
    {"s:ss", kWed, u"3:03", u"3:03"},
    {"z zzz", kTue, u"45 045", u"45 045"},
    {"zzz", kWed, u"007", u"007"},
    {"h:mm", kTue, u"14:07", u"14:07"},
    {"hh:mm:ss", kTue, u"14:07:09", u"14:07:09"},
    {"HH:NN", kTue, u"14:07", u"14:07"},
    {"mm:ss", kTue, u"03:09", u"03:09"},
    {"hh mmm", kTue, u"14 Mar", u"14 M\u00E4r"},
    {"t", kTue, u"2:07 PM", u"14:07"},
    {"tt", kTue, u"2:07:09 PM", u"14:07:09"},
    // the twelve-hour clock
    {"h:nn am/pm", kTue, u"2:07 pm", u"2:07 pm"},
    {"h:nn AM/PM", kWed, u"9:05 AM", u"9:05 AM"},
    {"h a/p", kTue, u"2 p", u"2 p"},
    {"h A/P", kWed, u"9 A", u"9 A"},
    {"h ampm", kTue, u"2 PM", u"2 nachm."},
    {"hh AMPM", kWed, u"09 AM", u"09 vorm."},
    {"h am/pm", kHalfPastMidnight, u"12 am", u"12 am"},
    {"h am/pm", kNoon, u"12 pm", u"12 pm"},
    {"am/pm h", kTue, u"pm 14", u"pm 14"},
    // c and the empty mask
    {"c", kTue, u"3/5/2024 2:07:09 PM", u"05.03.2024 14:07:09"},
    {"", kTue, u"3/5/2024 2:07:09 PM", u"05.03.2024 14:07:09"},
    {"c", kMidnight, u"3/5/2024", u"05.03.2024"},
    {"c", At(1899, 12, 29) - 0.25, u"12/29/1899 6:00:00 AM", u"29.12.1899 06:00:00"},
    // literal text
    {"\"Day\" d", kTue, u"Day 5", u"Day 5"},
    {"'at' hh", kTue, u"at 14", u"at 14"},
    {"\"unterminated d", kTue, u"unterminated d", u"unterminated d"},
    {"x-d", kTue, u"x-5", u"x-5"},
};

TEST(FormatDateTime, WritesEveryTokenUnderBothSettings)
{
    for (const auto& c : kDates) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.mask), c.value, PointSettings()), QString::fromUtf16(c.point));
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.mask), c.value, CommaSettings()), QString::fromUtf16(c.comma));
    }
}

TEST(FormatDateTime, RejectsValuesOutsideTheCalendar)
{
    // NaN, infinity and values whose day lies far outside the calendar must throw.
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e10,
                          -1e7};
    for (double v : bad) {
        SCOPED_TRACE(v);
        EXPECT_THROW(FormatDateTime(QStringLiteral("c"), v, PointSettings()), EConvertError);
    }
}

TEST(FormatDateTime, AFormatThatNamesItselfStopsNesting)
{
    auto s = PointSettings();
    s.shortDateFormat = QStringLiteral("ddddd x");
    // The short date format holds ddddd itself; the expected " x x" shows two expansions, with the
    // ddddd met at the third level writing nothing.
    EXPECT_EQ(FormatDateTime(QStringLiteral("ddddd"), kMidnight, s), QStringLiteral(" x x"));
}

TEST(DateToStr, UsesTheShortDateAndLongTimeFormats)
{
    EXPECT_EQ(DateToStr(kTue, CommaSettings()), QStringLiteral("05.03.2024"));
    EXPECT_EQ(TimeToStr(kTue, PointSettings()), QStringLiteral("2:07:09 PM"));
    // At exactly midnight DateTimeToStr leaves the time out.
    EXPECT_EQ(DateTimeToStr(kMidnight, PointSettings()), QStringLiteral("3/5/2024"));
}

}  // namespace
