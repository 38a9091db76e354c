/*
 * Builds TFormatSettings from a Qt locale and keeps one process-wide instance. FromLocale starts
 * from the invariant defaults. It then takes the separators, names and AM/PM texts from the
 * locale, and turns the locale's Qt date and time formats into FormatDateTime masks through
 * QtFormatToDateTimeMask. It finds the currency layout by matching the locale's own currency text
 * against each PlaceCurrency layout. The mask translation collects literal text and quotes it with
 * QuoteLiteral just before each token is appended.
 */
#include "framework/format/format_settings.h"

#include "framework/format/number_format.h"

#include <QStringList>

#include <algorithm>

namespace lum {

namespace {

// Text that FormatDateTime copies as it stands: quoted when it holds a
// letter or a character the mask language reads.
QString QuoteLiteral(const QString& text)
{
    const bool plain = std::none_of(text.begin(), text.end(), [](QChar c) {
        return c.isLetter() || c == u'/' || c == u':' || c == u'"' || c == u'\'';
    });
    if (plain) return text;
    if (!text.contains(u'"')) return u'"' + text + u'"';
    if (!text.contains(u'\'')) return u'\'' + text + u'\'';
    QString out;
    // Text holding both quote kinds is quoted one character at a time, each character in the quote
    // kind it does not contain.
    for (QChar c : text) out += QuoteLiteral(QString(c));
    return out;
}

// The first separator-like character of a Qt format outside quoted text.
QChar FirstSeparator(const QString& qtFormat, QChar fallback)
{
    bool quoted = false;
    for (QChar c : qtFormat) {
        if (c == u'\'') {
            // An apostrophe opens or closes Qt's quoted text, whose characters are skipped.
            quoted = !quoted;
            continue;
        }
        // In "dd.MM.yyyy" this returns the point; a format with no such character gives the
        // fallback.
        if (!quoted && !c.isLetter() && !c.isSpace()) return c;
    }
    return fallback;
}

// Blanks of any kind as one space, and the typographic minus as "-", so a
// locale's currency pattern can be compared with ours.
QString NormalizeCurrencyText(QString s)
{
    for (QChar& c : s) {
        // PlaceCurrency joins with a plain space, so a locale text using a no-break or other blank
        // would otherwise match no layout.
        if (c.isSpace()) c = u' ';
        else if (c == QChar(0x2212)) c = u'-';
    }
    return s;
}

}  // namespace

QString QtFormatToDateTimeMask(const QString& qtFormat, QChar dateSeparator, QChar timeSeparator)
{
    QString out;
    QString literal;  // pending literal text, quoted when flushed
    // Called before every token, so pending literal text keeps its place and is quoted as one
    // piece.
    auto flush = [&] {
        out += QuoteLiteral(literal);
        literal.clear();
    };
    auto token = [&](const QString& t) {
        flush();
        out += t;
    };
    const int n = qtFormat.size();
    for (int i = 0; i < n;) {
        const QChar c = qtFormat[i];
        if (c == u'\'') {
            // Quoted text; two quotes in a row are one quote character.
            if (i + 1 < n && qtFormat[i + 1] == u'\'') {
                literal += u'\'';
                i += 2;
                continue;
            }
            ++i;
            // Reads up to the closing apostrophe, or to the end of the format when none is left.
            while (i < n) {
                if (qtFormat[i] == u'\'') {
                    if (i + 1 < n && qtFormat[i + 1] == u'\'') {
                        literal += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                literal += qtFormat[i++];
            }
            continue;
        }
        // Counts the repeats of this character, e.g. 3 for "yyy", so the switch maps the whole run
        // at once.
        int run = 1;
        while (i + run < n && qtFormat[i + run] == c) ++run;
        const char16_t u = c.unicode();
        switch (u) {
        // Runs longer than four are capped: "ddddd" gives "dddd".
        case u'd': token(QString(qMin(run, 4), u'd')); break;
        // Month letters become lowercase m; minutes are written as n below, so the two never
        // clash.
        case u'M': token(QString(qMin(run, 4), u'm')); break;
        // "yyy" counts as a four-digit year.
        case u'y': token(run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy")); break;
        case u'h':
        case u'H': token(run >= 2 ? QStringLiteral("hh") : QStringLiteral("h")); break;
        case u'm': token(run >= 2 ? QStringLiteral("nn") : QStringLiteral("n")); break;
        case u's': token(run >= 2 ? QStringLiteral("ss") : QStringLiteral("s")); break;
        case u'z': token(run >= 2 ? QStringLiteral("zzz") : QStringLiteral("z")); break;
        case u'A':
        case u'a':
            // "AP", "ap", "A" and "a" all print the locale's AM/PM text.
            if (i + 1 < n && (qtFormat[i + 1] == u'P' || qtFormat[i + 1] == u'p')) {
                // Consumes the letter and its P without run counting, so "APAP" gives two ampm
                // tokens.
                token(QStringLiteral("ampm"));
                i += 2;
                continue;
            }
            token(QStringLiteral("ampm"));
            i += 1;
            continue;
        case u't':
            // The time zone has no place in a local date-time value.
            flush();
            while (out.endsWith(u' ')) out.chop(1);
            break;
        default:
            // With '.' as date separator, "dd.MM.yyyy" becomes "dd/mm/yyyy"; with a null separator
            // the point stays literal text.
            if (!dateSeparator.isNull() && c == dateSeparator) {
                token(QString(run, u'/'));
            } else if (!timeSeparator.isNull() && c == timeSeparator) {
                token(QString(run, u':'));
            } else {
                literal += QString(run, c);
            }
            break;
        }
        i += run;
    }
    flush();
    // Text after a dropped time zone may leave a trailing blank.
    return out.trimmed();
}

TFormatSettings TFormatSettings::Invariant()
{
    TFormatSettings s;
    // Keeps every default of a constructed instance but uses the generic currency sign in place of
    // "$".
    s.currencyString = QStringLiteral("\u00A4");
    return s;
}

TFormatSettings TFormatSettings::FromLocale(const QLocale& locale)
{
    // Anything the locale does not supply, such as a currency symbol, keeps the invariant value.
    TFormatSettings s = Invariant();
    const QString point = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    // A multi-character separator does not fit a QChar: the decimal one falls back to '.', the
    // group one to no grouping.
    s.decimalSeparator = point.size() == 1 ? point[0] : QChar(u'.');
    s.thousandSeparator = group.size() == 1 ? group[0] : QChar();
    // A group separator equal to the decimal one is dropped, leaving no grouping.
    if (s.thousandSeparator == s.decimalSeparator) s.thousandSeparator = QChar();

    const QString qtShortDate = locale.dateFormat(QLocale::ShortFormat);
    const QString qtLongTime = locale.timeFormat(QLocale::LongFormat);
    // Separators are read from the Qt formats before translation so the masks below can turn them
    // into "/" and ":".
    s.dateSeparator = FirstSeparator(qtShortDate, QChar(u'/'));
    s.timeSeparator = FirstSeparator(qtLongTime, QChar(u':'));
    // Only the short date turns its separator into "/"; the long date passes none, so its
    // punctuation stays literal.
    s.shortDateFormat = QtFormatToDateTimeMask(qtShortDate, s.dateSeparator, QChar());
    s.longDateFormat = QtFormatToDateTimeMask(locale.dateFormat(QLocale::LongFormat));
    s.shortTimeFormat = QtFormatToDateTimeMask(locale.timeFormat(QLocale::ShortFormat), QChar(), s.timeSeparator);
    s.longTimeFormat = QtFormatToDateTimeMask(qtLongTime, QChar(), s.timeSeparator);
    s.timeAMString = locale.amText();
    s.timePMString = locale.pmText();

    for (int i = 0; i < 12; ++i) {
        s.shortMonthNames[i] = locale.monthName(i + 1, QLocale::ShortFormat);
        s.longMonthNames[i] = locale.monthName(i + 1, QLocale::LongFormat);
    }
    for (int i = 0; i < 7; ++i) {
        const int qtDay = i == 0 ? 7 : i;  // Qt counts Monday as 1
        s.shortDayNames[i] = locale.dayName(qtDay, QLocale::ShortFormat);
        s.longDayNames[i] = locale.dayName(qtDay, QLocale::LongFormat);
    }

    // The currency layout, recognised from how the locale writes one unit.
    const QString sym = locale.currencySymbol(QLocale::CurrencySymbol);
    if (!sym.isEmpty()) {
        s.currencyString = sym;
        // One unit with no decimals, e.g. "$1", matches layout 0; the loop keeps the last layout
        // that matches.
        const QString positive = NormalizeCurrencyText(locale.toCurrencyString(1.0, sym, 0));
        for (int f = 0; f < 4; ++f)
            if (positive == PlaceCurrency(QStringLiteral("1"), false, f, sym)) s.currencyFormat = f;
        // Used when no negative layout matches: the leading-minus form of the same positive
        // placement, e.g. positive 3 "1 $" gives 8 "-1 $".
        static constexpr int kNegativeFallback[4] = {1, 5, 9, 8};
        s.negCurrFormat = kNegativeFallback[s.currencyFormat];
        const QString negative = NormalizeCurrencyText(locale.toCurrencyString(-1.0, sym, 0));
        for (int f = 0; f < 16; ++f)
            if (negative == PlaceCurrency(QStringLiteral("1"), true, f, sym)) s.negCurrFormat = f;
        // Default decimals this time: "$1.00" loses the symbol, the two digits after the point
        // give 2, and no point gives 0.
        QString amount = locale.toCurrencyString(1.0, sym);
        amount.remove(sym);
        const int pointAt = amount.indexOf(s.decimalSeparator);
        int decimals = 0;
        if (pointAt >= 0)
            for (int i = pointAt + 1; i < amount.size() && amount[i].isDigit(); ++i) ++decimals;
        s.currencyDecimals = decimals;
    }
    return s;
}

TFormatSettings& FormatSettings()
{
    // Built once, on the first call, from the system locale at that moment; later changes to the
    // system locale are not picked up.
    static TFormatSettings settings = TFormatSettings::FromLocale(QLocale::system());
    return settings;
}

}  // namespace lum
