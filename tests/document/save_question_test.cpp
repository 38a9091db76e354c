// The save question (TfrmYNC), played by a scripted user: what it shows,
// what each answer gives, and that a changed data module is only let go
// when it was saved or the user said so, and no form still links it.
#include "document/data_module.h"
#include "document/report_form.h"
#include "document/save_question.h"
#include "framework/controls/button.h"
#include "framework/controls/label.h"
#include "framework/core/application.h"
#include "framework/system/scripted_services.h"
#include "startup/start_up.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace lum {
namespace {

// Each test starts the core and installs a scripted user through a TUiScope; TearDown frees the
// application first and only then ends the scope.
class SaveQuestionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        StartUpCore();
        auto ui = std::make_unique<TScriptedUiServices>();
        ui_ = ui.get();
        scope_ = std::make_unique<TUiScope>(std::move(ui));
    }
    void TearDown() override
    {
        FreeApplication();
        scope_.reset();
    }
    QString Path(const QString& name) const { return dir_.path() + u'/' + name; }
    TScriptedUiServices& Ui() { return *ui_; }

    // The next question is answered by pressing a button (nullptr: the
    // window is closed); what it asked is kept.
    void Answer(TButton* (TfrmYNC::*button)() const)
    {
        // Queues one answer for the next modal form; the form must be a TfrmYNC, or the reference
        // cast throws std::bad_cast. The question text is recorded before any button is pressed.
        Ui().QueueDialog([this, button](TCustomForm& form) {
            auto& dialog = dynamic_cast<TfrmYNC&>(form);
            asked_ << dialog.QuestionLabel()->Caption();
            // Returning mrNone stands for the window being closed, which Ask is expected to turn
            // into IDCANCEL.
            if (!button)
                return int(mrNone);
            (dialog.*button)()->Click();
            return dialog.ModalResult();
        });
    }

    QTemporaryDir dir_;
    TScriptedUiServices* ui_ = nullptr;
    std::unique_ptr<TUiScope> scope_;
    // Question texts seen, in order; tests clear it between cases.
    QStringList asked_;
};

TEST_F(SaveQuestionTest, TheQuestionShowsItsTextAndGivesTheButtonPressed)
{
    // Each case names the button to press and the IDYES, IDNO or IDCANCEL code that Ask must
    // return.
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        asked_.clear();
        Answer(c.button);
        // Ask shows exactly the text it is given, once, and returns the code of the button
        // pressed.
        EXPECT_EQ(TfrmYNC::Ask(QStringLiteral("Save the report?")), c.result);
        EXPECT_EQ(asked_, QStringList{QStringLiteral("Save the report?")});
    }

    // The last dialog checks what Ask shows with no text: its caption, the default question, the
    // button captions, Yes as the default button, Cancel as the cancel button, and that everything
    // fits inside the form.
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
    // Four scripted cases plus this one make five dialogs.
    EXPECT_EQ(Ui().DialogCount(), 5);
}

TEST_F(SaveQuestionTest, AChangedDataModuleIsLetGoOnlyWhenSavedOrRefusedAndNotLinked)
{
    // A file in a folder that does not exist, so a save to it fails.
    const QString nowhere = Path(QStringLiteral("no-such-folder/sales.LMD"));
    const struct Case {
        const char* sentence;
        bool changed;
        bool linked;
        const char* fileName;  // empty: the module has none
        TButton* (TfrmYNC::*button)() const;
        std::optional<bool> saveDialog;  // the name asked for a module without one: chosen or cancelled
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
        // The failing case is picked out by the word in its sentence and given the unwritable path
        // instead of an empty name.
        const bool failing = QByteArray(c.sentence).contains("fails");
        // For "Yes on a module without a name asks for one", fileName is "", so the module gets no
        // file name and the queued save dialog supplies one; for the failing case the path under
        // no-such-folder is used.
        const QString file = failing ? nowhere : c.fileName[0] ? Path(QString::fromLatin1(c.fileName)) : QString();
        // Removing sales.LMD first lets the existence check below tell whether this case saved.
        QFile::remove(Path(QStringLiteral("sales.LMD")));
        auto* module = new TLumDataModule(Application());
        module->SetName(QStringLiteral("dmSales"));
        module->SetFileName(file);
        // Bit 2 sits beside the changed mark so the test can show that a save clears only
        // kTagChanged.
        module->SetTag(c.changed ? kTagChanged | 2 : 2);
        TLumReportForm* form = nullptr;
        // A linked module is held by a separate report form through a data-module link.
        if (c.linked) {
            form = new TLumReportForm(Application());
            auto* link = new TLumDataModuleLink(form);
            link->SetDataModule(module);
        }
        if (c.asked)
            Answer(c.button);
        if (c.saveDialog)
            Ui().QueueSaveFile({*c.saveDialog, Path(QStringLiteral("sales")), 1, false});
        if (failing)
            Ui().QueueMessageResult(IDOK);

        EXPECT_EQ(TfrmYNC::AskSaveDataModule(module), c.result);

        EXPECT_EQ(asked_,
                  c.asked ? QStringList{QStringLiteral("Datamodule dmSales has changed.\nSave ?")} : QStringList());
        EXPECT_EQ(QFileInfo::exists(Path(QStringLiteral("sales.LMD"))), c.saved);
        // The changed mark survives exactly when the module was changed and no save happened.
        EXPECT_EQ((module->Tag() & kTagChanged) != 0, c.changed && !c.saved) << "only a save clears the mark";
        EXPECT_EQ(module->Tag() & 2, 2) << "the other bits stay";
        if (failing) {
            ASSERT_EQ(Ui().Messages().size(), 1);
            EXPECT_TRUE(Ui().Messages()[0].text.contains(QLatin1String("sales.LMD")))
                << Ui().Messages()[0].text.toStdString();
            // A failed save leaves the module's file name as it was.
            EXPECT_EQ(module->FileName(), nowhere);
        }
        EXPECT_TRUE(Ui().AllAnswersUsed());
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

TEST_F(SaveQuestionTest, AGivenLinkTestDecidesAndALinkOnTheModuleItselfDoesNotCount)
{
    auto* module = new TLumDataModule(Application());
    module->SetName(QStringLiteral("dmOwn"));
    // A module may link another; it is no form holding this one.
    auto* own = new TLumDataModuleLink(module);
    own->SetDataModule(module);
    // The module linking itself does not count as an open form linking it, so it may go with
    // IDYES.
    EXPECT_FALSE(ModuleLinkedByOpenForm(module));
    EXPECT_EQ(TfrmYNC::AskSaveDataModule(module), IDYES);
    // A link test that is passed in and answers true decides over the built-in one and keeps the
    // module.
    EXPECT_EQ(TfrmYNC::AskSaveDataModule(module, [](const TLumDataModule*) { return true; }), IDCANCEL);
    // A null module is kept, that is, it gives IDCANCEL.
    EXPECT_EQ(TfrmYNC::AskSaveDataModule(nullptr), IDCANCEL);
    // The module is unchanged, so no call shows a question.
    EXPECT_EQ(Ui().DialogCount(), 0);
}

}  // namespace
}  // namespace lum
