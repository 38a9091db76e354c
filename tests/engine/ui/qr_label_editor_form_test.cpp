// The text controls' settings dialogs: they show the value, the size in
// report units and the flags; OK writes them all, an invalid size writes
// nothing and keeps the dialog open; the expression dialog adds the mask and
// the builder; Edit reaches them once the desktop installed them.
#include "engine/ui/qr_label_editor_form.h"

#include "engine/expr/environment.h"
#include "engine/model/bands.h"
#include "engine/model/paper.h"
#include "engine/model/report.h"
#include "engine/printables/expr_text.h"
#include "engine/printables/printable_editor.h"
#include "engine/printables/text_controls.h"
#include "engine/ui/qr_expression_builder.h"
#include "framework/controls/form.h"
#include "framework/core/scoped_override.h"
#include "framework/data/session.h"
#include "framework/data/table.h"
#include "framework/format/format_settings.h"
#include "framework/system/scripted_services.h"
#include "framework/system/ui/qt_services.h"
#include "tests/support/test_support.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lum {
namespace {

// Finds a descendant widget of type W by object name. A missing one is recorded as a non-fatal
// failure that carries the name, and the pointer returned is then null.
template <class W>
W* Child(const QWidget& parent, const char* name)
{
    W* widget = parent.findChild<W*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// A millimetre report on a form with a label and an expression in a band.
class LabelEditorFormTest : public ::testing::Test {
protected:
    // Builds a chain form → report → band → controls. The form is the owner given to every
    // constructor, so resetting it frees the whole tree. Because the controls sit under the
    // report, their sizes are read in the report's millimetres.
    void SetUp() override
    {
        // Switching the imperial setting off keeps the report in metric units, whatever the
        // machine's locale is.
        SetQRImperialLocale(false);
        // Invariant settings make the decimal separator '.', which texts such as "25.4" and the
        // rejected "1,5," rely on. The previous settings were captured in saved_ and are restored
        // in TearDown.
        FormatSettings() = TFormatSettings::Invariant();
        form_.Reset(new TForm(nullptr));
        form_->SetName(QStringLiteral("Form1"));
        auto* report = new TQReport(form_.Get());
        report->SetName(QStringLiteral("Report1"));
        report->SetParent(form_.Get());
        // The sizes set below are in these units. 25.4 mm is kept inside as 254 tenths, which the
        // invalid-size test compares against.
        report->SetUnits(TQRUnit::MM);
        auto* band = new TQRBand(form_.Get());
        band->SetName(QStringLiteral("Detail1"));
        band->SetParent(report);
        label_ = new TQRLabel(form_.Get());
        label_->SetName(QStringLiteral("Label1"));
        label_->SetParent(band);
        label_->SetCaption(QStringLiteral("Total"));
        expr_ = new TQRExpr(form_.Get());
        expr_->SetName(QStringLiteral("Expr1"));
        expr_->SetParent(band);
        expr_->SetExpression(QStringLiteral("1+1"));
        // Both controls get the same starting size, so the label and expression tests share the
        // numbers 25.4 and 5.
        for (TQRPrintable* p : {static_cast<TQRPrintable*>(label_), static_cast<TQRPrintable*>(expr_)}) {
            p->Size()->SetWidth(25.4);
            p->Size()->SetHeight(5);
        }
    }
    void TearDown() override
    {
        // The form goes first, so every control it owns is destroyed before the format settings
        // are put back.
        form_.Reset();
        FormatSettings() = saved_;
    }

    // These three members depend on declaration order. ui_ binds to the services while scripted_
    // still holds them, and only then does scope_ take ownership. Reordering them would bind ui_
    // through an empty pointer.
    std::unique_ptr<TScriptedUiServices> scripted_ = std::make_unique<TScriptedUiServices>();
    TScriptedUiServices& ui_ = *scripted_;
    TUiScope scope_{std::move(scripted_)};
    // Initialised when the fixture is constructed, before SetUp overwrites the global settings.
    TFormatSettings saved_ = FormatSettings();
    TOwned<TForm> form_;
    // Owned by form_; these pointers must not be used after TearDown.
    TQRLabel* label_ = nullptr;
    TQRExpr* expr_ = nullptr;
};

TEST_F(LabelEditorFormTest, ShowsTheValueTheSizeInReportUnitsAndTheFlags)
{
    // Confirms that the unit reached the control through the parent chain, before any text is
    // compared.
    ASSERT_EQ(label_->Size()->Units(), TQRUnit::MM);
    label_->SetAutoStretch(true);
    label_->SetTransparent(true);
    label_->SetAutoSize(false);
    TQRLabelEditor editor(label_);
    TQRLabelEditorForm form(editor);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Text Settings"));
    // The label dialog names its value field "Text"; the expression dialog shares the same field
    // but names it "Expression".
    EXPECT_EQ(Child<QLabel>(form, "lblValue")->text(), QStringLiteral("Text"));
    EXPECT_EQ(Child<QLineEdit>(form, "edValue")->text(), QStringLiteral("Total"));
    // The width is shown in report units, 25.4 mm, not in the 254 tenths kept inside.
    EXPECT_EQ(Child<QLineEdit>(form, "edWidth")->text(), QStringLiteral("25.4"));
    EXPECT_EQ(Child<QLineEdit>(form, "edHeight")->text(), QStringLiteral("5"));
    EXPECT_FALSE(Child<QCheckBox>(form, "cbAutoSize")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(form, "cbStretch")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(form, "cbTransparent")->isChecked());
    EXPECT_EQ(Child<QCheckBox>(form, "cbAutoSize")->text(), QStringLiteral("Autosize"));
    // Only the expression dialog creates edMask, so the label dialog must have none.
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("edMask")), nullptr);
}

