// Saving and loading report files: round trips in both forms, backups and
// atomic replacement, older streams, broken files and the tolerant reader.
#include "document_fixture.h"

#include "document/file_backup.h"
#include "document/file_kinds.h"
#include "document/load_save.h"
#include "document/lum_reader.h"
#include "document/report_file.h"
#include "engine/printables/images.h"
#include "framework/core/properties.h"
#include "framework/data/data_source.h"
#include "framework/data/table.h"
#include "framework/graphics/byte_io.h"
#include "framework/graphics/jpeg_image.h"

#include "framework/core/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace lum::test {
namespace {

// A form with something of every kind a report file carries.
TLumReportForm* FillForm(TLumReportForm* form, TLumDataModule* module)
{
    // Caption and bounds make form-level properties part of the round trip; the report title
    // carries a euro sign so the text encoding of the header is exercised too.
    form->SetCaption(QStringLiteral("Designer caption"));
    form->SetBounds(10, 20, 640, 480);
    NewReport(form, QStringLiteral("Monthly \u20AC sales"))->SetName(QStringLiteral("QReport"));
    // The three-line script is what later loads check with Count() == 3.
    TLumMemo* memo = form->EnsureScriptMemo();
    memo->Memo()->Add(QStringLiteral("Function InitializeReport"));
    memo->Memo()->Add(QStringLiteral("  InitializeReport = True"));
    memo->Memo()->Add(QStringLiteral("End Function"));
    auto* table = new TTable(form);
    table->SetName(QStringLiteral("Orders"));
    table->SetTableName(QStringLiteral("orders"));
    auto* source = new TDataSource(form);
    source->SetName(QStringLiteral("OrdersSource"));
    // The data source points at a table of the same form, a reference the reader must resolve
    // after both components exist.
    source->SetDataSet(table);
    // Only when a module is given does the form get a link, so forms built with nullptr hold only
    // in-form references.
    if (module) {
        auto* link = new TLumDataModuleLink(form);
        link->SetName(QStringLiteral("Link1"));
        link->SetDataModule(module);
    }
    return form;
}

class ReportFiles : public DocumentTest {
protected:
    // Creates the shared module with its file in the test folder and a Customers table, giving
    // links a real target to resolve against.
    TLumDataModule* Module()
    {
        TLumDataModule* module = NewModule(QStringLiteral("DMShared"), Path(QStringLiteral("shared.LMD")));
        auto* customers = new TTable(module);
        customers->SetName(QStringLiteral("Customers"));
        return module;
    }
};

TEST_F(ReportFiles, BinaryAndTextFilesReadBackToTheSameBytes)
{
    // Both extensions run through the same steps, so the binary and the text form each prove a
    // byte-exact round trip.
    for (const char* suffix : {"LMR", "LMT"}) {
        const QString ext = QLatin1String(suffix);
        SCOPED_TRACE(suffix);
        TLumDataModule* module = Module();
        TLumReportForm* form = FillForm(NewForm(), module);
        const QString file = Path(QStringLiteral("report.") + ext);
        ASSERT_TRUE(SaveReportToFile(form, file));
        const QByteArray first = ReadAll(file);
        // Freed before reloading: an open form already named frmReport would make the reloaded one
        // frmReport_1 and change the saved bytes.
        form->Free();

        TLumReportForm* again = NewForm();
        ASSERT_TRUE(LoadReportFromFile(again, file));
        EXPECT_EQ(again->Name(), QStringLiteral("frmReport"));
        // A freshly loaded report must not start out marked changed.
        EXPECT_EQ(again->Tag() & kTagChanged, 0);
        ASSERT_TRUE(SaveReportToFile(again, file));
        EXPECT_EQ(ReadAll(file), first);
        // The second save turned the first file into its backup: ext.left(2) of "LMR" gives "LM",
        // so "report.~LM" must hold exactly the first save's bytes.
        EXPECT_EQ(ReadAll(Path(QStringLiteral("report.~") + ext.left(2))), first);
        // Releases everything this pass created before the next pass creates the module and form
        // under the same names again.
        FreeApplication();
    }
}

TEST_F(ReportFiles, TextAndBinaryConvertIntoEachOtherWithoutLoss)
{
    // One form is saved in both forms into the same folder, so the originals differ only in
    // format.
    TLumReportForm* form = FillForm(NewForm(), Module());
    // Originals and conversions in two folders beside the module's: the
    // module path a report stores depends on the report's folder, the form's
    // name on the file's name.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("original")));
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("converted")));
    ASSERT_TRUE(SaveReportToFile(form, Path(QStringLiteral("original/r.LMR"))));
    ASSERT_TRUE(SaveReportToFile(form, Path(QStringLiteral("original/r.LMT"))));
    form->Free();

    struct Conversion {
        const char* from;
        const char* to;
    };
    // Each conversion loads one original and saves it in the other format into the converted
    // folder.
    for (const Conversion& c :
         {Conversion{"original/r.LMT", "converted/r.LMR"}, Conversion{"original/r.LMR", "converted/r.LMT"}}) {
        TLumReportForm* loaded = NewForm();
        ASSERT_TRUE(LoadReportFromFile(loaded, Path(QLatin1String(c.from))));
        ASSERT_TRUE(SaveReportToFile(loaded, Path(QLatin1String(c.to))));
        loaded->Free();
        // mid(10) drops "converted/" (10 characters), so "converted/r.LMR" is compared with
        // "original/r.LMR", the original saved directly in that format.
        EXPECT_EQ(ReadAll(Path(QLatin1String(c.to))),
                  ReadAll(Path(QStringLiteral("original/") + QLatin1String(c.to).mid(10))))
            << c.from << " -> " << c.to;
    }
}

