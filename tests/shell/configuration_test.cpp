// The configuration's load and save: every value comes back as saved, a
// first run takes the earlier version's settings and never again, and what
// the store holds is input: bad values take their defaults.
#include "shell/configuration.h"

#include "designer/palette_registry.h"
#include "designer/recent_files.h"
#include "designer/register_designer.h"
#include "document/program_settings.h"
#include "framework/core/scoped_override.h"
#include "framework/system/registry.h"
#include "framework/system/settings_store.h"
#include "startup/start_up.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace lum {
namespace {

// INI section names in the store file: the current configuration and the earlier one read on a
// first run.
const QString kConfigSection = QStringLiteral("Software\\Haldorn\\QrLumeno\\5.0\\Config");
const QString kOldConfigSection = QStringLiteral("Software\\Haldorn\\QrLumeno\\3.0\\Config");

// Records what the configuration asked of the main window.
class TRecordingHost : public TConfigHost {
public:
    // Each call appends a tag, so tests can compare the exact order in which load and save drove
    // the window.
    void BeginPanelUpdate() override { calls << QStringLiteral("begin"); }
    void EndPanelUpdate() override { calls << QStringLiteral("end"); }
    void LoadSpeedBars() override { calls << QStringLiteral("loadBars"); }
    void SaveSpeedBars() override { calls << QStringLiteral("saveBars"); }
    void SetStayOnTop(bool on) override { calls << QStringLiteral("stayOnTop=%1").arg(on); }
    TRecentFiles* RecentFiles() override { return &recent; }
    void UpdateReopenGroup() override { calls << QStringLiteral("reopenGroup"); }
    void RebuildReopenMenu() override { calls << QStringLiteral("reopenMenu"); }
    void SetComponentBarHints(bool on) override { calls << QStringLiteral("barHints=%1").arg(on); }
    // Fails when languageLoads is false, filling error only when a pointer is given.
    bool ApplyLanguage(const QString& code, QString* error) override
    {
        calls << QStringLiteral("language=") + code;
        if (!languageLoads && error)
            *error = QStringLiteral("no such file");
        return languageLoads;
    }
    void BuildComponentBar() override { calls << QStringLiteral("buildBar"); }
    void ShowComponentBar() override { calls << QStringLiteral("showBar"); }
    // A screen 1280 wide: a stored left position of 100000 is clamped to 1279, one less than the
    // width.
    QRect ScreenRect() const override { return screen; }

    QStringList calls;
    TRecentFiles recent;
    bool languageLoads = true;
    QRect screen{0, 0, 1280, 1024};
};

using TPalette = std::vector<std::pair<QString, QStringList>>;

// Snapshot of the component palette: each page name with its class names in palette order, so two
// arrangements compare with ==.
TPalette Palette()
{
    TPalette palette;
    for (int p = 0; p < LumComponentPageCount(); ++p) {
        QStringList classes;
        for (int c = 0; c < LumComponentCount(p); ++c)
            classes << LumComponentClassName(p, c);
        palette.emplace_back(LumComponentPageName(p), classes);
    }
    return palette;
}

class ConfigurationTest : public ::testing::Test {
protected:
    // The core and the designer are set up once for the whole suite.
    static void SetUpTestSuite()
    {
        StartUpCore();
        RegisterDesigner();
    }
    void SetUp() override
    {
        // The palette is reset before and after each test, so a test that rearranges it affects no
        // other.
        ResetLumPalette();
        RegisterDesignerPalette();
    }
    void TearDown() override
    {
        ResetLumPalette();
        RegisterDesignerPalette();
    }

    // The INI file lives in the temporary directory and goes away with it.
    QString Path() const { return dir_.path() + QStringLiteral("/registry.ini"); }
    void Seed(const QByteArray& text)
    {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        // Reload makes the store read the seeded text instead of what it held before.
        store_.Reload();
    }
    QString Stored(const QString& section, const QString& name) const
    {
        // The "<missing>" default tells an absent key apart from one stored as an empty value.
        return store_.ReadString(section, name, QStringLiteral("<missing>"));
    }
    void Load() { LoadConfig(host_, &store_); }
    bool Save(QString* error = nullptr) { return SaveConfig(host_, error, &store_); }

