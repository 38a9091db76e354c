// The database manager window offscreen: its place from the "DB" settings
// (a size that is no size takes the default), the link and hook it
// installs for the design forms and module writes, and closing on a
// changed module as the save question answers.
#include "designer/data_manager_link.h"
#include "designer/ui/db_manager.h"
#include "tests/designer/designer_fixture.h"

#include "document/program_settings.h"
#include "framework/core/application.h"
#include "framework/data/table.h"
#include "framework/system/registry.h"
#include "framework/system/settings_store.h"

#include <QListWidget>
#include <QTabWidget>

namespace lum::test {
namespace {

// Each test gets its own settings file in the fixture's directory, and a window that is built only
// when first asked for.
class DbManagerWindow : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        // The offscreen screen's size, so the place is not clamped further.
        Ui().SetScreen({800, 600}, 96);
        store_ = std::make_unique<TSettingsStore>(dir_.path() + QStringLiteral("/settings.ini"));
    }
    void TearDown() override
    {
        // The window is freed before the base teardown, while the store it was handed is still
        // alive.
        window_.reset();
        DesignerTest::TearDown();
    }

    // Writes one integer under the DB section of the program's base key, where the window reads
    // its place and options.
    void Store(const char* name, int value)
    {
        TRegIniFile ini(QString::fromLatin1(kConfigBaseKey), store_.get());
        ini.WriteInteger(QStringLiteral("DB"), QLatin1String(name), value);
    }
    TfrmDbManager& Window()
    {
        // Built lazily, so a test can store settings first; resetting window_ makes the next call
        // read them afresh.
        if (!window_)
            window_ = std::make_unique<TfrmDbManager>(store_.get());
        return *window_;
    }
    // The application owns the module; its one table, Orders, is what the list, the saved file and
    // the component counts are checked against.
    TLumDataModule* Module()
    {
        auto* module = new TLumDataModule(Application());
        module->SetName(QStringLiteral("DMSales"));
        auto* table = new TTable(module);
        table->SetName(QStringLiteral("Orders"));
        return module;
    }

    std::unique_ptr<TSettingsStore> store_;
    std::unique_ptr<TfrmDbManager> window_;
};

// With the window 430 wide on an 800-wide screen, a stored left of 790 is pulled back to 800 - 430
// = 370. Widths of 0, -3 or 5000 and a height of 99 each fall back to the default place as a
// whole.
TEST_F(DbManagerWindow, StoredPlacesAndTheRuleForSizesThatAreNone)
{
    struct Case {
        const char* why;
        std::vector<std::pair<const char*, int>> stored;
        QRect place;
    } cases[] = {
        {"nothing stored: 430 x 350 in the middle", {}, QRect(185, 125, 430, 350)},
        {"a width of 0", {{"Width", 0}}, QRect(185, 125, 430, 350)},
        {"a width of -3", {{"Width", -3}}, QRect(185, 125, 430, 350)},
        {"a height below 100", {{"Height", 99}}, QRect(185, 125, 430, 350)},
        {"a width beyond the screen", {{"Width", 5000}}, QRect(185, 125, 430, 350)},
        {"a stored place", {{"Left", 10}, {"Top", 20}, {"Width", 300}, {"Height", 200}}, QRect(10, 20, 300, 200)},
        {"a left beyond the screen's right", {{"Left", 790}, {"Top", 20}}, QRect(370, 20, 430, 350)},
    };
    for (const Case& c : cases) {
        // Clearing the whole key keeps one case's values from leaking into the next.
        store_->DeleteKey(QString::fromLatin1(kConfigBaseKey));
        for (const auto& [name, value] : c.stored)
            Store(name, value);
        // A fresh window per case, since the place is read when the window is built.
        window_.reset();
        EXPECT_EQ(Window().geometry(), c.place) << c.why;
    }
}

TEST_F(DbManagerWindow, SettingsWrittenAreReadBack)
{
    // BigButtons stored as 0 reads back false; Width 400 survives the save.
    Store("BigButtons", 0);
    Store("Width", 400);
    EXPECT_FALSE(Window().BigButtons());
    Window().SaveSettings();
    const TRegIniFile ini(QString::fromLatin1(kConfigBaseKey), store_.get());
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("DB"), QStringLiteral("BigButtons"), true));
    // OnTop true and PageWidth 290 are values the save writes although nothing stored them
    // beforehand.
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("DB"), QStringLiteral("OnTop"), false));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("DB"), QStringLiteral("Width"), 0), 400);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("DB"), QStringLiteral("PageWidth"), 0), 290);
}

TEST_F(DbManagerWindow, TheLinkShowsAModuleAndItsWritesFindTheComponents)
{
    TLumDataModule* module = Module();
    module->SetFileName(Path(QStringLiteral("sales.LMD")));
    Window();
    // Building the window installs the link's switchTo; without a window it stays empty.
    TDataManagerLink& link = DataManagerLink();
    ASSERT_TRUE(link.switchTo);
    link.switchTo(module);
    EXPECT_EQ(link.shownRoot(), module);
    EXPECT_EQ(Window().ActiveDataModule(), module);
    // While shown, the module's components sit with the window's holder, yet saving still writes
    // Orders, so the write hook finds them there.
    EXPECT_EQ(module->ComponentCount(), 0) << "the holder keeps them while shown";
    ASSERT_EQ(Window().DataSetList()->count(), 1);
    EXPECT_EQ(Window().DataSetList()->item(0)->text(), QStringLiteral("Orders"));
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Datamodule : DMSales"));
    QStringList tabs;
    for (int i = 0; i < Window().Pages()->count(); ++i)
        tabs << Window().Pages()->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"&DataModule", "&Properties", "&Fields"}));

    ASSERT_TRUE(SaveDataModuleFile(module));
    QFile file(Path(QStringLiteral("sales.LMD")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("object Orders: TTable"));

    // Freeing the window clears the link and the ownership hook, and hands the table back to the
    // module.
    window_.reset();
    EXPECT_FALSE(DataManagerLink().switchTo) << "the link goes with the window";
    EXPECT_FALSE(DataModuleOwnershipHook);
    EXPECT_EQ(module->ComponentCount(), 1) << "the module has its table back";
}

TEST_F(DbManagerWindow, ClosingOnAChangedModuleFollowsTheSaveQuestion)
{
    TLumDataModule* module = Module();
    // The weak pointer is how the test sees the module being freed after a No answer.
    TWeak<TLumDataModule> weak(module);
    Window().SetManaged(module);
    // The changed mark is what makes CloseManager ask the save question at all.
    SetChangedMark(module, true);

    // The queued answer is given to the next dialog shown; Cancel refuses the close and leaves
    // everything shown.
    Ui().QueueDialog([](TCustomForm&) { return IDCANCEL; });
    EXPECT_FALSE(Window().CloseManager());
    EXPECT_EQ(Window().ActiveDataModule(), module) << "Cancel keeps it shown";
    EXPECT_EQ(module->ComponentCount(), 0);

    // No closes without saving, lets the module go, and frees it.
    Ui().QueueDialog([](TCustomForm&) { return IDNO; });
    EXPECT_TRUE(Window().CloseManager());
    EXPECT_EQ(Window().Managed(), nullptr);
    EXPECT_EQ(weak.Get(), nullptr) << "a module let go is freed";
}

}  // namespace
}  // namespace lum::test