TEST_F(ReportFiles, ALoadedReportHasItsComponentsReferencesAndScript)
{
    TLumDataModule* module = Module();
    // The form is renamed from the file name when saved, so its starting name does not reach the
    // file.
    ASSERT_TRUE(SaveReportToFile(FillForm(NewForm(QStringLiteral("frmOther")), module), Path(QStringLiteral("r.LMT"))));
    TLumReportForm* form = NewForm();
    ASSERT_TRUE(LoadReportFromFile(form, Path(QStringLiteral("r.LMT"))));
    ASSERT_TRUE(form->ScriptMemo());
    EXPECT_EQ(form->ScriptMemo()->Memo()->Count(), 3);
    EXPECT_EQ(form->Caption(), QStringLiteral("Designer caption"));
    // The title read back keeps its euro sign, so the text header round-trips non-ASCII
    // characters.
    EXPECT_EQ(ReportTitleOf(form, true), QStringLiteral("Monthly \u20AC sales"));
    auto* source = dynamic_cast<TDataSource*>(form->FindComponent(QStringLiteral("OrdersSource")));
    ASSERT_TRUE(source);
    // The data source must point at the newly loaded table, not merely hold its name.
    EXPECT_EQ(source->DataSet(), form->FindComponent(QStringLiteral("Orders")));
    auto* link = dynamic_cast<TLumDataModuleLink*>(form->FindComponent(QStringLiteral("Link1")));
    ASSERT_TRUE(link);
    // The link resolves to the module object already open in the application.
    EXPECT_EQ(link->DataModule(), module);
}

// ---- backups and atomic replacement

TEST(BackupNames, ExtensionBecomesTildeAndItsFirstTwoCharacters)
{
    struct Case {
        const char* file;
        const char* backup;
    };
    // The extension after the last dot becomes "~" plus its first two characters, case kept; no
    // extension gives "name.~", a dot in a folder name does not count, and a one-letter extension
    // "D" gives "~D".
    for (const Case& c :
         {Case{"/d/report.LMR", "/d/report.~LM"}, Case{"/d/report.lmt", "/d/report.~lm"},
          Case{"/d/sales.LMD", "/d/sales.~LM"}, Case{"/d/a.b.QR", "/d/a.b.~QR"}, Case{"/d/noext", "/d/noext.~"},
          Case{"/d.x/noext", "/d.x/noext.~"}, Case{"/d/x.D", "/d/x.~D"}})
        EXPECT_EQ(BackupFileName(QLatin1String(c.file)), QLatin1String(c.backup)) << c.file;
}

TEST_F(ReportFiles, SavingOverAFileKeepsThePreviousVersionAsItsBackup)
{
    // No module is passed, so the saved report has no data-module link.
    TLumReportForm* form = FillForm(NewForm(), nullptr);
    const QString file = Path(QStringLiteral("My report.LMR"));
    // A previous version and an older backup already exist, so the save must replace the backup
    // with the previous version.
    WriteAll(file, "previous contents");
    WriteAll(Path(QStringLiteral("My report.~LM")), "older backup");
    ASSERT_TRUE(SaveReportToFile(form, file));
    // Saving renames the form from the file's base name, the space becoming an underscore.
    EXPECT_EQ(form->Name(), QStringLiteral("frmMy_report"));
    EXPECT_EQ(ReadAll(Path(QStringLiteral("My report.~LM"))), QByteArray("previous contents"));
    // A binary .LMR file still begins with the readable "Lumeno File 4" header line.
    EXPECT_TRUE(ReadAll(file).startsWith("Lumeno File 4"));
    // Hidden files are counted too, so a dot-named temporary would raise the count above the file
    // and its backup.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);  // no temporary left
}

TEST_F(ReportFiles, AFailedWriteLeavesTheFileAndTheChangedMark)
{
    TLumReportForm* form = FillForm(NewForm(), nullptr);
    const QString file = Path(QStringLiteral("r.LMR"));
    ASSERT_TRUE(SaveReportToFile(form, file));
    const QByteArray saved = ReadAll(file);
    // Removing the backup makes the final listing show that the failed save created no new backup
    // either.
    QFile::remove(Path(QStringLiteral("r.~LM")));
    // An extra component makes the form differ from what is on disk, so an overwritten file would
    // be noticed.
    new TTable(form);
    form->SetTag(form->Tag() | kTagChanged);

    std::vector<bool> calls;
    // The hook is called with true before writing and false afterwards; throwing on true aborts
    // the save before anything touches the disk.
    DataModuleOwnershipHook = [&calls](bool toModule) {
        calls.push_back(toModule);
        if (toModule)
            throw EWriteError(QStringLiteral("holder busy"));
    };
    EXPECT_THROW(SaveReportToFile(form, file), EWriteError);
    EXPECT_EQ(ReadAll(file), saved);
    EXPECT_EQ(form->Tag() & kTagChanged, kTagChanged);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("r.LMR")});
    // Only the opening call happens: after the throw the closing call with false is not made.
    EXPECT_EQ(calls, (std::vector<bool>{true}));
}

// A save that fails at any step keeps the file under its name as it was,
// says why, and leaves the report marked changed; no temporary file stays.
// The name never goes without a file: the backup is a link or copy made
// before the one rename.
struct TSaveFault {
    // The row's name becomes the instantiated test's name.
    const char* name;
    TFileStep step;
    int error;
    const char* message;
};

