// The OK/Cancel form scripts build their dialogs on.
#include "document/translation.h"
#include "framework/controls/button.h"
#include "framework/controls/check_box.h"
#include "framework/controls/custom_controls.h"
#include "framework/controls/edit.h"
#include "framework/system/paths.h"
#include "scripting/ok_cancel_form.h"
#include "tests/scripting/script_fixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace lum::test {

TEST(OkCancelForm, OkAndCancelEndTheDialogFromTheRightEndOfTheBottomStrip)
{
    TOwned<TfrmLumOkCancel> form(new TfrmLumOkCancel(nullptr));
    TButton* ok = form->OkButton();
    TButton* cancel = form->CancelButton();
    EXPECT_EQ(form->FindComponent(QStringLiteral("OKBtn")), ok);
    EXPECT_EQ(form->FindComponent(QStringLiteral("CancelBtn")), cancel);
    EXPECT_EQ(ok->ModalResult(), mrOk);
    EXPECT_TRUE(ok->Default());
    EXPECT_EQ(cancel->ModalResult(), mrCancel);
    EXPECT_TRUE(cancel->Cancel());
    EXPECT_EQ(form->ButtonPanel()->Align(), alBottom);
    EXPECT_EQ(ok->Parent(), form->ButtonPanel());
    EXPECT_LT(ok->Left() + ok->Width(), cancel->Left());
    EXPECT_EQ(cancel->Left() + cancel->Width(), form->ClientWidth() - 8);
    // The buttons follow the form's width.
    form->SetClientWidth(500);
    EXPECT_EQ(cancel->Left() + cancel->Width(), 500 - 8);
    EXPECT_LT(ok->Left() + ok->Width(), cancel->Left());

    ok->Click();
    EXPECT_EQ(form->ModalResult(), mrOk);
    cancel->Click();
    EXPECT_EQ(form->ModalResult(), mrCancel);
}

TEST(OkCancelForm, TwoFormsOnOneOwnerTakeNoNameTheyCouldQuarrelOver)
{
    TOwned<TForm> owner(new TForm(nullptr));
    auto* first = new TfrmLumOkCancel(owner.Get());
    auto* second = new TfrmLumOkCancel(owner.Get());
    EXPECT_EQ(first->Owner(), owner.Get());
    EXPECT_EQ(second->Owner(), owner.Get());
    EXPECT_TRUE(first->Name().isEmpty());
}

