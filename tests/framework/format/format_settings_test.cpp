/*
 * Checks how Qt locale conventions are taken over: QtFormatToDateTimeMask rewrites a Qt date or
 * time pattern into this library's mask language, and TFormatSettings::FromLocale fills
 * separators, formats, currency layout and names from a QLocale. The round-trip test hands
 * translated masks and settings from one locale to FormatDateTime and demands Qt's own output,
 * tying the two pieces together.
 */
#include "framework/format/format_settings.h"

#include "framework/format/date_time_format.h"
#include "tests/framework/format/fixed_settings.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace lum;

namespace {

struct MaskCase {
    const char* qt;
    char16_t dateSeparator;  // 0: none
    char16_t timeSeparator;
    const char16_t* mask;
};

// A given separator becomes '/' or ':' only where it matches the Qt text; with none given, ':'
// stays as quoted literal. MM and mm map to mm and nn, AP and ap to ampm, the zone token t is
// dropped with its blank, and Qt literals become double-quoted runs that absorb adjoining blanks,
// with '' read as one quote.
const MaskCase kMasks[] = {
    {"dd.MM.yyyy", u'.', 0, u"dd/mm/yyyy"},
    {"M/d/yy", u'/', 0, u"m/d/yy"},
    {"yyyy-MM-dd", u'-', 0, u"yyyy/mm/dd"},
    {"h:mm:ss AP", 0, u':', u"h:nn:ss ampm"},
    {"HH:mm:ss t", 0, u':', u"hh:nn:ss"},
    {"h:mm ap", 0, u':', u"h:nn ampm"},
    {"HH.mm", 0, u'.', u"hh:nn"},
    {"dddd, MMMM d, yyyy", 0, 0, u"dddd, mmmm d, yyyy"},
    {"d 'de' MMMM", 0, 0, u"d\" de \"mmmm"},
    {"h 'o''clock'", 0, 0, u"h\" o'clock\""},
    {"h:mm", 0, 0, u"h\":\"nn"},
    {"zzz", 0, 0, u"zzz"},
};

TEST(QtFormatToDateTimeMask, TranslatesTokensAndQuotesLiterals)
{
    for (const auto& c : kMasks) {
        SCOPED_TRACE(c.qt);
        EXPECT_EQ(QtFormatToDateTimeMask(QString::fromUtf8(c.qt), c.dateSeparator ? QChar(c.dateSeparator) : QChar(),
                                         c.timeSeparator ? QChar(c.timeSeparator) : QChar()),
                  QString::fromUtf16(c.mask));
    }
}

TEST(QtFormatToDateTimeMask, TranslatedMasksPrintWhatQtPrints)
{
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const TFormatSettings settings = TFormatSettings::FromLocale(locale);
    const QDateTime moments[] = {QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 45)),
                                 QDateTime(QDate(1999, 12, 31), QTime(0, 5, 0, 500))};
    const char* formats[] = {"dddd, MMMM d, yyyy", "M/d/yy", "d MMM yyyy 'at' h:mm AP", "hh:mm:ss.zzz",
                             "dd.MM.yyyy", "'Q''s' ddd"};
    for (const QDateTime& m : moments) {
        for (const char* f : formats) {
            SCOPED_TRACE(f);
            const QString qt = QString::fromUtf8(f);
            // Settings and Qt's toString come from the same en_US locale, so a mismatch lies in
            // the translation or in FormatDateTime.
            EXPECT_EQ(FormatDateTime(QtFormatToDateTimeMask(qt), FromQDateTime(m), settings), locale.toString(m, qt));
        }
    }
}

struct LocaleCase {
    QLocale::Language language;
    QLocale::Country country;
    char16_t decimal;
    char16_t thousands;
    char16_t date;
    const char16_t* shortDate;
    const char16_t* shortTime;
    const char16_t* currency;
    int currencyFormat;
    int negCurrFormat;
    const char16_t* sunday;
    const char16_t* march;
};

// Short date masks use '/' wherever the locale puts the separator listed in the date column.
const LocaleCase kLocales[] = {
    {QLocale::English, QLocale::UnitedStates, u'.', u',', u'/', u"m/d/yy", u"h:nn ampm", u"$", 0, 0, u"Sunday",
     u"March"},
    {QLocale::German, QLocale::Germany, u',', u'.', u'.', u"dd/mm/yy", u"hh:nn", u"\u20AC", 3, 8, u"Sonntag",
     u"M\u00E4rz"},
    {QLocale::French, QLocale::France, u',', 0x202F, u'/', u"dd/mm/yyyy", u"hh:nn", u"\u20AC", 3, 15, u"dimanche",
     u"mars"},
};

TEST(TFormatSettings, TakesTheConventionsOfALocale)
{
    for (const auto& c : kLocales) {
        const QLocale locale(c.language, c.country);
        SCOPED_TRACE(locale.name().toStdString());
        const TFormatSettings s = TFormatSettings::FromLocale(locale);
        EXPECT_EQ(s.decimalSeparator, QChar(c.decimal));
        EXPECT_EQ(s.thousandSeparator, QChar(c.thousands));
        EXPECT_EQ(s.dateSeparator, QChar(c.date));
        EXPECT_EQ(s.timeSeparator, QChar(u':'));
        EXPECT_EQ(s.shortDateFormat, QString::fromUtf16(c.shortDate));
        EXPECT_EQ(s.shortTimeFormat, QString::fromUtf16(c.shortTime));
        EXPECT_EQ(s.currencyString, QString::fromUtf16(c.currency));
        EXPECT_EQ(s.currencyFormat, c.currencyFormat);
        EXPECT_EQ(s.negCurrFormat, c.negCurrFormat);
        EXPECT_EQ(s.currencyDecimals, 2);
        EXPECT_EQ(s.longDayNames[0], QString::fromUtf16(c.sunday));
        EXPECT_EQ(s.longMonthNames[2], QString::fromUtf16(c.march));
    }
}

TEST(TFormatSettings, InvariantIsIndependentOfTheProcessSettings)
{
    // FormatSettings() hands out the process-wide settings by reference; a copy is saved, the
    // decimal separator changed to show Invariant ignores it, and the copy restored, which still
    // runs since EXPECT failures do not end the test.
    const TFormatSettings saved = FormatSettings();
    FormatSettings().decimalSeparator = u',';
    const TFormatSettings inv = TFormatSettings::Invariant();
    EXPECT_EQ(inv.decimalSeparator, QChar(u'.'));
    EXPECT_EQ(inv.shortDateFormat, QStringLiteral("mm/dd/yyyy"));
    EXPECT_EQ(inv.longMonthNames[11], QStringLiteral("December"));
    EXPECT_EQ(inv.shortDayNames[6], QStringLiteral("Sat"));
    FormatSettings() = saved;
}

}  // namespace