// Each row injects an errno value at one step and expects the message to carry the platform's
// error text for it.
const TSaveFault kSaveFaults[] = {
    {"DiskFullWhileWriting", TFileStep::Write, ENOSPC, "No space left on device"},
    {"DiskFullWhenSyncing", TFileStep::Sync, ENOSPC, "No space left on device"},
    {"RenameRefused", TFileStep::Rename, EACCES, "Permission denied"},
};

class ReportSaveFault : public ReportFiles, public ::testing::WithParamInterface<TSaveFault> {};

TEST_P(ReportSaveFault, KeepsTheFileUnderItsName)
{
    const TSaveFault& c = GetParam();
    for (const char* name : {"r.LMR", "r.LMT"}) {
        SCOPED_TRACE(name);
        const QString file = Path(QLatin1String(name));
        WriteAll(file, "the original");
        TLumReportForm* form = FillForm(NewForm(), nullptr);
        form->SetTag(kTagChanged);
        {
            // The callback fails only the chosen step and returns 0 for every other; the scope
            // ends at the closing brace, so the reads below run without faults.
            TFileFaultScope fault([&](TFileStep step, const QString&, qint64) { return step == c.step ? c.error : 0; });
            try {
                SaveReportToFile(form, file);
                // Reached only if no exception came out, which would mean the injected failure
                // went unreported.
                ADD_FAILURE() << "the save claimed success";
            } catch (const EStreamError& e) {
                // The message must carry the system's text for the injected error, so the user
                // learns why the save failed.
                EXPECT_TRUE(e.Message().contains(QLatin1String(c.message))) << e.what();
            }
        }
        EXPECT_EQ(ReadAll(file), QByteArray("the original"));
        EXPECT_EQ(form->Tag() & kTagChanged, kTagChanged);
        form->Free();
        const QStringList left = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
        // Joining the names lets one check find any leftover ".tmp" temporary among all remaining
        // files.
        EXPECT_FALSE(left.join(u' ').contains(QLatin1String(".tmp"))) << left.join(u' ').toStdString();
    }
}

// Names each instantiation after its row, such as DiskFullWhileWriting.
INSTANTIATE_TEST_SUITE_P(Steps, ReportSaveFault, ::testing::ValuesIn(kSaveFaults),
                         [](const ::testing::TestParamInfo<TSaveFault>& row) { return std::string(row.param.name); });

TEST_F(ReportFiles, TheBackupIsMadeWhileTheFileKeepsItsName)
{
    const QString file = Path(QStringLiteral("r.LMR"));
    WriteAll(file, "the original");
    QByteArray underTheName;
    QByteArray inTheBackup;
    {
        // Captures the disk state at the moment of the rename: the original must still be under
        // its name and the backup must already hold it, which rules out a backup made by renaming
        // the original away.
        TFileFaultScope watch([&](TFileStep step, const QString&, qint64) {
            if (step == TFileStep::Rename) {
                underTheName = ReadAll(file);
                inTheBackup = ReadAll(Path(QStringLiteral("r.~LM")));
            }
            // Returning 0 injects no fault; the callback only observes.
            return 0;
        });
        ASSERT_TRUE(SaveReportToFile(FillForm(NewForm(), nullptr), file));
    }
    EXPECT_EQ(underTheName, QByteArray("the original"));
    EXPECT_EQ(inTheBackup, QByteArray("the original"));
    EXPECT_TRUE(ReadAll(file).startsWith("Lumeno File 4"));
}

TEST_F(ReportFiles, SavingOntoADeviceWritesThroughAndMakesNoBackup)
{
    const QString file = Path(QStringLiteral("null.LMR"));
    // The report file is a symbolic link to a device, not a regular file.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), file));
    ASSERT_TRUE(SaveReportToFile(FillForm(NewForm(), nullptr), file));
    // The link itself stays in place, so the save wrote through it instead of replacing it with a
    // new file.
    EXPECT_EQ(QFileInfo(file).symLinkTarget(), QStringLiteral("/dev/null"));
    EXPECT_FALSE(QFileInfo(Path(QStringLiteral("null.~LM"))).exists());
    // exists() is false for a dangling link, so isSymLink() is what proves no backup link was made
    // either.
    EXPECT_FALSE(QFileInfo(Path(QStringLiteral("null.~LM"))).isSymLink());
    // The device must survive the save.
    EXPECT_TRUE(QFileInfo(QStringLiteral("/dev/null")).exists());
}

TEST_F(ReportFiles, ABackupThatCannotBeMadeIsToldAndTheSaveGoesOn)
{
    const QString file = Path(QStringLiteral("r.LMT"));
    WriteAll(file, "the original");
    // The queued IDOK answers the one message box the failed backup raises.
    Ui().QueueMessageResult(IDOK);
    // Only the backup step fails, with a read-only filesystem error; the write and rename still
    // succeed.
    TFileFaultScope fault([](TFileStep step, const QString&, qint64) { return step == TFileStep::Backup ? EROFS : 0; });
    ASSERT_TRUE(SaveReportToFile(FillForm(NewForm(), nullptr), file));
    EXPECT_TRUE(ReadAll(file).startsWith("Lumeno File 4"));
    ASSERT_EQ(Ui().Messages().size(), 1);
    // The message names both the backup that could not be made and the file being saved.
    EXPECT_EQ(Ui().Messages()[0].text,
              QStringLiteral("Error! No backup file created!\n%1\nfor %2").arg(Path(QStringLiteral("r.~LM")), file));
}