TEST_F(LabelEditorFormTest, OkWritesTheTextTheSizeAndTheFlags)
{
    TQRLabelEditor editor(label_);
    TQRLabelEditorForm form(editor);
    Child<QLineEdit>(form, "edValue")->setText(QStringLiteral("Grand total"));
    Child<QLineEdit>(form, "edWidth")->setText(QStringLiteral("30"));
    Child<QLineEdit>(form, "edHeight")->setText(QStringLiteral("7.5"));
    Child<QCheckBox>(form, "cbAutoSize")->setChecked(false);
    Child<QCheckBox>(form, "cbStretch")->setChecked(true);
    Child<QCheckBox>(form, "cbTransparent")->setChecked(true);
    // Clicking OK validates the fields, writes them and accepts the dialog.
    Child<QPushButton>(form, "btnOK")->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(label_->Caption(), QStringLiteral("Grand total"));
    // Tenths of a millimetre inside.
    EXPECT_DOUBLE_EQ(label_->Size()->Native(TQRPrintableSize::kWidth), 300);
    // 7.5 mm entered becomes 75 tenths, just as 30 mm became 300.
    EXPECT_DOUBLE_EQ(label_->Size()->Native(TQRPrintableSize::kHeight), 75);
    EXPECT_FALSE(label_->AutoSize());
    EXPECT_TRUE(label_->AutoStretch());
    EXPECT_TRUE(label_->Transparent());
}

