// The document commands on real design forms: one form per file, imported
// layouts named beside their source, saved pages shown without a form,
// every failing open leaving nothing behind, saves that fail keeping the
// document as it was, the close query's order, the Reopen menu and the
// form-file save.
#include "designer/data_manager_link.h"
#include "designer/design_settings.h"
#include "designer/ui/lum_design.h"
#include "document/data_module.h"
#include "document/file_kinds.h"
#include "document/program_settings.h"
#include "document/report_file.h"
#include "document/save_question.h"
#include "engine/model/bands.h"
#include "engine/pages/printer.h"
#include "engine/printables/text_controls.h"
#include "framework/controls/edit.h"
#include "framework/controls/group_box.h"
#include "framework/controls/label.h"
#include "framework/controls/menus.h"
#include "framework/core/application.h"
#include "framework/data/data_set.h"
#include "framework/data/data_source.h"
#include "framework/data/table.h"
#include "framework/streams/component_writer.h"
#include "framework/streams/stream.h"
#include "framework/system/paths.h"
#include "framework/system/scripted_services.h"
#include "shell/document_commands.h"
#include "shell/form_file_dialog.h"
#include "startup/start_up.h"
#include "tests/designer/main_form_double.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace lum::test {
namespace {

// Writes bytes to a file, replacing whatever it held. The ASSERT ends only this helper, so a file
// that cannot be opened fails the test but lets the caller go on.
void WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// The document fixtures of the report-file tests.
QString DocumentFixture(const char* name)
{
    // Resolves a name against the report-file tests' fixture folder, two levels up from
    // LUM_TEST_FIXTURES. cleanPath folds the ".." parts so the path reads as a plain absolute one.
    return QDir::cleanPath(QStringLiteral(LUM_TEST_FIXTURES "/../../document/fixtures/") + QLatin1String(name));
}

// Each test gets a fresh temporary folder, scripted UI services, a 1280x1024 screen and a test
// main form. SetUp swaps the global hooks (design form factory, page preview, data manager link),
// and TearDown puts them back so one test's lambdas never reach the next.
class DocumentCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // The canonical spelling is kept because every expected path is built from root_ and
        // compared with paths the commands record, such as FileName().
        root_ = QDir(dir_.path()).canonicalPath();
        StartUpCore();
        auto ui = std::make_unique<TScriptedUiServices>();
        // The raw pointer is taken before ownership moves into TUiScope. It stays valid until
        // scope_ is reset at the end of TearDown.
        ui_ = ui.get();
        scope_ = std::make_unique<TUiScope>(std::move(ui));
        ui_->SetScreen({1280, 1024}, 96);
        // The real settings and factory are copied here so TearDown can restore them after tests
        // change them.
        settings_ = ProgramSettings();
        factory_ = DesignFormFactory();
        // Makes the design form commands build a concrete TfrmLumDesign owned by the given
        // component.
        DesignFormFactory() = [](TComponent* owner) { return new TfrmLumDesign(owner); };
        // Opening saved pages records the printer's page count here instead of showing a preview
        // window.
        SavedPagesPreview() = [this](TQRPrinter& printer) { previewed_ << printer.PageCount(); };
        // Owned by Application, so FreeApplication in TearDown frees it together with every form
        // and module the test left open.
        main_ = new TTestMainForm(Application());
        main_->SetBounds(0, 0, 1280, 120);
        // A database manager that shows a module by making it the current root.
        DataManagerLink().shownRoot = [this] { return managed_.Get(); };
        // Makes the module the current root and remembers it weakly, so shownRoot yields null once
        // the module is freed.
        DataManagerLink().switchTo = [this](TComponent* root) {
            managed_ = root;
            main_->SetCurrentRoot(root);
        };
    }
    void TearDown() override
    {
        // The manager link is cleared before the application is freed, so its lambdas, which
        // capture this fixture, are not reached while components go away.
        DataManagerLink() = {};
        FreeApplication();
        FormExportHook = nullptr;
        SavedPagesPreview() = nullptr;
        NewReportSetup() = nullptr;
        DesignFormFactory() = factory_;
        ProgramSettings() = settings_;
        // Reset last, so the scripted services are still in place while FreeApplication frees the
        // application's components.
        scope_.reset();
    }

    // A weak reference to the module the fake manager last showed. It becomes null when that
    // module is freed.
    TWeak<TComponent> managed_;

    QString Path(const QString& name) const { return root_ + u'/' + name; }
    TScriptedUiServices& Ui() { return *ui_; }

    // A report with a title band and the label "Hello" at (40, 10), saved
    // as name; the form is gone again.
    QString SavedReport(const QString& name, int labelLeft = 40)
    {
        // The form is saved through SaveToFile directly, so no save dialog is queued. EXPECT is
        // used because a non-void helper cannot use ASSERT.
        TCustomLumDesignForm* form = LumNewClick(*main_);
        AddLabel(form, labelLeft);
        EXPECT_TRUE(form->SaveToFile(Path(name)));
        form->Free();
        // Clears the report list, whatever freeing the form recorded in it, so each test starts
        // from empty recent files.
        main_->SetRecentFiles(0, {});
        return Path(name);
    }
    static void AddLabel(TCustomLumDesignForm* form, int left)
    {
        // The band and the label are owned by the form but parented into the report and the band.
        // Turning AutoSize off keeps the 100x20 size exactly as set.
        auto* band = new TQRBand(form);
        band->SetName(QStringLiteral("Title"));
        band->SetParent(form->Report());
        band->SetBandType(rbTitle);
        auto* label = new TQRLabel(form);
        label->SetName(QStringLiteral("Hello"));
        label->SetParent(band);
        label->SetAutoSize(false);
        label->SetBounds(left, 10, 100, 20);
    }
    // A layout of the older editor: the form's component stream without a
    // header, with a report at (30, 40) and a data set without a source.
    QString OlderLayout(const QString& name, int reportWidth)
    {
        // Has no owner, so it is freed explicitly once its stream is on disk.
        auto* form = new TLumReportForm(nullptr);
        form->SetName(QStringLiteral("frmOld"));
        auto* report = new TQReport(form);
        report->SetName(QStringLiteral("QReport1"));
        report->SetParent(form);
        report->SetBounds(30, 40, reportWidth, 400);
        auto* table = new TTable(form);
        table->SetName(QStringLiteral("Table1"));
        TMemoryStream stream;
        // Writes only the root component's stream, the bare layout the import has to recognise.
        TComponentWriter().WriteRootComponent(stream, form);
        stream.SaveToFile(Path(name));
        form->Free();
        return Path(name);
    }
    // Counts only design forms owned by Application. A form with another owner would not show up
    // here.
    int DesignFormsAlive() const
    {
        int count = 0;
        for (const TComponent* c : Application()->ComponentList())
            count += dynamic_cast<const TCustomLumDesignForm*>(c) != nullptr;
        return count;
    }
    // Index 0 holds reports, 1 data modules and 2 projects, going by the extensions and menu order
    // the reopen tests use.
    QList<QStringList> RecentLists() const
    {
        return {main_->RecentFiles(0), main_->RecentFiles(1), main_->RecentFiles(2)};
    }
    // Answers the next TfrmYNC with result and keeps its question.
    void AnswerQuestion(int result, QStringList* questions = nullptr)
    {
        // The handler's return value becomes the dialog's modal result. A dialog of another class
        // fails the EXPECT and gets the same result anyway.
        Ui().QueueDialog([result, questions](TCustomForm& form) {
            auto* ync = dynamic_cast<TfrmYNC*>(&form);
            EXPECT_TRUE(ync) << form.ClassName().toStdString();
            if (ync && questions)
                *questions << ync->QuestionLabel()->Caption();
            return result;
        });
    }

    // Destroyed last among the members, so the folder outlives everything that might still write
    // into it.
    QTemporaryDir dir_;
    QString root_;
    TScriptedUiServices* ui_ = nullptr;
    std::unique_ptr<TUiScope> scope_;
    TProgramSettings settings_;
    TDesignFormFactory factory_;
    TTestMainForm* main_ = nullptr;
    QList<int> previewed_;
};