TEST_F(ReportFiles, AnUnwritableFolderFailsTheSaveBeforeAnythingMoves)
{
    // A folder that is really a file: nothing can be created in it, root or not.
    WriteAll(Path(QStringLiteral("blocker")), "x");
    TLumReportForm* form = NewForm();
    form->SetTag(kTagChanged);
    // The folder cannot be created, so the save fails with a create error before any temporary,
    // backup or rename.
    EXPECT_THROW(SaveReportToFile(form, Path(QStringLiteral("blocker/r.LMR"))), EFCreateError);
    // The whole tag is unchanged, not just the changed bit.
    EXPECT_EQ(form->Tag(), kTagChanged);
    // The file standing where the folder should be keeps its content.
    EXPECT_EQ(ReadAll(Path(QStringLiteral("blocker"))), QByteArray("x"));
}

TEST_F(ReportFiles, TheOwnershipHookWrapsEveryWrite)
{
    std::vector<bool> calls;
    DataModuleOwnershipHook = [&calls](bool toModule) { calls.push_back(toModule); };
    ASSERT_TRUE(SaveReportToFile(NewForm(), Path(QStringLiteral("a.LMR"))));
    TLumDataModule* module = NewModule(QStringLiteral("DMHook"), Path(QStringLiteral("hook.LMD")));
    ASSERT_TRUE(SaveDataModuleFile(module));
    // Each save, of a report and then of a module, wraps its write in one true call and one false
    // call, in that order.
    EXPECT_EQ(calls, (std::vector<bool>{true, false, true, false}));
}

// ---- names

TEST(FormExportNames, FormIsNamedFromTheFileAndTheFormFileSitsBesideIt)
{
    struct Case {
        const char* file;
        const char* formName;  // the name the form ends with
        const char* formFile;
    };
    // Rows show the rules: "frm" plus the base name up to the first dot, first letter capitalised,
    // spaces and hyphens turned into underscores, a leading digit prefixed with "_", and the form
    // file placed beside the original with a ".DFM" extension.
    for (const Case& c : {Case{"/d/My report.LMR", "frmMy_report", "/d/My_report.DFM"},
                          Case{"/d/sales.v2.lmt", "frmSales", "/d/Sales.DFM"},
                          Case{"/d/sales report.dfm", "frmSales_report", "/d/Sales_report.DFM"},
                          Case{"report.LMR", "frmReport", "Report.DFM"}, Case{"/d/a-b.LMR", "frmA_b", "/d/A_b.DFM"},
                          Case{"/d/2024 sales.lmr", "frm_2024_sales", "/d/_2024_sales.DFM"}}) {
        // A plain component with a different starting name shows the name is always replaced.
        TComponent form(nullptr);
        form.SetName(QStringLiteral("frmKeep"));
        QString name = QLatin1String(c.file);
        // Rewrites the form's name and, through the reference, the file name.
        PrepareFormExport(&form, name);
        EXPECT_EQ(form.Name(), QLatin1String(c.formName)) << c.file;
        EXPECT_EQ(name, QLatin1String(c.formFile)) << c.file;
    }
}

TEST_F(ReportFiles, FormFilesGoThroughTheExporterUnderTheCorrectedName)
{
    TLumReportForm* form = NewForm();
    // Without an exporter, saving a form file is refused and, as the next check shows, no file is
    // created.
    FormExportHook = nullptr;
    EXPECT_THROW(SaveReportToFile(form, Path(QStringLiteral("x.DFM"))), EInvalidOperation);
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("x.DFM"))));

    QString exported;
    // The exporter writes the form's name as Latin-1, so the file's contents show the name the
    // form had when it was exported.
    FormExportHook = [&exported](TComponent* f, const QString& name, TStream& s) {
        exported = name;
        s.WriteBytes(f->Name().toLatin1());
        return std::function<void()>();
    };
    // IDOK answers the notice that the file is saved under the corrected name.
    Ui().QueueMessageResult(IDOK);
    ASSERT_TRUE(SaveReportToFile(form, Path(QStringLiteral("sales report.dfm"))));
    ASSERT_EQ(Ui().Messages().size(), 1);
    EXPECT_EQ(Ui().Messages()[0].text,
              QStringLiteral("Invalid filename! Now file not saved as %1 but as %2.")
                  .arg(Path(QStringLiteral("sales report.dfm")), Path(QStringLiteral("Sales_report.DFM"))));
    EXPECT_EQ(exported, Path(QStringLiteral("Sales_report.DFM")));
    // The form was renamed from "sales report" before it was exported.
    EXPECT_EQ(ReadAll(exported), QByteArray("frmSales_report"));
    // Nothing is written under the name that was asked for.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("sales report.dfm"))));
}

// ---- older streams

struct LegacyCase {
    // Whether loading this older format leaves the form marked changed, so that saving rewrites it
    // in the current format.
    const char* fixture;
    bool marksChanged;
};

class LegacyFiles : public DocumentTest, public ::testing::WithParamInterface<LegacyCase> {};

TEST_P(LegacyFiles, LoadWithTheirComponentsAndReferences)
{
    // Each fixture holds the same form in a different older layout, so all share the expectations
    // below.
    const QString file = CopyFixture(QLatin1String(GetParam().fixture));
    TLumReportForm* form = NewForm();
    ASSERT_TRUE(LoadReportFromFile(form, file));
    EXPECT_EQ(form->Name(), QStringLiteral("frmOld"));
    EXPECT_EQ(form->Caption(), QStringLiteral("Old report"));
    EXPECT_EQ(form->Left(), 100);
    EXPECT_EQ(form->Tag() & kTagChanged, GetParam().marksChanged ? kTagChanged : 0);
    ASSERT_TRUE(form->ScriptMemo());
    EXPECT_EQ(form->ScriptMemo()->Memo()->Text(), QStringLiteral("Sub InitializeReport\nEnd Sub\n"));
    auto* table = dynamic_cast<TTable*>(form->FindComponent(QStringLiteral("Table1")));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->TableName(), QStringLiteral("orders"));
    auto* source = dynamic_cast<TDataSource*>(form->FindComponent(QStringLiteral("DataSource1")));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->DataSet(), table);
}

