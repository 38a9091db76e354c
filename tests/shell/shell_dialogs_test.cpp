// The save question (TfrmYNC) and the form-file dialog (TfrmDFM), played by
// a scripted user: what each shows, what each answer gives, and that a
// changed data module is only let go when it was saved or the user said so
// and no form still links it.
#include "document/data_module.h"
#include "document/report_form.h"
#include "framework/controls/button.h"
#include "framework/controls/edit.h"
#include "framework/controls/group_box.h"
#include "framework/controls/label.h"
#include "framework/core/application.h"
#include "framework/system/scripted_services.h"
#include "shell/form_file_dialog.h"
#include "shell/save_question.h"
#include "shell/start_up.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lum {
namespace {

// Each test gets a fresh temporary folder, a started core and a scripted user installed through a
// TUiScope; the scope takes the services by move, so ui_ keeps a raw pointer to reach them
// afterwards.
class ShellDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT here ends the test before any case runs, since every path made by Path() lies
        // inside this folder.
        ASSERT_TRUE(dir_.isValid());
        StartUpCore();
        auto ui = std::make_unique<TScriptedUiServices>();
        ui_ = ui.get();
        scope_ = std::make_unique<TUiScope>(std::move(ui));
    }
    void TearDown() override
    {
        // Teardown runs in the reverse of SetUp's order: the application goes first, then the
        // scripted services.
        FreeApplication();
        scope_.reset();
    }
    // Joins a name under the temporary folder with '/', e.g. "sales.LMD" gives "<dir>/sales.LMD";
    // a sub-folder in the name is not created.
    QString Path(const QString& name) const { return dir_.path() + u'/' + name; }
    TScriptedUiServices& Ui() { return *ui_; }

    // The next question is answered by pressing a button (nullptr: the
    // window is closed); what it asked is kept.
    void Answer(TButton* (TfrmYNC::*button)() const)
    {
        // The handler sees the shown form; dynamic_cast to a reference throws std::bad_cast if the
        // dialog is not a TfrmYNC. The question is recorded before any button is pressed, and the
        // click sets the ModalResult that is returned.
        Ui().QueueDialog([this, button](TCustomForm& form) {
            auto& dialog = dynamic_cast<TfrmYNC&>(form);
            asked_ << dialog.QuestionLabel()->Caption();
            // A null button stands for closing the window, which leaves the result at mrNone.
            if (!button)
                return int(mrNone);
            (dialog.*button)()->Click();
            return dialog.ModalResult();
        });
    }

    QTemporaryDir dir_;
    TScriptedUiServices* ui_ = nullptr;
    std::unique_ptr<TUiScope> scope_;
    // Collects the question of every answered dialog; each case clears it so it holds only that
    // case's questions.
    QStringList asked_;
};

TEST_F(ShellDialogsTest, TheQuestionShowsItsTextAndGivesTheButtonPressed)
{
    // Each case names the button getter to press through a member pointer, or nullptr for closing
    // the window, and the ID that Ask must return.
    const struct Case {
        const char* sentence;
        TButton* (TfrmYNC::*button)() const;
        int result;
    } cases[] = {
        {"Yes", &TfrmYNC::YesButton, IDYES},
        {"No", &TfrmYNC::NoButton, IDNO},
        {"Cancel", &TfrmYNC::CancelButton, IDCANCEL},
        {"closing the window is Cancel", nullptr, IDCANCEL},
    };
    // Each case queues exactly one answer, so Ask must show exactly one dialog and map mrNone from
    // a closed window to IDCANCEL.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        asked_.clear();
        Answer(c.button);
        EXPECT_EQ(TfrmYNC::Ask(QStringLiteral("Save the report?")), c.result);
        EXPECT_EQ(asked_, QStringList{QStringLiteral("Save the report?")});
    }

    // This last dialog presses nothing: it checks what Ask shows when called without text and
    // returns mrNo itself, which Ask turns into IDNO.
    Ui().QueueDialog([](TCustomForm& form) {
        auto& dialog = dynamic_cast<TfrmYNC&>(form);
        EXPECT_EQ(dialog.Caption(), QStringLiteral("Question"));
        EXPECT_EQ(dialog.QuestionLabel()->Caption(), QStringLiteral("Save changes ?"));
        EXPECT_EQ(dialog.YesButton()->Caption(), QStringLiteral("&Yes"));
        EXPECT_EQ(dialog.NoButton()->Caption(), QStringLiteral("&No"));
        EXPECT_EQ(dialog.CancelButton()->Caption(), QStringLiteral("&Cancel"));
        EXPECT_TRUE(dialog.YesButton()->Default());
        EXPECT_TRUE(dialog.CancelButton()->Cancel());
        // Text and buttons fit inside the form.
        EXPECT_LE(dialog.CancelButton()->Left() + dialog.CancelButton()->Width(), dialog.ClientWidth());
        EXPECT_LE(dialog.CancelButton()->Top() + dialog.CancelButton()->Height(), dialog.ClientHeight());
        EXPECT_LE(dialog.QuestionLabel()->Top() + dialog.QuestionLabel()->Height(), dialog.YesButton()->Top());
        return int(mrNo);
    });
    EXPECT_EQ(TfrmYNC::Ask(), IDNO);
    // Four cases plus the inspected dialog make 5, so no Ask call showed a second dialog.
    EXPECT_EQ(Ui().DialogCount(), 5);
}