// Every value is checked before any is written.
TEST_F(LabelEditorFormTest, AnInvalidSizeShowsTheMessageAndLeavesTheControlUntouched)
{
    // Each row is a width/height pair that must fail: a word, a malformed number under the
    // invariant settings, and an empty width.
    const char* bad[][2] = {{"abc", "5"}, {"30", "1,5,"}, {"", "5"}};
    for (const auto& sizes : bad) {
        // A fresh editor and dialog for each row, so a rejected attempt leaves nothing behind for
        // the next one.
        TQRLabelEditor editor(label_);
        TQRLabelEditorForm form(editor);
        Child<QLineEdit>(form, "edValue")->setText(QStringLiteral("changed"));
        Child<QLineEdit>(form, "edWidth")->setText(QString::fromLatin1(sizes[0]));
        Child<QLineEdit>(form, "edHeight")->setText(QString::fromLatin1(sizes[1]));
        Child<QCheckBox>(form, "cbTransparent")->setChecked(true);
        const int messages = ui_.Messages().size();
        // Answers the message box that the failed validation raises, so the click returns.
        ui_.QueueMessageResult(IDOK);
        // -1 is neither Accepted nor Rejected, so a result still at -1 after the click shows that
        // the dialog neither closed nor cancelled.
        form.setResult(-1);
        Child<QPushButton>(form, "btnOK")->click();
        EXPECT_EQ(form.result(), -1) << "the dialog stays open for " << sizes[0] << "/" << sizes[1];
        // Exactly one message per rejected attempt.
        ASSERT_EQ(ui_.Messages().size(), messages + 1);
        EXPECT_TRUE(ui_.Messages().back().text.contains(QStringLiteral("is not a valid floating point value")))
            << ui_.Messages().back().text.toStdString();
        // Caption, width (254 tenths, the original 25.4 mm) and transparency are all unchanged.
        // The caption and flag are valid, yet they are not written when a size fails.
        EXPECT_EQ(label_->Caption(), QStringLiteral("Total"));
        EXPECT_DOUBLE_EQ(label_->Size()->Native(TQRPrintableSize::kWidth), 254);
        EXPECT_FALSE(label_->Transparent());
    }
}

TEST_F(LabelEditorFormTest, TheExpressionDialogWritesTheExpressionAndTheMask)
{
    expr_->SetMask(QStringLiteral("0.00"));
    expr_->SetAutoSize(false);
    // 25.40004 mm is kept as 254.0004 tenths. The checks below show that OK leaves it unrounded
    // when the width field is not edited.
    expr_->Size()->SetWidth(25.40004);
    TQRExprEditor editor(expr_);
    TQRExprEditorForm form(editor);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Expression settings"));
    EXPECT_EQ(Child<QLabel>(form, "lblValue")->text(), QStringLiteral("Expression"));
    EXPECT_EQ(Child<QLineEdit>(form, "edValue")->text(), QStringLiteral("1+1"));
    EXPECT_EQ(Child<QLineEdit>(form, "edMask")->text(), QStringLiteral("0.00"));
    Child<QLineEdit>(form, "edValue")->setText(QStringLiteral("2*3"));
    Child<QLineEdit>(form, "edMask")->setText(QStringLiteral("#,##0"));
    Child<QPushButton>(form, "btnOK")->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(expr_->Expression(), QStringLiteral("2*3"));
    EXPECT_EQ(expr_->Mask(), QStringLiteral("#,##0"));
    EXPECT_NEAR(expr_->Size()->Native(TQRPrintableSize::kWidth), 254.0004, 1e-9)
        << "an untouched size keeps its value rather than the shown digits";
}

// "..." builds over the data sets of the form that holds the control, with
// no local environment.
TEST_F(LabelEditorFormTest, TheBuilderButtonOffersTheFormsDataSets)
{
    // The SQLite file lives in a temporary directory that is removed when the test ends.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("form.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("form-setup"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE Sales (Amount INTEGER)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("form-setup"));
    // Owned by the form that holds the expression, which is what makes it one of the data sets the
    // builder lists.
    auto* sales = new TTable(form_.Get());
    sales->SetName(QStringLiteral("Sales"));
    sales->SetDatabaseName(path);
    sales->SetTableName(QStringLiteral("Sales"));

    TQRExprEditor editor(expr_);
    TQRExprEditorForm form(editor);
    QStringList dataSets;
    int variables = -1;
    // The queued handler runs in place of the builder's modal loop. It records both lists, sets a
    // new text, presses OK and hands back the dialog's result.
    ui_.QueueQtDialog([&](QDialog& dialog) {
        auto& builder = dynamic_cast<TQRExpressionBuilder&>(dialog);
        const QListWidget* list = Child<QListWidget>(builder, "lbDataSets");
        for (int i = 0; i < list->count(); ++i)
            dataSets << list->item(i)->text();
        variables = Child<QListWidget>(builder, "lbVariables")->count();
        builder.SetText(QStringLiteral("Sales.Amount"));
        Child<QPushButton>(builder, "btnOK")->click();
        return dialog.result();
    });
    Child<QPushButton>(form, "btnBuilder")->click();
    EXPECT_EQ(dataSets, QStringList({"Sales"}));
    // The variable list has only the global environment's entries, so no local names were added.
    EXPECT_EQ(variables, QRGlobalEnvironment().Count()) << "only the global names";
    // The builder's text reaches only the edit field; the control itself waits for the settings
    // dialog's OK.
    EXPECT_EQ(Child<QLineEdit>(form, "edValue")->text(), QStringLiteral("Sales.Amount"));
    EXPECT_EQ(expr_->Expression(), QStringLiteral("1+1")) << "nothing is written before OK";
    // The table is freed and the session's connection to the file closed before dir goes out of
    // scope.
    delete sales;
    Session()->CloseDatabase(path);
}

