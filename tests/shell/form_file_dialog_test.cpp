// The form-file dialog (TfrmDFM), played by a scripted user: the two kinds
// of form, the browse for a form file, and OK only with a file name.
#include "framework/controls/button.h"
#include "framework/controls/edit.h"
#include "framework/controls/group_box.h"
#include "framework/core/application.h"
#include "framework/system/scripted_services.h"
#include "shell/form_file_dialog.h"
#include "startup/start_up.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lum {
namespace {

// Each test gets a fresh temporary folder, a started core and scripted UI services, so the
// dialog's file dialogs and messages are answered from queued answers instead of a user.
class FormFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        StartUpCore();
        auto ui = std::make_unique<TScriptedUiServices>();
        // The raw pointer is taken before ownership moves into the scope; tests use it to queue
        // answers and read what was asked, and it is valid only while scope_ lives.
        ui_ = ui.get();
        scope_ = std::make_unique<TUiScope>(std::move(ui));
    }
    void TearDown() override
    {
        // Teardown runs in reverse of SetUp: the application goes first, while the scripted
        // services are still installed.
        FreeApplication();
        scope_.reset();
    }
    QString Path(const QString& name) const { return dir_.path() + u'/' + name; }
    TScriptedUiServices& Ui() { return *ui_; }

    QTemporaryDir dir_;
    TScriptedUiServices* ui_ = nullptr;
    std::unique_ptr<TUiScope> scope_;
};

TEST_F(FormFileDialogTest, OffersBothFormKindsAndBrowsesForAFormFile)
{
    TOwned<TfrmDFM> dialog(new TfrmDFM(nullptr));
    EXPECT_EQ(dialog->Caption(), QStringLiteral("SaveAs Delphi Form DFM and PAS"));
    ASSERT_EQ(dialog->FormType()->Items()->Count(), 2);
    EXPECT_EQ(dialog->FormType()->Items()->Strings(0), QStringLiteral("TForm. Basic delphi form."));
    EXPECT_EQ(dialog->FormType()->Items()->Strings(1), QStringLiteral("TfrmLumLoader. Form with extra functionality."));
    EXPECT_EQ(dialog->OkButton()->Caption(), QStringLiteral("&Ok"));
    EXPECT_EQ(dialog->HelpButton()->Caption(), QStringLiteral("&Help"));

    const QString current = Path(QStringLiteral("reports/frmSales.DFM"));
    dialog->edFileName()->SetText(current);
    // The queued name has no extension; the edit box afterwards shows it with ".DFM" added, the
    // dialog's default extension.
    Ui().QueueSaveFile({true, Path(QStringLiteral("other/frmNew")), 1, false});
    dialog->BrowseButton()->Click();
    ASSERT_EQ(Ui().SaveDialogs().size(), 1);
    const TFileDialogOptions& asked = Ui().SaveDialogs()[0];
    EXPECT_EQ(asked.filter, QStringLiteral("Delphi form PAS and DFM|*.DFM"));
    EXPECT_EQ(asked.defaultExt, QStringLiteral("DFM"));
    // The current name is split for the save dialog: its folder becomes the starting folder and
    // its bare file name the proposed name.
    EXPECT_EQ(asked.initialDir, Path(QStringLiteral("reports")));
    EXPECT_EQ(asked.fileName, QStringLiteral("frmSales.DFM"));
    EXPECT_EQ(dialog->edFileName()->Text(), Path(QStringLiteral("other/frmNew.DFM")));

    // A cancelled browse leaves the edit box as it was.
    Ui().QueueSaveFile({false, QString(), 1, false});
    dialog->Browse();
    EXPECT_EQ(dialog->edFileName()->Text(), Path(QStringLiteral("other/frmNew.DFM"))) << "Cancel keeps the name";

    // OK needs a name; with one it closes the dialog with OK.
    dialog->edFileName()->SetText(QStringLiteral("  "));
    // A name of blanks counts as no name: OK shows a message, answered here with IDOK, and
    // ModalResult stays mrNone.
    Ui().QueueMessageResult(IDOK);
    dialog->OkButton()->Click();
    EXPECT_EQ(dialog->ModalResult(), mrNone);
    ASSERT_EQ(Ui().Messages().size(), 1);
    EXPECT_EQ(Ui().Messages()[0].text, QStringLiteral("Enter the name of the form file."));
    dialog->edFileName()->SetText(current);
    // The second form kind is chosen, and it is still chosen after OK.
    dialog->FormType()->SetItemIndex(1);
    dialog->OkButton()->Click();
    EXPECT_EQ(dialog->ModalResult(), mrOk);
    EXPECT_EQ(dialog->FormType()->ItemIndex(), 1);

    Ui().QueueMessageResult(IDOK);
    dialog->HelpButton()->Click();
    EXPECT_EQ(Ui().Messages().size(), 2);
    // Every queued answer was consumed, so no dialog or message was asked for more or fewer times
    // than scripted.
    EXPECT_TRUE(Ui().AllAnswersUsed());
}

}  // namespace
}  // namespace lum
