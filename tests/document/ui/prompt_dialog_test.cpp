// The parameter prompt and the language menu on their real widgets,
// offscreen: a user types into the line edit and presses OK or Escape; a
// value that does not convert keeps the window up; with a language file
// configured the buttons read the file's texts; the language menu lists the
// index file's languages and applies the one chosen.
#include "document/builtin_texts.h"
#include "document/data_module.h"
#include "document/param_form.h"
#include "document/param_prompt.h"
#include "document/program_settings.h"
#include "document/report_file.h"
#include "document/report_form.h"
#include "document/translation.h"
#include "document/ui/language_menu.h"
#include "framework/controls/button.h"
#include "framework/controls/edit.h"
#include "framework/controls/ui/form_host.h"
#include "framework/core/application.h"
#include "framework/data/query.h"
#include "framework/system/paths.h"
#include "framework/system/scripted_services.h"
#include "framework/system/settings_store.h"
#include "framework/system/ui/qt_services.h"
#include "startup/start_up.h"
#include "tests/support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace lum::test {
namespace {

// Each test starts from a report form tagged kTagAskParams that owns one query whose SQL names
// :country and :minimum. These are preset to Denmark and 1, the values the prompt must show first
// and that Cancel must leave alone.
class PromptDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartUpCore();
        InstallFormHosts();
        form_ = new TLumReportForm(Application());
        form_->SetTag(kTagAskParams);
        query_ = new TQuery(form_);
        query_->SetName(QStringLiteral("Orders"));
        query_->SQL()->SetText(QStringLiteral("SELECT * FROM orders WHERE country = :country AND n > :minimum"));
        query_->ParamByName(QStringLiteral("country"))->SetAsString(QStringLiteral("Denmark"));
        query_->ParamByName(QStringLiteral("minimum"))->SetAsInteger(1);
    }
    // Freeing the application removes the form and its query. The events processed afterwards let
    // deferred deletions and stray timers finish before the next test. Texts and executable path
    // are reset because the language tests change that process-wide state.
    void TearDown() override
    {
        FreeApplication();
        QApplication::processEvents();
        UseBuiltInTexts();
        SetExecutablePath(QString());
    }
    // Reads through the query, so each check sees what the prompt stored rather than what the edit
    // shows.
    TParam* Param(const char* name) const { return query_->ParamByName(QLatin1String(name)); }

    // Maps a framework control to the Qt widget the dialog's host made for it. It yields nullptr
    // when the control has no peer or the widget is not a W.
    template <class W>
    static W* WidgetOf(TfrmParamSet& dialog, const TControl* control)
    {
        TControlPeer* peer = TFormHost::For(&dialog)->PeerOf(control);
        return peer ? qobject_cast<W*>(peer->Widget()) : nullptr;
    }
    // Shows the dialog as the real services do and waits until it takes keys.
    static void ShowActive(TfrmParamSet& dialog)
    {
        dialog.Show();
        QWidget* window = TFormHost::For(&dialog);
        // QTest key clicks go to the focus widget, which only an active window has, so typing
        // before this wait would be lost.
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }
    // Plays the user on the prompt once its window is up and active; a
    // window left open afterwards is closed, so no test can hang.
    static void PlayWhenShown(const std::function<void(TfrmParamSet&)>& act, int tries = 500)
    {
        // The timer fires inside the event loop that the modal dialog runs, so the scan finds a
        // visible host whose form is a modal TfrmParamSet. Until one is up it re-arms itself: by
        // default 500 tries of about 10 ms each, roughly five seconds, before it reports failure.
        QTimer::singleShot(10, [act, tries] {
            TfrmParamSet* dialog = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* host = qobject_cast<TFormHost*>(w); host && host->isVisible())
                    if (auto* d = dynamic_cast<TfrmParamSet*>(host->Form()); d && d->Modal())
                        dialog = d;
            if (!dialog) {
                if (tries > 0)
                    PlayWhenShown(act, tries - 1);
                else
                    ADD_FAILURE() << "no dialog came up";
                return;
            }
            QWidget* window = TFormHost::For(dialog);
            QApplication::setActiveWindow(window);
            EXPECT_TRUE(QTest::qWaitForWindowActive(window));
            // The weak handle is checked for null below, so a dialog destroyed by what act pressed
            // is never touched again.
            TWeak<TfrmParamSet> watch(dialog);
            act(*dialog);
            // Still visible with no modal result means act did not finish the dialog. Closing it
            // ends the modal loop, so AskReportParams returns and the test fails instead of
            // hanging.
            if (TfrmParamSet* d = watch.Get(); d && d->Visible() && d->ModalResult() == mrNone)
                d->Close();
        });
    }
    static void Type(QLineEdit* edit, const QString& text)
    {
        // selectAll makes the typed text replace the value instead of adding to it: typing 42 over
        // 1 gives 42, not 142.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    TLumReportForm* form_ = nullptr;
    TQuery* query_ = nullptr;
};

