// The report wizard's window on its real widgets, offscreen with a scripted
// user: the pages it shows as Next and Back walk, the table box filled when
// entered, the field lists' buttons and double click, the labels kind's
// disabled choices, and a report built from the window and from the main
// window's command.
#include "shell/ui/report_wizard_dialog.h"

#include "designer/design_form.h"
#include "designer/ui/lum_design.h"
#include "document/program_settings.h"
#include "engine/model/bands.h"
#include "engine/model/paper.h"
#include "engine/model/report.h"
#include "engine/printables/db_text.h"
#include "framework/controls/menus.h"
#include "framework/core/application.h"
#include "framework/data/table.h"
#include "framework/system/registry.h"
#include "shell/document_commands.h"
#include "shell/ui/desktop_start_up.h"
#include "shell/ui/main_window.h"
#include "tests/designer/main_form_double.h"
#include "tests/document/support/run_test_support.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <gtest/gtest.h>

namespace lum::test {
namespace {

class ReportWizardDialogTest : public RunTest {
protected:
    void SetUp() override
    {
        RunTest::SetUp();
        // Turns the imperial locale off so every test starts from the same unit setting, whatever
        // an earlier test left behind.
        SetQRImperialLocale(false);
        // Erases the DefReport section so nothing an earlier test stored under it carries into
        // this window.
        TRegIniFile(QString::fromLatin1(kConfigBaseKey)).EraseSection(QStringLiteral("DefReport"));
        // Keeps the factory in place before replacing it, so TearDown can put it back. Every
        // design form made during the test is then a TfrmLumDesign.
        factory_ = DesignFormFactory();
        DesignFormFactory() = [](TComponent* owner) { return new TfrmLumDesign(owner); };
        // The database gets the two companies. The tests below find three fields in its Customers
        // table.
        MakeDatabase({QStringLiteral("Alpha Foods"), QStringLiteral("Bravo Tools")});
    }
    void TearDown() override
    {
        // The factory is restored before the base teardown, so later tests get the one they
        // started with.
        DesignFormFactory() = factory_;
        RunTest::TearDown();
    }