// The headerless text file is the only layout that loads without the changed mark.
INSTANTIATE_TEST_SUITE_P(Fixtures, LegacyFiles,
                         ::testing::Values(LegacyCase{"old_bare_stream.QR", true}, LegacyCase{"old_resource.LMR", true},
                                           LegacyCase{"old_form.DFM", true}, LegacyCase{"old_headerless.LMT", false}),
                         [](const auto& testInfo) {
                             // Dots become underscores because instantiated test names allow only
                             // letters, digits and underscores.
                             std::string name = testInfo.param.fixture;
                             for (char& ch : name)
                                 if (ch == '.')
                                     ch = '_';
                             return name;
                         });

TEST_F(ReportFiles, AVersionTwoFileLoadsItsModuleByFileNameAndLinksIt)
{
    // A version-two report names its module by file name; the module file is copied beside it so
    // the load can find it.
    const QString file = CopyFixture(QStringLiteral("version2_with_module.LMR"));
    CopyFixture(QStringLiteral("dmold.lmd"));
    TLumReportForm* form = NewForm();
    ASSERT_TRUE(LoadReportFromFile(form, file));
    // An older format loads marked changed.
    EXPECT_EQ(form->Tag() & kTagChanged, kTagChanged);
    // The module is opened by the load and registered with the application under the name stored
    // in its file.
    auto* module = dynamic_cast<TLumDataModule*>(Application()->FindComponent(QStringLiteral("DMOLD")));
    ASSERT_TRUE(module);
    EXPECT_EQ(module->FileName(), Path(QStringLiteral("dmold.lmd")));
    TLumDataModuleLink* link = nullptr;
    // The link's name is not known beforehand, so it is found by type; the last link found is
    // kept.
    for (TComponent* c : form->ComponentList())
        if (auto* l = dynamic_cast<TLumDataModuleLink*>(c))
            link = l;
    ASSERT_TRUE(link);
    EXPECT_EQ(link->DataModule(), module);
    auto* source = dynamic_cast<TDataSource*>(form->FindComponent(QStringLiteral("DataSource2")));
    ASSERT_TRUE(source);
    // The form's data source resolves into a component owned by the module, a reference across
    // owners.
    EXPECT_EQ(source->DataSet(), module->FindComponent(QStringLiteral("Customers")));
}

TEST_F(ReportFiles, ABrokenFileFailsWithAMessageAndLeavesTheFormAsItWas)
{
    const QString broken = CopyFixture(QStringLiteral("truncated_stream.LMR"));
    TLumReportForm* form = NewForm(QStringLiteral("frmEmpty"));
    try {
        // The fixture's stream ends early, so reading must fail.
        LoadReportFromFile(form, broken);
        FAIL() << "a cut stream loaded";
    } catch (const EReadError& e) {
        EXPECT_FALSE(e.Message().isEmpty());
    }
    // The failed load leaves no components behind and keeps the form's name.
    EXPECT_EQ(form->ComponentCount(), 0);
    EXPECT_EQ(form->Name(), QStringLiteral("frmEmpty"));
    // The same form then takes a good file as if nothing had happened.
    ASSERT_TRUE(LoadReportFromFile(form, CopyFixture(QStringLiteral("old_bare_stream.QR"))));
    // The form accepts the good file after the failure, showing that no partial state from the cut
    // stream remains.
    EXPECT_EQ(form->ComponentCount(), 3);
}

// The header's lines count: a message about the component stream names the
// line an editor shows, whichever line ends the header uses.
TEST_F(ReportFiles, ATextFileErrorNamesTheLineOfTheFile)
{
    // The error sits in the third body line, "Left = ]"; the header's line count must be added for
    // the reported line.
    const QByteArray body = "object frmBad: TLumReportForm\r\n"
                            "  Caption = 'Bad'\r\n"
                            "  Left = ]\r\n"
                            "end\r\n";
    const struct {
        const char* what;
        QByteArray header;
        int line;
    } cases[] = {
        {"as written", TextLine("Lumeno File 4") + TextLine("Title") + TextLine("") + TextLine(""), 7},
        {"with CR LF", "Lumeno File 4\r\nTitle\r\n\r\n\r\n", 7},
        {"with a data-module pair",
         TextLine("Lumeno File 4") + TextLine("Title") + TextLine("DMNone") + TextLine("none.LMD") + TextLine("") +
             TextLine(""),
         9},
    };
    for (const auto& c : cases) {
        const QString file = Path(QStringLiteral("bad.LMT"));
        WriteAll(file, c.header + body);
        TLumReportForm* form = NewForm();
        try {
            LoadReportFromFile(form, file);
            ADD_FAILURE() << c.what << ": a bad file loaded";
        } catch (const EReadError& e) {
            // Messages start with "Line N: ", the number an editor would show for the bad line.
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Line %1: ").arg(c.line))) << c.what << ": " << e.what();
        }
        form->Free();
    }
}

TEST_F(ReportFiles, GarbageWithoutHeaderFailsAfterBothAttempts)
{
    const QString file = Path(QStringLiteral("garbage.LMR"));
    // No header and no component stream: the read fails both with and without a header.
    WriteAll(file, QByteArray("not a report at all, just words"));
    TLumReportForm* form = NewForm();
    // Unreadable contents throw, and the form stays empty.
    EXPECT_THROW(LoadReportFromFile(form, file), EReadError);
    EXPECT_EQ(form->ComponentCount(), 0);
    // A file that does not exist makes the load return false instead of throwing.
    EXPECT_FALSE(LoadReportFromFile(form, Path(QStringLiteral("missing.LMR"))));
}

