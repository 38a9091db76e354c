// The memo dialog: where it opens (a stored place is input and comes back
// onto the screen), the separate place of the script mode, the editor made
// from the code-editor class, OK and Cancel, and the expression builder
// with the design form's data sets open only while it runs.
#include "designer/memo_dialog.h"
#include "designer_fixture.h"
#include "main_form_double.h"

#include "codeedit/code_editor.h"
#include "codeedit/lum_code_edit.h"
#include "designer/design_form.h"
#include "designer/expression_builder.h"
#include "document/program_settings.h"
#include "framework/controls/speed_button.h"
#include "framework/controls/virtual_keys.h"
#include "framework/core/application.h"
#include "framework/core/scoped_override.h"
#include "framework/system/registry.h"
#include "framework/system/settings_store.h"

namespace lum::test {
namespace {

// Root key of the settings store; each dialog section lives under it as a sub-key joined with a
// backslash.
const QString kBase = QString::fromLatin1(kConfigBaseKey);

class MemoDialog : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        Ui().SetScreen({1024, 768}, 96);
        // Both sections are wiped so that a place stored by an earlier test cannot leak into this
        // one.
        for (const char* section : {kMemoSection, kScriptSection})
            TSettingsStore::Instance().DeleteKey(kBase + QLatin1Char('\\') + QLatin1String(section));
    }
    static void Store(const QString& section, const QString& ident, const QString& value)
    {
        // Writes through the same registry-style store the dialog reads from, so stored text
        // reaches the dialog as input.
        TRegIniFile(kBase).WriteString(section, ident, value);
    }
    static QString Stored(const QString& section, const QString& ident)
    {
        // "(none)" is returned for a missing value, which tells "never written" apart from any
        // stored number.
        return TRegIniFile(kBase).ReadString(section, ident, QStringLiteral("(none)"));
    }
    static QRect Place(const TControl& c) { return QRect(c.Left(), c.Top(), c.Width(), c.Height()); }

    // The dialog shown for the first time (headless: its OnShow runs).
    static TOwned<TfrmLumMemo> Shown()
    {
        // Showing the dialog runs its OnShow, which is where the stored place is read.
        TOwned<TfrmLumMemo> dialog(new TfrmLumMemo(nullptr));
        dialog->Show();
        return dialog;
    }
};

TEST_F(MemoDialog, TheFirstDialogOpensCentredAt430By350)
{
    const TOwned<TfrmLumMemo> dialog = Shown();
    // Centred on the screen: ((1024 - 430) / 2, (768 - 350) / 2) gives (297, 209).
    EXPECT_EQ(Place(*dialog), QRect((1024 - 430) / 2, (768 - 350) / 2, 430, 350));
    EXPECT_EQ(dialog->Section(), QStringLiteral("MEMO"));
    EXPECT_EQ(dialog->Caption(), QStringLiteral("Memo editor"));
    EXPECT_EQ(dialog->OkButton()->Caption(), QStringLiteral("&Ok"));
    EXPECT_EQ(dialog->OkButton()->Hint(), QStringLiteral("Ok"));
    EXPECT_EQ(dialog->CancelButton()->Caption(), QStringLiteral("&Cancel"));
    EXPECT_EQ(dialog->ExprBuilderButton()->Hint(), QStringLiteral("Expression builder"));
}

// Stored values are input: every row a stored place and where the dialog
// then stands on a 1024 x 768 screen (no main window: its height is 0).
TEST_F(MemoDialog, AStoredPlaceComesBackOntoTheScreen)
{
    struct Case {
        const char* sentence;
        const char *left, *top, *width, *height;
        QRect expected;
    };
    const Case cases[] = {
        {"a place on the screen is kept", "10", "20", "500", "400", QRect(10, 20, 500, 400)},
        {"a left past the right edge less 20 ends the window at the right edge", "1010", "20", "430", "350",
         QRect(1024 - 430, 20, 430, 350)},
        {"a top past the bottom edge less 20 becomes the main window's height", "10", "760", "430", "350",
         QRect(10, 0, 430, 350)},
        {"a far negative corner becomes 0, 0", "-5000", "-5000", "430", "350", QRect(0, 0, 430, 350)},
        {"no number keeps the centred default", "abc", "abc", "abc", "abc", QRect(297, 209, 430, 350)},
        {"a size below 100 takes the default", "10", "20", "99", "40", QRect(10, 20, 430, 350)},
        {"a size larger than the screen takes the default", "10", "20", "5000", "3000", QRect(10, 20, 430, 350)},
        {"a window reaching past the right edge is moved back whole", "900", "20", "430", "350",
         QRect(1024 - 430, 20, 430, 350)},
        {"a window reaching past the bottom is moved up whole", "10", "700", "430", "350",
         QRect(10, 768 - 350, 430, 350)},
    };
    // Each row stores all four values, then shows a fresh dialog. For example: a left of 1010 is
    // past 1024 - 20, so the dialog is moved to end at the right edge, 1024 - 430 = 594; a top of
    // 700 with height 350 reaches 1050, so it moves up to 768 - 350 = 418; a width of 99 is below
    // 100, so the default 430 by 350 is used.
    for (const Case& c : cases) {
        const QString memo = QString::fromLatin1(kMemoSection);
        Store(memo, QStringLiteral("Left"), QLatin1String(c.left));
        Store(memo, QStringLiteral("Top"), QLatin1String(c.top));
        Store(memo, QStringLiteral("Width"), QLatin1String(c.width));
        Store(memo, QStringLiteral("Height"), QLatin1String(c.height));
        const TOwned<TfrmLumMemo> dialog = Shown();
        EXPECT_EQ(Place(*dialog), c.expected) << c.sentence;
    }
}

