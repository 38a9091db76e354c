// Data modules: their files, the refusal of a second module of one name, the
// save dialogs, links restored by name and reports that open their modules.
#include "document_fixture.h"

#include "framework/core/scoped_override.h"

#include "document/document_init.h"
#include "document/lum_reader.h"
#include "document/report_file.h"
#include "framework/core/atomic_file.h"
#include "framework/data/data_source.h"
#include "framework/data/table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lum::test {
namespace {

// Each test builds modules, forms and files through DocumentTest helpers. Path() places files in
// the test's folder dir_, and Ui() records message boxes and save dialogs and answers them from
// queued results.
class DataModules : public DocumentTest {
protected:
    // Builds a module named DMSales, with its file name set to file, holding an Orders table on
    // "orders" and an OrdersSource that points at it. The link between them is what the load tests
    // check is restored by name.
    TLumDataModule* SalesModule(const QString& file)
    {
        TLumDataModule* module = NewModule(QStringLiteral("DMSales"), file);
        auto* table = new TTable(module);
        table->SetName(QStringLiteral("Orders"));
        table->SetTableName(QStringLiteral("orders"));
        auto* source = new TDataSource(module);
        source->SetName(QStringLiteral("OrdersSource"));
        source->SetDataSet(table);
        return module;
    }
};

// Saving writes the module as a text stream with CRLF line ends and clears the kTagChanged bit.
// Loading reads the name, the file name and the source-to-table link back, with no message.
TEST_F(DataModules, AModuleFileIsItsTextStreamAndLoadsBack)
{
    const QString file = Path(QStringLiteral("sales.LMD"));
    TLumDataModule* module = SalesModule(file);
    module->SetTag(kTagChanged);
    ASSERT_TRUE(SaveDataModuleFile(module));
    EXPECT_EQ(module->Tag() & kTagChanged, 0);
    const QByteArray text = ReadAll(file);
    EXPECT_TRUE(text.startsWith("object DMSales: TLumDataModule\r\n")) << text.constData();
    EXPECT_TRUE(text.contains("TableName = 'orders'"));
    // The first module is freed before loading, because a second module of the same name is
    // refused (see the test below).
    module->Free();

    auto* loaded = new TLumDataModule(Application());
    ASSERT_TRUE(LoadDataModuleFile(loaded, file));
    EXPECT_EQ(loaded->Name(), QStringLiteral("DMSales"));
    EXPECT_EQ(loaded->FileName(), file);
    auto* source = dynamic_cast<TDataSource*>(loaded->FindComponent(QStringLiteral("OrdersSource")));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->DataSet(), loaded->FindComponent(QStringLiteral("Orders")));
    EXPECT_EQ(Ui().Messages().size(), 0);
}

// Saving over an existing file keeps its previous text in a file with the same base name and the
// extension ~LM.
TEST_F(DataModules, SavingOverAModuleKeepsItsBackup)
{
    const QString file = Path(QStringLiteral("X.LMD"));
    WriteAll(file, "object Old: TLumDataModule\r\nend\r\n");
    ASSERT_TRUE(SaveDataModuleFile(SalesModule(file)));
    EXPECT_EQ(ReadAll(Path(QStringLiteral("X.~LM"))), QByteArray("object Old: TLumDataModule\r\nend\r\n"));
}

// DiskFullAfter(10) makes writes fail after 10 bytes. The save must throw EWriteError with the
// file in the message, leave the old file byte for byte, keep the changed mark, and leave no
// temporary or backup file behind: even with hidden files listed, only X.LMD remains.
TEST_F(DataModules, AFullDiskKeepsTheModuleFileAndTheChangedMark)
{
    const QString file = Path(QStringLiteral("X.LMD"));
    WriteAll(file, "object Old: TLumDataModule\r\nend\r\n");
    TLumDataModule* module = SalesModule(file);
    module->SetTag(kTagChanged);
    TFileFaultScope full(DiskFullAfter(10));
    try {
        SaveDataModuleFile(module);
        // Reached only if the save returned instead of throwing.
        ADD_FAILURE() << "the save claimed success";
    } catch (const EWriteError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot write file \"%1\". No space left on device").arg(file));
    }
    EXPECT_EQ(ReadAll(file), QByteArray("object Old: TLumDataModule\r\nend\r\n"));
    EXPECT_EQ(module->Tag() & kTagChanged, kTagChanged);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("X.LMD")});
}

