/*
 * Turns a TDateTime into text by walking a format mask token by token. FormatDateTime builds a
 * TDateTimeWriter, whose constructor decodes the value once into date, time and weekday fields.
 * Write then scans the mask: it copies literals and quoted text, and writes each token from those
 * fields or from the settings' names, separators and AM/PM strings. Tokens that stand for whole
 * formats ("c", "t", "tt", "ddddd", "dddddd") call Write again on a settings format, one depth
 * deeper. DateToStr, TimeToStr and DateTimeToStr are fixed masks passed to FormatDateTime.
 */
#include "framework/format/date_time_format.h"

#include "framework/core/exceptions.h"

namespace lum {

namespace {

// The settings' own formats may hold "c", "t" or "ddddd"; nesting stops here
// so a format that names itself cannot recurse without end.
constexpr int kMaxNesting = 2;

class TDateTimeWriter {
public:
    TDateTimeWriter(TDateTime value, const TFormatSettings& fs) : fs_(fs)
    {
        DecodeDate(value, year_, month_, day_);
        // A decoded year of 0 is rejected before the time fields are read, so no text is produced
        // for such a value.
        if (year_ == 0)
            throw EConvertError(QStringLiteral("Invalid date/time value: %1").arg(value));
        DecodeTime(value, hour_, minute_, second_, msec_);
        dayOfWeek_ = DayOfWeek(value);
    }

    void Write(QStringView mask, int depth, QString& out)
    {
        // Depth 0 is the caller's mask, so settings formats can nest two levels deep; at any
        // deeper level the token writes nothing.
        if (depth > kMaxNesting) return;
        const qsizetype n = mask.size();
        // Each mask computes this itself, nested formats included, so "h" uses a 12-hour clock
        // only when a marker follows it in the same mask.
        const qsizetype lastAmPm = LastAmPm(mask);
        // Separators, literals and quoted text all continue before afterHour is reset, so the flag
        // carries across them. Thus "hh:mm" and "h' h 'mm" both read mm as minutes, while any
        // other token clears the flag.
        bool afterHour = false;
        for (qsizetype i = 0; i < n;) {
            const QChar c = mask[i];
            const char16_t lc = c.toLower().unicode();
            if (c == u'"' || c == u'\'') {
                qsizetype end = mask.indexOf(c, i + 1);
                // An unclosed quote copies the rest of the mask.
                if (end < 0) end = n;
                out += mask.mid(i + 1, end - i - 1);
                i = end + 1;
                continue;
            }
            if (c == u'/') {
                if (!fs_.dateSeparator.isNull()) out += fs_.dateSeparator;
                ++i;
                continue;
            }
            if (c == u':') {
                if (!fs_.timeSeparator.isNull()) out += fs_.timeSeparator;
                ++i;
                continue;
            }
            if (lc == u'a') {
                const qsizetype len = AmPmLength(mask, i);
                if (len == 0) {
                    out += c;
                    ++i;
                    continue;
                }
                const bool pm = hour_ >= 12;
                // The case comes from the mask: at 13:00, "AM/PM" gives "PM" and "am/pm" gives
                // "pm".
                if (len == 5) out += mask.mid(pm ? i + 3 : i, 2);      // am/pm, as written
                else if (len == 3) out += mask[pm ? i + 2 : i];        // a/p, as written
                else out += pm ? fs_.timePMString : fs_.timeAMString;  // ampm
                i += len;
                afterHour = false;
                continue;
            }
            // Letters other than token letters, and "a" that starts no marker, are copied as they
            // are.
            if (lc != u'c' && lc != u'd' && lc != u'm' && lc != u'y' && lc != u'h' && lc != u'n' && lc != u's' &&
                lc != u'z' && lc != u't') {
                out += c;
                ++i;
                continue;
            }
            qsizetype count = 1;
            // "c" is one token each time; the others take a run of their letter.
            if (lc != u'c')
                while (i + count < n && mask[i + count].toLower().unicode() == lc) ++count;
            const bool wasAfterHour = afterHour;
            afterHour = false;
            switch (lc) {
            case u'c':
                Write(fs_.shortDateFormat, depth + 1, out);
                // At exactly midnight "c" writes the short date only, with no trailing space.
                if (hour_ != 0 || minute_ != 0 || second_ != 0 || msec_ != 0) {
                    out += u' ';
                    Write(fs_.longTimeFormat, depth + 1, out);
                }
                break;
            case u'd':
                if (count <= 2) Number(day_, count, out);
                else if (count == 3) out += fs_.shortDayNames[dayOfWeek_ - 1];
                else if (count == 4) out += fs_.longDayNames[dayOfWeek_ - 1];
                else if (count == 5) Write(fs_.shortDateFormat, depth + 1, out);
                else Write(fs_.longDateFormat, depth + 1, out);
                break;
            case u'm':
                // "hh:mm" at 09:05 gives "09:05", while "mm" alone gives the month; "mmm" is a
                // month name even right after an hour.
                if (count <= 2) Number(wasAfterHour ? minute_ : month_, count, out);
                else if (count == 3) out += fs_.shortMonthNames[month_ - 1];
                else out += fs_.longMonthNames[month_ - 1];
                break;
            case u'y':
                // One or two y's give the year's last two digits (2005 -> "05"); three or more
                // give at least four digits.
                if (count <= 2) Number(year_ % 100, 2, out);
                else Number(year_, 4, out);
                break;
            case u'h': {
                int h = hour_;
                // For example, 00:30 becomes 12, 13:00 becomes 1 and 12:00 stays 12. Runs longer
                // than "hh" still pad to two digits only.
                if (lastAmPm > i) {  // an AM/PM marker later in the mask: 12-hour clock
                    h %= 12;
                    if (h == 0) h = 12;
                }
                Number(h, qMin<qsizetype>(count, 2), out);
                afterHour = true;
                break;
            }
            case u'n': Number(minute_, qMin<qsizetype>(count, 2), out); break;
            case u's': Number(second_, qMin<qsizetype>(count, 2), out); break;
            // With 7 ms, "z" writes "7" and "zz" or longer writes "007".
            case u'z': Number(msec_, count >= 2 ? 3 : 1, out); break;
            case u't': Write(count >= 2 ? fs_.longTimeFormat : fs_.shortTimeFormat, depth + 1, out); break;
            }
            i += count;
        }
    }

private:
    static void Number(int value, qsizetype minDigits, QString& out)
    {
        const QString digits = QString::number(value);
        // Only pads, never truncates: Number(5, 2) gives "05" and Number(123, 2) gives "123".
        if (digits.size() < minDigits) out += QString(minDigits - digits.size(), u'0');
        out += digits;
    }

