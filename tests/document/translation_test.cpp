// Translation: the texts of a language file in place of the built-in ones
// (as far as the file reaches), the language menu from the index file, the
// order in which callbacks and forms hear of a change, and a file that
// cannot be loaded leaving everything as it was.
#include "document/builtin_texts.h"
#include "document/file_kinds.h"
#include "document/shared_texts.h"
#include "document/translation.h"
#include "document_fixture.h"
#include "framework/system/paths.h"
#include "framework/system/registry.h"
#include "framework/system/settings_store.h"

#include <QFile>

namespace lum::test {
namespace {

class Translation : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        SetExecutablePath(Path(QStringLiteral("qrlumeno")));
    }
    void TearDown() override
    {
        // The test's listeners and forms go before the texts are put back.
        for (int number : notifies_)
            RemoveLanguageNotify(number);
        DocumentTest::TearDown();
        UseBuiltInTexts();
        SetExecutablePath(QString());
    }
    // The file is made anew or cut to nothing, then filled. A failed open returns from this helper
    // only, so the calling test goes on and fails at its later checks.
    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // The lines as a text file with LF ends.
    void WriteLines(const QString& name, const QStringList& lines) { Write(name, (lines.join('\n') + '\n').toUtf8()); }
    // A language XYZ whose file holds texts 33000 to 33000 + n - 1.
    void Language(const QString& code, const QStringList& lines)
    {
        // The index names only this one language, paired with the code plus "ish" as its caption,
        // so the menu built below lists just it.
        WriteLines(QStringLiteral("Layout.LNG"), {code, code + QStringLiteral("ish")});
        WriteLines(QStringLiteral("Layout.") + code, lines);
        // The menu is built only after both files exist, under the prefix the tests then select
        // with.
        BuildLanguageMenu(kLanguageBaseId, QLatin1String(kLanguagePrefix));
    }
    int Notify(std::function<void()> callback)
    {
        const int number = AddLanguageNotify(std::move(callback));
        notifies_.push_back(number);
        return number;
    }

    // Numbers of the callbacks this test added. TearDown removes each of them before the texts go
    // back to built-in.
    std::vector<int> notifies_;
};

