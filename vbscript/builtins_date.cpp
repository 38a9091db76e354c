// Dates and times: Now, Date, Time, Timer, Year..Second, Weekday,
// WeekdayName, MonthName, DateAdd, DateDiff, DatePart, DateSerial,
// TimeSerial, DateValue, TimeValue. Day and month names come from the
// program's format settings.
#include "framework/core/date_time.h"
#include "vbscript/builtins.h"
#include "vbscript/conversions.h"
#include "vbscript/date_text.h"
#include "vbscript/errors.h"

#include <cmath>

namespace lum {

namespace {

// Stored dates before day 0 count the time forward from midnight; the
// linear form counts it on one axis, so that arithmetic works across day 0.
double ToLinear(double v)
{
    // A stored -1.25 is day -1 at 06:00; the linear form is -1 + 0.25 = -0.75, a quarter day after
    // day -1 on one axis.
    if (v >= 0)
        return v;
    const double whole = std::trunc(v);
    return whole + (whole - v);
}

double FromLinear(double l)
{
    if (l >= 0)
        return l;
    // The inverse of ToLinear: -0.75 floors to day -1 and gives back -1 - 0.25 = -1.25.
    const double day = std::floor(l);
    return day - (l - day);
}

double CheckedDate(TVbsBuiltinCall& c, double v)
{
    // The range test is written negated so that NaN fails as well.
    if (!(v >= kVbsMinDate && v <= kVbsMaxDate))
        c.Invalid();
    return v;
}

struct TParts {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

TParts Split(double v)
{
    TParts p;
    // The milliseconds DecodeTime reports are dropped.
    int ms = 0;
    DecodeDate(v, p.year, p.month, p.day);
    DecodeTime(v, p.hour, p.minute, p.second, ms);
    return p;
}

double DateArg(TVbsBuiltinCall& c, int i)
{
    if (c[i].IsNull())
        ThrowVbs(kVbsInvalidNull, c.Name());
    return VbsToDate(c[i]);
}

// First day of the week: 0 (the system's, Sunday here) or 1..7.
int FirstDay(TVbsBuiltinCall& c, int i)
{
    // An omitted first day means 1 and 0 folds into 1, so callers see only 1..7; any other number
    // is invalid.
    const int32_t d = c.Long(i, 1);
    if (d < 0 || d > 7)
        c.Invalid();
    return d == 0 ? 1 : d;
}

// Shifts the day of the week so that firstDay counts as 1: with DayOfWeek giving 3 and firstDay 2,
// (3 - 2 + 7) % 7 + 1 = 2.
int WeekdayOf(double v, int firstDay) { return (DayOfWeek(v) - firstDay + 7) % 7 + 1; }

// The 1e-6 nudge keeps a time stored a hair under its whole second from flooring to the second
// before.
double WholeSeconds(double v) { return std::floor(ToLinear(v) * 86400.0 + 1e-6); }

// Now and Time are cut to whole seconds; Date is returned as lum::Date gives it.
TVbsValue Now(TVbsBuiltinCall&) { return TVbsValue::Date(std::floor(lum::Now() * 86400.0) / 86400.0); }
TVbsValue Date(TVbsBuiltinCall&) { return TVbsValue::Date(lum::Date()); }
TVbsValue Time(TVbsBuiltinCall&) { return TVbsValue::Date(std::floor(lum::Time() * 86400.0) / 86400.0); }
TVbsValue Timer(TVbsBuiltinCall&)
{
    // Time() * 8640000 counts hundredths of a second since midnight; flooring and dividing by 100
    // gives seconds with two decimals.
    return TVbsValue::Single(static_cast<float>(std::floor(lum::Time() * 8640000.0) / 100.0));
}

// One handler per TParts field, picked by member pointer; Null gives Null, any other value goes
// through VbsToDate.
template <int TParts::*Field>
TVbsValue Part(TVbsBuiltinCall& c)
{
    if (c[0].IsNull())
        return TVbsValue::Null();
    return TVbsValue::Integer(static_cast<int16_t>(Split(DateArg(c, 0)).*Field));
}

TVbsValue Weekday(TVbsBuiltinCall& c)
{
    if (c[0].IsNull())
        return TVbsValue::Null();
    return TVbsValue::Integer(static_cast<int16_t>(WeekdayOf(DateArg(c, 0), FirstDay(c, 1))));
}

TVbsValue WeekdayName(TVbsBuiltinCall& c)
{
    const int32_t weekday = c.Long(0);
    const bool abbreviate = c.Boolean(1, false);
    const int first = FirstDay(c, 2);
    if (weekday < 1 || weekday > 7)
        c.Invalid();
    // The weekday is counted from the first day: weekday 1 with first day 2 reads entry (0 + 1) %
    // 7 = 1 of the settings' day-name lists.
    const size_t index = static_cast<size_t>((weekday - 1 + first - 1) % 7);
    const TFormatSettings& s = FormatSettings();
    return TVbsValue::String(abbreviate ? s.shortDayNames[index] : s.longDayNames[index]);
}

TVbsValue MonthName(TVbsBuiltinCall& c)
{
    const int32_t month = c.Long(0);
    const bool abbreviate = c.Boolean(1, false);
    if (month < 1 || month > 12)
        c.Invalid();
    const TFormatSettings& s = FormatSettings();
    const size_t index = static_cast<size_t>(month - 1);
    return TVbsValue::String(abbreviate ? s.shortMonthNames[index] : s.longMonthNames[index]);
}

enum class TInterval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

TInterval IntervalArg(TVbsBuiltinCall& c)
{
    // Interval codes are case-insensitive; "m" is month and "n" minute, and any other text is an
    // invalid call.
    const QString i = c.String(0).toLower();
    if (i == QLatin1String("yyyy"))
        return TInterval::Year;
    if (i == QLatin1String("q"))
        return TInterval::Quarter;
    if (i == QLatin1String("m"))
        return TInterval::Month;
    if (i == QLatin1String("y"))
        return TInterval::DayOfYear;
    if (i == QLatin1String("d"))
        return TInterval::Day;
    if (i == QLatin1String("w"))
        return TInterval::Weekday;
    if (i == QLatin1String("ww"))
        return TInterval::Week;
    if (i == QLatin1String("h"))
        return TInterval::Hour;
    if (i == QLatin1String("n"))
        return TInterval::Minute;
    if (i == QLatin1String("s"))
        return TInterval::Second;
    c.Invalid();
}

double AddMonths(TVbsBuiltinCall& c, double v, int64_t months)
{
    const TParts p = Split(v);
    // Months are counted from year 0 as one number: 31 January 2000 plus 1 gives 24001, which is
    // year 2000, month 2, and the day is cut to 29, the last day of that February.
    const int64_t total = static_cast<int64_t>(p.year) * 12 + (p.month - 1) + months;
    // (total - 11) / 12 rounds toward minus infinity for negative totals, so -1 gives year -1 and
    // month 12.
    const int64_t year = total >= 0 ? total / 12 : (total - 11) / 12;
    const int month = static_cast<int>(total - year * 12) + 1;
    if (year < 100 || year > 9999)
        c.Invalid();
    const int day = std::min(p.day, DaysInMonth(static_cast<int>(year), month));
    const double date = EncodeDate(static_cast<int>(year), month, day);
    // The time of day is carried over unchanged onto the new date.
    return VbsJoinDateTime(date, TimeOf(v));
}

TVbsValue DateAdd(TVbsBuiltinCall& c)
{
    const TInterval interval = IntervalArg(c);
    // Null in the number or the date is an error here, whereas DatePart and DateDiff return Null.
    if (c[1].IsNull() || c[2].IsNull())
        ThrowVbs(kVbsInvalidNull, c.Name());
    const int64_t n = VbsToLong(c[1]);
    const double v = DateArg(c, 2);
    switch (interval) {
    // Years, quarters and months move through the calendar; every other interval is a count of
    // days.
    case TInterval::Year: return TVbsValue::Date(AddMonths(c, v, n * 12));
    case TInterval::Quarter: return TVbsValue::Date(AddMonths(c, v, n * 3));
    case TInterval::Month: return TVbsValue::Date(AddMonths(c, v, n));
    default: break;
    }
    double days = 0;
    switch (interval) {
    case TInterval::Week: days = n * 7.0; break;
    case TInterval::Hour: days = n / 24.0; break;
    case TInterval::Minute: days = n / 1440.0; break;
    case TInterval::Second: days = n / 86400.0; break;
    // Day, DayOfYear and Weekday all add n whole days.
    default: days = static_cast<double>(n); break;
    }
    // Whole seconds, so that adding hours never drifts by a rounding.
    const double seconds = std::nearbyint((ToLinear(v) + days) * 86400.0);
    // The result is mapped back to the stored form and must lie in the supported date range.
    return TVbsValue::Date(CheckedDate(c, FromLinear(seconds / 86400.0)));
}

// The 1e-9 keeps a midnight stored a hair below its day from falling into the day before.
int64_t DayNumber(double v) { return static_cast<int64_t>(std::floor(ToLinear(v) + 1e-9)); }

int WeekOfYear(double v, int firstDay, int firstWeek)
{
    const TParts p = Split(v);
    // Gives the day number on which week 1 of a year begins: rule 2 wants at least four days in
    // the new year, rule 3 a full week, any other rule the week holding 1 January; under rule 2,
    // if 1 January is weekday 5 only 8 - 5 = 3 days remain, so week 1 starts three days later.
    auto weekStart = [firstDay, firstWeek](int year) {
        const double jan1 = EncodeDate(year, 1, 1);
        const int wd = WeekdayOf(jan1, firstDay);
        const int64_t day = DayNumber(jan1);
        if (firstWeek == 2)
            return (8 - wd) >= 4 ? day - (wd - 1) : day + (8 - wd);
        if (firstWeek == 3)
            return wd == 1 ? day : day + (8 - wd);
        return day - (wd - 1);
    };
    const int64_t day = DayNumber(v);
    int64_t start = weekStart(p.year);
    // A day before week 1 of its year counts in the weeks of the year before; for year 100 no
    // earlier year is consulted.
    if (day < start && p.year > 100)
        start = weekStart(p.year - 1);
    return static_cast<int>((day - start) / 7 + 1);
}

int FirstWeek(TVbsBuiltinCall& c, int i)
{
    // An omitted first-week rule means 1 and 0 folds into 1; only 0..3 are accepted.
    const int32_t w = c.Long(i, 1);
    if (w < 0 || w > 3)
        c.Invalid();
    return w == 0 ? 1 : w;
}

TVbsValue DatePart(TVbsBuiltinCall& c)
{
    const TInterval interval = IntervalArg(c);
    if (c[1].IsNull())
        return TVbsValue::Null();
    const double v = DateArg(c, 1);
    const int firstDay = FirstDay(c, 2);
    const int firstWeek = FirstWeek(c, 3);
    const TParts p = Split(v);
    int r = 0;
    switch (interval) {
    case TInterval::Year: r = p.year; break;
    case TInterval::Quarter: r = (p.month - 1) / 3 + 1; break;
    case TInterval::Month: r = p.month; break;
    // Day numbers are taken relative to 1 January, so 1 January is 1 and 31 December of a leap
    // year is 366.
    case TInterval::DayOfYear: r = static_cast<int>(DayNumber(v) - DayNumber(EncodeDate(p.year, 1, 1))) + 1; break;
    case TInterval::Day: r = p.day; break;
    case TInterval::Weekday: r = WeekdayOf(v, firstDay); break;
    case TInterval::Week: r = WeekOfYear(v, firstDay, firstWeek); break;
    case TInterval::Hour: r = p.hour; break;
    case TInterval::Minute: r = p.minute; break;
    case TInterval::Second: r = p.second; break;
    }
    return TVbsValue::Integer(static_cast<int16_t>(r));
}

TVbsValue DateDiff(TVbsBuiltinCall& c)
{
    const TInterval interval = IntervalArg(c);
    if (c[1].IsNull() || c[2].IsNull())
        return TVbsValue::Null();
    const double a = DateArg(c, 1), b = DateArg(c, 2);
    const int firstDay = FirstDay(c, 3);
    // The first-week rule is read only so that a bad one fails; the week count below uses only the
    // first day.
    FirstWeek(c, 4);
    const TParts pa = Split(a), pb = Split(b);
    int64_t r = 0;
    switch (interval) {
    // Years, quarters and months count calendar boundaries crossed, not time elapsed: 31 December
    // to 1 January is one year, and the result is negative when the second date comes first.
    case TInterval::Year: r = pb.year - pa.year; break;
    case TInterval::Quarter: r = (pb.year * 4 + (pb.month - 1) / 3) - (pa.year * 4 + (pa.month - 1) / 3); break;
    case TInterval::Month: r = (pb.year * 12 + pb.month) - (pa.year * 12 + pa.month); break;
    case TInterval::DayOfYear:
    case TInterval::Day: r = DayNumber(b) - DayNumber(a); break;
    // Whole weeks of days; C++ division truncates toward zero, so a backward span of 13 days gives
    // -1.
    case TInterval::Weekday: r = (DayNumber(b) - DayNumber(a)) / 7; break;
    case TInterval::Week: {
        // Week starts passed between the two days.
        const int64_t sa = DayNumber(a) - (WeekdayOf(a, firstDay) - 1);
        const int64_t sb = DayNumber(b) - (WeekdayOf(b, firstDay) - 1);
        r = (sb - sa) / 7;
        break;
    }
    case TInterval::Hour:
        // Hours and minutes count whole-hour and whole-minute boundaries crossed, each date
        // floored to its own boundary first.
        r = static_cast<int64_t>(std::floor(WholeSeconds(b) / 3600) - std::floor(WholeSeconds(a) / 3600));
        break;
    case TInterval::Minute:
        r = static_cast<int64_t>(std::floor(WholeSeconds(b) / 60) - std::floor(WholeSeconds(a) / 60));
        break;
    case TInterval::Second: r = static_cast<int64_t>(WholeSeconds(b) - WholeSeconds(a)); break;
    }
    // Any count outside the Long range is an overflow.
    if (r < INT32_MIN || r > INT32_MAX)
        ThrowVbs(kVbsOverflow, c.Name());
    return TVbsValue::Long(static_cast<int32_t>(r));
}

TVbsValue DateSerial(TVbsBuiltinCall& c)
{
    // Null in any of the three arguments is an error.
    if (c.AnyNull(3))
        ThrowVbs(kVbsInvalidNull, c.Name());
    int64_t year = c.Long(0);
    const int64_t month = c.Long(1), day = c.Long(2);
    // Years 0..99 go through VbsExpandYear; 100 and above are used as given.
    if (year >= 0 && year < 100)
        year = VbsExpandYear(static_cast<int>(year), 2);
    // A month out of range carries into the year: month 13 of 2000 becomes January 2001, month 0
    // December 1999.
    const int64_t total = year * 12 + (month - 1);
    const int64_t y = total >= 0 ? total / 12 : (total - 11) / 12;
    const int m = static_cast<int>(total - y * 12) + 1;
    if (y < 100 || y > 9999)
        c.Invalid();
    const double first = EncodeDate(static_cast<int>(y), m, 1);
    // The day is an offset from the first of the month, so day 0 is the last day of the month
    // before and day 32 spills into the next.
    return TVbsValue::Date(CheckedDate(c, FromLinear(ToLinear(first) + static_cast<double>(day - 1))));
}

TVbsValue TimeSerial(TVbsBuiltinCall& c)
{
    if (c.AnyNull(3))
        ThrowVbs(kVbsInvalidNull, c.Name());
    // The parts are summed as 64-bit seconds, so they carry into each other: TimeSerial(0, -1, 0)
    // is -60 seconds, which maps back to day -1 at 23:59.
    const int64_t seconds = static_cast<int64_t>(c.Long(0)) * 3600 + static_cast<int64_t>(c.Long(1)) * 60 + c.Long(2);
    return TVbsValue::Date(CheckedDate(c, FromLinear(static_cast<double>(seconds) / 86400.0)));
}

TVbsValue DateValue(TVbsBuiltinCall& c)
{
    if (c[0].IsNull())
        return TVbsValue::Null();
    // trunc keeps the day of the stored form, whose integer part is the day even for negative
    // dates.
    return TVbsValue::Date(std::trunc(DateArg(c, 0)));
}

TVbsValue TimeValue(TVbsBuiltinCall& c)
{
    if (c[0].IsNull())
        return TVbsValue::Null();
    return TVbsValue::Date(TimeOf(DateArg(c, 0)));
}

constexpr TVbsBuiltin kBuiltins[] = {
    {"Now", 0, 0, Now},
    {"Date", 0, 0, Date},
    {"Time", 0, 0, Time},
    {"Timer", 0, 0, Timer},
    {"Year", 1, 1, Part<&TParts::year>},
    {"Month", 1, 1, Part<&TParts::month>},
    {"Day", 1, 1, Part<&TParts::day>},
    {"Hour", 1, 1, Part<&TParts::hour>},
    {"Minute", 1, 1, Part<&TParts::minute>},
    {"Second", 1, 1, Part<&TParts::second>},
    {"Weekday", 1, 2, Weekday},
    {"WeekdayName", 1, 3, WeekdayName},
    {"MonthName", 1, 2, MonthName},
    {"DateAdd", 3, 3, DateAdd},
    {"DateDiff", 3, 5, DateDiff},
    {"DatePart", 2, 4, DatePart},
    {"DateSerial", 3, 3, DateSerial},
    {"TimeSerial", 3, 3, TimeSerial},
    {"DateValue", 1, 1, DateValue},
    {"TimeValue", 1, 1, TimeValue},
};

}  // namespace

std::span<const TVbsBuiltin> VbsDateBuiltins() { return kBuiltins; }

}  // namespace lum
