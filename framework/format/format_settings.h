// The locale's formatting conventions: separators, date and time formats,
// AM/PM texts and the currency layout. Every formatter and parser takes one;
// the process-wide instance starts from the system locale.
#pragma once

#include <QChar>
#include <QLocale>
#include <QString>

#include <array>

namespace lum {

struct TFormatSettings {
    QChar decimalSeparator = QLatin1Char('.');
    QChar thousandSeparator = QLatin1Char(',');  // a null QChar: no grouping
    QChar dateSeparator = QLatin1Char('/');      // what "/" in a date format prints
    QChar timeSeparator = QLatin1Char(':');      // what ":" in a time format prints

    // Date and time formats in FormatDateTime's tokens ("m/d/yyyy", "h:nn:ss AMPM").
    QString shortDateFormat = QStringLiteral("mm/dd/yyyy");
    QString longDateFormat = QStringLiteral("dddd, dd mmmm yyyy");
    QString shortTimeFormat = QStringLiteral("hh:nn");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
    QString timeAMString = QStringLiteral("AM");
    QString timePMString = QStringLiteral("PM");

    // Currency: the symbol, where it goes for positive values (0 "$1", 1 "1$",
    // 2 "$ 1", 3 "1 $") and for negative ones (0 "($1)" .. 15 "(1 $)"), and
    // the decimals of "%m".
    QString currencyString = QStringLiteral("$");
    int currencyFormat = 0;
    int negCurrFormat = 0;
    int currencyDecimals = 2;

    // January first; days Sunday first, as DayOfWeek counts them.
    std::array<QString, 12> shortMonthNames{QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"), QStringLiteral("May"), QStringLiteral("Jun"),
                                            QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    std::array<QString, 12> longMonthNames{QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),     QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
                                           QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"), QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    std::array<QString, 7> shortDayNames{QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat")};
    std::array<QString, 7> longDayNames{QStringLiteral("Sunday"),   QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
                                        QStringLiteral("Thursday"), QStringLiteral("Friday"), QStringLiteral("Saturday")};

    // Two-digit years read by StrToDate fall within this many years before
    // the current year and (100 - window) years after it; 0 keeps the
    // current century.
    int twoDigitYearCenturyWindow = 50;

    // What a default-constructed instance holds, with the generic currency
    // sign: English names, "." and the month-day-year order, independent of
    // the user's locale.
    static TFormatSettings Invariant();
    // The conventions of a Qt locale, its date and time formats translated
    // into FormatDateTime's tokens.
    static TFormatSettings FromLocale(const QLocale& locale);
};

// The process-wide settings, taken from the system locale on first use.
// Assigning to it changes what the overloads without settings use.
TFormatSettings& FormatSettings();

// A Qt date/time format ("dd.MM.yyyy", "h:mm AP") in FormatDateTime's tokens
// ("dd.mm.yyyy", "h:nn AMPM"). With a non-null separator, that character
// becomes the "/" or ":" placeholder.
QString QtFormatToDateTimeMask(const QString& qtFormat, QChar dateSeparator = QChar(),
                               QChar timeSeparator = QChar());

}  // namespace lum