// ---- the tolerant reader

TEST_F(ReportFiles, TheReaderSkipsWhatItCannotUseAndKeepsTheRest)
{
    const QString file = Path(QStringLiteral("odd.LMT"));
    // Mixes good content with an unknown property, an unknown class holding a known one, and event
    // handlers, so the reader's choices can be checked item by item.
    WriteAll(file,
             "object frmOdd: TfrmOdd\r\n"
             "  Caption = 'Odd'\r\n"
             "  OnClose = FormClose\r\n"
             "  Gadget = 42\r\n"
             "  object Widget1: TNoSuchWidget\r\n"
             "    object Inner: TTable\r\n"
             "    end\r\n"
             "  end\r\n"
             "  object Orders: TTable\r\n"
             "    Colour = clRed\r\n"
             "    TableName = 'orders'\r\n"
             "    OnCalcFields = OrdersCalcFields\r\n"
             "  end\r\n"
             "end\r\n");
    TLumReportForm* form = NewForm();
    // Constructed before the load so the scope collects what the reader leaves out.
    TSkippedOnLoad skipped;
    ASSERT_TRUE(LoadReportFromFile(form, file));
    // What is left out is told, with what went with it: saving loses it.
    EXPECT_EQ(skipped.Items(),
              (QStringList{QStringLiteral("Error reading frmOdd.Gadget: Property Gadget does not exist"),
                           QStringLiteral("Error reading Widget1: Class TNoSuchWidget not found (and the component "
                                          "inside it)"),
                           QStringLiteral("Error reading Orders.Colour: Property Colour does not exist"),
                           QStringLiteral("Error reading Orders.OnCalcFields: Property OnCalcFields does not exist")}));
    EXPECT_EQ(form->Caption(), QStringLiteral("Odd"));
    // The form's OnClose entry is left unassigned, and it produces no item.
    EXPECT_FALSE(form->OnClose.Assigned());
    EXPECT_EQ(form->FindComponent(QStringLiteral("Widget1")), nullptr);
    // Inner is a known class but sat inside the unknown one, so it is dropped too.
    EXPECT_EQ(form->FindComponent(QStringLiteral("Inner")), nullptr);
    auto* orders = dynamic_cast<TTable*>(form->FindComponent(QStringLiteral("Orders")));
    ASSERT_TRUE(orders);
    // The good property of Orders survives next to its skipped ones.
    EXPECT_EQ(orders->TableName(), QStringLiteral("orders"));
    EXPECT_FALSE(orders->OnCalcFields.Assigned());
}

// A picture that cannot be decoded prints empty but is not lost: the file
// saved again holds it byte for byte (text and binary forms), and the load
// tells of it once, apart from what is left out.
TEST_F(ReportFiles, AnUndecodablePictureIsKeptAsStoredAndToldOnce)
{
    QImage pixels(8, 8, QImage::Format_RGB32);
    pixels.fill(Qt::red);
    // Only the first 20 bytes of a valid JPEG, so decoding the stored picture must fail.
    const QByteArray cut = EncodeJpeg(pixels, 90, false).left(20);
    TByteWriter writer;  // the stored picture: class name, length, JPEG bytes
    // The length byte 10 is the length of "TJPEGImage", which follows it; then a 32-bit length and
    // the cut bytes.
    writer.U8(10);
    writer.Raw(QByteArray("TJPEGImage"));
    writer.U32(static_cast<uint32_t>(cut.size()));
    writer.Raw(cut);
    const QByteArray stored = writer.Bytes();
    for (const QString& ext : {QStringLiteral("LMT"), QStringLiteral("LMR")}) {
        TLumReportForm* form = NewForm(QStringLiteral("frmPictures"));
        auto* image = new TQRImage(form);
        image->SetName(QStringLiteral("Logo"));
        image->SetParent(NewReport(form, QStringLiteral("Pictures")));
        // The stored bytes are set directly, bypassing any decoding.
        image->Picture()->SetStoredData(stored);
        ASSERT_EQ(image->Picture()->StoredData(), stored);
        const QString first = Path(QStringLiteral("pictures.") + ext);
        ASSERT_TRUE(SaveReportToFile(form, first));
        const QByteArray firstBytes = ReadAll(first);
        form->Free();

        TLumReportForm* loaded = NewForm();
        TSkippedOnLoad skipped;
        ASSERT_TRUE(LoadReportFromFile(loaded, first));
        // Nothing was lost, so no item appears among the skipped ones.
        EXPECT_TRUE(skipped.Items().isEmpty()) << ext.toStdString();
        // Kept items are listed separately: one for the undecodable picture.
        ASSERT_EQ(skipped.KeptItems().size(), 1) << ext.toStdString();
        EXPECT_TRUE(skipped.KeptItems()[0].startsWith(QStringLiteral("Logo.Picture.Data: picture cannot be decoded")))
            << skipped.KeptItems()[0].toStdString();
        // The message for kept parts says they print empty and that saving keeps them, unlike the
        // message for lost parts.
        EXPECT_TRUE(skipped.Message(QStringLiteral("pictures.") + ext)
                        .startsWith(QStringLiteral("Parts of pictures.%1 could not be used; they print empty and "
                                                   "saving keeps them as they are:\nLogo.Picture.Data")
                                        .arg(ext)))
            << skipped.Message(ext).toStdString();
        auto* back = dynamic_cast<TQRImage*>(loaded->FindComponent(QStringLiteral("Logo")));
        ASSERT_TRUE(back);
        // The picture cannot be shown, so it loads empty.
        EXPECT_TRUE(back->Picture()->Empty());
        ASSERT_TRUE(SaveReportToFile(loaded, first));
        // Saving the loaded form writes the stored bytes back unchanged, matching the first file
        // exactly.
        EXPECT_EQ(ReadAll(first), firstBytes) << ext.toStdString();
        loaded->Free();
    }
}

