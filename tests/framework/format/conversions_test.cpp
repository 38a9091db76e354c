/*
 * Table-driven checks of the text-to-value parsers: each row pairs an input with the value
 * expected, or none where the parser must throw EConvertError. The integer tables run once, while
 * the float, date, time and date-time tables run every input under both PointSettings and
 * CommaSettings, so one row shows which separators each convention takes. SCOPED_TRACE in every
 * loop tags a failure with its input, and the current year fills in dates written without one.
 */
#include "framework/format/conversions.h"

#include "framework/core/exceptions.h"
#include "tests/framework/format/fixed_settings.h"

#include <QDate>

#include <gtest/gtest.h>

#include <optional>

using namespace lum;
using lum::test::CommaSettings;
using lum::test::PointSettings;

namespace {

struct IntCase {
    const char* text;
    std::optional<int64_t> value;  // none: not a valid number of the type
};

// Hex of up to 32 bits wraps into the signed range, so $FFFFFFFF reads as -1, while decimal text
// must fit int32_t. Outer blanks, a leading sign and leading zeros are taken, but inner blanks, a
// fraction, a doubled sign or a bare prefix are refused.
const IntCase kInt32[] = {
    {"42", 42},
    {" -17 ", -17},
    {"+5", 5},
    {"$FF", 255},
    {"0x1f", 31},
    {"-$10", -16},
    {"$FFFFFFFF", -1},
    {"2147483647", 2147483647},
    {"-2147483648", -2147483648LL},
    {"007", 7},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"$1FFFFFFFF", std::nullopt},
    {"", std::nullopt},
    {"  ", std::nullopt},
    {"abc", std::nullopt},
    {"12a", std::nullopt},
    {"1 2", std::nullopt},
    {"1.0", std::nullopt},
    {"--1", std::nullopt},
    {"$", std::nullopt},
    {"0x", std::nullopt},
    {"99999999999999999999999", std::nullopt},
};

TEST(StrToInt, ReadsDecimalAndHexWithinThirtyTwoBits)
{
    for (const auto& c : kInt32) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        if (c.value) {
            EXPECT_EQ(StrToInt(text), *c.value);
        } else {
            EXPECT_THROW(StrToInt(text), EConvertError);
            int32_t untouched = 99;
            EXPECT_FALSE(TryStrToInt(text, untouched));
            EXPECT_EQ(untouched, 99);
        }
    }
}

// Under 64 bits the limits move out: $FFFFFFFF no longer wraps and reads as 4294967295, sixteen F
// digits wrap to -1 instead, and one past INT64_MAX or a seventeen-digit hex value is refused.
const IntCase kInt64[] = {
    {"9223372036854775807", INT64_MAX},
    {"-9223372036854775808", INT64_MIN},
    {"$FFFFFFFFFFFFFFFF", -1},
    {"$FFFFFFFF", 4294967295LL},
    {"4294967296", 4294967296LL},
    {"9223372036854775808", std::nullopt},
    {"$1FFFFFFFFFFFFFFFF", std::nullopt},
};

TEST(StrToInt64, ReadsTheFullSixtyFourBitRange)
{
    for (const auto& c : kInt64) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        if (c.value) EXPECT_EQ(StrToInt64(text), *c.value);
        else EXPECT_THROW(StrToInt64(text), EConvertError);
    }
}

TEST(StrToInt, MessageNamesTheText)
{
    try {
        StrToInt(QStringLiteral("12a"));
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        // Pins the exact wording of the message, with the input quoted in single quotes.
        EXPECT_EQ(e.Message(), QStringLiteral("'12a' is not a valid integer value"));
    }
}

struct FloatCase {
    const char* text;
    std::optional<double> point;  // under PointSettings; none: refused
    std::optional<double> comma;  // under CommaSettings
};

// Only the settings' decimal separator counts, so 1.5 and 1,5 each pass under one convention, and
// text holding a thousands separator is refused under both. An exponent too large for a double is
// refused, while 1e-400 underflows to 0 and is accepted.
const FloatCase kFloats[] = {
    {"1.5", 1.5, std::nullopt},
    {"1,5", std::nullopt, 1.5},
    {" 2.5e3 ", 2500.0, std::nullopt},
    {"2,5E-2", std::nullopt, 0.025},
    {"-7", -7.0, -7.0},
    {"+.5", 0.5, std::nullopt},
    {"+,5", std::nullopt, 0.5},
    {"5.", 5.0, std::nullopt},
    {"1E+2", 100.0, 100.0},
    {"1e-400", 0.0, 0.0},
    {"1e400", std::nullopt, std::nullopt},
    {"1e", std::nullopt, std::nullopt},
    {"1e+", std::nullopt, std::nullopt},
    {"", std::nullopt, std::nullopt},
    {".", std::nullopt, std::nullopt},
    {",", std::nullopt, std::nullopt},
    {"1,234.5", std::nullopt, std::nullopt},
    {"1.234,5", std::nullopt, std::nullopt},
    {"1.2.3", std::nullopt, std::nullopt},
    {"abc", std::nullopt, std::nullopt},
    {"NAN", std::nullopt, std::nullopt},
    {"INF", std::nullopt, std::nullopt},
    {"0x10", std::nullopt, std::nullopt},
};