// The fixture stores an Active value. Loading accepts it but the table stays closed, while its
// other properties still load.
TEST_F(DataModules, AStoredActiveIsReadAndIgnored)
{
    const QString file = CopyFixture(QStringLiteral("dmold.lmd"));
    auto* module = new TLumDataModule(Application());
    ASSERT_TRUE(LoadDataModuleFile(module, file));
    auto* customers = dynamic_cast<TTable*>(module->FindComponent(QStringLiteral("Customers")));
    ASSERT_TRUE(customers);
    EXPECT_FALSE(customers->Active());
    EXPECT_EQ(customers->TableName(), QStringLiteral("customers"));
}

// Loading a file whose module name is already taken shows one message (answered IDOK) and returns
// false. The target module keeps no components, no name and no file name.
TEST_F(DataModules, ASecondModuleOfOneNameIsRefusedAndStaysEmpty)
{
    const QString file = Path(QStringLiteral("sales.LMD"));
    ASSERT_TRUE(SaveDataModuleFile(SalesModule(file)));
    auto* second = new TLumDataModule(Application());
    Ui().QueueMessageResult(IDOK);
    EXPECT_FALSE(LoadDataModuleFile(second, file));
    ASSERT_EQ(Ui().Messages().size(), 1);
    EXPECT_EQ(Ui().Messages()[0].text, QStringLiteral("DataModule with same name already loaded : DMSales"));
    EXPECT_EQ(second->ComponentCount(), 0);
    EXPECT_EQ(second->Name(), QString());
    EXPECT_EQ(second->FileName(), QString());
}

// A file cut off before its closing lines fails with one message and leaves the module empty. An
// empty path and a missing file also return false.
TEST_F(DataModules, ABrokenModuleFileLeavesTheModuleEmpty)
{
    const QString file = Path(QStringLiteral("broken.LMD"));
    WriteAll(file, "object DMBroken: TLumDataModule\r\n  object T: TTable\r\n    TableName = 'x'\r\n");
    auto* module = new TLumDataModule(Application());
    Ui().QueueMessageResult(IDOK);
    EXPECT_FALSE(LoadDataModuleFile(module, file));
    EXPECT_EQ(module->ComponentCount(), 0);
    EXPECT_EQ(module->Name(), QString());
    EXPECT_EQ(Ui().Messages().size(), 1);
    EXPECT_FALSE(LoadDataModuleFile(module, QString()));
    EXPECT_FALSE(LoadDataModuleFile(module, Path(QStringLiteral("none.LMD"))));
}

// SaveDataModuleFile alone needs a file name and opens no dialog: the dialog list is still empty
// until SaveDataModule asks. A refused dialog leaves the name empty and the folder empty. An
// accepted "chosen" gets the default extension, becoming chosen.LMD.
TEST_F(DataModules, SaveAsksForANameAndCancelWritesNothing)
{
    TLumDataModule* module = SalesModule(QString());
    EXPECT_FALSE(SaveDataModuleFile(module));

    Ui().QueueSaveFile({false, {}, 0, false});
    EXPECT_FALSE(SaveDataModule(module));
    ASSERT_EQ(Ui().SaveDialogs().size(), 1);
    EXPECT_EQ(Ui().SaveDialogs()[0].defaultExt, QStringLiteral("LMD"));
    EXPECT_EQ(Ui().SaveDialogs()[0].filter, QStringLiteral("Lumeno DataModule|*.LMD"));
    EXPECT_TRUE(Ui().SaveDialogs()[0].overwritePrompt);
    EXPECT_EQ(module->FileName(), QString());
    EXPECT_TRUE(QDir(dir_.path()).isEmpty());

    Ui().QueueSaveFile({true, Path(QStringLiteral("chosen")), 0, false});
    EXPECT_TRUE(SaveDataModule(module));
    EXPECT_EQ(module->FileName(), Path(QStringLiteral("chosen.LMD")));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("chosen.LMD"))));
    EXPECT_TRUE(SaveDataModule(module));  // a named module saves without asking
    EXPECT_EQ(Ui().SaveDialogs().size(), 2);
}