TEST_F(MemoDialog, ATopOffTheScreenComesBackBelowTheMainWindow)
{
    auto* main = new TTestMainForm(Application());
    // The main window is 120 high, so that is where an off-screen top lands.
    main->SetBounds(0, 0, 1024, 120);
    // A top of 5000 is off the screen and becomes the main window's height, 120.
    Store(QString::fromLatin1(kMemoSection), QStringLiteral("Top"), QStringLiteral("5000"));
    const TOwned<TfrmLumMemo> dialog = Shown();
    EXPECT_EQ(dialog->Top(), 120);
}

TEST_F(MemoDialog, ThePlaceIsReadOnceAndWrittenBackUnderItsSection)
{
    TOwned<TfrmLumMemo> dialog = Shown();
    dialog->SetBounds(40, 50, 600, 450);
    // Showing again does not put the stored place back.
    dialog->Hide();
    // A second Show must not read the stored place again; the bounds set by hand must survive.
    dialog->Show();
    EXPECT_EQ(Place(*dialog), QRect(40, 50, 600, 450));
    dialog->WritePlace();
    const QString memo = QString::fromLatin1(kMemoSection);
    EXPECT_EQ(Stored(memo, QStringLiteral("Left")), QStringLiteral("40"));
    EXPECT_EQ(Stored(memo, QStringLiteral("Top")), QStringLiteral("50"));
    EXPECT_EQ(Stored(memo, QStringLiteral("Width")), QStringLiteral("600"));
    EXPECT_EQ(Stored(memo, QStringLiteral("Height")), QStringLiteral("450"));
    // Writing in memo mode leaves the script section untouched.
    EXPECT_EQ(Stored(QString::fromLatin1(kScriptSection), QStringLiteral("Left")), QStringLiteral("(none)"));
}

TEST_F(MemoDialog, ADialogThatNeverShowedWritesNoPlace)
{
    const TOwned<TfrmLumMemo> dialog(new TfrmLumMemo(nullptr));
    // A dialog that was never shown has no place of its own, so nothing is stored.
    dialog->WritePlace();
    EXPECT_EQ(Stored(QString::fromLatin1(kMemoSection), QStringLiteral("Left")), QStringLiteral("(none)"));
}

TEST_F(MemoDialog, ScriptModeKeepsItsOwnPlaceUnderScript)
{
    const QString memo = QString::fromLatin1(kMemoSection);
    const QString script = QString::fromLatin1(kScriptSection);
    Store(memo, QStringLiteral("Left"), QStringLiteral("11"));
    Store(script, QStringLiteral("Left"), QStringLiteral("222"));
    Store(script, QStringLiteral("Width"), QStringLiteral("520"));

    TOwned<TfrmLumMemo> dialog = Shown();
    // Memo mode reads the memo section's Left of 11.
    EXPECT_EQ(dialog->Left(), 11);
    // Switching to script mode re-reads the place from the script section: Left 222 and Width 520.
    dialog->SetScriptMode();
    EXPECT_EQ(dialog->Section(), script);
    EXPECT_EQ(dialog->Left(), 222);
    EXPECT_EQ(dialog->Width(), 520);
    dialog->SetLeft(333);
    dialog->WritePlace();
    EXPECT_EQ(Stored(script, QStringLiteral("Left")), QStringLiteral("333"));
    // Writing in script mode changes only the script section; the memo section keeps 11.
    EXPECT_EQ(Stored(memo, QStringLiteral("Left")), QStringLiteral("11"));
}