    // Searches the dialog's descendants by object name. A missing name is a non-fatal failure that
    // reports the name. The test goes on, and the caller receives nullptr.
    template <class W>
    static W* Find(const QWidget& dialog, const char* name)
    {
        W* widget = dialog.findChild<W*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    static QString PageName(const QWidget& dialog)
    {
        // The current page's object name is what the step tests compare, because the stack's
        // widget order differs from the walk order.
        return Find<QStackedWidget>(dialog, "Pages")->currentWidget()->objectName();
    }
    // Sends a synthetic FocusIn straight to the widget without moving the real focus. Handlers
    // that fill a box on entry run as if the user had tabbed into it.
    static void Enter(QWidget* widget)
    {
        QFocusEvent focus(QEvent::FocusIn);
        QCoreApplication::sendEvent(widget, &focus);
    }
    // QAbstractButton::click does nothing on a disabled button, so clicking a disabled Next or
    // Back leaves the page as it was.
    static void Click(const QWidget& dialog, const char* name) { Find<QAbstractButton>(dialog, name)->click(); }
    // The table page filled as a user fills it.
    void ChooseTable(const QWidget& dialog, const QString& table)
    {
        QComboBox* database = Find<QComboBox>(dialog, "cbTableDatabase");
        // setEditText does not emit textEdited, which only user typing does. The signal is emitted
        // by hand so the dialog's handler for a typed path runs.
        database->setEditText(dbPath_);
        emit database->lineEdit()->textEdited(dbPath_);
        QComboBox* tables = Find<QComboBox>(dialog, "cbTableName");
        // Entering the table box is what lists the tables. Without it findText below finds
        // nothing.
        Enter(tables);
        // Qt::MatchFixedString compares without case. A failed ASSERT here returns from
        // ChooseTable only, not from the calling test.
        const int index = tables->findText(table, Qt::MatchFixedString);
        ASSERT_GE(index, 0) << table.toStdString();
        tables->setCurrentIndex(index);
        // setCurrentIndex does not emit textActivated, so the choice is reported by hand as a
        // user's pick would be.
        emit tables->textActivated(tables->currentText());
    }

    TDesignFormFactory factory_;
    // Built from the live ProgramSettings() and a fresh TProgramSettings, and held for the
    // fixture's lifetime.
    TScopedOverride<TProgramSettings> settings_{ProgramSettings(), TProgramSettings()};
};

TEST_F(ReportWizardDialogTest, NextAndBackShowThePagesOfTheSteps)
{
    TTestMainForm main(nullptr);
    TfrmReportWizard dialog(&main);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Report wizard"));
    QStackedWidget* pages = Find<QStackedWidget>(dialog, "Pages");
    // The stack holds nine pages in this order. The walk below visits them in a different order
    // and never shows MasterDetail.
    ASSERT_EQ(pages->count(), 9);
    const char* names[] = {"First",  "Table",        "Query",          "Fields", "Fonts",
                           "Labels", "MasterDetail", "ReportSettings", "Last"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(pages->widget(i)->objectName(), QLatin1String(names[i]));
    QPushButton* back = Find<QPushButton>(dialog, "btnPrev");
    // On the first page there is nowhere to go back to.
    EXPECT_FALSE(back->isEnabled());

    Click(dialog, "btnNext");
    EXPECT_EQ(PageName(dialog), QStringLiteral("Table"));
    EXPECT_TRUE(back->isEnabled());
    ChooseTable(dialog, QStringLiteral("Customers"));
    // With a table as the data set, Next passes over the Query page and lands on Fields.
    Click(dialog, "btnNext");
    EXPECT_EQ(PageName(dialog), QStringLiteral("Fields"));
    QListWidget* available = Find<QListWidget>(dialog, "lbAvailable");
    ASSERT_EQ(available->count(), 3);
    const QStringList pagesWalked = [&] {
        QStringList walked;
        for (int i = 0; i < 4; ++i) {
            Click(dialog, "btnNext");
            walked << PageName(dialog);
        }
        return walked;
    }();
    // ReportSettings comes before Labels in the walk although Labels sits earlier in the stack.
    EXPECT_EQ(pagesWalked,
              (QStringList{QStringLiteral("Fonts"), QStringLiteral("ReportSettings"), QStringLiteral("Labels"),
                           QStringLiteral("Last")}));
    // On Last the Next button becomes Finish. The ampersand marks its keyboard mnemonic.
    EXPECT_EQ(Find<QPushButton>(dialog, "btnNext")->text(), QStringLiteral("&Finish"));
    // Five steps back from Last: Labels, ReportSettings, Fonts, Fields, Table.
    for (int i = 0; i < 5; ++i)
        Click(dialog, "btnPrev");
    EXPECT_EQ(PageName(dialog), QStringLiteral("Table"));
    Click(dialog, "btnPrev");
    EXPECT_EQ(PageName(dialog), QStringLiteral("First"));
    EXPECT_FALSE(back->isEnabled());
}

TEST_F(ReportWizardDialogTest, TheTableBoxIsFilledOnceWhenEntered)
{
    TTestMainForm main(nullptr);
    TfrmReportWizard dialog(&main);
    Click(dialog, "btnNext");
    QComboBox* tables = Find<QComboBox>(dialog, "cbTableName");
    // Before the box is entered, it stays empty even once a database is typed.
    EXPECT_EQ(tables->count(), 0);
    QComboBox* database = Find<QComboBox>(dialog, "cbTableDatabase");
    database->setEditText(dbPath_);
    emit database->lineEdit()->textEdited(dbPath_);
    Enter(tables);
    const int count = tables->count();
    EXPECT_GE(tables->findText(QStringLiteral("Customers"), Qt::MatchFixedString), 0);
    Enter(tables);
    // A second entry adds no duplicates: the count stays what the first entry made.
    EXPECT_EQ(tables->count(), count);
    tables->setCurrentIndex(tables->findText(QStringLiteral("Customers"), Qt::MatchFixedString));
    emit tables->textActivated(tables->currentText());
    QComboBox* indexes = Find<QComboBox>(dialog, "cbIndexName");
    Enter(indexes);
    ASSERT_GE(indexes->count(), 1);
    // The index box puts the primary entry first, ahead of any named indexes.
    EXPECT_EQ(indexes->itemText(0), QStringLiteral("[ Primary ]"));
    // Choosing the table also fills the title from its name plus " list".
    EXPECT_EQ(Find<QLineEdit>(dialog, "eTitle")->text(), QStringLiteral("Customers list"));
    // Another database empties both.
    emit database->lineEdit()->textEdited(QStringLiteral("Other"));
    EXPECT_EQ(tables->count(), 0);
    EXPECT_EQ(indexes->count(), 0);
}

TEST_F(ReportWizardDialogTest, TheFieldButtonsAndADoubleClickMoveFields)
{
    TTestMainForm main(nullptr);
    TfrmReportWizard dialog(&main);
    Click(dialog, "btnNext");
    ChooseTable(dialog, QStringLiteral("Customers"));
    Click(dialog, "btnNext");
    QListWidget* available = Find<QListWidget>(dialog, "lbAvailable");
    QListWidget* chosen = Find<QListWidget>(dialog, "lbChosen");
    // A double click moves the selected items, not the one clicked. With nothing selected the
    // chosen list stays empty.
    emit available->itemDoubleClicked(available->item(1));
    ASSERT_EQ(chosen->count(), 0) << "nothing selected, nothing moves";
    available->item(1)->setSelected(true);
    emit available->itemDoubleClicked(available->item(1));
    ASSERT_EQ(chosen->count(), 1);
    EXPECT_EQ(chosen->item(0)->text(), QStringLiteral("Company"));
    // Add all appends the rest in available order: Company, Id, Country.
    Click(dialog, "btnAddAll");
    EXPECT_EQ(available->count(), 0);
    ASSERT_EQ(chosen->count(), 3);
    chosen->setCurrentRow(2);
    // Country moves from row 2 to row 1, and the current row follows it, so repeated clicks keep
    // moving the same field.
    Click(dialog, "MoveUp");
    EXPECT_EQ(chosen->item(1)->text(), QStringLiteral("Country"));
    EXPECT_EQ(chosen->currentRow(), 1);
    Click(dialog, "BtnDeleteAll");
    EXPECT_EQ(chosen->count(), 0);
    EXPECT_EQ(available->count(), 3);
}

TEST_F(ReportWizardDialogTest, LabelsDisableTheArrangementAndTheFrame)
{
    TTestMainForm main(nullptr);
    TfrmReportWizard dialog(&main);
    // The labels kind is picked on the first page, before any data set is chosen.
    Click(dialog, "rbLabels");
    Click(dialog, "btnNext");
    ChooseTable(dialog, QStringLiteral("Customers"));
    Click(dialog, "btnNext");
    // A labels report forces the vertical arrangement, so the horizontal choice is disabled and
    // vertical stays checked.
    EXPECT_FALSE(Find<QAbstractButton>(dialog, "rbHorizontal")->isEnabled());
    EXPECT_TRUE(Find<QAbstractButton>(dialog, "rbVertical")->isChecked());
    EXPECT_FALSE(Find<QAbstractButton>(dialog, "Framed")->isEnabled());
    // The table, once left, hides the extra bands a labels report has none of.
    Click(dialog, "btnPrev");
    EXPECT_EQ(PageName(dialog), QStringLiteral("Table"));
    // Back from Fields lands on Table, and that page now hides the extra bands group.
    EXPECT_TRUE(Find<QWidget>(dialog, "Extrabands")->isHidden());
}

TEST_F(ReportWizardDialogTest, MasterDetailShowsItsSettingsAndStays)
{
    TTestMainForm main(nullptr);
    TfrmReportWizard dialog(&main);
    EXPECT_TRUE(Find<QWidget>(dialog, "DetailSettings")->isHidden());
    Click(dialog, "rbMasterDetail");
    Click(dialog, "btnNext");
    // Next refuses to leave the first page for a master/detail report and shows its detail
    // settings instead.
    EXPECT_EQ(PageName(dialog), QStringLiteral("First"));
    EXPECT_FALSE(Find<QWidget>(dialog, "DetailSettings")->isHidden());
}

// Leaving the SQL memo puts its text into the query; a query with
// parameters gets its Params button, which edits "Query.Params".
TEST_F(ReportWizardDialogTest, TheParamsButtonEditsTheQuerysParameters)
{
    TTestMainForm main(nullptr);
    TfrmReportWizard dialog(&main);
    Click(dialog, "rbQuery");
    Click(dialog, "btnNext");
    EXPECT_EQ(PageName(dialog), QStringLiteral("Query"));
    QPushButton* params = Find<QPushButton>(dialog, "btnParams");
    // Params stays disabled while the SQL memo holds no parameter.
    EXPECT_FALSE(params->isEnabled());
    auto* sql = Find<QPlainTextEdit>(dialog, "mSQL");
    sql->setPlainText(QStringLiteral("SELECT * FROM Customers\nWHERE Country = :Land"));
    QFocusEvent leave(QEvent::FocusOut);
    // The FocusOut is sent directly, because setPlainText alone does not hand the text to the
    // query.
    QCoreApplication::sendEvent(sql, &leave);
    EXPECT_TRUE(params->isEnabled());
    QString title;
    QStringList items;
    // Answers the next Qt dialog the program shows. The script records the editor's title and
    // every list item, then returns Accepted as if the user had closed it with OK.
    Ui().QueueQtDialog([&](QDialog& editor) {
        title = editor.windowTitle();
        for (QListWidget* list : editor.findChildren<QListWidget*>())
            for (int i = 0; i < list->count(); ++i)
                items << list->item(i)->text();
        return static_cast<int>(QDialog::Accepted);
    });
    params->click();
    EXPECT_EQ(title, QStringLiteral("Editing : Query.Params"));
    // The list shows the parameter name without its colon.
    EXPECT_EQ(items, QStringList{QStringLiteral("Land")});
}

// The main window's Report wizard command: the wizard modally, and the
// report it built becomes the active design form.
TEST_F(ReportWizardDialogTest, TheWizardCommandBuildsANewActiveReport)
{
    // The desktop installs its own dialogs: a scripted user replaces them again.
    StartUpDesktop();
    // The raw pointer stays usable after ownership moves into the scope, so the test can queue
    // scripts and read messages through it.
    auto scripted = std::make_unique<TScriptedUiServices>();
    TScriptedUiServices* user = scripted.get();
    TUiScope scope(std::move(scripted));
    // Erases the Config section so LoadConfig reads no window settings stored by an earlier test.
    TRegIniFile(QString::fromLatin1(kConfigBaseKey)).EraseSection(QStringLiteral("Config"));
    auto* main = new TfrmLumeno(Application());
    // The QPointer turns null if the window is destroyed along with the main form, so the final
    // delete only removes a window that is still alive.
    QPointer<TLumenoWindow> window = main->Window();
    main->LoadConfig();
    // Stands in for the modal wizard: Next to Table, choose Customers, Next to Fields, add all
    // three, then three Nexts to Fonts, ReportSettings and Labels.
    user->QueueQtDialog([this](QDialog& dialog) {
        Click(dialog, "btnNext");
        ChooseTable(dialog, QStringLiteral("Customers"));
        Click(dialog, "btnNext");
        Click(dialog, "btnAddAll");
        for (int i = 0; i < 3; ++i)
            Click(dialog, "btnNext");
        EXPECT_EQ(PageName(dialog), QStringLiteral("Labels"));
        // A pending length is reformatted before it is read.
        Find<QLineEdit>(dialog, "eLeft")->setText(QStringLiteral("15"));
        Click(dialog, "btnNext");
        EXPECT_EQ(Find<QLineEdit>(dialog, "eLeft")->text(), QStringLiteral("15.00"));
        // This Next is Finish on the Last page. The dialog's result is passed back as the modal
        // result.
        Click(dialog, "btnNext");
        return dialog.result();
    });
    // Runs the menu command exactly as a user's click on Report wizard would.
    main->Item(QStringLiteral("miWizard"))->Click();
    EXPECT_EQ(user->QtDialogCount(), 1);
    // No message may appear. If one does, the first one's text is printed to explain the failure.
    EXPECT_TRUE(user->Messages().empty()) << user->Messages().value(0).text.toStdString();
    TCustomLumDesignForm* form = main->ActiveDesignForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Report()->ReportTitle(), QStringLiteral("Customers list"));
    EXPECT_DOUBLE_EQ(form->Report()->Page()->LeftMargin(), 15);
    ASSERT_NE(form->Report()->BandOfKind(rbDetail), nullptr);
    EXPECT_EQ(form->Report()->BandOfKind(rbDetail)->ControlCount(), 3);
    // A built report starts modified. The flag is cleared so freeing the main form finds no
    // unsaved changes.
    EXPECT_TRUE(form->IsModified());
    form->SetModifiedFlag(false);
    main->Free();
    delete window;
}

}  // namespace
}  // namespace lum::test