TEST_F(PromptDialog, TypingAndEnterApplyTheValuesInTheRealWindow)
{
    // The real services: the dialog runs modally in its window.
    TUiScope ui(std::make_unique<TQtUiServices>());
    // Filled inside the callback, which runs during AskReportParams; it is checked only after that
    // call returns.
    QString firstShown;
    // Armed before AskReportParams, since that call blocks in the real modal loop until the dialog
    // closes.
    PlayWhenShown([&](TfrmParamSet& dialog) {
        // The rows at 1 and 2 hold country and minimum in this form.
        auto* country = WidgetOf<QLineEdit>(dialog, dialog.Rows().Items(1)->Control());
        auto* minimum = WidgetOf<QLineEdit>(dialog, dialog.Rows().Items(2)->Control());
        if (!country || !minimum) {
            ADD_FAILURE() << "the rows have no line edits";
            return;
        }
        firstShown = country->text();
        EXPECT_TRUE(country->hasFocus()) << "the first row has the focus";
        Type(country, QStringLiteral("Spain"));
        Type(minimum, QStringLiteral("42"));
        // Return in the last field acts as OK: AskReportParams returns true and both typed values
        // reach the parameters.
        QTest::keyClick(minimum, Qt::Key_Return);
    });
    EXPECT_TRUE(AskReportParams(form_));
    EXPECT_EQ(firstShown, QStringLiteral("Denmark"));
    EXPECT_EQ(Param("country")->AsString(), QStringLiteral("Spain"));
    EXPECT_EQ(Param("minimum")->AsInteger(), 42);
}

TEST_F(PromptDialog, EscapeCancelsAndABadValueKeepsTheWindowUp)
{
    // The scripted services run the queued callback in place of a modal loop and use its return
    // value as the dialog's result.
    auto services = std::make_unique<TScriptedUiServices>();
    TScriptedUiServices& scripted = *services;
    TUiScope ui(std::move(services));
    scripted.QueueDialog([](TCustomForm& form) {
        auto& dialog = dynamic_cast<TfrmParamSet&>(form);
        ShowActive(dialog);
        Type(WidgetOf<QLineEdit>(dialog, dialog.Rows().Items(1)->Control()), QStringLiteral("Spain"));
        // Escape goes to whatever holds the focus, here the country edit just typed into. The
        // typed Spain must be dropped.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        return dialog.ModalResult();
    });
    EXPECT_FALSE(AskReportParams(form_));
    EXPECT_EQ(Param("country")->AsString(), QStringLiteral("Denmark")) << "Cancel changes nothing";

    // Answers the message box that the unconvertible value raises; its text is recorded and
    // checked below.
    scripted.QueueMessageResult(IDOK);
    scripted.QueueDialog([](TCustomForm& form) {
        auto& dialog = dynamic_cast<TfrmParamSet&>(form);
        ShowActive(dialog);
        auto* minimum = WidgetOf<QLineEdit>(dialog, dialog.Rows().Items(2)->Control());
        Type(minimum, QStringLiteral("abc"));
        QTest::mouseClick(WidgetOf<QPushButton>(dialog, dialog.OkButton()), Qt::LeftButton);
        EXPECT_EQ(dialog.ModalResult(), mrNone);
        EXPECT_TRUE(dialog.Visible()) << "the window stays up";
        EXPECT_EQ(dialog.ActiveControl(), dialog.Rows().Items(2)->Control()) << "the focus is on the row at fault";
        Type(minimum, QStringLiteral("7"));
        QTest::mouseClick(WidgetOf<QPushButton>(dialog, dialog.OkButton()), Qt::LeftButton);
        return dialog.ModalResult();
    });
    EXPECT_TRUE(AskReportParams(form_));
    ASSERT_EQ(scripted.Messages().size(), 1);
    EXPECT_EQ(scripted.Messages()[0].text,
              QStringLiteral("Parameter minimum: \"abc\" is not a whole number from -2147483648 to 2147483647"));
    EXPECT_EQ(Param("minimum")->AsInteger(), 7);
}

