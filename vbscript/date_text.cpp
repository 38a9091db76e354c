#include "vbscript/date_text.h"

#include "framework/core/date_time.h"
#include "framework/format/date_time_format.h"

#include <QDate>

#include <cmath>
#include <vector>

namespace lum {

namespace {

enum class TOrder { MDY, DMY, YMD };

// One token of a date text. digits records how many digits were written, which decides whether a
// number looks like a year and how a two-digit year expands.
struct TItem {
    bool number = false;
    int value = 0;
    int digits = 0;
    QString word;
    QChar sepAfter;  // the first separator after the item, null at the end
};

// English names are always accepted, in addition to any names from the settings.
const char* const kEnglishMonths[12] = {"january", "february", "march",     "april",   "may",      "june",
                                        "july",    "august",   "september", "october", "november", "december"};

TOrder OrderOf(const TFormatSettings& s)
{
    const QString f = s.shortDateFormat.toLower();
    // Only the first d, m and y of the lowered short date format count. "yyyy-MM-dd" gives YMD,
    // "dd.MM.yyyy" gives DMY, and "M/d/yyyy" or any other layout gives MDY.
    const qsizetype d = f.indexOf(u'd'), m = f.indexOf(u'm'), y = f.indexOf(u'y');
    if (y >= 0 && (d < 0 || y < d) && (m < 0 || y < m))
        return TOrder::YMD;
    if (d >= 0 && m >= 0 && d < m)
        return TOrder::DMY;
    return TOrder::MDY;
}

int MonthOf(const QString& word, const TFormatSettings* s)
{
    const QString w = word.toLower();
    for (int i = 0; i < 12; ++i) {
        const QString english = QString::fromLatin1(kEnglishMonths[i]);
        // An English prefix of three letters or more also matches, so "sep" and "sept" both give
        // 9.
        if (w == english || (w.size() >= 3 && english.startsWith(w)))
            return i + 1;
        if (s && (w == s->longMonthNames[i].toLower() || w == s->shortMonthNames[i].toLower()))
            return i + 1;
    }
    return 0;
}

// 0 not a marker, 1 AM, 2 PM.
int MeridiemOf(const QString& word, const TFormatSettings* s)
{
    const QString w = word.toLower();
    // The single letters "a" and "p" are markers as well.
    if (w == QLatin1String("am") || w == QLatin1String("a") || (s && w == s->timeAMString.toLower()))
        return 1;
    if (w == QLatin1String("pm") || w == QLatin1String("p") || (s && w == s->timePMString.toLower()))
        return 2;
    return 0;
}

bool Tokenize(QStringView text, std::vector<TItem>& items, const TFormatSettings* s)
{
    auto isSeparator = [s](QChar c) {
        return c == u'/' || c == u'-' || c == u'.' || c == u',' || c == u' ' || c == u'\t' || c == u':' ||
            (s && (c == s->dateSeparator || c == s->timeSeparator));
    };
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            TItem it;
            it.number = true;
            while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
                // More than nine digits fails the whole text, which keeps the value inside int.
                if (++it.digits > 9)
                    return false;
                it.value = it.value * 10 + (text[i].unicode() - u'0');
                ++i;
            }
            items.push_back(it);
        } else if (c.isLetter()) {
            TItem it;
            while (i < n && text[i].isLetter())
                it.word += text[i++];
            // "a.m." style markers keep their dots out of the way.
            items.push_back(it);
        } else if (isSeparator(c)) {
            // Only the first separator after an item is kept, except that a time separator
            // replaces a blank recorded before it. So "10 : 30" records ':' after 10. Separators
            // before the first item are skipped.
            if (!items.empty() && items.back().sepAfter.isNull()) {
                // A time separator wins over blanks around it.
                items.back().sepAfter = c;
            } else if (!items.empty() && (c == u':' || (s && c == s->timeSeparator))) {
                items.back().sepAfter = c;
            }
            ++i;
        } else {
            // Any character that is not a digit, letter or separator makes the text unreadable.
            return false;
        }
    }
    return true;
}