// ---- opening

TEST_F(DocumentCommands, TheSameFileOpenedTwiceFocusesItsOneForm)
{
    const QString file = SavedReport(QStringLiteral("a.LMR"));
    auto* first = dynamic_cast<TCustomLumDesignForm*>(LumOpenFile(*main_, file));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->FileName(), file);
    // A second form becomes active, so the second open has to bring the first one back to the
    // front.
    TCustomLumDesignForm* other = LumNewClick(*main_);
    ASSERT_EQ(main_->ActiveDesignForm(), other);
    // Another spelling of the same path is the same file.
    EXPECT_EQ(LumOpenFile(*main_, root_ + QStringLiteral("/./a.LMR")), first);
    // Still two forms: the second open made no new one.
    EXPECT_EQ(DesignFormsAlive(), 2);
    EXPECT_EQ(main_->ActiveDesignForm(), first);
    EXPECT_TRUE(first->Visible());
    // The file was cleared from the report list by SavedReport, and opening it did not put it
    // back.
    EXPECT_TRUE(main_->RecentFiles(0).isEmpty());
}

TEST_F(DocumentCommands, ImportedLayoutsAreNamedBesideTheirSource)
{
    // Each case says which of the two candidate names already exist. A null expected name means
    // the import stays untitled.
    struct Case {
        const char* why;
        bool lmrExists, lmtExists;
        const char* expected;  // nullptr: untitled
    } cases[] = {
        {"both free", false, false, "old.LMR"},
        {"the binary name taken", true, false, "old.LMT"},
        {"both taken", true, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The folder is wiped and rebuilt for each case, so a file saved in one case cannot take a
        // name in the next.
        QDir(root_).removeRecursively();
        QDir().mkpath(root_);
        // A 600-wide report fits the 1280-pixel screen set in SetUp.
        const QString layout = OlderLayout(QStringLiteral("old.QR"), 600);
        if (c.lmrExists)
            WriteFileBytes(Path(QStringLiteral("old.LMR")), "taken");
        if (c.lmtExists)
            WriteFileBytes(Path(QStringLiteral("old.LMT")), "taken");
        auto* form = dynamic_cast<TCustomLumDesignForm*>(LumOpenFile(*main_, layout));
        ASSERT_TRUE(form);
        EXPECT_EQ(form->FileName(), c.expected ? Path(QLatin1String(c.expected)) : QString());
        ASSERT_TRUE(form->Report());
        // The report stood at (30, 40) in the layout and is moved to the form's origin.
        EXPECT_EQ(form->Report()->Left(), 0);
        EXPECT_EQ(form->Report()->Top(), 0);
        // The report fits the screen: the window is as wide as the report.
        EXPECT_EQ(form->ClientWidth(), form->Report()->Width());
        // The imported data set must get a TDataSource that points at it, since the layout had
        // none.
        auto* table = dynamic_cast<TDataSet*>(form->FindComponent(QStringLiteral("Table1")));
        ASSERT_TRUE(table);
        bool sourced = false;
        for (const TComponent* comp : form->ComponentList())
            if (const auto* source = dynamic_cast<const TDataSource*>(comp))
                sourced = sourced || source->DataSet() == table;
        EXPECT_TRUE(sourced);
        // The imported file itself is never overwritten by a Save.
        if (c.expected) {
            // The form already has a name, so Save writes without a dialog. In the second case the
            // file is old.LMT, which replaces the "taken" bytes.
            EXPECT_TRUE(LumSaveClick(*main_));
            EXPECT_TRUE(QFile::exists(Path(QLatin1String(c.expected))));
            EXPECT_NE(ReadFileBytes(Path(QLatin1String(c.expected))), QByteArray("taken"));
        }
        // Both the modified flag and the kTagChanged bit are cleared so that freeing the form asks
        // no question.
        form->SetModifiedFlag(false);
        form->SetTag(form->Tag() & ~kTagChanged);
        form->Free();
    }
}

TEST_F(DocumentCommands, AWideImportTakesTheScreenWidth)
{
    // A narrower screen, so the imported report cannot fit.
    Ui().SetScreen({800, 600}, 96);
    auto* form = dynamic_cast<TCustomLumDesignForm*>(LumOpenFile(*main_, OlderLayout(QStringLiteral("wide.QR"), 600)));
    ASSERT_TRUE(form && form->Report());
    // Precondition: the report plus a 20-pixel allowance reaches the 800-pixel screen, so the
    // window is clamped to the screen width.
    ASSERT_GE(form->Report()->Width() + 20, 800);
    EXPECT_EQ(form->Width(), 800);
}

TEST_F(DocumentCommands, SavedPagesAreShownWithoutAForm)
{
    const QString pages = Path(QStringLiteral("pages.QRP"));
    {
        // The printer goes out of scope after saving, so the file is closed before it is opened.
        TQRPrinter printer;
        printer.BeginDoc();
        printer.NewPage();
        printer.NewPage();
        printer.EndDoc();
        printer.Save(pages);
    }
    // A non-empty recent list shows that opening pages changes none of the three lists.
    main_->SetRecentFiles(0, {Path(QStringLiteral("x.LMR"))});
    const QList<QStringList> before = RecentLists();
    EXPECT_EQ(LumOpenFile(*main_, pages), nullptr);
    // One preview, of the two saved pages.
    EXPECT_EQ(previewed_, QList<int>{2});
    EXPECT_EQ(DesignFormsAlive(), 0);
    EXPECT_EQ(RecentLists(), before);
}

TEST_F(DocumentCommands, AFailingOpenLeavesNoFormAndTheRecentListsAlone)
{
    // Each file below fails in its own way: empty, a folder, a report cut in half, a bare stream
    // whose root has no report, a report naming a lost module, and a module file that is not one.
    WriteFileBytes(Path(QStringLiteral("empty.LMT")), "");
    QDir(root_).mkdir(QStringLiteral("folder.LMR"));
    const QString good = SavedReport(QStringLiteral("good.LMR"));
    QByteArray bytes = ReadFileBytes(good);
    // Half of a good report. Loading stops inside the component stream.
    WriteFileBytes(Path(QStringLiteral("cut.LMR")), bytes.left(bytes.size() / 2));
    QFile::copy(DocumentFixture("old_bare_stream.QR"), Path(QStringLiteral("noreport.QR")));
    // A report that names a data module that cannot be loaded any more.
    {
        TCustomLumDesignForm* form = LumNewClick(*main_);
        auto* module = new TLumDataModule(Application());
        module->SetName(QStringLiteral("dmGone"));
        module->SetFileName(Path(QStringLiteral("dmGone.LMD")));
        form->SetDataModule(module);
        ASSERT_TRUE(form->SaveToFile(Path(QStringLiteral("module.LMR"))));
        form->Free();
        // The module is freed and its file is never written, so module.LMR refers to something
        // nothing can load.
        module->Free();
        main_->SetRecentFiles(0, {});
    }
    WriteFileBytes(Path(QStringLiteral("broken.LMD")), "not a module");

    const char* files[] = {"missing.LMR", "empty.LMT",  "folder.LMR",  "cut.LMR",    "noreport.QR",
                           "module.LMR",  "broken.LMD", "missing.LMD", "missing.QRP"};
    for (const char* name : files) {
        SCOPED_TRACE(name);
        const QString file = Path(QLatin1String(name));
        // The failing file itself is listed first, to show that a failed open neither drops nor
        // moves its entry.
        main_->SetRecentFiles(0, {file, Path(QStringLiteral("other.LMR"))});
        main_->SetRecentFiles(1, {Path(QStringLiteral("m.LMD"))});
        const QList<QStringList> before = RecentLists();
        const int messages = Ui().Messages().size();
        // Three OK answers are queued because a failure may show more than one message. At least
        // one is required below.
        for (int i = 0; i < 3; ++i)
            Ui().QueueMessageResult(IDOK);
        EXPECT_EQ(LumOpenFile(*main_, file), nullptr);
        EXPECT_GE(Ui().Messages().size(), messages + 1);
        EXPECT_EQ(DesignFormsAlive(), 0);
        EXPECT_EQ(main_->ActiveDesignForm(), nullptr);
        EXPECT_EQ(RecentLists(), before);
        // What a module file made is gone too.
        for (const TComponent* c : Application()->ComponentList())
            EXPECT_FALSE(dynamic_cast<const TLumDataModule*>(c)) << c->Name().toStdString();
    }
}

TEST_F(DocumentCommands, AnUnreadableFileOpensNothing)
{
    const QString file = SavedReport(QStringLiteral("secret.LMR"));
    // Mode 000 blocks reading for users without override rights. The access check spots root,
    // which can read it anyway.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::Permissions()));
    if (access(QFile::encodeName(file).constData(), R_OK) == 0)
        GTEST_SKIP() << "this user reads files of mode 000 (root)";
    Ui().QueueMessageResult(IDOK);
    EXPECT_EQ(LumOpenFile(*main_, file), nullptr);
    // Exactly one message, and no form and no recent entry left over.
    EXPECT_EQ(Ui().Messages().size(), 1);
    EXPECT_EQ(DesignFormsAlive(), 0);
    EXPECT_TRUE(main_->RecentFiles(0).isEmpty());
}

TEST_F(DocumentCommands, AModuleFileOpensOnceAndLeavesItsRecentList)
{
    // A lower-case extension, still recognised as a module file.
    const QString file = Path(QStringLiteral("dmold.lmd"));
    ASSERT_TRUE(QFile::copy(DocumentFixture("dmold.lmd"), file));
    main_->SetRecentFiles(1, {file, Path(QStringLiteral("other.LMD"))});
    auto* module = dynamic_cast<TLumDataModule*>(LumOpenFile(*main_, file));
    ASSERT_TRUE(module);
    // The module is owned by Application, not by a form, and becomes the current data module.
    EXPECT_EQ(module->Owner(), Application());
    // Opening takes the file out of the module list, which keeps the other entry.
    EXPECT_EQ(main_->RecentFiles(1), QStringList{Path(QStringLiteral("other.LMD"))});
    EXPECT_EQ(CurrentDataModule(*main_), module);
    // A second open returns the module already loaded instead of loading a copy.
    EXPECT_EQ(LumOpenFile(*main_, file), module);
    EXPECT_EQ(DesignFormsAlive(), 0);
}

// Without the database manager nobody could see a module: New data module
// and opening a module file say so once and make nothing.
TEST_F(DocumentCommands, WithoutTheManagerModulesAreNotAvailableAndNoneIsMade)
{
    // Cleared, so no manager is linked for this test.
    DataManagerLink() = {};
    const QString file = Path(QStringLiteral("dmold.lmd"));
    ASSERT_TRUE(QFile::copy(DocumentFixture("dmold.lmd"), file));
    main_->SetRecentFiles(1, {file});
    const struct {
        const char* says;
        std::function<TComponent*()> act;
        QString message;
    } cases[] = {
        {"New data module", [this] { return LumNewDmClick(*main_); },
         QStringLiteral("New data module: not available in this version")},
        {"opening a module file", [&] { return LumOpenFile(*main_, file); },
         file + QStringLiteral(" (a data module): not available in this version")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const int before = Ui().Messages().size();
        Ui().QueueMessageResult(IDOK);
        EXPECT_EQ(c.act(), nullptr);
        ASSERT_EQ(Ui().Messages().size(), before + 1) << "said once";
        // The exact text, with the file path in front for the open case.
        EXPECT_EQ(Ui().Messages().back().text, c.message);
        for (const TComponent* component : Application()->ComponentList())
            EXPECT_FALSE(dynamic_cast<const TLumDataModule*>(component)) << "a hidden module was made";
        // Nothing became the current root, and the module list still holds the file.
        EXPECT_EQ(main_->CurrentRoot(), nullptr);
        EXPECT_EQ(main_->RecentFiles(1), QStringList{file});
    }
}

TEST_F(DocumentCommands, TheOpenDialogOffersEveryKindAndRemembersTheFolder)
{
    const QString file = SavedReport(QStringLiteral("chosen.LMT"));
    // The open dialog has to start in the remembered folder.
    DesignSettings().SetLastOpenDir(QStringLiteral("/earlier"));
    Ui().QueueOpenFile({true, file, 0});
    auto* form = dynamic_cast<TCustomLumDesignForm*>(LumOpenClick(*main_));
    ASSERT_TRUE(form);
    ASSERT_EQ(Ui().OpenDialogs().size(), 1);
    const TFileDialogOptions& asked = Ui().OpenDialogs()[0];
    EXPECT_EQ(asked.initialDir, QStringLiteral("/earlier"));
    EXPECT_EQ(asked.filter, OpenDialogFilter());
    EXPECT_TRUE(asked.mustExist);
    // After the choice, the remembered folder is the chosen file's folder.
    EXPECT_EQ(DesignSettings().LastOpenDir(), root_);
}

TEST_F(DocumentCommands, NewReportsTakeTheConfiguredCharacterSetAndTheStartUpSetup)
{
    // The charset setting is given by name; the report font must carry the matching numeric
    // charset checked below.
    ProgramSettings().defCharSet = QStringLiteral("RUSSIAN_CHARSET");
    TQReport* setUp = nullptr;
    // The start-up setup hook has to be called with the new form's report.
    NewReportSetup() = [&](TQReport* report) { setUp = report; };
    TCustomLumDesignForm* form = LumNewClick(*main_);
    ASSERT_TRUE(form && form->Report());
    EXPECT_EQ(form->Report()->Font()->Charset(), 204);
    EXPECT_EQ(setUp, form->Report());
    EXPECT_EQ(main_->ActiveDesignForm(), form);
    EXPECT_TRUE(form->Visible());
}

// ---- saving

TEST_F(DocumentCommands, SaveGoesToTheCurrentRoot)
{
    // No current root, so Save has nothing to save and returns false.
    EXPECT_FALSE(LumSaveClick(*main_));
    TCustomLumDesignForm* form = LumNewClick(*main_);
    AddLabel(form, 40);
    form->Modified();
    // The form is untitled, so Save shows the save dialog, answered here with new.LMT.
    Ui().QueueSaveFile({true, Path(QStringLiteral("new.LMT")), 1});
    EXPECT_TRUE(LumSaveClick(*main_));
    EXPECT_EQ(form->FileName(), Path(QStringLiteral("new.LMT")));
    EXPECT_FALSE(form->IsModified());
    // Save All only beeps.
    LumSaveAllClick(*main_);
    EXPECT_EQ(Ui().BeepCount(), 1);

    // The new module becomes the current root through the switchTo hook from SetUp, so the next
    // Save goes to it.
    TLumDataModule* module = LumNewDmClick(*main_);
    EXPECT_EQ(CurrentDataModule(*main_), module);
    module->SetName(QStringLiteral("dmNew"));
    Ui().QueueSaveFile({true, Path(QStringLiteral("dmNew.LMD")), 1});
    EXPECT_TRUE(LumSaveClick(*main_));
    EXPECT_EQ(module->FileName(), Path(QStringLiteral("dmNew.LMD")));
    EXPECT_TRUE(QFile::exists(module->FileName()));
}

TEST_F(DocumentCommands, AFailedSaveKeepsTheDocumentAsItWas)
{
    // A folder that is not there fails for every user, root too.
    TCustomLumDesignForm* form = LumNewClick(*main_);
    AddLabel(form, 40);
    form->Modified();
    // The subfolder "gone" does not exist, so writing fails. The queued OK answers the error
    // message.
    Ui().QueueSaveFile({true, Path(QStringLiteral("gone/x.LMR")), 2});
    Ui().QueueMessageResult(IDOK);
    EXPECT_FALSE(LumSaveAsClick(*main_));
    EXPECT_TRUE(form->IsModified());
    // The caption keeps its trailing '*' and the form stays untitled.
    EXPECT_TRUE(form->Caption().endsWith(QLatin1Char('*')));
    EXPECT_TRUE(form->FileName().isEmpty());

    TLumDataModule* module = LumNewDmClick(*main_);
    module->SetName(QStringLiteral("dmKept"));
    // The module already has a file name, and the failed Save As must leave it as it was.
    module->SetFileName(Path(QStringLiteral("kept.LMD")));
    Ui().QueueSaveFile({true, Path(QStringLiteral("gone/new.LMD")), 1});
    Ui().QueueMessageResult(IDOK);
    EXPECT_FALSE(LumSaveAsClick(*main_));
    EXPECT_EQ(module->FileName(), Path(QStringLiteral("kept.LMD")));
}

TEST_F(DocumentCommands, SavingIntoAReadOnlyFolderLeavesTheOriginal)
{
    QDir(root_).mkdir(QStringLiteral("ro"));
    const QString file = SavedReport(QStringLiteral("ro/a.LMR"));
    const QByteArray original = ReadFileBytes(file);
    auto* form = dynamic_cast<TCustomLumDesignForm*>(LumOpenFile(*main_, file));
    ASSERT_TRUE(form);
    // The folder is made read-only after the report is opened, so only the save meets the
    // restriction.
    ASSERT_TRUE(QFile::setPermissions(Path(QStringLiteral("ro")),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                          QFileDevice::ExeOther));
    const bool writable = access(QFile::encodeName(Path(QStringLiteral("ro"))).constData(), W_OK) == 0;
    if (writable) {
        // Write access is given back before skipping so that QTemporaryDir can delete the folder.
        QFile::setPermissions(Path(QStringLiteral("ro")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "this user writes into read-only folders (root)";
    }
    form->Modified();
    Ui().QueueMessageResult(IDOK);
    // The form has a file name, so Save writes without a dialog and fails. The file on disk keeps
    // its original bytes.
    EXPECT_FALSE(LumSaveClick(*main_));
    EXPECT_EQ(ReadFileBytes(file), original);
    EXPECT_TRUE(form->Caption().endsWith(QLatin1Char('*')));
    EXPECT_EQ(form->FileName(), file);
    // Write access is restored so that the temporary folder can be removed.
    QFile::setPermissions(Path(QStringLiteral("ro")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(DocumentCommands, AFormFileIsRefusedWithModulesAndWithoutTheExporter)
{
    // The program installs the exporter at start-up.
    FormExportHook = nullptr;
    TCustomLumDesignForm* form = LumNewClick(*main_);
    AddLabel(form, 40);
    // A name is set but never saved, so any file there would have been written by SaveAsFormFile.
    form->SetFileName(Path(QStringLiteral("rep.LMR")));
    form->Modified();
    Ui().QueueMessageResult(IDOK);
    EXPECT_FALSE(SaveAsFormFile(*main_));
    ASSERT_EQ(Ui().Messages().size(), 1);
    EXPECT_EQ(Ui().Messages()[0].text, QLatin1String(kTextNoFormExport));
    // Nothing changed: not saved, still modified, no dialog.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("rep.LMR"))));
    EXPECT_TRUE(form->IsModified());
    EXPECT_EQ(Ui().DialogCount(), 0);

    // An exporter that writes a marker and returns an empty follow-up function.
    FormExportHook = [](TComponent*, const QString&, TStream& s) {
        s.WriteBytes("form");
        return std::function<void()>();
    };
    // A data module link on the form is enough for it to be refused.
    auto* link = new TLumDataModuleLink(form);
    link->SetName(QStringLiteral("Link1"));
    Ui().QueueMessageResult(IDOK);
    EXPECT_FALSE(SaveAsFormFile(*main_));
    // Two lines, broken by a plain line feed as every message is.
    EXPECT_EQ(Ui().Messages().back().text,
              QStringLiteral("Only reports without DataModules are supported right now.\n"
                             "DataModule support wil come later."));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("rep.LMR"))));
}

TEST_F(DocumentCommands, AFormFileIsWrittenAfterTheReportUnderItsOwnName)
{
    QString exported;
    // Records the name it was given and writes whether the form carried the loader-form bit during
    // the export.
    FormExportHook = [&](TComponent* f, const QString& name, TStream& s) {
        exported = name;
        s.WriteBytes(QByteArray::number(f->Tag() & kTagLoaderForm));
        return std::function<void()>();
    };
    TCustomLumDesignForm* form = LumNewClick(*main_);
    AddLabel(form, 40);
    form->SetFileName(Path(QStringLiteral("sales.LMR")));
    form->Modified();
    QString shownFile, shownType;
    int shownKind = -1;
    // The handler notes the defaults, then picks the second kind and types a name without an
    // extension.
    Ui().QueueDialog([&](TCustomForm& f) {
        auto& dialog = dynamic_cast<TfrmDFM&>(f);
        shownKind = dialog.FormType()->ItemIndex();
        shownFile = dialog.edFileName()->Text();
        shownType = dialog.edFormTypeName()->Text();
        dialog.FormType()->SetItemIndex(1);
        dialog.edFileName()->SetText(Path(QStringLiteral("Sales")));
        return mrOk;
    });
    EXPECT_TRUE(SaveAsFormFile(*main_));
    // The report is saved under its own name before the form file is written.
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("sales.LMR"))));
    EXPECT_EQ(shownKind, 0);
    // The defaults come from the report's name: sales.LMR gives the file Sales.DFM and the type
    // name TfrmSales.
    EXPECT_EQ(shownFile, Path(QStringLiteral("Sales.DFM")));
    EXPECT_EQ(shownType, QStringLiteral("TfrmSales"));
    // A name typed without the extension still gets a form file.
    EXPECT_EQ(exported, Path(QStringLiteral("Sales.DFM")));
    // The bytes written show that the loader-form bit was set while the exporter ran. The bit is
    // still set afterwards.
    EXPECT_EQ(ReadFileBytes(exported), QByteArray("1"));
    EXPECT_EQ(form->Tag() & kTagLoaderForm, kTagLoaderForm);
    EXPECT_EQ(form->FileName(), Path(QStringLiteral("sales.LMR")));
}

// ---- closing

TEST_F(DocumentCommands, CloseAllStopsAtTheFirstRefusalAndAsksNoModule)
{
    TCustomLumDesignForm* a = LumNewClick(*main_);
    TCustomLumDesignForm* b = LumNewClick(*main_);
    TCustomLumDesignForm* c = LumNewClick(*main_);
    TWeak<TCustomLumDesignForm> wa = a, wb = b, wc = c;
    a->Modified();
    b->Modified();
    TLumDataModule* module = LumNewDmClick(*main_);
    // The module is marked changed, but Close All must not ask about it.
    module->SetTag(kTagChanged);
    // c (the last) closes unasked, b refuses, a is never visited.
    AnswerQuestion(mrCancel);
    // Close All reports the refusal as false. The module is still owned by Application.
    EXPECT_FALSE(LumCloseAllClick(*main_));
    EXPECT_FALSE(wc);
    EXPECT_TRUE(wb);
    EXPECT_TRUE(wa);
    EXPECT_EQ(Ui().DialogCount(), 1);
    EXPECT_EQ(module->Owner(), Application());
    // The one queued answer was used: exactly one question was asked.
    EXPECT_TRUE(Ui().AllAnswersUsed());
}

TEST_F(DocumentCommands, TheCloseQueryClosesFormsThenModules)
{
    const QString report = SavedReport(QStringLiteral("r.LMR"));
    ASSERT_TRUE(LumOpenFile(*main_, report));
    TLumDataModule* unchanged = LumNewDmClick(*main_);
    unchanged->SetName(QStringLiteral("dmSame"));
    unchanged->SetFileName(Path(QStringLiteral("same.LMD")));
    TLumDataModule* changed = LumNewDmClick(*main_);
    changed->SetName(QStringLiteral("dmChanged"));
    changed->SetFileName(Path(QStringLiteral("changed.LMD")));
    // Only this module is marked changed, so only it should be asked about.
    changed->SetTag(kTagChanged);
    TWeak<TLumDataModule> wu = unchanged, wc = changed;
    QStringList questions;
    // Answering No discards the changes, and the query goes on.
    AnswerQuestion(mrNo, &questions);
    EXPECT_TRUE(FormCloseQuery(*main_));
    EXPECT_EQ(DesignFormsAlive(), 0);
    EXPECT_FALSE(wu);
    EXPECT_FALSE(wc);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].startsWith(QStringLiteral("Datamodule dmChanged has changed.")));
    // Last to first: the changed module went first, so it is listed below.
    EXPECT_EQ(main_->RecentFiles(1),
              (QStringList{Path(QStringLiteral("same.LMD")), Path(QStringLiteral("changed.LMD"))}));
    // The closed report was added to the report list.
    EXPECT_EQ(main_->RecentFiles(0), QStringList{report});
}