TEST_F(PromptDialog, TheConfiguredLanguageGivesTheButtonsTheFilesTexts)
{
    // The language file for the configured code is looked up from this path. The failure below
    // names Layout.NOF for a code that has no file.
    SetExecutablePath(FixturePath(QStringLiteral("qrlumeno")));
    TSettingsStore::Instance().WriteString(QLatin1String(kConfigKey), QStringLiteral("Language"),
                                           QStringLiteral("XYZ"));
    QString error;
    ASSERT_TRUE(ApplyConfiguredLanguage(&error)) << error.toStdString();
    EXPECT_EQ(CurrentLanguage(), QStringLiteral("XYZ"));
    auto services = std::make_unique<TScriptedUiServices>();
    TScriptedUiServices& scripted = *services;
    TUiScope ui(std::move(services));
    QStringList texts;
    scripted.QueueDialog([&](TCustomForm& form) {
        auto& dialog = dynamic_cast<TfrmParamSet&>(form);
        ShowActive(dialog);
        for (TButton* button : {dialog.OkButton(), dialog.CancelButton(), dialog.HelpButton()})
            texts << WidgetOf<QPushButton>(dialog, button)->text();
        // Cancel leaves the parameters as they were; only the button captions are wanted here.
        return int(mrCancel);
    });
    AskReportParams(form_);
    EXPECT_EQ(texts, (QStringList{"&Xok", "X&cancel", "X&help"}));

    // A configured language without its file leaves the built-in texts.
    UseBuiltInTexts();
    TSettingsStore::Instance().WriteString(QLatin1String(kConfigKey), QStringLiteral("Language"),
                                           QStringLiteral("NOF"));
    EXPECT_FALSE(ApplyConfiguredLanguage(&error));
    EXPECT_TRUE(error.contains(QLatin1String("Layout.NOF"))) << error.toStdString();
    EXPECT_EQ(LngText(33264), QStringLiteral("&Ok"));
    TSettingsStore::Instance().DeleteValue(QLatin1String(kConfigKey), QStringLiteral("Language"));
    // With the key deleted there is nothing to load, and the call still succeeds.
    EXPECT_TRUE(ApplyConfiguredLanguage(&error)) << "no language configured: nothing to do";
}

TEST_F(PromptDialog, TheLanguageMenuListsTheIndexAndAppliesTheChoice)
{
    SetExecutablePath(FixturePath(QStringLiteral("qrlumeno")));
    auto services = std::make_unique<TScriptedUiServices>();
    TScriptedUiServices& scripted = *services;
    TUiScope ui(std::move(services));
    QMenu menu;
    // A leftover item checks that FillLanguageMenu replaces the menu's contents: afterwards there
    // are exactly the index's two languages.
    menu.addAction(QStringLiteral("stale"));
    ASSERT_EQ(FillLanguageMenu(&menu), 2);
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("&A Xyzish"));
    // The status tip carries the language code that triggering the action applies.
    EXPECT_EQ(actions[0]->statusTip(), QStringLiteral("XYZ"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("&B No file for it"));
    actions[0]->trigger();
    EXPECT_EQ(CurrentLanguage(), QStringLiteral("XYZ"));
    EXPECT_EQ(LngText(kTextOk), QStringLiteral("&Xok"));
    // Answers the message shown when the chosen language's file is missing.
    scripted.QueueMessageResult(IDOK);
    actions[1]->trigger();
    EXPECT_EQ(CurrentLanguage(), QStringLiteral("XYZ")) << "a language without its file changes nothing";
    ASSERT_EQ(scripted.Messages().size(), 1);
    EXPECT_TRUE(scripted.Messages()[0].text.contains(QLatin1String("Layout.NOF")));

    QAction item;
    LngMenuItem(&item, 33043);
    EXPECT_EQ(item.text(), QStringLiteral(""));  // line 43 of the file is empty
    // After returning to built-in texts, the same call fills both the caption and the status tip.
    UseBuiltInTexts();
    LngMenuItem(&item, 33045);
    EXPECT_EQ(item.text(), QStringLiteral("&New"));
    EXPECT_EQ(item.statusTip(), QStringLiteral("New report"));
}

}  // namespace
}  // namespace lum::test