TEST(StrToFloat, AcceptsOnlyTheSettingsSeparator)
{
    for (const auto& c : kFloats) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        if (c.point) EXPECT_DOUBLE_EQ(StrToFloat(text, PointSettings()), *c.point);
        else EXPECT_THROW(StrToFloat(text, PointSettings()), EConvertError);
        if (c.comma) EXPECT_DOUBLE_EQ(StrToFloat(text, CommaSettings()), *c.comma);
        else EXPECT_THROW(StrToFloat(text, CommaSettings()), EConvertError);
    }
}

// TryStrToFloatStored also takes a point whatever the settings say: 1.5 passes under
// CommaSettings, but 1,5 still fails under PointSettings and mixed separators fail everywhere.
const FloatCase kStored[] = {
    {"1.5", 1.5, 1.5},
    {"1,5", std::nullopt, 1.5},
    {"-0.25E1", -2.5, -2.5},
    {"1.2,3", std::nullopt, std::nullopt},
};

TEST(StrToFloatStored, AlsoAcceptsAPointForValuesReadBack)
{
    for (const auto& c : kStored) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        // v is reused by both calls, so it is compared only when a call reports success.
        double v = 0;
        EXPECT_EQ(TryStrToFloatStored(text, v, PointSettings()), c.point.has_value());
        if (c.point) {
            EXPECT_DOUBLE_EQ(v, *c.point);
        }
        EXPECT_EQ(TryStrToFloatStored(text, v, CommaSettings()), c.comma.has_value());
        if (c.comma) {
            EXPECT_DOUBLE_EQ(v, *c.comma);
        }
    }
}

int ThisYear() { return QDate::currentDate().year(); }

struct DateCase {
    const char* text;
    std::optional<QDate> point;
    std::optional<QDate> comma;
};

// A function, not a constant table, because some rows call ThisYear. PointSettings reads
// month/day/year with '/', CommaSettings day.month.year with '.'. A missing year becomes this
// year, 24 reads as 2024, and dates absent from the calendar, a foreign separator, extra parts,
// empty parts or a number too large for a month are refused.
std::vector<DateCase> DateCases()
{
    const QDate march5(2024, 3, 5);
    return {
        {"3/5/2024", march5, std::nullopt},
        {"05.03.2024", std::nullopt, march5},
        {" 12 / 31 / 1999 ", QDate(1999, 12, 31), std::nullopt},
        {"3/5/24", march5, std::nullopt},
        {"5.3.24", std::nullopt, march5},
        {"3/5", QDate(ThisYear(), 3, 5), std::nullopt},
        {"5.3", std::nullopt, QDate(ThisYear(), 3, 5)},
        {"1/1/0001", QDate(1, 1, 1), std::nullopt},
        {"2/29/2024", QDate(2024, 2, 29), std::nullopt},
        {"2/29/2023", std::nullopt, std::nullopt},
        {"2/30/2024", std::nullopt, std::nullopt},
        {"13/1/2024", std::nullopt, std::nullopt},
        {"30.02.2024", std::nullopt, std::nullopt},
        {"3-5-2024", std::nullopt, std::nullopt},
        {"3/5/2024x", std::nullopt, std::nullopt},
        {"3/5/2024/1", std::nullopt, std::nullopt},
        {"3//2024", std::nullopt, std::nullopt},
        {"3", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"9999999999/1/1", std::nullopt, std::nullopt},
    };
}

TEST(StrToDate, ReadsTheShortDateOrderWithTheSettingsSeparator)
{
    for (const auto& c : DateCases()) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        if (c.point) EXPECT_DOUBLE_EQ(StrToDate(text, PointSettings()), FromQDate(*c.point));
        else EXPECT_THROW(StrToDate(text, PointSettings()), EConvertError);
        if (c.comma) EXPECT_DOUBLE_EQ(StrToDate(text, CommaSettings()), FromQDate(*c.comma));
        else EXPECT_THROW(StrToDate(text, CommaSettings()), EConvertError);
    }
}

TEST(StrToDate, YearFirstFormatsReadYearMonthDay)
{
    auto s = CommaSettings();
    // A year-first format changes the field order the reader expects, and the mask's '/' stands
    // for dateSeparator, here '-'; two parts then read as month and day of this year.
    s.shortDateFormat = QStringLiteral("yyyy/mm/dd");
    s.dateSeparator = u'-';
    EXPECT_DOUBLE_EQ(StrToDate(QStringLiteral("2024-03-05"), s), EncodeDate(2024, 3, 5));
    EXPECT_DOUBLE_EQ(StrToDate(QStringLiteral("03-05"), s), EncodeDate(ThisYear(), 3, 5));
}

struct WindowCase {
    int window;
    const char* text;
    int year;
};