// A module loaded with the report tells what it skipped under its file
// name; a clean file tells nothing; scopes nest and the innermost collects.
TEST_F(ReportFiles, SkippedPartsOfModulesAreCollectedWithTheirFileName)
{
    // The module has an unknown property and an unknown class holding two tables.
    WriteAll(Path(QStringLiteral("odd.LMD")),
             "object DMOdd: TLumDataModule\r\n"
             "  Gizmo = 1\r\n"
             "  object A: TNoSuchTable\r\n"
             "    object B: TTable\r\n"
             "    end\r\n"
             "    object C: TTable\r\n"
             "    end\r\n"
             "  end\r\n"
             "end\r\n");
    const QString report = Path(QStringLiteral("uses_odd.LMT"));
    // Header lines: the format line, an empty title, the module's name and file, then two empty
    // lines before the stream.
    WriteAll(report,
             TextLine("Lumeno File 4") + TextLine("") + TextLine("DMOdd") + TextLine("odd.LMD") + TextLine("") +
                 TextLine("") + "object frmUses: TLumReportForm\r\nend\r\n");
    // An outer scope that must stay empty while an inner one exists.
    TSkippedOnLoad outer;
    {
        TSkippedOnLoad skipped;
        ASSERT_TRUE(LoadReportFromFile(NewForm(), report));
        // Module items are prefixed with the module's file name, and the count covers both tables
        // inside the unknown class.
        EXPECT_EQ(skipped.Items(),
                  (QStringList{QStringLiteral("odd.LMD: Error reading DMOdd.Gizmo: Property Gizmo does not exist"),
                               QStringLiteral("odd.LMD: Error reading A: Class TNoSuchTable not found (and the 2 "
                                              "components inside it)")}));
        // The message names the report even though the items came from its module.
        EXPECT_EQ(skipped.Message(QStringLiteral("uses_odd.LMT")),
                  QStringLiteral("Parts of uses_odd.LMT could not be read and were left out; saving it again loses "
                                 "them:\n") +
                      skipped.Items().join(QLatin1Char('\n')));
    }
    // The innermost scope collected everything, so nothing reached the outer one.
    EXPECT_TRUE(outer.IsEmpty());
    const QString clean = Path(QStringLiteral("clean.LMT"));
    ASSERT_TRUE(SaveReportToFile(FillForm(NewForm(QStringLiteral("frmClean")), nullptr), clean));
    ASSERT_TRUE(LoadReportFromFile(NewForm(), clean));
    // A clean file adds no items once only the outer scope is left.
    EXPECT_TRUE(outer.IsEmpty());
}

TEST_F(ReportFiles, ClashingNamesBecomeClassNameAndNumberAndReferencesFollow)
{
    TLumReportForm* form = NewForm();
    // A Table1 already owned by the form clashes with both Table1 entries in the file.
    auto* existing = new TTable(form);
    existing->SetName(QStringLiteral("Table1"));
    const QString file = Path(QStringLiteral("clash.LMT"));
    WriteAll(file,
             "object frmClash: TfrmClash\r\n"
             "  object Table1: TTable\r\n"
             "    TableName = 'first'\r\n"
             "  end\r\n"
             "  object Table1: TTable\r\n"
             "    TableName = 'second'\r\n"
             "  end\r\n"
             "  object DataSource1: TDataSource\r\n"
             "    DataSet = Table1\r\n"
             "  end\r\n"
             "end\r\n");
    ASSERT_TRUE(LoadReportFromFile(form, file));
    struct Expect {
        const char* name;
        const char* table;
    };
    // The existing table keeps Table1 and its empty table name; the loaded tables become Table2
    // ("first") and Table3 ("second") in file order.
    for (const Expect& e : {Expect{"Table1", ""}, Expect{"Table2", "first"}, Expect{"Table3", "second"}}) {
        auto* t = dynamic_cast<TTable*>(form->FindComponent(QLatin1String(e.name)));
        ASSERT_TRUE(t) << e.name;
        EXPECT_EQ(t->TableName(), QLatin1String(e.table)) << e.name;
    }
    auto* source = dynamic_cast<TDataSource*>(form->FindComponent(QStringLiteral("DataSource1")));
    ASSERT_TRUE(source);
    // The reference in the file is resolved among the loaded components, not to the table already
    // in the form.
    EXPECT_NE(source->DataSet(), existing);
    ASSERT_TRUE(source->DataSet());
    // Its target is still a component owned by this form.
    EXPECT_EQ(source->DataSet()->Owner(), form);
}

TEST_F(ReportFiles, ARootNameHeldByAnotherOpenFormGetsANumber)
{
    const QString file = Path(QStringLiteral("root.LMR"));
    // Saving renames the form to frmRoot, and it stays open.
    ASSERT_TRUE(SaveReportToFile(NewForm(), file));  // now frmRoot stays open
    const QStringList expected = {QStringLiteral("frmRoot_1"), QStringLiteral("frmRoot_2")};
    // Each further load finds the root name taken and gets the next free number.
    for (const QString& name : expected) {
        TLumReportForm* form = NewForm();
        ASSERT_TRUE(LoadReportFromFile(form, file));
        EXPECT_EQ(form->Name(), name);
    }
}

// ---- kinds, the open dialog and load/save objects

