/*
 * Implements the TDateTime calendar: dates and times are encoded into days since 1899-12-30 and
 * decoded back, with Gregorian leap rules over years 1..9999. ToMillis splits a value into whole
 * days and a millisecond of the day counted forward, and both decoders and DayOfWeek build on that
 * split. Now reads the replaceable clock from ClockHook, and Date, Time and the interval helper
 * derive from it. The Qt conversions reuse the same encoders and decoders.
 */
#include "framework/core/date_time.h"

#include "framework/core/exceptions.h"

#include <cmath>

namespace lum {

namespace {

// Milliseconds since the epoch, split with the time part always counted forward.
int64_t ToMillis(TDateTime value, int64_t& days, int64_t& msOfDay)
{
    // trunc rounds toward zero, so -1.25 gives whole -1 and frac 0.25, which is 06:00 on the day
    // before the epoch.
    double whole = std::trunc(value);
    double frac = std::fabs(value - whole);
    int64_t ms = static_cast<int64_t>(std::nearbyint(frac * kMSecsPerDay));
    days = static_cast<int64_t>(whole);
    // A fraction within half a millisecond of 1 rounds to a full day; it is carried outward, so
    // 1.9999999999 gives day 2 at 0 ms.
    if (ms >= static_cast<int64_t>(kMSecsPerDay)) {  // rounding reached the next day
        ms -= static_cast<int64_t>(kMSecsPerDay);
        days += value < 0 ? -1 : 1;
    }
    msOfDay = ms;
    return days;
}

// Rejects NaN and infinities. 0001-01-01 encodes to -693593 and 9999-12-31 to 2958465, so both
// limits fall strictly inside the open bounds.
bool InRange(TDateTime v) { return std::isfinite(v) && v > -693594.0 && v < 2958466.0; }

}  // namespace

// Century years are leap only when divisible by 400: 1900 is not, 2000 is.
bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month out of range yields 0 days, so no day can pass the check in TryEncodeDate.
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& out)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    // Counts the 1-based day, the earlier months and the earlier years with their leap days. For
    // 1899-12-30, y=1898 gives 692770+474-18+4=693230, plus 334 and 30 makes 693594, and minus
    // kDateDelta gives 0.
    int64_t days = day;
    for (int m = 1; m < month; ++m)
        days += DaysInMonth(year, m);
    const int64_t y = year - 1;
    days += y * 365 + y / 4 - y / 100 + y / 400;
    out = static_cast<double>(days - kDateDelta);  // 0001-01-01 is day 1
    return true;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& out)
{
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
        return false;
    // Computed in double so nothing overflows; 06:00:00.000 is 21600000/86400000 = 0.25.
    out = (((hour * 60.0 + min) * 60.0 + sec) * 1000.0 + msec) / kMSecsPerDay;
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime r = 0;
    if (!TryEncodeDate(year, month, day, r))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return r;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec)
{
    TDateTime r = 0;
    if (!TryEncodeTime(hour, min, sec, msec, r))
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return r;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day)
{
    // Zeroed first, so a rejected value leaves all three outputs at 0.
    year = month = day = 0;
    if (!InRange(value))
        return;
    int64_t days = 0, ms = 0;
    ToMillis(value, days, ms);
    // Days since 0001-01-01 (0-based), then the civil calendar.
    int64_t n = days + kDateDelta - 1;
    // A value just above the lower bound can round to the day before 0001-01-01.
    if (n < 0)
        return;
    // The day is split into 400-year cycles of 146097 days, 100-year cycles of 36524, 4-year
    // cycles of 1461 and single years of 365. A quotient of 4 happens only on the last day of a
    // leap cycle, so it is clamped to 3 to keep that day in its cycle. For example, n=0 yields
    // 0001-01-01.
    int64_t y400 = n / 146097;
    n %= 146097;
    int64_t y100 = n / 36524;
    if (y100 == 4)
        y100 = 3;
    n -= y100 * 36524;
    int64_t y4 = n / 1461;
    n %= 1461;
    int64_t y1 = n / 365;
    if (y1 == 4)
        y1 = 3;
    n -= y1 * 365;
    year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    month = 1;
    // Month lengths are subtracted until the remainder, a 0-based day, falls inside a month.
    while (n >= DaysInMonth(year, month)) {
        n -= DaysInMonth(year, month);
        ++month;
    }
    day = static_cast<int>(n) + 1;
}

void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec)
{
    hour = min = sec = msec = 0;
    if (!InRange(value))
        return;
    int64_t days = 0, ms = 0;
    ToMillis(value, days, ms);
    // Uses the forward-counted millisecond of the day, so -1.25 gives hour 6.
    hour = static_cast<int>(ms / 3600000);
    min = static_cast<int>(ms / 60000 % 60);
    sec = static_cast<int>(ms / 1000 % 60);
    msec = static_cast<int>(ms % 1000);
}

int DayOfWeek(TDateTime value)
{
    int64_t days = 0, ms = 0;
    ToMillis(value, days, ms);
    // 1899-12-30 was a Saturday.
    int64_t d = (days + 6) % 7;
    if (d < 0)
        d += 7;
    return static_cast<int>(d) + 1;
}

TDateTime DateOf(TDateTime value) { return std::trunc(value); }
// Taking the absolute value keeps the time forward-counted: -1.25 gives 0.25.
TDateTime TimeOf(TDateTime value) { return std::fabs(value - std::trunc(value)); }

TDateTime FromQDate(const QDate& value) { return static_cast<double>(QDate(1899, 12, 30).daysTo(value)); }

TDateTime FromQDateTime(const QDateTime& value)
{
    const TDateTime d = FromQDate(value.date());
    const QTime t = value.time();
    TDateTime tm = 0;
    TryEncodeTime(t.hour(), t.minute(), t.second(), t.msec(), tm);
    // Before the epoch the time is subtracted so the fraction still runs forward: day -1 at 06:00
    // gives -1.25.
    return d < 0 ? d - tm : d + tm;
}

QDateTime ToQDateTime(TDateTime value)
{
    int y, m, d, h, n, s, z;
    DecodeDate(value, y, m, d);
    DecodeTime(value, h, n, s, z);
    return QDateTime(QDate(y, m, d), QTime(h, n, s, z));
}

TClock& ClockHook()
{
    // Empty until a caller assigns through the returned reference.
    static TClock clock;
    return clock;
}

TDateTime Now()
{
    const TClock& clock = ClockHook();
    // An empty std::function tests false, so the local system time is used.
    return clock ? clock() : FromQDateTime(QDateTime::currentDateTime());
}
TDateTime Date() { return DateOf(Now()); }
TDateTime Time() { return TimeOf(Now()); }

// To the nearest, not down: a day's fraction rarely holds a millisecond
// exactly; plain llround, as halves never decide an interval.
qint64 MilliSecondsBetween(TDateTime from, TDateTime to) { return std::llround((to - from) * kMSecsPerDay); }

}  // namespace lum