    // Length of an AM/PM token at i ("am/pm" 5, "ampm" 4, "a/p" 3), else 0.
    static qsizetype AmPmLength(QStringView mask, qsizetype i)
    {
        const QStringView rest = mask.mid(i);
        if (rest.startsWith(u"am/pm", Qt::CaseInsensitive)) return 5;
        if (rest.startsWith(u"ampm", Qt::CaseInsensitive)) return 4;
        if (rest.startsWith(u"a/p", Qt::CaseInsensitive)) return 3;
        return 0;
    }

    static qsizetype LastAmPm(QStringView mask)
    {
        qsizetype last = -1;
        for (qsizetype i = 0; i < mask.size(); ++i) {
            const QChar c = mask[i];
            if (c == u'"' || c == u'\'') {
                const qsizetype end = mask.indexOf(c, i + 1);
                // An unclosed quote ends the scan here, in line with Write, which copies the rest
                // of the mask as text.
                if (end < 0) break;
                i = end;
                continue;
            }
            if (const qsizetype len = AmPmLength(mask, i)) {
                last = i;
                i += len - 1;
            }
        }
        return last;
    }

    const TFormatSettings& fs_;
    int year_ = 0, month_ = 0, day_ = 0;
    int hour_ = 0, minute_ = 0, second_ = 0, msec_ = 0;
    int dayOfWeek_ = 1;
};

}  // namespace

QString FormatDateTime(const QString& mask, TDateTime value, const TFormatSettings& settings)
{
    TDateTimeWriter writer(value, settings);
    QString out;
    // An empty mask takes the "c" path, the same as DateTimeToStr.
    writer.Write(mask.isEmpty() ? QStringView(u"c") : QStringView(mask), 0, out);
    return out;
}

QString DateToStr(TDateTime value, const TFormatSettings& settings)
{
    return FormatDateTime(QStringLiteral("ddddd"), value, settings);
}

QString TimeToStr(TDateTime value, const TFormatSettings& settings)
{
    return FormatDateTime(QStringLiteral("tt"), value, settings);
}

QString DateTimeToStr(TDateTime value, const TFormatSettings& settings)
{
    return FormatDateTime(QStringLiteral("c"), value, settings);
}

}  // namespace lum
