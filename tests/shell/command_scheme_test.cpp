// The main window's command scheme over its menu components: tags and
// images of every item, which groups the form commands switch, the walks
// speed buttons borrow their commands by, hints and the command catalogue.
#include "shell/command_scheme.h"

#include "designer/speed_button_item.h"
#include "document/program_settings.h"
#include "document/translation.h"
#include "framework/controls/tool_bar.h"
#include "framework/core/scoped_override.h"
#include "framework/system/paths.h"
#include "framework/system/scripted_services.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace lum {
namespace {

// Each test gets an owner component, a command scheme built on it, and program settings reset to
// their defaults for the test's duration.
class CommandSchemeTest : public ::testing::Test {
protected:
    // The language texts are set up before each test body runs, so captions and hints can be
    // compared with LngText.
    CommandSchemeTest() { scheme_.InitLanguage(); }

    TMenuItem* Item(const char* name) const
    {
        // EXPECT_NE reports a missing name without stopping the test.
        TMenuItem* item = scheme_.Item(QLatin1String(name));
        EXPECT_NE(item, nullptr) << name;
        return item;
    }
    TToolButton* Button(int tag)
    {
        // Buttons are owned by form_, the component the scheme was built on, and that is how
        // EnableCommandGroup and SetSpeedHints reach them below.
        auto* button = new TToolButton(form_.Get());
        button->SetTag(tag);
        return button;
    }
    // Names of the command items that are disabled.
    std::set<std::string> Disabled() const
    {
        std::set<std::string> names;
        // Walks every command definition, so the set holds only command items, never top menus or
        // popup items.
        for (const TCommandDef& def : kCommandDefs)
            if (!scheme_.Item(QLatin1String(def.name))->Enabled())
                names.insert(def.name);
        return names;
    }