bool ValidDate(int y, int m, int d)
{
    // Years run from 100 to 9999, and the day must exist in that month.
    return y >= 100 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m);
}

bool Assemble(int a, int b, int c, TOrder order, int& y, int& m, int& d)
{
    switch (order) {
    case TOrder::MDY: m = a, d = b, y = c; break;
    case TOrder::DMY: d = a, m = b, y = c; break;
    case TOrder::YMD: y = a, m = b, d = c; break;
    }
    return ValidDate(y, m, d);
}

bool Parse(QStringView text, double& out, TOrder order, const TFormatSettings* s)
{
    std::vector<TItem> items;
    if (!Tokenize(text, items, s) || items.empty())
        return false;
    const QChar timeSep = s ? s->timeSeparator : QChar(u':');
    auto isTimeSep = [timeSep](QChar c) { return c == u':' || c == timeSep; };

    // The time: h:m[:s] or h with a marker, then an optional AM/PM.
    bool hasTime = false;
    int hour = 0, minute = 0, second = 0;
    // At most one time group is read. It is the first number followed by a time separator and a
    // number, or the first number followed by an AM or PM word.
    for (size_t i = 0; i < items.size() && !hasTime; ++i) {
        if (!items[i].number)
            continue;
        size_t used = 0;
        if (i + 1 < items.size() && isTimeSep(items[i].sepAfter) && items[i + 1].number) {
            hour = items[i].value;
            minute = items[i + 1].value;
            used = 2;
            if (i + 2 < items.size() && isTimeSep(items[i + 1].sepAfter) && items[i + 2].number) {
                second = items[i + 2].value;
                used = 3;
            }
        } else if (i + 1 < items.size() && !items[i + 1].number && MeridiemOf(items[i + 1].word, s)) {
            hour = items[i].value;
            used = 1;
        } else {
            continue;
        }
        hasTime = true;
        int meridiem = 0;
        // For the marker-only form, used is 1, so the marker checked here is the same word that
        // was matched above.
        if (i + used < items.size() && !items[i + used].number)
            meridiem = MeridiemOf(items[i + used].word, s);
        if (meridiem) {
            if (hour < 1 || hour > 12)
                return false;
            // Hours run 1 to 12 with a marker: "12 AM" gives 0, "12 PM" gives 12 and "3 PM" gives
            // 15.
            hour = hour % 12 + (meridiem == 2 ? 12 : 0);
            ++used;
        }
        if (hour > 23 || minute > 59 || second > 59)
            return false;
        // The consumed items are removed, so only date items remain for the next step.
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(i),
                    items.begin() + static_cast<std::ptrdiff_t>(i + used));
    }

    // The date: numbers and at most one month name.
    std::vector<TItem> nums;
    int monthName = 0;
    for (const TItem& it : items) {
        if (it.number) {
            nums.push_back(it);
        } else {
            const int m = MonthOf(it.word, s);
            // Any word that is not a month name fails, and so does a second month name.
            if (!m || monthName)
                return false;
            monthName = m;
        }
    }
    if (nums.size() > 3)
        return false;
    double datePart = 0;
    if (nums.empty() && !monthName) {
        // A text with only a time is accepted and gets date part 0.
        if (!hasTime)
            return false;
    } else {
        const int thisYear = QDate::currentDate().year();
        auto year = [](const TItem& it) { return it.digits <= 2 ? VbsExpandYear(it.value, it.digits) : it.value; };
        auto looksLikeYear = [](const TItem& it) { return it.digits >= 3 || it.value > 31; };
        int y = 0, m = 0, d = 0;
        bool ok = false;
        if (monthName) {
            m = monthName;
            // A number over 31 or with three or more digits counts as a year. "March 2020" gives 1
            // March 2020, "March 5" gives 5 March of the current year, and "5 March 2020" gives
            // day 5 and year 2020.
            if (nums.size() == 1) {
                if (looksLikeYear(nums[0]))
                    y = year(nums[0]), d = 1;
                else
                    y = thisYear, d = nums[0].value;
            } else if (nums.size() == 2) {
                if (looksLikeYear(nums[0]))
                    y = year(nums[0]), d = nums[1].value;
                else
                    d = nums[0].value, y = year(nums[1]);
            } else {
                return false;
            }
            ok = ValidDate(y, m, d);
        } else if (nums.size() == 2) {
            const int a = nums[0].value, b = nums[1].value;
            // A year first means year and month with day 1. Otherwise day and month fall in the
            // current year.
            if (looksLikeYear(nums[0])) {
                ok = Assemble(year(nums[0]), b, 1, TOrder::YMD, y, m, d);
            } else {
                // YMD settings read two small numbers as MDY. When that fails, the other order is
                // tried, so "13/5" with MDY settings becomes 13 May.
                const TOrder first = order == TOrder::DMY ? TOrder::DMY : TOrder::MDY;
                ok = Assemble(a, b, thisYear, first, y, m, d) ||
                    Assemble(a, b, thisYear, first == TOrder::MDY ? TOrder::DMY : TOrder::MDY, y, m, d);
            }
        } else if (nums.size() == 3) {
            if (looksLikeYear(nums[0])) {
                ok = Assemble(year(nums[0]), nums[1].value, nums[2].value, TOrder::YMD, y, m, d);
            } else {
                // The last number is the year, and the settings' order is tried first.
                // "25/12/2020" fails as MDY, then reads as DMY.
                const int c = year(nums[2]);
                const TOrder first = order == TOrder::YMD ? TOrder::MDY : order;
                ok = Assemble(nums[0].value, nums[1].value, c, first, y, m, d) ||
                    Assemble(nums[0].value, nums[1].value, c, first == TOrder::MDY ? TOrder::DMY : TOrder::MDY, y, m,
                             d);
            }
        } else {
            return false;  // a lone number is no date
        }
        if (!ok)
            return false;
        datePart = EncodeDate(y, m, d);
    }
    double timePart = 0;
    if (hasTime)
        TryEncodeTime(hour, minute, second, 0, timePart);
    out = VbsJoinDateTime(datePart, timePart);
    return true;
}

}  // namespace