TEST_F(ShellDialogsTest, AChangedDataModuleIsLetGoOnlyWhenSavedOrRefusedAndNotLinked)
{
    // The folder is never created, so saving to this path fails.
    const QString nowhere = Path(QStringLiteral("no-such-folder/sales.LMD"));
    const struct Case {
        const char* sentence;
        bool changed;
        bool linked;
        const char* fileName;  // empty: the module has none
        TButton* (TfrmYNC::*button)() const;
        std::optional<bool> saveDialog;  // the name asked for a module without one: chosen or cancelled
        // The ID AskSaveDataModule must return, whether the question is asked, and whether
        // sales.LMD exists afterwards.
        int result;
        bool asked;
        bool saved;
    } cases[] = {
        {"an unchanged module goes without a question", false, false, "sales.LMD", nullptr, {}, IDYES, false, false},
        {"an unchanged module a form links stays, unasked",
         false,
         true,
         "sales.LMD",
         nullptr,
         {},
         IDCANCEL,
         false,
         false},
        {"Yes saves and goes on", true, false, "sales.LMD", &TfrmYNC::YesButton, {}, IDYES, true, true},
        {"Yes on a module without a name asks for one", true, false, "", &TfrmYNC::YesButton, true, IDYES, true, true},
        {"Yes with the name dialog cancelled stays", true, false, "", &TfrmYNC::YesButton, false, IDCANCEL, true,
         false},
        {"Yes whose save fails stays", true, false, "", &TfrmYNC::YesButton, {}, IDCANCEL, true, false},
        {"No goes on unsaved", true, false, "sales.LMD", &TfrmYNC::NoButton, {}, IDYES, true, false},
        {"Cancel stays", true, false, "sales.LMD", &TfrmYNC::CancelButton, {}, IDCANCEL, true, false},
        {"No on a module a form links stays", true, true, "sales.LMD", &TfrmYNC::NoButton, {}, IDCANCEL, true, false},
        {"Yes on a module a form links saves it and stays",
         true,
         true,
         "sales.LMD",
         &TfrmYNC::YesButton,
         {},
         IDCANCEL,
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        asked_.clear();
        // The failing case is picked by the word "fails" in its sentence rather than by a field;
        // its empty fileName is then replaced by the unreachable path.
        const bool failing = QByteArray(c.sentence).contains("fails");
        const QString file = failing ? nowhere : c.fileName[0] ? Path(QString::fromLatin1(c.fileName)) : QString();
        // Removing the file first means its existence afterwards shows only this case's save.
        QFile::remove(Path(QStringLiteral("sales.LMD")));
        auto* module = new TLumDataModule(Application());
        module->SetName(QStringLiteral("dmSales"));
        module->SetFileName(file);
        // kTagChanged marks the module as changed; the 2 is another bit, and the checks below
        // expect it to survive.
        module->SetTag(c.changed ? kTagChanged | 2 : 2);
        TLumReportForm* form = nullptr;
        // The form is owned by the application and holds a link to the module, which is how the
        // module counts as linked by an open form.
        if (c.linked) {
            form = new TLumReportForm(Application());
            auto* link = new TLumDataModuleLink(form);
            link->SetDataModule(module);
        }
        // Answers are queued only when a question is expected, and AllAnswersUsed at the end shows
        // that every queued answer was used.
        if (c.asked)
            Answer(c.button);
        // A chosen name is given without an extension, yet the saved check expects sales.LMD to
        // exist afterwards.
        if (c.saveDialog)
            Ui().QueueSaveFile({*c.saveDialog, Path(QStringLiteral("sales")), 1, false});
        // A failed save shows one message, which is answered with OK.
        if (failing)
            Ui().QueueMessageResult(IDOK);

        EXPECT_EQ(TfrmYNC::AskSaveDataModule(module), c.result);

        EXPECT_EQ(asked_,
                  c.asked ? QStringList{QStringLiteral("Datamodule dmSales has changed.\nSave ?")} : QStringList());
        EXPECT_EQ(QFileInfo::exists(Path(QStringLiteral("sales.LMD"))), c.saved);
        // Only a successful save clears the changed mark; No, Cancel, a cancelled name dialog and
        // a failed save all leave it set.
        EXPECT_EQ((module->Tag() & kTagChanged) != 0, c.changed && !c.saved) << "only a save clears the mark";
        EXPECT_EQ(module->Tag() & 2, 2) << "the other bits stay";
        if (failing) {
            ASSERT_EQ(Ui().Messages().size(), 1);
            EXPECT_TRUE(Ui().Messages()[0].text.contains(QLatin1String("sales.LMD")))
                << Ui().Messages()[0].text.toStdString();
            EXPECT_EQ(module->FileName(), nowhere);
        }
        EXPECT_TRUE(Ui().AllAnswersUsed());
        // The form is freed before the module that its link points to.
        if (form)
            form->Free();
        module->Free();
        // A fresh user for the next case, with nothing asked yet.
        scope_.reset();
        auto ui = std::make_unique<TScriptedUiServices>();
        ui_ = ui.get();
        scope_ = std::make_unique<TUiScope>(std::move(ui));
    }
}

TEST_F(ShellDialogsTest, AGivenLinkTestDecidesAndALinkOnTheModuleItselfDoesNotCount)
{
    auto* module = new TLumDataModule(Application());
    module->SetName(QStringLiteral("dmOwn"));
    // A module may link another; it is no form holding this one.
    auto* own = new TLumDataModuleLink(module);
    own->SetDataModule(module);
    EXPECT_FALSE(ModuleLinkedByOpenForm(module));
    EXPECT_EQ(TfrmYNC::AskSaveDataModule(module), IDYES);
    // A given link test takes the place of the default one; if it says linked, even an unchanged
    // module stays with IDCANCEL.
    EXPECT_EQ(TfrmYNC::AskSaveDataModule(module, [](const TLumDataModule*) { return true; }), IDCANCEL);
    EXPECT_EQ(TfrmYNC::AskSaveDataModule(nullptr), IDCANCEL);
    // None of these calls asked a question: the module is unchanged, and a null module is refused
    // at once.
    EXPECT_EQ(Ui().DialogCount(), 0);
}

TEST_F(ShellDialogsTest, TheFormFileDialogOffersBothFormKindsAndBrowsesForAFormFile)
{
    // The dialog is made with no owner.
    TOwned<TfrmDFM> dialog(new TfrmDFM(nullptr));
    EXPECT_EQ(dialog->Caption(), QStringLiteral("SaveAs Delphi Form DFM and PAS"));
    ASSERT_EQ(dialog->FormType()->Items()->Count(), 2);
    EXPECT_EQ(dialog->FormType()->Items()->Strings(0), QStringLiteral("TForm. Basic delphi form."));
    EXPECT_EQ(dialog->FormType()->Items()->Strings(1), QStringLiteral("TfrmLumLoader. Form with extra functionality."));
    EXPECT_EQ(dialog->OkButton()->Caption(), QStringLiteral("&Ok"));
    EXPECT_EQ(dialog->HelpButton()->Caption(), QStringLiteral("&Help"));

    // Browse splits the current name into the folder and the file name it offers in the save
    // dialog, as the checks below show.
    const QString current = Path(QStringLiteral("reports/frmSales.DFM"));
    dialog->edFileName()->SetText(current);
    // The chosen name has no extension, and the edit ends up with ".DFM" added.
    Ui().QueueSaveFile({true, Path(QStringLiteral("other/frmNew")), 1, false});
    dialog->BrowseButton()->Click();
    ASSERT_EQ(Ui().SaveDialogs().size(), 1);
    const TFileDialogOptions& asked = Ui().SaveDialogs()[0];
    EXPECT_EQ(asked.filter, QStringLiteral("Delphi form PAS and DFM|*.DFM"));
    EXPECT_EQ(asked.defaultExt, QStringLiteral("DFM"));
    EXPECT_EQ(asked.initialDir, Path(QStringLiteral("reports")));
    EXPECT_EQ(asked.fileName, QStringLiteral("frmSales.DFM"));
    EXPECT_EQ(dialog->edFileName()->Text(), Path(QStringLiteral("other/frmNew.DFM")));

    // A cancelled browse leaves the edit unchanged.
    Ui().QueueSaveFile({false, QString(), 1, false});
    dialog->Browse();
    EXPECT_EQ(dialog->edFileName()->Text(), Path(QStringLiteral("other/frmNew.DFM"))) << "Cancel keeps the name";

    // OK needs a name; with one it closes the dialog with OK.
    dialog->edFileName()->SetText(QStringLiteral("  "));
    Ui().QueueMessageResult(IDOK);
    dialog->OkButton()->Click();
    EXPECT_EQ(dialog->ModalResult(), mrNone);
    ASSERT_EQ(Ui().Messages().size(), 1);
    EXPECT_EQ(Ui().Messages()[0].text, QStringLiteral("Enter the name of the form file."));
    dialog->edFileName()->SetText(current);
    // The chosen form kind must still be set after OK closes the dialog.
    dialog->FormType()->SetItemIndex(1);
    dialog->OkButton()->Click();
    EXPECT_EQ(dialog->ModalResult(), mrOk);
    EXPECT_EQ(dialog->FormType()->ItemIndex(), 1);

    // Help shows one more message, which makes two in all with the earlier one.
    Ui().QueueMessageResult(IDOK);
    dialog->HelpButton()->Click();
    EXPECT_EQ(Ui().Messages().size(), 2);
    EXPECT_TRUE(Ui().AllAnswersUsed());
}

}  // namespace
}  // namespace lum