    // form_ is declared before scheme_ because members are built in declaration order and the
    // scheme needs the component at construction.
    TOwned<TComponent> form_{new TComponent(nullptr)};
    TCommandScheme scheme_{form_.Get()};
    TScopedOverride<TProgramSettings> settings_{ProgramSettings(), TProgramSettings()};
};

// The command table: Tag = caption text id x 1000 + command, image index =
// command (-1 for command 0).
struct TTagCase {
    const char* name;
    int tag;
};
// For example, miSaveAsDFM is 33059035: caption text id 33059 and command 35, so image index 35;
// miAbout is 33143000, command 0, image index -1.
const TTagCase kTags[] = {
    {"miNew", 33045001},           {"miNewDM", 33047002},         {"miWizard", 33049003},
    {"miOpen", 33051004},          {"miReOpen", 33053005},        {"miSave", 33055006},
    {"miSaveAs", 33057007},        {"miSaveAsDFM", 33059035},     {"miSaveAll", 33061008},
    {"miClose", 33063009},         {"miCloseAll", 33065010},      {"miPreview", 33067012},
    {"miPrint", 33069011},         {"miExit", 33073013},          {"miUndo", 33077014},
    {"miRedo", 33079015},          {"miCut", 33081016},           {"miCopy", 33083017},
    {"miPaste", 33085018},         {"miDelete", 33087019},        {"miSentToBack", 33089020},
    {"miBringToFront", 33091021},  {"miZoomIn", 33093022},        {"miZoomOut", 33095023},
    {"miTables", 33103024},        {"miWList", 33105025},         {"miAlignmentPalette", 33107026},
    {"miReportManager", 33113027}, {"miConfiguration", 33117028}, {"miToolsSpeedbar", 33119029},
    {"miRptSetup", 33123030},      {"miNewReport", 33125031},     {"miEtiketManager", 33129036},
    {"miLanguage", 33133033},      {"miContents", 33141034},      {"miComponentEditor", 33109000},
    {"miComponentBar", 33111000},  {"miPalette", 33121000},       {"miAssociate", 33135000},
    {"miAbout", 33143000},
};

TEST_F(CommandSchemeTest, EveryCommandItemCarriesItsTagAndImage)
{
    // One tag case for each command definition, so none is left untested.
    ASSERT_EQ(std::size(kTags), std::size(kCommandDefs));
    std::set<int> commands;
    for (const TTagCase& c : kTags) {
        const TMenuItem* item = Item(c.name);
        EXPECT_EQ(item->Tag(), c.tag) << c.name;
        // The last three digits are the command, the rest the caption text id.
        const int command = c.tag % 1000;
        EXPECT_EQ(item->ImageIndex(), command == 0 ? -1 : command) << c.name;
        EXPECT_EQ(item->Caption(), LngText(c.tag / 1000)) << c.name;
        if (command)
            commands.insert(command);
    }
    // 40 items, 5 of them with command 0, leave 35 distinct commands: 1 to 36 without 32.
    EXPECT_EQ(commands.size(), 35u);
    EXPECT_EQ(commands.count(32), 0u) << "command 32 is not used";
    EXPECT_EQ(Item("miFile")->Caption(), QStringLiteral("&File"));
    EXPECT_EQ(Item("miHelp")->Caption(), QStringLiteral("&Help"));
    EXPECT_EQ(Item("FirstElement")->Caption(), QStringLiteral("&Properties"));
    EXPECT_EQ(Item("miSpdHints")->Caption(), LngText(33147));
    EXPECT_EQ(Item("miVCLProperties")->Caption(), LngText(33153));
}

TEST_F(CommandSchemeTest, HiddenItemsArePresentButNotShown)
{
    for (const char* name : {"miUndo", "miRedo", "miComponentEditor", "miComponentBar", "miSpdHide", "miVCLHide"})
        EXPECT_FALSE(Item(name)->Visible()) << name;
    EXPECT_TRUE(Item("miNew")->Visible());
    EXPECT_EQ(Item("miNew")->GetParentMenu(), scheme_.MainMenu());
    EXPECT_EQ(Item("Front")->GetParentMenu(), scheme_.ElPopUpMenu());
    EXPECT_EQ(scheme_.MainMenu()->Images(), scheme_.MenuImages());
}

// Each form-command element switches the items of its groups and nothing else.
struct TElementCase {
    int element;
    std::set<std::string> items;
};

TEST_F(CommandSchemeTest, UpdateCommandsSwitchesTheGroupsOfEachElement)
{
    // Element 24 switches no item, and element 27 switches two.
    const TElementCase cases[] = {
        {21, {"miSave"}},
        {22, {"miSaveAs"}},
        {23, {"miClose"}},
        {24, {}},
        {25, {"miPrint"}},
        {26, {"miPreview"}},
        {27, {"miTables", "miSaveAsDFM"}},
        {28, {"miZoomIn", "miZoomOut"}},
        {29, {"miRptSetup"}},
    };
    for (const TElementCase& c : cases) {
        TFormCommands commands;
        // Only this element's bit is set, so the disabled set shows exactly the items that hang on
        // it.
        commands.set(static_cast<size_t>(c.element));
        // As ReopenFollowsTheRecentReports shows, the second argument switches the command groups
        // and the third turns miReOpen on, which is why miReOpen is never among the disabled items
        // here.
        scheme_.UpdateCommands(commands, false, true);
        EXPECT_EQ(Disabled(), c.items) << "element " << c.element;
        scheme_.UpdateCommands(commands, true, true);
        EXPECT_TRUE(Disabled().empty()) << "element " << c.element;
    }
}

TEST_F(CommandSchemeTest, ReopenFollowsTheRecentReportsWhateverTheCommandsSay)
{
    scheme_.UpdateCommands(AllFormCommands(), true, false);
    EXPECT_FALSE(Item("miReOpen")->Enabled()) << "no recent report: nothing to reopen";
    EXPECT_TRUE(Item("miSave")->Enabled());
    scheme_.UpdateCommands(AllFormCommands(), false, true);
    EXPECT_TRUE(Item("miReOpen")->Enabled());
    EXPECT_FALSE(Item("miSave")->Enabled());
}

TEST_F(CommandSchemeTest, EnableCommandGroupReachesToolButtonsByGroupOrPlainTag)
{
    // A full tag, the bare group 33069, and the preview button's tag, which must not be touched.
    TToolButton* byTag = Button(33069011);
    TToolButton* byGroup = Button(33069);
    TToolButton* other = Button(33067012);
    scheme_.EnableCommandGroup(33069, false);
    EXPECT_FALSE(Item("miPrint")->Enabled());
    EXPECT_FALSE(byTag->Enabled());
    EXPECT_FALSE(byGroup->Enabled());
    EXPECT_TRUE(other->Enabled());
    EXPECT_TRUE(Item("miPreview")->Enabled());
}

TEST_F(CommandSchemeTest, FindCommandLendsTheFirstItemsTagClickAndState)
{
    int clicks = 0;
    Item("miNew")->OnClick = TNotifyEvent::FromFunction([&](TObject*) { ++clicks; });
    // Command 1 is found on miNew, the first item with that command.
    TLumCommandInfo found = scheme_.FindCommand(1);
    EXPECT_EQ(found.tag, 33045001);
    EXPECT_TRUE(found.enabled);
    ASSERT_TRUE(found.onClick);
    found.onClick(nullptr);
    EXPECT_EQ(clicks, 1);

    Item("miPrint")->SetEnabled(false);
    EXPECT_FALSE(scheme_.FindCommand(11).enabled);
    EXPECT_EQ(scheme_.FindCommand(11).tag, 33069011);

    struct Case {
        int command;
        const char* why;
    } none[] = {{0, "command 0 is no command"}, {32, "an unused number"}, {999, "unknown"}, {-1, "negative"}};
    for (const Case& c : none) {
        const TLumCommandInfo info = scheme_.FindCommand(c.command);
        EXPECT_EQ(info.tag, 0) << c.why;
        EXPECT_FALSE(info.enabled) << c.why;
        EXPECT_FALSE(info.onClick) << c.why;
    }

    // A hidden top menu is not searched.
    Item("miFile")->SetVisible(false);
    // miNew is under miFile, so hiding the top menu makes command 1 unfindable.
    EXPECT_EQ(scheme_.FindCommand(1).tag, 0);
}

TEST_F(CommandSchemeTest, ShortCutTextsAndSpeedHints)
{
    // The shortcut is returned in brackets with a leading space, ready to be appended to a hint.
    EXPECT_EQ(scheme_.GetShortCutText(1), QStringLiteral(" (Ctrl+N)"));
    EXPECT_EQ(scheme_.GetShortCutText(17), QStringLiteral(" (Ctrl+C)"));
    EXPECT_EQ(scheme_.GetShortCutText(12), QString()) << "Preview has no shortcut";
    EXPECT_EQ(scheme_.GetShortCutText(32), QString());

    TToolButton* newButton = Button(33045001);
    TToolButton* preview = Button(33067012);
    TToolButton* loose = Button(7);  // no group: left alone
    loose->SetHint(QStringLiteral("mine"));
    scheme_.SetSpeedHints();
    // With both settings on, the hint is the long text plus the shortcut, and hints are shown.
    EXPECT_EQ(newButton->Hint(), QStringLiteral("New report (Ctrl+N)"));
    EXPECT_EQ(preview->Hint(), QStringLiteral("Preview the report"));
    EXPECT_TRUE(newButton->ShowHint());
    EXPECT_EQ(loose->Hint(), QStringLiteral("mine"));

    // Turning these off drops the shortcut from hints and stops hints from showing.
    ProgramSettings().shortCuts = false;
    ProgramSettings().speedHints = false;
    scheme_.SetSpeedHints();
    EXPECT_EQ(newButton->Hint(), QStringLiteral("New report"));
    EXPECT_FALSE(newButton->ShowHint());
}

TEST_F(CommandSchemeTest, TheCatalogueListsVisibleCommandsByTopMenu)
{
    std::vector<std::pair<QString, TSpeedButtonItem*>> added;
    scheme_.BuildSpeedBarCatalogue(
        [&](const QString& category, TSpeedButtonItem* item) { added.emplace_back(category, item); });
    std::map<QString, std::vector<int>> byCategory;
    for (const auto& [category, item] : added) {
        EXPECT_EQ(item->Owner(), form_.Get());
        byCategory[category].push_back(item->Command());
    }
    // Commands come in menu order, not numeric order: 35 (Save as DFM) follows 7, and Preview (12)
    // comes before Print (11).
    EXPECT_EQ(byCategory[QStringLiteral("File")], (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 35, 8, 9, 10, 12, 11, 13}));
    EXPECT_EQ(byCategory[QStringLiteral("Edit")], (std::vector<int>{16, 17, 18, 19, 20, 21, 22, 23}))
        << "Undo and Redo are hidden";
    EXPECT_EQ(byCategory[QStringLiteral("View")], (std::vector<int>{24, 25, 26, 27}));
    EXPECT_EQ(byCategory[QStringLiteral("Help")], (std::vector<int>{34})) << "About is command 0";
    const TSpeedButtonItem* first = added.front().second;
    // The group is the tag without its command digits, 33045001 / 1000.
    EXPECT_EQ(first->Group(), 33045);
    EXPECT_EQ(first->ImageIndex(), 1);
    EXPECT_EQ(GetSpeedButtonCaption(first), QStringLiteral("New"));
}