TEST(FileKinds, ExtensionsMapToKindsWithoutRegardToCase)
{
    struct Case {
        const char* name;
        TLumFileKind kind;
    };
    // Matching ignores case; a bare "LMR" with no dot, an extension on a folder, or a longer
    // extension like "LMRX" give fkNone.
    for (const Case& c :
         {Case{"a.LMT", fkReportText}, Case{"a.lmr", fkReportBinary}, Case{"a.Lmd", fkDataModule},
          Case{"a.qrp", fkPreview}, Case{"a.QR", fkQrEditor}, Case{"a.dfm", fkFormFile}, Case{"a.LFD", fkLfd},
          Case{"a.txt", fkNone}, Case{"LMR", fkNone}, Case{"dir.LMR/a", fkNone}, Case{"a.LMRX", fkNone}})
        EXPECT_EQ(FileKindOfName(QLatin1String(c.name)), c.kind) << c.name;
}

TEST(FileKinds, TheOpenFilterListsAllKindsThenEachOne)
{
    // The first entry combines every kind but the form file, which is listed only on its own at
    // the end.
    EXPECT_EQ(OpenDialogFilter(),
              QStringLiteral("Lumeno Report / Lumeno Datamodule / QReport Preview / QR Editor Report|"
                             "*.LMT;*.LMR;*.LMD;*.QRP;*.QR|Lumeno Report|*.LMT;*.LMR|Lumeno Datamodule|*.LMD|"
                             "QReport Preview|*.QRP|QR Editor Report|*.QR|Form file|*.DFM"));
}

TEST_F(ReportFiles, TheOpenDialogStoresKindAndNameAndRemembersTheFolder)
{
    const QString chosen = Path(QStringLiteral("Mixed Case.lmt"));
    WriteAll(chosen, "x");
    WriteAll(Path(QStringLiteral("notes.txt")), "x");
    SetReportDirectory(QStringLiteral("/start/here"));
    auto* ls = new TLumLoadSave(Application());

    // A cancelled dialog.
    Ui().QueueOpenFile({false, {}, 0, false});
    // Cancelling returns false and leaves the kind at fkNone.
    EXPECT_FALSE(ls->Execute());
    EXPECT_EQ(ls->Kind(), fkNone);
    ASSERT_EQ(Ui().OpenDialogs().size(), 1);
    // The dialog opens in the remembered report folder, requires an existing file, and offers the
    // full open filter.
    EXPECT_EQ(Ui().OpenDialogs()[0].initialDir, QStringLiteral("/start/here"));
    EXPECT_TRUE(Ui().OpenDialogs()[0].mustExist);
    EXPECT_EQ(Ui().OpenDialogs()[0].filter, OpenDialogFilter());

    // A file whose extension maps to no kind.
    Ui().QueueOpenFile({true, Path(QStringLiteral("notes.txt")), 0, false});
    EXPECT_FALSE(ls->Execute());
    EXPECT_EQ(ls->Kind(), fkNone);
    // A rejected file does not change the remembered folder.
    EXPECT_EQ(ReportDirectory(), QStringLiteral("/start/here"));

    Ui().QueueOpenFile({true, chosen, 0, false});
    EXPECT_TRUE(ls->Execute());
    EXPECT_EQ(ls->Kind(), fkReportText);
    // The kind comes from the extension regardless of case.
    EXPECT_EQ(ls->FileName(), chosen);  // the path keeps its case
    // A file that was accepted makes its folder the new report folder.
    EXPECT_EQ(ReportDirectory(), dir_.path());
}

TEST_F(ReportFiles, LoadSaveObjectsSaveAndLoadInTheirKind)
{
    auto* ls = new TLumLoadSave(Application());
    ls->SetKind(fkReportText);
    ls->SetFileName(Path(QStringLiteral("via.LMT")));
    TLumReportForm* form = FillForm(NewForm(), nullptr);
    // A second report shows whose title the header takes.
    NewReport(form, QStringLiteral("Second"))->SetName(QStringLiteral("Second"));
    ASSERT_TRUE(SaveReport(form, ls));
    // The object holds no stream once the save is done.
    EXPECT_EQ(ls->Stream(), nullptr);
    const QByteArray bytes = ReadAll(ls->FileName());
    // Through a load/save object the header names the first report's title.
    EXPECT_TRUE(bytes.startsWith(QByteArray("Lumeno File 4\n\rMonthly \x80 sales\n\r")));
    form->Free();

    TLumReportForm* loaded = NewForm();
    ASSERT_TRUE(LoadReport(loaded, ls));
    EXPECT_EQ(ls->Stream(), nullptr);
    // The form's name is derived from the object's file name, via.LMT.
    EXPECT_EQ(loaded->Name(), QStringLiteral("frmVia"));
    EXPECT_TRUE(loaded->FindComponent(QStringLiteral("OrdersSource")));

    ls->SetFileName(Path(QStringLiteral("missing.LMT")));
    // A file that does not exist fails with false.
    EXPECT_FALSE(LoadReport(NewForm(), ls));
    ls->SetFileName(QString());
    // An empty file name fails the save with false instead of throwing.
    EXPECT_FALSE(SaveReport(loaded, ls));
}

TEST_F(ReportFiles, ALoadSaveObjectGoesWithTheComponentItWorksFor)
{
    TLumReportForm* form = NewForm();
    auto* ls = new TLumLoadSave(Application());
    // A weak reference that clears when the object is destroyed.
    TWeak<TLumLoadSave> watch(ls);
    ls->SetComponent(form);
    form->Free();
    // Freeing the component the object works for also frees the object.
    EXPECT_FALSE(watch);
}

}  // namespace
}  // namespace lum::test