// The buttons speak the language in force, as every dialog of the program.
TEST(OkCancelForm, TheButtonsFollowTheLanguage)
{
    // The language files live in a temporary directory removed when the test ends, which is why
    // the executable path is pointed into it here and emptied again at the end.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Writes the lines joined by newlines, plus a final newline, as UTF-8; an ASSERT inside a
    // lambda returns only from the lambda, so a failed open does not stop the test itself.
    const auto write = [&dir](const char* name, const QStringList& lines) {
        QFile file(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((lines.join(u'\n') + u'\n').toUtf8());
    };
    // Layout.LNG names the language code and its display name, one per line.
    write("Layout.LNG", {"DEU", "Deutsch"});
    // A list of 267 empty lines in which only the entries at index 264 and 266 are filled, the two
    // texts the buttons are expected to show once DEU is selected.
    QStringList lines(267);
    lines[264] = QStringLiteral("&Gut");
    lines[266] = QStringLiteral("&Abbrechen");
    write("Layout.DEU", lines);
    // The language files are reached by way of the executable path, set here to a file name inside
    // the temporary directory.
    SetExecutablePath(dir.filePath(QStringLiteral("qrlumeno")));

    TOwned<TfrmLumOkCancel> form(new TfrmLumOkCancel(nullptr));
    // Before any language is selected, the built-in captions apply.
    EXPECT_EQ(form->OkButton()->Caption(), QStringLiteral("&Ok"));
    EXPECT_EQ(form->CancelButton()->Caption(), QStringLiteral("&Cancel"));
    // The language menu is built from the files before DEU is selected from it.
    BuildLanguageMenu(kLanguageBaseId, QLatin1String(kLanguagePrefix));
    QString error;
    EXPECT_TRUE(SelectLanguage(QStringLiteral("DEU"), kLanguageBaseId, &error)) << error.toStdString();
    // A form that already exists changes its captions with the selection, and a form made
    // afterwards starts in the selected language.
    EXPECT_EQ(form->OkButton()->Caption(), QStringLiteral("&Gut"));
    EXPECT_EQ(form->CancelButton()->Caption(), QStringLiteral("&Abbrechen"));
    TOwned<TfrmLumOkCancel> later(new TfrmLumOkCancel(nullptr));
    EXPECT_EQ(later->CancelButton()->Caption(), QStringLiteral("&Abbrechen"));

    // Built-in texts and an empty executable path again, so tests that follow are not left with
    // the German texts.
    UseBuiltInTexts();
    SetExecutablePath(QString());
}

// The scripted screen of 1000 by 800 makes centring checkable: with the form's width W, Left must
// be (1000 - W) / 2 in integer division, and Top likewise with 800 and the height.
TEST(OkCancelForm, ItShowsInTheMiddleOfTheScreenUnlessAScriptPlacedIt)
{
    auto ui = std::make_unique<TScriptedUiServices>();
    ui->SetScreen(QSize(1000, 800), 96);
    const TUiScope scope(std::move(ui));
    TOwned<TfrmLumOkCancel> form(new TfrmLumOkCancel(nullptr));
    form->SetClientWidth(400);  // a size alone places nothing
    form->PlaceOnScreen();
    EXPECT_EQ(form->Left(), (1000 - form->Width()) / 2);
    EXPECT_EQ(form->Top(), (800 - form->Height()) / 2);

    // Setting Left counts as a placement, so PlaceOnScreen keeps Left at 30 and leaves Top at 0
    // instead of centring the form.
    TOwned<TfrmLumOkCancel> placed(new TfrmLumOkCancel(nullptr));
    placed->SetLeft(30);
    placed->PlaceOnScreen();
    EXPECT_EQ(placed->Left(), 30);
    EXPECT_EQ(placed->Top(), 0);
}

}  // namespace lum::test

namespace lum::test {

// The script's controls come after the buttons, yet the dialog opens on the
// first of them, and Tab reaches the buttons last.
TEST(OkCancelForm, ItOpensOnTheScriptsFirstControlAndTabReachesTheButtonsLast)
{
    // The script's controls are made after the buttons; PrepareShowModal passes over the hidden
    // edit and activates the first visible one, while the tab order still puts OK and then Cancel
    // at its end.
    const TUiScope scope(std::make_unique<TScriptedUiServices>());
    TOwned<TfrmLumOkCancel> form(new TfrmLumOkCancel(nullptr));
    auto* hidden = new TEdit(form.Get());
    hidden->SetParent(form.Get());
    hidden->SetVisible(false);
    auto* edit = new TEdit(form.Get());
    edit->SetParent(form.Get());
    auto* check = new TCheckBox(form.Get());
    check->SetParent(form.Get());
    form->PrepareShowModal();
    EXPECT_EQ(form->ActiveControl(), edit);
    // GetTabOrderList fills the vector; at least three entries are required before indexing back
    // from its end.
    std::vector<TWinControl*> order;
    form->GetTabOrderList(order);
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order.back(), form->CancelButton());
    EXPECT_EQ(order[order.size() - 2], form->OkButton());

    // A control the script made active stays so.
    TOwned<TfrmLumOkCancel> chosen(new TfrmLumOkCancel(nullptr));
    auto* first = new TEdit(chosen.Get());
    first->SetParent(chosen.Get());
    auto* second = new TEdit(chosen.Get());
    second->SetParent(chosen.Get());
    chosen->SetActiveControl(second);
    chosen->PrepareShowModal();
    EXPECT_EQ(chosen->ActiveControl(), second);

    // Without controls of its own it opens on OK.
    TOwned<TfrmLumOkCancel> bare(new TfrmLumOkCancel(nullptr));
    // With no controls of its own the form's first choice is the OK button.
    bare->PrepareShowModal();
    EXPECT_EQ(bare->ActiveControl(), bare->OkButton());
}

}  // namespace lum::test