// Edit shows the dialog that fits the editor once the desktop installed
// them; headless it answers false.
TEST_F(LabelEditorFormTest, EditShowsTheFittingDialogOnceInstalled)
{
    // Clears the installed dialog hook for this test and restores it at scope end. With no hook,
    // Edit returns false and shows no dialog.
    TScopedOverride<TQRLabelSettingsDialog> none(QRLabelSettingsDialog(), nullptr);
    TQRLabelEditor labelEditor(label_);
    TQRExprEditor exprEditor(expr_);
    EXPECT_FALSE(labelEditor.Edit());
    EXPECT_EQ(ui_.QtDialogCount(), 0);

    // From here on, each Edit goes through the scripted dialog queue.
    InstallQRLabelEditorForms();
    QStringList titles;
    // Two identical handlers are consumed in order: the first by the label editor, the second by
    // the expression editor. The titles list checks that pairing.
    for (int i = 0; i < 2; ++i)
        ui_.QueueQtDialog([&](QDialog& dialog) {
            titles << dialog.windowTitle();
            Child<QLineEdit>(dialog, "edValue")->setText(QStringLiteral("'x'"));
            Child<QPushButton>(dialog, "btnOK")->click();
            return dialog.result();
        });
    EXPECT_TRUE(labelEditor.Edit());
    EXPECT_TRUE(exprEditor.Edit());
    EXPECT_EQ(titles, QStringList({"Text Settings", "Expression settings"}));
    EXPECT_EQ(label_->Caption(), QStringLiteral("'x'"));
    EXPECT_EQ(expr_->Expression(), QStringLiteral("'x'"));

    // The cancel path: the typed text is discarded and Edit returns false.
    ui_.QueueQtDialog([](QDialog& dialog) {
        Child<QLineEdit>(dialog, "edValue")->setText(QStringLiteral("never"));
        Child<QPushButton>(dialog, "btnCancel")->click();
        return dialog.result();
    });
    EXPECT_FALSE(labelEditor.Edit());
    EXPECT_EQ(label_->Caption(), QStringLiteral("'x'"));
}

// Shows the expression settings of a control for a person (or xdotool) to
// look at; prints what OK wrote.
int ShowExpressionSettings()
{
    // Real Qt services replace the scripted ones, so the dialog actually appears and waits for
    // input.
    InstallQtSystemServices();
    SetQRImperialLocale(false);
    TOwned<TForm> form(new TForm(nullptr));
    auto* report = new TQReport(form.Get());
    report->SetParent(form.Get());
    report->SetUnits(TQRUnit::MM);
    auto* band = new TQRBand(form.Get());
    band->SetParent(report);
    auto* expr = new TQRExpr(form.Get());
    expr->SetParent(band);
    expr->SetExpression(QStringLiteral("1+1"));
    TQRExprEditor editor(expr);
    const bool ok = ExecuteQRLabelEditorForm(editor);
    // One line records the outcome, the expression, the width in report units and the mask, for
    // whoever runs the child to check.
    std::printf("%s %s width=%g mask=%s\n", ok ? "OK" : "Cancel", qPrintable(expr->Expression()), expr->Size()->Width(),
                qPrintable(expr->Mask()));
    return 0;
}
// The constant exists only so the registration runs during static initialisation under the name
// "expression-settings".
const bool kShowChild = test::RegisterChild("expression-settings", &ShowExpressionSettings);

}  // namespace
}  // namespace lum