TEST_F(DocumentCommands, AModuleQuestionCancelledKeepsTheProgram)
{
    TLumDataModule* changed = LumNewDmClick(*main_);
    changed->SetName(QStringLiteral("dmChanged"));
    changed->SetTag(kTagChanged);
    AnswerQuestion(mrCancel);
    // Cancelling the module question stops the query, and the module stays current.
    EXPECT_FALSE(FormCloseQuery(*main_));
    EXPECT_EQ(changed->Owner(), Application());
    EXPECT_EQ(CurrentDataModule(*main_), changed);
}

// ---- reopening

TEST_F(DocumentCommands, TheReopenMenuListsFifteenFilesAToO)
{
    QStringList lists[3];
    for (int kind = 0; kind < 3; ++kind) {
        for (int i = 0; i < 5; ++i) {
            // Kind 1 gets .LMD names, the others .LMR. The list index is the recent-file kind.
            const QString name = Path(QStringLiteral("f%1%2.%3").arg(kind).arg(i).arg(kind == 1 ? "LMD" : "LMR"));
            lists[kind] << name;
        }
        main_->SetRecentFiles(kind, lists[kind]);
    }
    auto* reopen = new TMenuItem(main_);
    RebuildReopenMenu(*main_, reopen);
    QStringList captions;
    for (int i = 0; i < reopen->Count(); ++i)
        if (reopen->Items(i)->Visible())
            captions << reopen->Items(i)->Caption();
    // 15 files and two separators give 17 visible items.
    ASSERT_EQ(captions.size(), 17);
    // Reports, then projects, then data modules.
    const QStringList order = lists[0] + QStringList{"-"} + lists[2] + QStringList{"-"} + lists[1];
    QChar letter = u'A';
    for (int i = 0; i < 17; ++i) {
        if (order[i] == QLatin1String("-")) {
            EXPECT_EQ(captions[i], QStringLiteral("-"));
            continue;
        }
        // Each file gets an accelerator letter and its path. Separators take no letter.
        EXPECT_EQ(captions[i], QStringLiteral("&%1 %2").arg(letter).arg(order[i]));
        letter = QChar(letter.unicode() + 1);
    }
    // Fifteen letters from A end with the next letter, P.
    EXPECT_EQ(letter, u'P');
}