int VbsExpandYear(int year, int digits)
{
    // Only one- and two-digit years are expanded: 29 gives 2029 and 30 gives 1930.
    if (digits > 2)
        return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

double VbsJoinDateTime(double datePart, double timePart)
{
    // Before day zero, the whole part counts backward while the time still counts forward, so the
    // fraction goes away from zero: date -1 with time 0.25 gives -1.25.
    return datePart < 0 ? datePart - timePart : datePart + timePart;
}

bool VbsParseDate(QStringView text, double& out, const TFormatSettings& settings)
{
    return Parse(text, out, OrderOf(settings), &settings);
}

// Date literals use a fixed month-day-year order and no settings. Only English month names, ':'
// and AM/PM are recognised.
bool VbsParseDateLiteral(QStringView text, double& out) { return Parse(text, out, TOrder::MDY, nullptr); }

QString VbsDateText(double value, const TFormatSettings& settings)
{
    // Whole seconds, as the language keeps them.
    const double whole = std::trunc(value);
    // The fraction is measured as a magnitude, so a negative serial such as -1.25 gives 21600
    // seconds.
    const double seconds = std::nearbyint(std::fabs(value - whole) * 86400.0);
    const double time = seconds / 86400.0;
    const double v = VbsJoinDateTime(whole, time >= 1 ? 0 : time);
    // Day 0 with a time prints the time alone.
    if (whole == 0 && seconds != 0)
        return FormatDateTime(settings.longTimeFormat, v, settings);
    // Without seconds, or when rounding reaches a full day, only the date is printed. Otherwise
    // the date and the time follow each other with a blank between.
    if (seconds == 0 || time >= 1)
        return FormatDateTime(settings.shortDateFormat, whole, settings);
    return FormatDateTime(settings.shortDateFormat, v, settings) + u' ' +
        FormatDateTime(settings.longTimeFormat, v, settings);
}

}  // namespace lum