// The same ids are read before and after a three-line file is selected. 33000 to 33002 come from
// the file, 33003 is one past its end and falls back to built-in, and ids with no built-in text
// stay empty both times.
TEST_F(Translation, TextsComeFromTheFileAsFarAsItReachesElseBuiltIn)
{
    const struct Case {
        const char* sentence;
        int id;
        const char* before;
        const char* after;
    } cases[] = {
        {"the first line is the base id", 33000, "QReport Lumeno", "XYZ Lumeno"},
        {"the third line", 33002, "English", "Xyzish"},
        {"past the file's end the built-in text", 33003, "Maximum components reached !",
         "Maximum components reached !"},
        {"below the base the built-in text", 32999, "", ""},
        {"a number without any text", 40000, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LngText(c.id), QString::fromUtf8(c.before)) << c.sentence;
    // No language is in force at the start, which the built-in texts above rely on.
    EXPECT_TRUE(CurrentLanguage().isEmpty());
    Language(QStringLiteral("XYZW"), {"XYZ Lumeno", "5.0", "Xyzish"});
    ASSERT_TRUE(SelectLanguage(QStringLiteral("XYZW"), kLanguageBaseId));
    EXPECT_EQ(CurrentLanguage(), QStringLiteral("XYZ")) << "the code's first three characters";
    for (const Case& c : cases)
        EXPECT_EQ(LngText(c.id), QString::fromUtf8(c.after)) << c.sentence;
    // Going back to built-in replaces the file's texts at once.
    UseBuiltInTexts();
    EXPECT_EQ(LngText(33000), QStringLiteral("QReport Lumeno"));
}

// The file's "<>" at 33043 is a line break for LngMessage, and every '&' is dropped. So "&File <>
// && more" becomes "File <>  more", and then "File \n  more".
TEST_F(Translation, MessagesBreakLinesAndLoseTheirAccelerators)
{
    // Forty-four empty lines, so the file reaches 33043. The lines between the two set here are
    // empty texts, not built-in ones.
    QStringList lines(44);
    lines[0] = QStringLiteral("Report has changed ! <>Save report now ?");
    lines[43] = QStringLiteral("&File <> && more");
    Language(QStringLiteral("MSG"), lines);
    ASSERT_TRUE(SelectLanguage(QStringLiteral("MSG"), kLanguageBaseId));
    EXPECT_EQ(LngMessage(33000), QStringLiteral("Report has changed ! \nSave report now ?"));
    EXPECT_EQ(LngMessage(33043), QStringLiteral("File \n  more"));
    EXPECT_EQ(LngText(33043), QStringLiteral("&File <> && more")) << "LngText keeps both";
    UseBuiltInTexts();
    // The built-in text at 33043 loses its accelerator the same way.
    EXPECT_EQ(LngMessage(33043), QStringLiteral("File"));
}

// Each pair of index lines is a code and a caption. Entries get accelerators &A to &Z in order,
// and both hint and code are the code line.
TEST_F(Translation, TheMenuHasOneEntryPerPairOfTheIndexFile)
{
    const struct Case {
        const char* sentence;
        QStringList lines;
        QStringList captions;
    } cases[] = {
        {"an empty index gives none", {}, {}},
        {"a lone code gives none", {"ENG"}, {}},
        {"three lines give one, the odd line ignored", {"ENG", "English", "DEU"}, {"&A English"}},
        {"four lines give two", {"ENG", "English", "DEU", "Deutsch"}, {"&A English", "&B Deutsch"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        // An empty list goes through Write because WriteLines would still write one "\n", which is
        // one empty line rather than an empty file.
        if (c.lines.isEmpty())
            Write(QStringLiteral("Layout.LNG"), QByteArray());
        else
            WriteLines(QStringLiteral("Layout.LNG"), c.lines);
        QStringList captions;
        for (const TLanguageMenuEntry& entry : BuildLanguageMenu(kLanguageBaseId, QStringLiteral("Layout")))
            captions << entry.caption;
        EXPECT_EQ(captions, c.captions);
    }
    // The loop's last case left four lines in the index, so two entries are expected.
    const QList<TLanguageMenuEntry> two = BuildLanguageMenu(kLanguageBaseId, QStringLiteral("Layout"));
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[1].hint, QStringLiteral("DEU"));
    EXPECT_EQ(two[1].code, QStringLiteral("DEU"));
    EXPECT_TRUE(BuildLanguageMenu(kLanguageBaseId, QStringLiteral("Missing")).isEmpty()) << "no index, no menu";
    // Past "Z" the letters run out.
    QStringList many;
    // Twenty-seven pairs: the first 26 take A to Z, and entry 26 has no letter left.
    for (int i = 0; i < 27; ++i)
        many << QStringLiteral("L%1").arg(i) << QStringLiteral("Language %1").arg(i);
    WriteLines(QStringLiteral("Layout.LNG"), many);
    const QList<TLanguageMenuEntry> entries = BuildLanguageMenu(kLanguageBaseId, QStringLiteral("Layout"));
    ASSERT_EQ(entries.size(), 27);
    EXPECT_EQ(entries[25].caption, QStringLiteral("&Z Language 25"));
    EXPECT_EQ(entries[26].caption, QStringLiteral("Language 26"));
    // Without a prefix the program's own name stands for it.
    WriteLines(QStringLiteral("qrlumeno.LNG"), {"ENG", "English"});
    // The executable path from SetUp makes qrlumeno.LNG the index when no prefix is given.
    EXPECT_EQ(BuildLanguageMenu(kLanguageBaseId, QString()).size(), 1);
}

// Callbacks run in the order they were added, then the forms' TLanguage components in creation
// order. Components marked as designing are skipped.
TEST_F(Translation, CallbacksHearFirstThenTheFormsInCreationOrder)
{
    QStringList heard;
    Notify([&] { heard << QStringLiteral("first ") + LngText(33002); });
    Notify([&] { heard << QStringLiteral("second ") + LngText(33002); });
    EXPECT_EQ(heard, (QStringList{"first English", "second English"})) << "each is called once at once";
    // Each Notify above already ran its callback with the built-in text, so the log is cleared
    // before the switch.
    heard.clear();
    TLumReportForm* form = NewForm();
    // The handler stores the log through a pointer captured by value. The list itself lives until
    // the test ends.
    QStringList* log = &heard;
    const auto language = [form, log](const char* name, bool designing) {
        auto* l = new TLanguage(form);
        l->SetName(QLatin1String(name));
        l->OnInit = TNotifyEvent::FromFunction([log](TObject* sender) {
            *log << static_cast<TComponent*>(sender)->Name() + QStringLiteral(" ") + LngText(33002);
        });
        if (designing)
            l->SetDesigning(true);
        return l;
    };
    language("One", false);
    language("Designed", true);
    TLanguage* three = language("Three", false);
    // Only the third line holds text, so 33002 reads "Xyzish" and the first two are empty.
    Language(QStringLiteral("XYZ"), {"", "", "Xyzish"});
    ASSERT_TRUE(SelectLanguage(QStringLiteral("XYZ"), kLanguageBaseId));
    EXPECT_EQ(heard, (QStringList{"first Xyzish", "second Xyzish", "One Xyzish", "Three Xyzish"}));
    // A form that goes is no longer told; one that comes late hears at once.
    heard.clear();
    // Three is freed, so the next switch tells only One. The late callback still runs before every
    // form.
    three->Free();
    Notify([&] { heard << QStringLiteral("late ") + LngText(33002); });
    EXPECT_EQ(heard, (QStringList{"late Xyzish"}));
    heard.clear();
    ASSERT_TRUE(SelectLanguage(QStringLiteral("XYZ"), kLanguageBaseId));
    EXPECT_EQ(heard, (QStringList{"first Xyzish", "second Xyzish", "late Xyzish", "One Xyzish"}));
}

// One callback throws and one form handler throws. The others still run, and the switch still
// reports success.
TEST_F(Translation, OneFailingListenerDoesNotKeepTheOthersFromTheirTexts)
{
    QStringList heard;
    Notify([] { throw EInvalidOperation(QStringLiteral("broken listener")); });
    Notify([&] { heard << LngText(33002); });
    auto* form = NewForm();
    auto* failing = new TLanguage(form);
    failing->OnInit = TNotifyEvent::FromFunction([](TObject*) { throw std::runtime_error("broken form"); });
    auto* fine = new TLanguage(form);
    fine->OnInit = TNotifyEvent::FromFunction([&heard](TObject*) { heard << QStringLiteral("form"); });
    // The second callback ran with "English" when it was added. Clearing leaves only what the
    // switch itself causes.
    heard.clear();
    Language(QStringLiteral("XYZ"), {"", "", "Xyzish"});
    EXPECT_TRUE(SelectLanguage(QStringLiteral("XYZ"), kLanguageBaseId));
    EXPECT_EQ(heard, (QStringList{"Xyzish", "form"}));
}

// Each case leaves XYZ in force, with its texts and code unchanged and no callback run. The error
// text names either the missing file or the bad code.
TEST_F(Translation, AFileThatCannotBeLoadedChangesNothing)
{
    Language(QStringLiteral("XYZ"), {"XYZ Lumeno"});
    ASSERT_TRUE(SelectLanguage(QStringLiteral("XYZ"), kLanguageBaseId));
    // Notify runs the callback once as soon as it is added, so the count is reset afterwards.
    int heard = 0;
    Notify([&] { ++heard; });
    heard = 0;
    // The length is given, so the zero byte stays inside the array instead of ending it.
    Write(QStringLiteral("Layout.BIN"), QByteArray("XYZ\0Lumeno\n", 11));
    // One byte over kMaxLanguageFileSize.
    Write(QStringLiteral("Layout.BIG"), QByteArray(kMaxLanguageFileSize + 1, 'a'));
    const struct Case {
        const char* sentence;
        const char* code;
        const char* error;  // the start of what *error says
    } cases[] = {
        {"a missing file", "NOPE", "The language file Layout.NOPE is not there"},
        {"a file that is no text", "BIN", "The language file "},
        {"a file too large to be a language", "BIG", "The language file "},
        {"a code that leaves the folder", "../XYZ", "\"../XYZ\" is not a language code"},
        {"a code with a blank", "X Y", "\"X Y\" is not a language code"},
        {"an empty code", "", "\"\" is not a language code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        QString error;
        EXPECT_FALSE(SelectLanguage(QLatin1String(c.code), kLanguageBaseId, &error));
        EXPECT_TRUE(error.startsWith(QLatin1String(c.error))) << error.toStdString();
        // Checked after every case, so no failed attempt leaves a partial translation behind.
        EXPECT_EQ(LngText(33000), QStringLiteral("XYZ Lumeno")) << "the texts in force stay";
        EXPECT_EQ(CurrentLanguage(), QStringLiteral("XYZ"));
        EXPECT_EQ(heard, 0) << "nobody is told";
    }
}

// The store is input: what names no file of a language is no language.
TEST_F(Translation, TheConfiguredLanguageIsACodeOrNone)
{
    // The stored value is trimmed. Anything that is not a plain code (empty, a path, an inner
    // blank or a dot) yields an empty code.
    const struct Case {
        const char* sentence;
        const char* stored;  // nullptr: no value
        const char* code;
    } cases[] = {
        {"a code as it stands", "XYZ", "XYZ"},    {"blanks around a code go", "  de_CH-1 ", "de_CH-1"},
        {"no value is no language", nullptr, ""}, {"an empty value is no language", "", ""},
        {"a path is no language", "../XYZ", ""},  {"a blank inside is no language", "X Y", ""},
        {"a dot is no language", "de.1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        // The store file is removed so each case starts with no value unless it writes one.
        QFile::remove(Path(QStringLiteral("registry.ini")));
        TSettingsStore store(Path(QStringLiteral("registry.ini")));
        TRegIniFile ini(QStringLiteral("Software\\Test"), &store);
        if (c.stored)
            ini.WriteString(QStringLiteral("Config"), QStringLiteral("Language"), QString::fromUtf8(c.stored));
        EXPECT_EQ(ConfiguredLanguage(ini, QStringLiteral("Config")), QString::fromUtf8(c.code));
        // ValidLanguageCode must agree with the cases: true exactly where a code is expected.
        EXPECT_EQ(ValidLanguageCode(QString::fromUtf8(c.code)), *c.code != 0);
    }
}

// Each case selects a file of raw bytes. Its lines must give the listed texts, and the id one past
// them must give the built-in text.
TEST_F(Translation, TextFilesAreUtf8Or1252WithAnyLineEnds)
{
    const struct Case {
        const char* sentence;
        QByteArray bytes;
        QStringList texts;
    } cases[] = {
        {"UTF-8 with LF",
         "Gr\xC3\xBC\xC3\x9F"
         "e\nzwei\n",
         {"Grüße", "zwei"}},
        {"UTF-8 with a byte-order mark and CR LF",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9\r\nzwei\r\n",
         {"café", "zwei"}},
        {"1252 when not valid UTF-8, CR ends", "caf\xE9\rzwei", {"café", "zwei"}},
        {"an empty line keeps its place", "one\n\nthree", {"one", "", "three"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        // The index and the menu are rebuilt for every case, so ENC points at this case's bytes.
        WriteLines(QStringLiteral("Layout.LNG"), {"ENC", "Encoded"});
        Write(QStringLiteral("Layout.ENC"), c.bytes);
        BuildLanguageMenu(kLanguageBaseId, QStringLiteral("Layout"));
        ASSERT_TRUE(SelectLanguage(QStringLiteral("ENC"), kLanguageBaseId));
        QStringList texts;
        for (int i = 0; i < c.texts.size(); ++i)
            texts << LngText(kLanguageBaseId + i);
        EXPECT_EQ(texts, c.texts);
        // For "one\n\nthree" there are three texts, so id 33003 has to come from the built-in
        // list.
        EXPECT_EQ(LngText(kLanguageBaseId + static_cast<int>(c.texts.size())),
                  BuiltinText(33000 + static_cast<int>(c.texts.size())));
    }
}

// The built-in template at 33026 takes one %s. A translation with %s and %d does not match, so
// LngFormat gives some non-empty text without the argument.
TEST_F(Translation, ATranslatedTemplateWithOtherSpecifiersGivesAnErrorText)
{
    // Twenty-seven lines, so index 26 is id 33026.
    QStringList lines(27);
    lines[26] = QStringLiteral("Tabelle %s kann nicht %d geöffnet werden");
    Language(QStringLiteral("DEU"), lines);
    // Before the switch the built-in template formats the argument in place of %s.
    EXPECT_EQ(LngFormat(33026, {Variant(QStringLiteral("Kunden"))}),
              QStringLiteral("Can't open table  Kunden. exception "))
        << "the built-in template";
    ASSERT_TRUE(SelectLanguage(QStringLiteral("DEU"), kLanguageBaseId));
    const QString text = LngFormat(33026, {Variant(QStringLiteral("Kunden"))});
    EXPECT_FALSE(text.contains(QLatin1String("Kunden"))) << "no text made from a template that does not fit";
    EXPECT_FALSE(text.isEmpty());
}

// programTitle joins 33000, 33001 and 33002 as "first  second third". Other shared texts and
// file-kind descriptions are read from the texts in force.
TEST_F(Translation, SharedTextsAndFileDescriptionsFollowTheLanguage)
{
    EXPECT_EQ(SharedTexts().programTitle, QStringLiteral("QReport Lumeno  5.0 English"));
    EXPECT_EQ(SharedTexts().openErrorsAndMenus,
              (QStringList{"Can't open table  %s. exception ", "Can't open query %s. exception", "File", "Edit", "View",
                           "Tools"}));
    EXPECT_EQ(SharedTexts().primaryLists, (QStringList{"Primary", "Files", "DataModule files"}));
    EXPECT_EQ(FileKindDescription(0), QStringLiteral("Lumeno Report"));
    QStringList lines(44);
    lines[0] = QStringLiteral("QR Lumeno");
    lines[1] = QStringLiteral("5.1");
    lines[2] = QStringLiteral("Deutsch");
    lines[32] = QStringLiteral("Keine");
    lines[35] = QStringLiteral("Bänder");
    lines[38] = QStringLiteral("Lumeno-Bericht");
    lines[39] = QStringLiteral("Lumeno-Datenmodul");
    lines[43] = QStringLiteral("&Datei");
    Language(QStringLiteral("DEU"), lines);
    ASSERT_TRUE(SelectLanguage(QStringLiteral("DEU"), kLanguageBaseId));
    EXPECT_EQ(SharedTexts().programTitle, QStringLiteral("QR Lumeno  5.1 Deutsch"));
    EXPECT_EQ(SharedTexts().none, QStringLiteral("Keine"));
    EXPECT_EQ(SharedTexts().bands, QStringLiteral("Bänder"));
    EXPECT_EQ(SharedTexts().openErrorsAndMenus.value(2), QStringLiteral("Datei"));
    // The file ends at 33043, so the last menu name stays built-in.
    EXPECT_EQ(SharedTexts().openErrorsAndMenus.value(5), QStringLiteral("Tools")) << "past the file's end";
    EXPECT_EQ(SharedTexts().extra, QString()) << "an empty line is a text too";
    EXPECT_EQ(FileKindDescription(0), QStringLiteral("Lumeno-Bericht"));
    EXPECT_EQ(FileKindDescription(1), QStringLiteral("Lumeno-Datenmodul"));
    UseBuiltInTexts();
    EXPECT_EQ(FileKindDescription(0), QStringLiteral("Lumeno Report"));
}

// Loaded fires OnInit once for a running form. Once designing is set, a second Loaded fires
// nothing.
TEST_F(Translation, AFormsTranslatorRunsOnceWhenLoadedUnlessDesigned)
{
    TLumReportForm* form = NewForm();
    int runs = 0;
    auto* language = new TLanguage(form);
    language->OnInit = TNotifyEvent::FromFunction([&runs](TObject*) { ++runs; });
    language->Loaded();
    EXPECT_EQ(runs, 1);
    language->SetDesigning(true);
    language->Loaded();
    EXPECT_EQ(runs, 1) << "a form being designed keeps its stored texts";
    EXPECT_EQ(GetClass(QStringLiteral("TLanguage")), TLanguage::StaticClass()) << "streams reach it";
}

// Spot checks of the built-in table, including ids in the middle and far past the file-backed
// range used above.
TEST_F(Translation, TheBuiltInTextsOfTheCommonButtonsAndSharedNames)
{
    const struct Case {
        int id;
        const char* text;
    } cases[] = {
        {kTextOk, "&Ok"},
        {kTextCancel, "&Cancel"},
        {kTextHelp, "&Help"},
        {33032, "None"},
        {33033, "Untitled"},
        {33038, "Lumeno Report"},
        {33039, "Lumeno Datamodule"},
        {33392, "Datamodule %S has changed.|Save ?"},
        {33634, "Apply a etiket format"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuiltinText(c.id), QString::fromUtf8(c.text)) << c.id;
}

}  // namespace
}  // namespace lum::test