TEST_F(DocumentCommands, AReopenItemOpensItsFileAndTheMenuDropsIt)
{
    // The labels sit at different positions so the two saved files differ.
    const QString first = SavedReport(QStringLiteral("one.LMR"), 40);
    const QString second = SavedReport(QStringLiteral("two.LMR"), 70);
    main_->SetRecentFiles(0, {first, second});
    auto* reopen = new TMenuItem(main_);
    RebuildReopenMenu(*main_, reopen);
    ASSERT_EQ(reopen->Count(), 2);
    // A click whose opening rebuilds the menu it came from.
    TMenuItem* item = reopen->Items(1);
    // The double's call log is cleared so the click's own calls start from empty.
    main_->calls.clear();
    auto* form = dynamic_cast<TCustomLumDesignForm*>(miReOpenClick(*main_, item));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->FileName(), second);
    // After the rebuild only the first file is listed. The menu keeps the second item but hides
    // it.
    RebuildReopenMenu(*main_, reopen);
    EXPECT_TRUE(reopen->Items(0)->Visible());
    EXPECT_EQ(reopen->Items(0)->Hint(), first);
    EXPECT_FALSE(reopen->Items(1)->Visible());
    // By index: the entries as the menu shows them.
    auto* other = dynamic_cast<TCustomLumDesignForm*>(ReOpenFile(*main_, 0));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->FileName(), first);
    EXPECT_EQ(DesignFormsAlive(), 2);
}

TEST_F(DocumentCommands, ReopeningTheLastReportDropsAnEntryThatFails)
{
    const QString good = SavedReport(QStringLiteral("good.LMR"));
    // The first entry names a file that does not exist.
    main_->SetRecentFiles(0, {Path(QStringLiteral("gone.LMR")), good});
    Ui().QueueMessageResult(IDOK);
    // The failing entry is dropped, the next one moves to the front, and no form is made.
    EXPECT_EQ(LumReOpenLastReportClick(*main_), nullptr);
    EXPECT_EQ(DesignFormsAlive(), 0);
    EXPECT_EQ(main_->RecentFiles(0), QStringList{good});
    TCustomLumDesignForm* form = LumReOpenLastReportClick(*main_);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->FileName(), good);
    // The report that opened leaves the list, and the form holds the saved label.
    EXPECT_TRUE(main_->RecentFiles(0).isEmpty());
    EXPECT_NE(form->FindComponent(QStringLiteral("Hello")), nullptr);
}

}  // namespace
}  // namespace lum::test