TEST_F(CommandSchemeTest, CommandsWithoutAHandlerSayWhy)
{
    auto scripted = std::make_unique<TScriptedUiServices>();
    TScriptedUiServices& ui = *scripted;
    TUiScope scope(std::move(scripted));
    int opens = 0;
    Item("miOpen")->OnClick = TNotifyEvent::FromFunction([&](TObject*) { ++opens; });
    // Only items without a handler get a default one.
    scheme_.SetDefaultHandlers();

    Item("miOpen")->Click();
    EXPECT_EQ(opens, 1) << "a handler set before stays";
    Item("miSaveAll")->Click();
    // Save All gets only a beep, without a box.
    EXPECT_EQ(ui.BeepCount(), 1);
    // Each box needs an answer queued before the click that shows it.
    ui.QueueMessageResult(IDOK);
    Item("miAbout")->Click();
    ui.QueueMessageResult(IDOK);
    Item("miContents")->Click();
    ASSERT_EQ(ui.Messages().size(), 2);
    EXPECT_EQ(ui.Messages()[0].text, QStringLiteral("About: not available in this version"));
    EXPECT_EQ(ui.Messages()[1].text, QStringLiteral("Help is not installed."));
}

TEST_F(CommandSchemeTest, PopupsOfferTheirVisibleItemsThroughTheUiServices)
{
    auto scripted = std::make_unique<TScriptedUiServices>();
    TScriptedUiServices& ui = *scripted;
    TUiScope scope(std::move(scripted));
    TScopedOverride presenter(PopupPresenter(), TPopupPresenter());
    UsePopupMenusThroughUiServices();
    int clicks = 0;
    Item("miSpdProperties")->OnClick = TNotifyEvent::FromFunction([&](TObject*) { ++clicks; });
    ui.QueuePopup(2);  // Show hints, Help, Properties: Hide is hidden
    scheme_.MenuSpeedBar()->Popup(10, 20);
    ASSERT_EQ(ui.Popups().size(), 1);
    ASSERT_EQ(ui.Popups()[0].items.size(), 3);
    EXPECT_EQ(ui.Popups()[0].items[0].caption, LngText(33147));
    EXPECT_EQ(clicks, 1);
}

