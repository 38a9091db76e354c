// Two fixed sets of conventions the format tests run under, so no test
// depends on the host's locale: one with "." as decimal separator and a
// 12-hour clock, one with "," and a 24-hour clock.
#pragma once

#include "framework/format/format_settings.h"

#include <QString>

#include <ostream>

namespace lum::test {

// Decimal point and twelve-hour clock; day and month names stay at the TFormatSettings defaults,
// which the tests expect as English, such as Tue and March.
inline TFormatSettings PointSettings()
{
    TFormatSettings s;
    s.decimalSeparator = u'.';
    s.thousandSeparator = u',';
    s.dateSeparator = u'/';
    s.timeSeparator = u':';
    s.shortDateFormat = QStringLiteral("m/d/yyyy");
    s.longDateFormat = QStringLiteral("dddd, mmmm d, yyyy");
    // AMPM prints timeAMString or timePMString and puts h on the twelve-hour clock, giving 2:07 PM
    // for 14:07.
    s.shortTimeFormat = QStringLiteral("h:nn AMPM");
    s.longTimeFormat = QStringLiteral("h:nn:ss AMPM");
    s.timeAMString = QStringLiteral("AM");
    s.timePMString = QStringLiteral("PM");
    s.currencyString = QStringLiteral("$");
    s.currencyFormat = 0;  // $1
    s.negCurrFormat = 0;   // ($1)
    s.currencyDecimals = 2;
    return s;
}

// Decimal comma, '.' between date fields and a 24-hour clock, with German day and month names.
inline TFormatSettings CommaSettings()
{
    TFormatSettings s;
    s.decimalSeparator = u',';
    s.thousandSeparator = u'.';
    s.dateSeparator = u'.';
    s.timeSeparator = u':';
    // The '/' in the mask is replaced by dateSeparator, so this prints 05.03.2024, and the reader
    // expects '.' between the fields.
    s.shortDateFormat = QStringLiteral("dd/mm/yyyy");
    s.longDateFormat = QStringLiteral("dddd, d. mmmm yyyy");
    s.shortTimeFormat = QStringLiteral("hh:nn");
    s.longTimeFormat = QStringLiteral("hh:nn:ss");
    // No time format here uses AMPM, so these strings appear only through an explicit ampm token
    // or when a time is read.
    s.timeAMString = QStringLiteral("vorm.");
    s.timePMString = QStringLiteral("nachm.");
    s.currencyString = QStringLiteral("\u20AC");
    s.currencyFormat = 3;  // 1 €
    s.negCurrFormat = 8;   // -1 €
    s.currencyDecimals = 2;
    s.shortMonthNames = {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("M\u00E4r"),
                         QStringLiteral("Apr"), QStringLiteral("Mai"), QStringLiteral("Jun"),
                         QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                         QStringLiteral("Okt"), QStringLiteral("Nov"), QStringLiteral("Dez")};
    s.longMonthNames = {QStringLiteral("Januar"), QStringLiteral("Februar"), QStringLiteral("M\u00E4rz"),
                        QStringLiteral("April"),  QStringLiteral("Mai"),     QStringLiteral("Juni"),
                        QStringLiteral("Juli"),   QStringLiteral("August"),  QStringLiteral("September"),
                        QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Dezember")};
    // Day lists start at Sunday, so Di at index 2 is Tuesday.
    s.shortDayNames = {QStringLiteral("So"), QStringLiteral("Mo"), QStringLiteral("Di"), QStringLiteral("Mi"),
                       QStringLiteral("Do"), QStringLiteral("Fr"), QStringLiteral("Sa")};
    s.longDayNames = {QStringLiteral("Sonntag"),    QStringLiteral("Montag"),  QStringLiteral("Dienstag"),
                      QStringLiteral("Mittwoch"),   QStringLiteral("Donnerstag"), QStringLiteral("Freitag"),
                      QStringLiteral("Samstag")};
    return s;
}

// A text expected under each of the two settings.
struct TBoth {
    const char16_t* point;
    const char16_t* comma;
};

}  // namespace lum::test

// Readable failure messages for QString values.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