// TrySaveDataModule asks for a name even though the module has one. A cancel, or a write that
// throws, keeps old.LMD; only a successful write takes the new name.
TEST_F(DataModules, SaveAsKeepsTheOldNameWhenItFails)
{
    TLumDataModule* module = SalesModule(Path(QStringLiteral("old.LMD")));
    Ui().QueueSaveFile({false, {}, 0, false});
    EXPECT_FALSE(TrySaveDataModule(module));
    EXPECT_EQ(module->FileName(), Path(QStringLiteral("old.LMD")));

    // blocker is a plain file, so creating blocker/new.LMD fails with EFCreateError.
    WriteAll(Path(QStringLiteral("blocker")), "x");
    Ui().QueueSaveFile({true, Path(QStringLiteral("blocker/new.LMD")), 0, false});
    EXPECT_THROW(TrySaveDataModule(module), EFCreateError);
    EXPECT_EQ(module->FileName(), Path(QStringLiteral("old.LMD")));

    Ui().QueueSaveFile({true, Path(QStringLiteral("new.LMD")), 0, false});
    EXPECT_TRUE(TrySaveDataModule(module));
    EXPECT_EQ(module->FileName(), Path(QStringLiteral("new.LMD")));
}

// SetDmName finds a module by name without regard to case ("dmsales" finds DMSales), among the
// application's modules and the form's own. An unknown or empty name throws EDataModuleError with
// the name in the message.
TEST_F(DataModules, ALinkFindsItsModuleByNameOrFails)
{
    TLumDataModule* module = NewModule(QStringLiteral("DMSales"));
    TLumReportForm* form = NewForm();
    auto* own = new TLumDataModule(form);
    own->SetName(QStringLiteral("DMLocal"));
    auto* link = new TLumDataModuleLink(form);
    struct Case {
        const char* name;
        TLumDataModule* found;  // nullptr: the error
    };
    for (const Case& c : {Case{"dmsales", module}, Case{"DMLocal", own}, Case{"DMNone", nullptr}, Case{"", nullptr}}) {
        link->SetDataModule(nullptr);
        if (c.found) {
            link->SetDmName(QLatin1String(c.name));
            EXPECT_EQ(link->DataModule(), c.found) << c.name;
        } else {
            try {
                link->SetDmName(QLatin1String(c.name));
                ADD_FAILURE() << "found " << c.name;
            } catch (const EDataModuleError& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Datamodule %1 not found in memory").arg(QLatin1String(c.name)));
            }
        }
    }
    // The last case failed, so the stored name is empty.
    EXPECT_EQ(link->DmName(), QString());
    link->SetDataModule(module);
    // Freeing the linked module clears the link instead of leaving it pointing at freed memory.
    module->Free();
    EXPECT_EQ(link->DataModule(), nullptr);
}

