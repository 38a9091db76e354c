// The language files the program ships: the index offers English and
// German, the English file is the built-in texts line for line, and the
// German one translates every text while keeping what the program reads in
// a text (format specifiers, line breaks, the accelerator mark).
#include "document/builtin_texts.h"
#include "document/translation.h"
#include "document_fixture.h"
#include "engine/model/engine_texts.h"
#include "framework/system/paths.h"

#include <QFile>
#include <QRegularExpression>

namespace lum::test {
namespace {

const QString kLanguages = QStringLiteral(LUM_SOURCE_DIR "/languages/");

// The lines of a shipped file, in UTF-8.
QStringList Lines(const QString& name)
{
    QFile file(kLanguages + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

// What the program reads inside a text, in order.
QStringList Markup(const QString& text)
{
    static const QRegularExpression marks(QStringLiteral("%[sSdDfF]|<>|\\||&"));
    QStringList found;
    for (auto it = marks.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    return found;
}

TEST(LanguageFiles, TheIndexOffersEnglishAndGermanAndEachHasItsFile)
{
    EXPECT_EQ(Lines(QStringLiteral("Layout.LNG")), (QStringList{"ENG", "English", "DEU", "Deutsch"}));
    for (const char* code : {"ENG", "DEU"})
        EXPECT_TRUE(QFile::exists(kLanguages + "Layout." + code)) << code;
}

TEST(LanguageFiles, EnglishIsTheBuiltInTextsLineForLine)
{
    const QStringList english = Lines(QStringLiteral("Layout.ENG"));
    ASSERT_FALSE(english.isEmpty());
    for (qsizetype n = 0; n < english.size(); ++n)
        EXPECT_EQ(english[n], BuiltinText(kLanguageBaseId + static_cast<int>(n))) << "text " << kLanguageBaseId + n;
    // A text added to the program is added to the files too.
    for (int id = kLanguageBaseId + static_cast<int>(english.size()); id < kLanguageBaseId + 5000; ++id)
        EXPECT_EQ(BuiltinText(id), QString()) << "text " << id << " is past the end of the language files";
}

TEST(LanguageFiles, GermanTranslatesEveryTextAndKeepsItsMarkup)
{
    const QStringList english = Lines(QStringLiteral("Layout.ENG"));
    const QStringList german = Lines(QStringLiteral("Layout.DEU"));
    ASSERT_EQ(german.size(), english.size());
    int texts = 0;
    int translated = 0;
    for (qsizetype n = 0; n < english.size(); ++n) {
        SCOPED_TRACE(kLanguageBaseId + n);
        EXPECT_EQ(german[n].isEmpty(), english[n].isEmpty()) << german[n].toStdString();
        EXPECT_EQ(german[n].count(u'&'), english[n].count(u'&')) << german[n].toStdString();
        QStringList englishMarks = Markup(english[n]);
        QStringList germanMarks = Markup(german[n]);
        englishMarks.removeAll(QStringLiteral("&"));  // the accelerator may move
        germanMarks.removeAll(QStringLiteral("&"));
        EXPECT_EQ(germanMarks, englishMarks) << german[n].toStdString();
        if (!english[n].isEmpty())
            ++texts;
        if (german[n] != english[n])
            ++translated;
    }
    // Names, numbers and symbols stay as they are; the rest is German.
    EXPECT_GT(translated, texts * 3 / 4);
}

class ShippedLanguages : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        SetExecutablePath(kLanguages + QStringLiteral("qrlumeno"));
    }
    void TearDown() override
    {
        DocumentTest::TearDown();
        UseBuiltInTexts();
        SetExecutablePath(QString());
    }
};

TEST_F(ShippedLanguages, ChoosingGermanAndBackChangesTheProgramsAndTheEnginesTexts)
{
    const QList<TLanguageMenuEntry> menu = BuildLanguageMenu(kLanguageBaseId, QLatin1String(kLanguagePrefix));
    ASSERT_EQ(menu.size(), 2);
    EXPECT_EQ(menu[0].caption, QStringLiteral("&A English"));
    EXPECT_EQ(menu[1].caption, QStringLiteral("&B Deutsch"));
    QString error;
    ASSERT_TRUE(SelectLanguage(menu[1].code, kLanguageBaseId, &error)) << error.toStdString();
    EXPECT_EQ(LngText(33043), QStringLiteral("&Datei"));
    EXPECT_EQ(LngMessage(33043), QStringLiteral("Datei"));
    EXPECT_EQ(LngText(33002), QStringLiteral("Deutsch"));
    EXPECT_EQ(QRText(kTextPage), QStringLiteral("Seite"));
    EXPECT_EQ(QRText(kTextPreviewTitle), QStringLiteral("Seitenansicht"));
    ASSERT_TRUE(SelectLanguage(menu[0].code, kLanguageBaseId, &error)) << error.toStdString();
    EXPECT_EQ(LngText(33043), QStringLiteral("&File"));
    EXPECT_EQ(QRText(kTextPage), QStringLiteral("Page"));
}

}  // namespace
}  // namespace lum::test