TEST_F(CommandSchemeTest, TheLanguageItemOffersTheInstalledLanguagesAndKeepsTheChoice)
{
    QTemporaryDir dir;
    const auto write = [&](const char* name, const QByteArray& text) {
        QFile file(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // The index holds pairs of lines, a code and a name; XYZ has its file Layout.XYZ, and NOF has
    // none.
    write("Layout.LNG", "XYZ\nXyzish\nNOF\nNo file for it\n");
    write("Layout.XYZ", "Xyz program\n");
    SetExecutablePath(dir.filePath(QStringLiteral("qrlumeno")));
    auto scripted = std::make_unique<TScriptedUiServices>();
    TScriptedUiServices& ui = *scripted;
    TUiScope scope(std::move(scripted));

    ASSERT_EQ(scheme_.BuildLanguageItems(), 2);
    TMenuItem* language = Item("miLanguage");
    ASSERT_EQ(language->Count(), 2);
    // Each entry's caption gets an accelerator letter before the name, and its hint holds the
    // code.
    EXPECT_EQ(language->Items(0)->Caption(), QStringLiteral("&A Xyzish"));
    EXPECT_EQ(language->Items(0)->Hint(), QStringLiteral("XYZ"));
    language->Items(0)->Click();
    EXPECT_EQ(CurrentLanguage(), QStringLiteral("XYZ"));
    EXPECT_EQ(ProgramSettings().language, QStringLiteral("XYZ"));

    ui.QueueMessageResult(IDOK);
    language->Items(1)->Click();
    EXPECT_EQ(ui.Messages().size(), 1) << "a language without its file is said so";
    // The failed choice leaves the saved language as it was.
    EXPECT_EQ(ProgramSettings().language, QStringLiteral("XYZ"));

    EXPECT_EQ(scheme_.BuildLanguageItems(), 2);
    EXPECT_EQ(language->Count(), 2) << "rebuilding replaces the entries";
    // Restores the global texts and executable path that this test changed, so later tests are not
    // affected.
    UseBuiltInTexts();
    SetExecutablePath({});
}

TEST_F(CommandSchemeTest, ALongLanguageIndexIsCutAndTheMenuHearsOfItOnce)
{
    QTemporaryDir dir;
    SetExecutablePath(dir.filePath(QStringLiteral("qrlumeno")));
    int changes = 0;
    const int listener = scheme_.MainMenu()->AddChangeListener([&changes](TMenuItem*, bool structure) {
        if (structure)
            ++changes;
    });
    const struct Case {
        int languages;
        int offered;
    } cases[] = {{2, 2}, {kMaxLanguageEntries, kMaxLanguageEntries}, {3000, kMaxLanguageEntries}};
    std::vector<int> changesPerCase;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languages);
        QByteArray index;
        for (int i = 0; i < c.languages; ++i)
            index += "L" + QByteArray::number(i) + "\nLanguage " + QByteArray::number(i) + "\n";
        QFile file(dir.filePath(QStringLiteral("Layout.LNG")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(index);
        file.close();
        changes = 0;
        EXPECT_EQ(scheme_.BuildLanguageItems(), c.offered);
        TMenuItem* language = Item("miLanguage");
        ASSERT_EQ(language->Count(), c.offered);
        EXPECT_EQ(language->Items(c.offered - 1)->Hint(), QStringLiteral("L%1").arg(c.offered - 1));
        EXPECT_EQ(language->Parent(), Item("miExtra"));
        EXPECT_EQ(Item("miExtra")->IndexOf(language), 0) << "back where it stood";
        changesPerCase.push_back(changes);
    }
    // The count of structure changes must be the same for every size, so the number of languages
    // does not change how often the menu is rebuilt.
    EXPECT_EQ(changesPerCase, std::vector<int>(std::size(cases), changesPerCase.front()))
        << "the shown menu is made anew as often for two languages as for a hundred";
    EXPECT_LE(changesPerCase.front(), 2);
    scheme_.MainMenu()->RemoveChangeListener(listener);
    SetExecutablePath({});
}

}  // namespace
}  // namespace lum