// A report linked to a saved module stores its data-set reference as DMSales.Orders. After
// everything is freed, loading the report reopens the module from its stored file and rebinds both
// the link and the source to the reopened objects.
TEST_F(DataModules, AReportOpensItsModuleFromThePairAndBindsToItsTables)
{
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("modules")));
    const QString moduleFile = Path(QStringLiteral("modules/sales.LMD"));
    TLumDataModule* module = SalesModule(moduleFile);
    ASSERT_TRUE(SaveDataModuleFile(module));
    TLumReportForm* form = NewForm();
    auto* link = new TLumDataModuleLink(form);
    link->SetName(QStringLiteral("SalesLink"));
    link->SetDataModule(module);
    auto* source = new TDataSource(form);
    source->SetName(QStringLiteral("ReportSource"));
    source->SetDataSet(dynamic_cast<TDataSet*>(module->FindComponent(QStringLiteral("Orders"))));
    const QString reportFile = Path(QStringLiteral("linked.LMT"));
    ASSERT_TRUE(SaveReportToFile(form, reportFile));
    EXPECT_TRUE(ReadAll(reportFile).contains("DataSet = DMSales.Orders"));
    // Frees every module and form, so the load below must reopen the module from disk.
    FreeApplication();

    TLumReportForm* loaded = NewForm();
    ASSERT_TRUE(LoadReportFromFile(loaded, reportFile));
    auto* reopened = dynamic_cast<TLumDataModule*>(Application()->FindComponent(QStringLiteral("DMSales")));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->FileName(), moduleFile);
    auto* loadedLink = dynamic_cast<TLumDataModuleLink*>(loaded->FindComponent(QStringLiteral("SalesLink")));
    ASSERT_TRUE(loadedLink);
    EXPECT_EQ(loadedLink->DataModule(), reopened);
    auto* loadedSource = dynamic_cast<TDataSource*>(loaded->FindComponent(QStringLiteral("ReportSource")));
    ASSERT_TRUE(loadedSource);
    EXPECT_EQ(loadedSource->DataSet(), reopened->FindComponent(QStringLiteral("Orders")));

    // A second report naming the same module shares the loaded one.
    TLumReportForm* other = NewForm();
    ASSERT_TRUE(LoadReportFromFile(other, reportFile));
    // Exactly one module among the application's components shows that the second report reused
    // the loaded module rather than loading a copy.
    int modules = 0;
    for (TComponent* c : Application()->ComponentList())
        modules += dynamic_cast<TLumDataModule*>(c) ? 1 : 0;
    EXPECT_EQ(modules, 1);
}

// gone.LMD is never written, so loading the report leaves the link null. No empty module is
// created either: the application holds only the loaded form.
TEST_F(DataModules, AMissingModuleFileLeavesTheLinkUnsetAndNoEmptyModule)
{
    const QString reportFile = Path(QStringLiteral("orphan.LMR"));
    TLumReportForm* form = NewForm();
    auto* link = new TLumDataModuleLink(form);
    link->SetName(QStringLiteral("GoneLink"));
    link->SetDataModule(NewModule(QStringLiteral("DMGone"), Path(QStringLiteral("gone.LMD"))));
    ASSERT_TRUE(SaveReportToFile(form, reportFile));
    FreeApplication();

    TLumReportForm* loaded = NewForm();
    ASSERT_TRUE(LoadReportFromFile(loaded, reportFile));
    auto* loadedLink = dynamic_cast<TLumDataModuleLink*>(loaded->FindComponent(QStringLiteral("GoneLink")));
    ASSERT_TRUE(loadedLink);
    EXPECT_EQ(loadedLink->DataModule(), nullptr);
    EXPECT_EQ(Application()->ComponentCount(), 1);  // just the form
}

// The form takes the name DMTaken before the report loads. The module is skipped with one message,
// and the report still loads.
TEST_F(DataModules, APairNameTakenByAnotherKindOfComponentIsReportedAndSkipped)
{
    const QString reportFile = Path(QStringLiteral("taken.LMR"));
    TLumReportForm* form = NewForm();
    auto* link = new TLumDataModuleLink(form);
    link->SetDataModule(NewModule(QStringLiteral("DMTaken"), Path(QStringLiteral("taken.LMD"))));
    ASSERT_TRUE(SaveReportToFile(form, reportFile));
    FreeApplication();

    NewForm(QStringLiteral("DMTaken"));  // a form holds the name now
    Ui().QueueMessageResult(IDOK);
    ASSERT_TRUE(LoadReportFromFile(NewForm(), reportFile));
    ASSERT_EQ(Ui().Messages().size(), 1);
    EXPECT_EQ(Ui().Messages()[0].text,
              QStringLiteral("DataModule DMTaken not loaded.\n\rObject with the same name already loaded"));
}

