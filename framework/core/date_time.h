// TDateTime: days since 1899-12-30 as a double; the fraction is the time of day.
// Before the epoch the whole part counts days back and the fraction still runs
// forward from midnight (-1.25 is 1899-12-29 06:00).
#pragma once

#include <QDateTime>

#include <cstdint>
#include <functional>

namespace lum {

using TDateTime = double;

constexpr double kMSecsPerDay = 86400000.0;
constexpr int kDateDelta = 693594;  // days from 0001-01-01 to 1899-12-30

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

bool TryEncodeDate(int year, int month, int day, TDateTime& out);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& out);
TDateTime EncodeDate(int year, int month, int day);          // EConvertError on bad input
TDateTime EncodeTime(int hour, int min, int sec, int msec);  // EConvertError on bad input
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec);
int DayOfWeek(TDateTime value);  // 1 = Sunday .. 7 = Saturday

// The date part and the time part, as the platform splits them.
TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);

// The clock Now(), Date() and Time() read, and the one intervals are measured
// on (the generator's event turns, the editor's auto-scroll steps); empty
// means the system's. Tests set their own and move it on by hand.
using TClock = std::function<TDateTime()>;
TClock& ClockHook();

TDateTime Now();
TDateTime Date();
TDateTime Time();
// Whole milliseconds from one reading of the clock to a later one.
qint64 MilliSecondsBetween(TDateTime from, TDateTime to);

// Local, naive conversions (no zone arithmetic).
QDateTime ToQDateTime(TDateTime value);
TDateTime FromQDateTime(const QDateTime& value);
TDateTime FromQDate(const QDate& value);

}  // namespace lum