// Script mode asks every editor for VBScript; the plain memo ignores it and
// the dialog says "VB Script" all the same.
TEST_F(MemoDialog, ScriptModeWithEitherEditorClass)
{
    struct Case {
        const char* sentence;
        bool codeEdit;
        const char* highlighter;
    };
    const Case cases[] = {
        {"the plain memo has no language", false, "Standard memo"},
        {"the code editor highlights VBScript", true, "MS VBScript"},
    };
    const TMetaClass* before = CodeEditorClass();
    for (const Case& c : cases) {
        // Installing the code editor swaps the class the dialog builds its editor from; the first
        // case keeps the plain memo class.
        if (c.codeEdit)
            InstallLumCodeEdit();
        TOwned<TfrmLumMemo> dialog(new TfrmLumMemo(nullptr));
        dialog->SetScriptMode();
        ASSERT_TRUE(dialog->CodeEditor()) << c.sentence;
        // In both cases the editor fills the client area and is parented to the dialog.
        EXPECT_EQ(dialog->Editor()->Align(), alClient) << c.sentence;
        EXPECT_EQ(dialog->Editor()->Parent(), dialog.Get()) << c.sentence;
        EXPECT_EQ(dialog->Caption(), QStringLiteral("VB Script")) << c.sentence;
        EXPECT_EQ(dialog->CodeEditor()->GetHighlighterName(), QLatin1String(c.highlighter)) << c.sentence;
        // Put the old editor class back so that the next case, and later tests, start with the
        // plain memo.
        detail::SetCodeEditorClass(before);
    }
}

// Edit: what the user leaves in the editor comes back on OK only; the place
// is written back on either button.
TEST_F(MemoDialog, OkGivesTheEditedTextAndCancelKeepsTheOld)
{
    struct Case {
        const char* sentence;
        bool ok;
        const char* expected;
    };
    const Case cases[] = {
        {"OK gives the two lines typed", true, "first line\r\nsecond line\r\n"},
        {"Cancel leaves the text as it was", false, "old"},
    };
    for (const Case& c : cases) {
        // The memo section is wiped on every pass so that the Left of 17 checked below must have
        // been written by this pass.
        TSettingsStore::Instance().DeleteKey(kBase + QStringLiteral("\\MEMO"));
        QString text = QStringLiteral("old");
        QString seen;
        // The queued callback stands in for the modal loop: it shows the dialog, edits, presses a
        // button, and returns the modal result Edit receives.
        Ui().QueueDialog([&](TCustomForm& form) {
            auto& memo = dynamic_cast<TfrmLumMemo&>(form);
            memo.Show();
            seen = memo.CodeEditor()->GetText();
            memo.CodeEditor()->SetText(QStringLiteral("first line\nsecond line"));
            memo.SetLeft(17);
            (c.ok ? memo.OkButton() : memo.CancelButton())->Click();
            return memo.ModalResult();
        });
        // Edit returns true only on OK.
        EXPECT_EQ(TfrmLumMemo::Edit(nullptr, text, false, false), c.ok) << c.sentence;
        // The editor gets the old text with a line break appended: "old" is seen as "old\r\n".
        EXPECT_EQ(seen, QStringLiteral("old\r\n")) << c.sentence;
        // On OK the two typed lines come back with CR LF breaks and a trailing CR LF; on Cancel
        // the caller's string is left as it was.
        EXPECT_EQ(text, QLatin1String(c.expected)) << c.sentence;
        // The place is written on either button, so the Left of 17 is stored even after Cancel.
        EXPECT_EQ(Stored(QString::fromLatin1(kMemoSection), QStringLiteral("Left")), QStringLiteral("17"))
            << c.sentence;
    }
}

TEST_F(MemoDialog, EscapeCancelsAndOtherKeysDoNot)
{
    TOwned<TfrmLumMemo> dialog(new TfrmLumMemo(nullptr));
    // Escape with Shift is not handled and leaves the modal result alone.
    EXPECT_FALSE(dialog->DialogKey(VK_ESCAPE, TShiftState{ssShift}));
    EXPECT_EQ(dialog->ModalResult(), mrNone);
    // Plain Escape is handled and sets the result to cancel, which closes a modal dialog.
    EXPECT_TRUE(dialog->DialogKey(VK_ESCAPE, {}));
    EXPECT_EQ(dialog->ModalResult(), mrCancel);
}