// Each case writes the module under its on-disk name and frees everything, so that
// FindDataModuleFile must open it from the folder. The stored name's folder is dropped and its
// case ignored: "C:\\DATA\\SALES.LMD" finds sales.lmd. The file is removed after each case, so the
// next case finds only its own.
TEST_F(DataModules, ModulesAreFoundByTheirFilePartInTheReportFolderAndTheDataFolders)
{
    // Names from other machines: the folder is dropped and the case ignored.
    struct Case {
        const char* stored;
        const char* onDisk;
    };
    for (const Case& c : {Case{"C:\\DATA\\SALES.LMD", "sales.lmd"}, Case{"/elsewhere/Sales.LMD", "Sales.LMD"},
                          Case{"sales.LMD", "sales.LMD"}}) {
        const QString file = Path(QLatin1String(c.onDisk));
        ASSERT_TRUE(SaveDataModuleFile(SalesModule(file)));
        FreeApplication();
        TLumDataModule* module = nullptr;
        EXPECT_TRUE(FindDataModuleFile(Application(), dir_.path() + QLatin1Char('/'), module, QLatin1String(c.stored)))
            << c.stored;
        ASSERT_TRUE(module);
        EXPECT_EQ(module->FileName(), file);
        FreeApplication();
        QFile::remove(file);
    }
    // A non-null starting value shows that a failed search writes nullptr into the out parameter.
    // No component is left behind either.
    TLumDataModule* module = reinterpret_cast<TLumDataModule*>(1);
    EXPECT_FALSE(FindDataModuleFile(Application(), dir_.path(), module, QStringLiteral("nowhere.LMD")));
    EXPECT_EQ(module, nullptr);
    EXPECT_EQ(Application()->ComponentCount(), 0);
}

// A relative module name is the report's own module first: a module of that
// name in the current folder must not take its place.
TEST_F(DataModules, ARelativeModuleNameIsFoundBesideTheReportBeforeTheCurrentFolder)
{
    // The current folder is restored before any ASSERT, so a failing check cannot leave later
    // tests in the wrong folder.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(FixturePath(QStringLiteral("module_beside_report/elsewhere"))));
    const bool loaded = LoadReportFromFile(NewForm(), FixturePath(QStringLiteral("module_beside_report/report/module_beside.LMT")));
    QDir::setCurrent(previous);
    ASSERT_TRUE(loaded);
    auto* module = dynamic_cast<TLumDataModule*>(Application()->FindComponent(QStringLiteral("DMBeside")));
    ASSERT_TRUE(module);
    EXPECT_EQ(QFileInfo(module->FileName()).canonicalFilePath(),
              QFileInfo(FixturePath(QStringLiteral("module_beside_report/report/beside.LMD"))).canonicalFilePath());
    auto* rows = dynamic_cast<TTable*>(module->FindComponent(QStringLiteral("Rows")));
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->TableName(), QStringLiteral("the_report_s_table"));
}

// InstallFindAppComponent puts the application's own lookup in front of whatever finder was
// installed before. "shadowed" finds the module despite the case, even though the fallback would
// also answer for Shadowed. Names the application lacks fall through to the fallback, and then to
// nullptr.
TEST_F(DataModules, TheLookupFindsApplicationComponentsFirstThenAsksThePreviousOne)
{
    // The start-up's lookup steps aside while the test builds its own chain.
    UninstallFindAppComponent();
    {
        TComponent fallback(nullptr);
        fallback.SetName(QStringLiteral("Fallback"));
        TScopedOverride lookup(&SetFindGlobalComponent, [&fallback](const QString& name) -> TComponent* {
            return name == QStringLiteral("Fallback") || name == QStringLiteral("Shadowed") ? &fallback : nullptr;
        });
        InstallFindAppComponent();
        TLumDataModule* module = NewModule(QStringLiteral("Shadowed"));
        EXPECT_EQ(FindGlobalComponent(QStringLiteral("shadowed")), module);
        EXPECT_EQ(FindGlobalComponent(QStringLiteral("Fallback")), &fallback);
        EXPECT_EQ(FindGlobalComponent(QStringLiteral("Nobody")), nullptr);
        // Uninstalled inside the scope, before the override and the stack-held fallback go away,
        // so no lookup is left chained to them. It is installed again afterwards for later tests.
        UninstallFindAppComponent();
        EXPECT_EQ(FindGlobalComponent(QStringLiteral("Shadowed")), &fallback);
    }
    InstallFindAppComponent();
}

}  // namespace
}  // namespace lum::test