    TScopedOverride<TProgramSettings> settings_{ProgramSettings(), TProgramSettings()};
    // dir_ must come before store_, which is initialized from Path() and so needs dir_ to exist.
    QTemporaryDir dir_;
    TSettingsStore store_{Path()};
    TRecordingHost host_;
};

TEST_F(ConfigurationTest, EveryValueComesBackAsSaved)
{
    TProgramSettings& p = ProgramSettings();
    p.autoHide = true;
    p.keepInParent = false;
    p.gridOn = true;
    p.gridX = 7;
    p.gridY = 13;
    p.vclTop = 40;
    p.vclLeft = 300;
    p.editTop = 90;
    p.editLeft = 12;
    p.showBandNames = true;
    p.run.setUpPreview = true;
    p.run.setupPrint = false;
    p.saveDir = dir_.path();
    p.openDir = QDir::tempPath();
    p.defCharSet = QStringLiteral("RUSSIAN_CHARSET");
    p.language = QStringLiteral("de");
    p.speedHints = false;
    p.shortCuts = false;
    p.vclShowHint = false;
    // Added oldest first: each goes on top.
    for (const char* path : {"/r/b.LMR", "/r/a.LMT"})
        host_.recent.AddRecentFile(rkReports, false, QLatin1String(path));
    host_.recent.AddRecentFile(rkDataModules, false, QStringLiteral("/d/m.LMD"));
    for (const char* path : {"/p/5", "/p/4", "/p/3", "/p/2", "/p/1"})
        host_.recent.AddRecentFile(rkProjects, false, QLatin1String(path));
    // All five project entries are kept.
    ASSERT_EQ(host_.recent.List(rkProjects).size(), 5);
    // A copy of the values to compare against after the reload.
    const TProgramSettings saved = p;
    QString error;
    ASSERT_TRUE(Save(&error)) << error.toStdString();

    // The settings are reset and a second host and store read the file anew, so every value
    // checked below must have come from disk.
    p = TProgramSettings();
    TRecordingHost loaded;
    TSettingsStore reread(Path());
    LoadConfig(loaded, &reread);

    EXPECT_EQ(p.autoHide, saved.autoHide);
    EXPECT_EQ(p.keepInParent, saved.keepInParent);
    EXPECT_EQ(p.gridOn, saved.gridOn);
    EXPECT_EQ(p.gridX, saved.gridX);
    EXPECT_EQ(p.gridY, saved.gridY);
    EXPECT_EQ(p.vclTop, saved.vclTop);
    EXPECT_EQ(p.vclLeft, saved.vclLeft);
    EXPECT_EQ(p.editTop, saved.editTop);
    EXPECT_EQ(p.editLeft, saved.editLeft);
    EXPECT_EQ(p.showBandNames, saved.showBandNames);
    EXPECT_EQ(p.run.setUpPreview, saved.run.setUpPreview);
    EXPECT_EQ(p.run.setupPrint, saved.run.setupPrint);
    EXPECT_EQ(p.saveDir, saved.saveDir);
    EXPECT_EQ(p.openDir, saved.openDir);
    EXPECT_EQ(p.defCharSet, saved.defCharSet);
    EXPECT_EQ(p.language, saved.language);
    EXPECT_EQ(p.speedHints, saved.speedHints);
    EXPECT_EQ(p.shortCuts, saved.shortCuts);
    EXPECT_EQ(p.vclShowHint, saved.vclShowHint);
    for (int kind = 0; kind < kRecentKinds; ++kind)
        EXPECT_EQ(loaded.recent.List(kind), host_.recent.List(kind)) << "kind " << kind;
    // Load brackets its work in begin and end; stayOnTop=1 follows autoHide, language=de follows
    // the stored language, and with a language loaded the bar is shown instead of built.
    EXPECT_EQ(loaded.calls,
              (QStringList{QStringLiteral("begin"), QStringLiteral("loadBars"), QStringLiteral("stayOnTop=1"),
                           QStringLiteral("reopenGroup"), QStringLiteral("barHints=0"), QStringLiteral("language=de"),
                           QStringLiteral("showBar"), QStringLiteral("reopenMenu"), QStringLiteral("end")}));
}

TEST_F(ConfigurationTest, SaveWritesTheStoredShapesInOneWrite)
{
    host_.recent.AddRecentFile(rkReports, false, QStringLiteral("/r/a.LMT"));
    ASSERT_TRUE(Save());
    // Saving asks the window only to save its speed bars.
    EXPECT_EQ(host_.calls, QStringList{QStringLiteral("saveBars")});
    // Text kind is "true"/"false", Bool kind 1/0; short lists end in empty values.
    EXPECT_EQ(Stored(kConfigSection, QStringLiteral("FirstTime")), QStringLiteral("false"));
    EXPECT_EQ(Stored(kConfigSection, QStringLiteral("KeepInParent")), QStringLiteral("true"));
    // Defaults are written too, here GridX 10.
    EXPECT_EQ(Stored(kConfigSection, QStringLiteral("GridX")), QStringLiteral("10"));
    EXPECT_EQ(Stored(kConfigSection, QStringLiteral("SpeedHints")), QStringLiteral("1"));
    EXPECT_EQ(Stored(kConfigSection, QStringLiteral("DefCharSet")), QStringLiteral("DEFAULT_CHARSET"));
    EXPECT_EQ(Stored(kConfigSection + QStringLiteral("\\ReportFiles"), QStringLiteral("File1")),
              QStringLiteral("/r/a.LMT"));
    // The report list holds one file, so File2 is written empty; the unused data module list is
    // filled with empty values up to File5.
    EXPECT_EQ(Stored(kConfigSection + QStringLiteral("\\ReportFiles"), QStringLiteral("File2")), QString());
    EXPECT_EQ(Stored(kConfigSection + QStringLiteral("\\DataModuleFiles"), QStringLiteral("File5")), QString());
    // No language chosen: none written.
    EXPECT_EQ(Stored(kConfigSection, QStringLiteral("Language")), QStringLiteral("<missing>"));
    // Nothing is pending: everything went to the file in the one write.
    EXPECT_FALSE(store_.HasPendingChanges());
}

TEST_F(ConfigurationTest, ALanguageIsWrittenOnlyWhenOneIsSet)
{
    Seed("[Software\\Haldorn\\QrLumeno\\5.0\\Config]\nFirstTime=false\nLanguage=fr\n");
    ASSERT_TRUE(Save());
    // An empty language writes nothing, so the seeded fr stays.
    EXPECT_EQ(Stored(kConfigSection, QStringLiteral("Language")), QStringLiteral("fr"))
        << "an unset language leaves the stored one";
    ProgramSettings().language = QStringLiteral("de");
    ASSERT_TRUE(Save());
    EXPECT_EQ(Stored(kConfigSection, QStringLiteral("Language")), QStringLiteral("de"));
}

TEST_F(ConfigurationTest, AFirstRunReadsTheEarlierVersionOnceAndTheSaveEndsIt)
{
    // The current section exists but lacks FirstTime=false, so this load counts as a first run.
    Seed("[Software\\Haldorn\\QrLumeno\\3.0\\Config]\nGridX=20\nAutoHide=true\nLanguage=nl\n"
         "[Software\\Haldorn\\QrLumeno\\3.0\\Config\\ReportFiles]\nFile1=/old/a.LMT\n"
         "[Software\\Haldorn\\QrLumeno\\5.0\\Config]\nGridX=30\n");
    Load();
    // 20 comes from the earlier section, not the 30 under the current one.
    EXPECT_EQ(ProgramSettings().gridX, 20);
    EXPECT_TRUE(ProgramSettings().autoHide);
    EXPECT_EQ(ProgramSettings().language, QStringLiteral("nl"));
    EXPECT_EQ(host_.recent.List(rkReports), QStringList{QStringLiteral("/old/a.LMT")});
    EXPECT_EQ(host_.calls.mid(0, 2), (QStringList{QStringLiteral("begin"), QStringLiteral("loadBars")}))
        << "the speed bars load too (they read the new key themselves)";

    // The save writes FirstTime=false and the values taken from the earlier section under the
    // current one.
    ASSERT_TRUE(Save());
    EXPECT_EQ(Stored(kConfigSection, QStringLiteral("FirstTime")), QStringLiteral("false"));
    EXPECT_EQ(Stored(kConfigSection, QStringLiteral("GridX")), QStringLiteral("20"));

    // The earlier key changes afterwards; the next start no longer reads it.
    store_.WriteString(kOldConfigSection, QStringLiteral("GridX"), QStringLiteral("99"));
    // Settings and recent files are cleared so that 20 can only come from the store.
    ProgramSettings() = TProgramSettings();
    host_.recent.Clear();
    Load();
    // FirstTime=false now sends the load to the current section, which holds 20, not 99.
    EXPECT_EQ(ProgramSettings().gridX, 20);
}

TEST_F(ConfigurationTest, AFirstRunWithoutAnEarlierVersionTakesTheDefaults)
{
    ProgramSettings().gridX = 55;
    // With no earlier section either, the load replaces the in-memory 55 with the default 10.
    Load();
    EXPECT_EQ(ProgramSettings().gridX, 10);
    EXPECT_TRUE(ProgramSettings().keepInParent);
    EXPECT_TRUE(ProgramSettings().run.setupPrint);
    EXPECT_TRUE(host_.calls.contains(QStringLiteral("buildBar"))) << "no language: the bar is built as it is";
    // autoHide defaults to off, so the window is not put on top.
    EXPECT_FALSE(host_.calls.contains(QStringLiteral("stayOnTop=1")));
}

// Text-kind settings are true only for "true" in any case; Bool-kind ones
// read 1/0/true/false.
struct TBoolCase {
    // why names the case; ident is the stored key and stored its raw text.
    const char* why;
    const char* ident;
    const char* stored;
    bool expected;
};
// GridOn, KeepInParent and SetupPrint are Text-kind; SpeedHints and ShortCuts are Bool-kind, and
// ShortCuts defaults to true.
const TBoolCase kBoolCases[] = {
    {"upper-case TRUE is true", "GridOn", "TRUE", true},
    {"mixed-case True is true", "GridOn", "True", true},
    {"yes is no text for true", "GridOn", "yes", false},
    {"a 1 is no text for true", "GridOn", "1", false},
    {"an empty text is false", "KeepInParent", "", false},
    {"on is no text for true", "SetupPrint", "on", false},
    {"a Bool-kind 0 is false", "SpeedHints", "0", false},
    {"a Bool-kind true is true", "ShortCuts", "true", true},
    {"a Bool-kind word that is none keeps the default", "ShortCuts", "maybe", true},
};

class ConfigurationBools : public ConfigurationTest, public ::testing::WithParamInterface<TBoolCase> {};

// Maps a key to its field; any other name falls through to shortCuts, which covers both ShortCuts
// cases.
bool Setting(const QString& ident)
{
    const TProgramSettings& p = ProgramSettings();
    if (ident == QLatin1String("GridOn"))
        return p.gridOn;
    if (ident == QLatin1String("KeepInParent"))
        return p.keepInParent;
    if (ident == QLatin1String("SetupPrint"))
        return p.run.setupPrint;
    if (ident == QLatin1String("SpeedHints"))
        return p.speedHints;
    return p.shortCuts;
}

TEST_P(ConfigurationBools, ReadAsTheirKindSays)
{
    const TBoolCase& c = GetParam();
    // FirstTime=FALSE reads as false whatever its letter case, so the load takes the current
    // section instead of treating this as a first run.
    Seed("[Software\\Haldorn\\QrLumeno\\5.0\\Config]\nFirstTime=FALSE\n" + QByteArray(c.ident) + '=' + c.stored + '\n');
    Load();
    EXPECT_EQ(Setting(QString::fromLatin1(c.ident)), c.expected);
}

// Each instance is named by its why text.
INSTANTIATE_TEST_SUITE_P(Cases, ConfigurationBools, ::testing::ValuesIn(kBoolCases), test::NamedBy(&TBoolCase::why));

TEST_F(ConfigurationTest, BadValuesTakeTheirDefaultsOrAreClamped)
{
    // Text outside a section, a line with no '=' and an unclosed section header are skipped
    // without stopping the load.
    Seed("garbage without a section\n"
         "[Software\\Haldorn\\QrLumeno\\5.0\\Config]\n"
         "FirstTime=false\n"
         "this line is no value\n"
         "GridX=abc\n"
         "GridY=99999\n"
         "VCLTOP=-500\n"
         "VCLLEFT=100000\n"
         "EDITTOP=12x\n"
         "DefCharSet=KLINGON_CHARSET\n"
         "Language=../x\n"
         "SaveDir=/no/such/folder\n"
         "OpenDir=/etc/hostname\n"
         "[Software\\Haldorn\\QrLumeno\\5.0\\Config\\VCLBar]\n"
         "Count=99999999\n"
         "Button1=no comma\n"
         "Button2=,TQRLabel\n"
         "Button3=Page,\n"
         "Button4=Nowhere,TNoSuchClass\n"
         "[unclosed section\n");
    const TPalette before = Palette();
    Load();
    const TProgramSettings& p = ProgramSettings();
    // abc is no number, so GridX keeps its default.
    EXPECT_EQ(p.gridX, 10);
    // 99999 clamps to kMaxGridSize, -500 to 0, and 100000 to 1279 on the 1280-wide screen.
    EXPECT_EQ(p.gridY, kMaxGridSize);
    EXPECT_EQ(p.vclTop, 0);
    EXPECT_EQ(p.vclLeft, 1279);
    // 12x is no whole number, so editTop keeps its default.
    EXPECT_EQ(p.editTop, 54);
    // An unknown character set falls back to DEFAULT_CHARSET.
    EXPECT_EQ(p.defCharSet, QStringLiteral("DEFAULT_CHARSET"));
    // A language that looks like a path is dropped and never handed to ApplyLanguage.
    EXPECT_TRUE(p.language.isEmpty());
    // A folder that does not exist and a path naming a file are both dropped.
    EXPECT_TRUE(p.saveDir.isEmpty());
    EXPECT_TRUE(p.openDir.isEmpty());
    EXPECT_EQ(Palette(), before) << "entries that name no page or no registered class move nothing";
    EXPECT_FALSE(host_.calls.contains(QStringLiteral("language=../x")));
    // With no language loaded the bar is built.
    EXPECT_TRUE(host_.calls.contains(QStringLiteral("buildBar")));
}

TEST_F(ConfigurationTest, ACharacterSetIsKeptInItsOwnSpelling)
{
    Seed("[Software\\Haldorn\\QrLumeno\\5.0\\Config]\nFirstTime=false\nDefCharSet=russian_charset\nGridX=-3\n");
    Load();
    // A lower-case name stored in the file reads back in upper case.
    EXPECT_EQ(ProgramSettings().defCharSet, QStringLiteral("RUSSIAN_CHARSET"));
    EXPECT_EQ(ProgramSettings().gridX, 0) << "a grid below 0 is no grid";
}

TEST_F(ConfigurationTest, ALanguageThatDoesNotLoadLeavesTheBuiltInTextsAndTheStoredValue)
{
    Seed("[Software\\Haldorn\\QrLumeno\\5.0\\Config]\nFirstTime=false\nLanguage=xx\n");
    host_.languageLoads = false;
    Load();
    // A failed language leaves the setting empty and the bar built from the built-in texts.
    EXPECT_TRUE(ProgramSettings().language.isEmpty());
    EXPECT_TRUE(host_.calls.contains(QStringLiteral("buildBar")));
    ASSERT_TRUE(Save());
    // The empty setting writes no language, so xx stays in the store.
    EXPECT_EQ(Stored(kConfigSection, QStringLiteral("Language")), QStringLiteral("xx"));
}

TEST_F(ConfigurationTest, TheComponentBarsPagesComeBackInTheirOrder)
{
    // The moves below need at least two pages and two classes on page 1.
    ASSERT_GE(LumComponentPageCount(), 2);
    ASSERT_GE(LumComponentCount(1), 2);
    // The user moved a class to a page of its own and another to the front.
    MoveLumComponentPage(QStringLiteral("Mine"), LumComponentClassName(1, 1));
    MoveLumComponentPage(LumComponentPageName(2), LumComponentClassName(1, 0));
    const TPalette arranged = Palette();
    ASSERT_TRUE(Save());
    // Each bar entry is stored as page name, comma, class name.
    EXPECT_EQ(Stored(kConfigSection + QStringLiteral("\\VCLBar"), QStringLiteral("Button1")),
              QStringLiteral("Mine,") + arranged[0].second[0]);

    ResetLumPalette();
    RegisterDesignerPalette();
    // The reset palette must differ, or the load below would prove nothing.
    ASSERT_NE(Palette(), arranged);
    Load();
    // The load moves the classes back into the saved pages and order.
    EXPECT_EQ(Palette(), arranged);
}

TEST_F(ConfigurationTest, ASaveThatCannotWriteSaysWhyAndKeepsTheChanges)
{
    // A file where the store's folder should be: no write can succeed, even as root.
    QFile blocker(dir_.path() + QStringLiteral("/blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    {
        TSettingsStore store(dir_.path() + QStringLiteral("/blocked/registry.ini"));
        Load();  // reading a missing file gives the defaults
        QString error;
        // The save fails because the store's folder path names a file, and error says why.
        EXPECT_FALSE(SaveConfig(host_, &error, &store));
        EXPECT_FALSE(error.isEmpty());
        // The failed write keeps its changes pending and still readable from the store.
        EXPECT_TRUE(store.HasPendingChanges());
        EXPECT_EQ(store.ReadString(kConfigSection, QStringLiteral("FirstTime"), {}), QStringLiteral("false"));
    }
}

}  // namespace
}  // namespace lum