TEST_F(MemoDialog, TheBuilderButtonShowsOnlyWithABuilderAndWhenAllowed)
{
    const TOwned<TfrmLumMemo> without = Shown();
    // With no expression builder installed, the button is hidden.
    EXPECT_FALSE(without->ExprBuilderButton()->Visible());

    // The override installs a builder only for this scope and restores the previous one when it
    // ends.
    TScopedOverride<TExpressionBuilder> builder(
        ExpressionBuilder(),
        [](const QString&, QString&, TComponent*, TQREvEnvironment*, TWinControl*) { return false; });
    const TOwned<TfrmLumMemo> with = Shown();
    EXPECT_TRUE(with->ExprBuilderButton()->Visible());
    // Turning the builder off hides the button even when a builder is installed.
    with->SetExprBuilderAllowed(false);
    EXPECT_FALSE(with->ExprBuilderButton()->Visible());
}

// The builder gets the selected text under the dialog's heading, with the
// design form, its report's functions and its data sets open; an accepted
// expression replaces the selection, and the data sets close again.
TEST_F(MemoDialog, TheBuilderReplacesTheSelectionWithTheDataSetsOpenMeanwhile)
{
    new TTestMainForm(Application());
    auto* form = new TCustomLumDesignForm(Application());
    struct Case {
        const char* sentence;
        bool accept;
        const char* expected;
    };
    const Case cases[] = {
        {"an accepted expression replaces the selection", true, "a [Customer.Name + 'x'] b\r\n"},
        {"a cancelled builder leaves the text", false, "a [Customer.Name] b\r\n"},
    };
    for (const Case& c : cases) {
        QString heading, given;
        TComponent* component = nullptr;
        TQREvEnvironment* environment = nullptr;
        bool openMeanwhile = false;
        TScopedOverride<TExpressionBuilder> builder(
            ExpressionBuilder(),
            [&](const QString& h, QString& expression, TComponent* comp, TQREvEnvironment* env, TWinControl*) {
                heading = h;
                given = expression;
                component = comp;
                environment = env;
                // Records whether the form's data sets are open while the builder runs.
                openMeanwhile = form->DataSetsOpen();
                expression = QStringLiteral("Customer.Name + 'x'");
                return c.accept;
            });
        TOwned<TfrmLumMemo> dialog(new TfrmLumMemo(form));
        auto* memo = dynamic_cast<TLumStandardMemo*>(dialog->Editor());
        ASSERT_TRUE(memo);
        memo->SetText(QStringLiteral("a [Customer.Name] b"));
        // Start 3 and length 13 select "Customer.Name" in "a [Customer.Name] b": position 3 is the
        // 'C' after "a [".
        memo->SetSelStart(3);
        memo->SetSelLength(13);
        // The builder gets the selection under the fixed heading, with the design form as
        // component and the report's functions as environment.
        dialog->ExprBuilderButton()->Click();
        EXPECT_EQ(heading, QStringLiteral("Lumeno Expressionbuilder")) << c.sentence;
        EXPECT_EQ(given, QStringLiteral("Customer.Name")) << c.sentence;
        EXPECT_EQ(component, form) << c.sentence;
        EXPECT_EQ(environment, form->Report()->Functions()) << c.sentence;
        EXPECT_TRUE(openMeanwhile) << c.sentence;
        // Whether accepted or not, the data sets are closed again once the builder returns.
        EXPECT_FALSE(form->DataSetsOpen()) << c.sentence;
        // On acceptance the selection becomes "Customer.Name + 'x'"; on cancel the text stays as
        // it was, with the editor's trailing CR LF in both cases.
        EXPECT_EQ(memo->GetText(), QLatin1String(c.expected)) << c.sentence;
    }
}

TEST_F(MemoDialog, AFailingBuilderIsToldAndTheDataSetsStillClose)
{
    new TTestMainForm(Application());
    auto* form = new TCustomLumDesignForm(Application());
    TScopedOverride<TExpressionBuilder> builder(ExpressionBuilder(),
                                                [](const QString&, QString&, TComponent*, TQREvEnvironment*,
                                                   TWinControl*) -> bool { throw Exception(QStringLiteral("boom")); });
    // Answers the message box the dialog shows for the exception, so the test does not wait for
    // input.
    Ui().QueueMessageResult(IDOK);
    TOwned<TfrmLumMemo> dialog(new TfrmLumMemo(form));
    dialog->ExprBuilderButton()->Click();
    ASSERT_EQ(Ui().Messages().size(), 1);
    // The message carries the exception's text.
    EXPECT_EQ(Ui().Messages().first().text, QStringLiteral("boom"));
    // The data sets are closed even though the builder threw.
    EXPECT_FALSE(form->DataSetsOpen());
}

}  // namespace
}  // namespace lum::test