TEST(StrToDate, TwoDigitYearsFollowTheCenturyWindow)
{
    // Valid for any current year from 2025 to 2049.
    const WindowCase cases[] = {
        {50, "1/1/24", 2024},
        {50, "1/1/99", 1999},
        {50, "1/1/024", 24},
        {0, "1/1/99", ThisYear() / 100 * 100 + 99},
        {0, "1/1/05", ThisYear() / 100 * 100 + 5},
    };
    // With a window of 50, 24 gives 2024 and 99 gives 1999; with 0 the current century is kept, so
    // 99 lands in this century. Three digits, as in 024, are taken as the literal year 24.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto s = PointSettings();
        s.twoDigitYearCenturyWindow = c.window;
        int y = 0, m = 0, d = 0;
        DecodeDate(StrToDate(QString::fromUtf8(c.text), s), y, m, d);
        EXPECT_EQ(y, c.year);
    }
}

struct TimeCase {
    const char* text;
    std::optional<QTime> point;
    std::optional<QTime> comma;
};

// Minutes are required unless a marker follows, so 9 fails but 9 AM reads as 09:00. Milliseconds
// follow the settings' decimal separator in at most three digits. AM and PM are read under both
// conventions, before or after the time, nachm. only where it is the settings' PM string; with a
// marker the hour must be 1 to 12.
const TimeCase kTimes[] = {
    {"14:07", QTime(14, 7), QTime(14, 7)},
    {"14:07:09", QTime(14, 7, 9), QTime(14, 7, 9)},
    {"14:07:09.045", QTime(14, 7, 9, 45), QTime(14, 7, 9, 45)},
    {"14:07:09,045", std::nullopt, QTime(14, 7, 9, 45)},
    {"2:07 PM", QTime(14, 7), QTime(14, 7)},
    {"2:07:09 pm", QTime(14, 7, 9), QTime(14, 7, 9)},
    {"12:00 AM", QTime(0, 0), QTime(0, 0)},
    {"12:30 PM", QTime(12, 30), QTime(12, 30)},
    {"9 AM", QTime(9, 0), QTime(9, 0)},
    {"2:07 nachm.", std::nullopt, QTime(14, 7)},
    {"nachm. 2:07", std::nullopt, QTime(14, 7)},
    {"PM 2:07", QTime(14, 7), QTime(14, 7)},
    {"9", std::nullopt, std::nullopt},
    {"25:00", std::nullopt, std::nullopt},
    {"14:60", std::nullopt, std::nullopt},
    {"13:00 PM", std::nullopt, std::nullopt},
    {"0:30 AM", std::nullopt, std::nullopt},
    {"14:", std::nullopt, std::nullopt},
    {"14:07:09.1234", std::nullopt, std::nullopt},
    {"14.07", std::nullopt, std::nullopt},
    {"", std::nullopt, std::nullopt},
};

// Turns an expected QTime into the day-fraction form StrToTime returns.
TDateTime FromQTime(const QTime& t) { return EncodeTime(t.hour(), t.minute(), t.second(), t.msec()); }

TEST(StrToTime, ReadsHoursMinutesSecondsAndMarkers)
{
    for (const auto& c : kTimes) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        if (c.point) EXPECT_DOUBLE_EQ(StrToTime(text, PointSettings()), FromQTime(*c.point));
        else EXPECT_THROW(StrToTime(text, PointSettings()), EConvertError);
        if (c.comma) EXPECT_DOUBLE_EQ(StrToTime(text, CommaSettings()), FromQTime(*c.comma));
        else EXPECT_THROW(StrToTime(text, CommaSettings()), EConvertError);
    }
}

struct DateTimeCase {
    const char* text;
    std::optional<TDateTime> point;
    std::optional<TDateTime> comma;
};

TEST(StrToDateTime, ReadsADateWithAnOptionalTimeOrATimeAlone)
{
    const TDateTime day = EncodeDate(2024, 3, 5);
    // A time after the date is optional, and a time alone yields a value with no day part. The
    // 1899 row expects -1.25: the 0.25 of six hours moves away from zero on that day's negative
    // number instead of being added.
    const DateTimeCase cases[] = {
        {"3/5/2024 14:07:09", day + EncodeTime(14, 7, 9, 0), std::nullopt},
        {"05.03.2024 14:07", std::nullopt, day + EncodeTime(14, 7, 0, 0)},
        {"3/5/2024 2:07 PM", day + EncodeTime(14, 7, 0, 0), std::nullopt},
        {"3/5/2024", day, std::nullopt},
        {"14:07", EncodeTime(14, 7, 0, 0), EncodeTime(14, 7, 0, 0)},
        {"12/29/1899 06:00", -1.25, std::nullopt},
        {"3/5/2024 x", std::nullopt, std::nullopt},
        {"3/5/2024 25:00", std::nullopt, std::nullopt},
        {"3/5/2024 14", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        if (c.point) EXPECT_DOUBLE_EQ(StrToDateTime(text, PointSettings()), *c.point);
        else EXPECT_THROW(StrToDateTime(text, PointSettings()), EConvertError);
        if (c.comma) EXPECT_DOUBLE_EQ(StrToDateTime(text, CommaSettings()), *c.comma);
        else EXPECT_THROW(StrToDateTime(text, CommaSettings()), EConvertError);
    }
}

}  // namespace
