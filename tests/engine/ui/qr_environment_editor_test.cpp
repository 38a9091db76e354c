// The environment editor: which environment shows and which choice is
// allowed, names stored upper-cased, expressions refused while the
// environment is prepared, the builder on a row, and the "New entry" box.
#include "engine/ui/qr_environment_editor.h"

#include "engine/expr/environment.h"
#include "engine/ui/qr_expression_builder.h"
#include "framework/system/scripted_services.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace lum {
namespace {

// A missing child is reported with its object name but still returned as null. A caller that
// dereferences it then crashes after the failure message.
template <class W>
W* Child(const QWidget& parent, const char* name)
{
    W* widget = parent.findChild<W*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

QTableWidget* Grid(const QWidget& editor) { return Child<QTableWidget>(editor, "grdEnvironment"); }

// A null grid yields an empty list, so the comparison fails instead of crashing.
QStringList Column(const QTableWidget* grid, int column)
{
    QStringList cells;
    for (int row = 0; grid && row < grid->rowCount(); ++row)
        cells << grid->item(row, column)->text();
    return cells;
}

class EnvironmentEditorTest : public ::testing::Test {
protected:
    // Two local entries in order: row 0 is TAX with 7*3, row 1 is RATE with 2.
    void SetUp() override
    {
        environment_.AddExpression(QStringLiteral("TAX"), QStringLiteral("7*3"));
        environment_.AddExpression(QStringLiteral("RATE"), QStringLiteral("2"));
    }

    // The declaration order matters. ui_ binds to the heap object before scope_ takes ownership of
    // it, and the reference stays valid because the object itself does not move.
    std::unique_ptr<TScriptedUiServices> scripted_ = std::make_unique<TScriptedUiServices>();
    TScriptedUiServices& ui_ = *scripted_;
    TUiScope scope_{std::move(scripted_)};
    TQREvEnvironment environment_;
};

// Without a local environment the global one shows; without the allowing
// flag the global choice is off.
struct TChoiceCase {
    const char* sentence;
    bool withLocal;
    bool allowGlobal;
    bool localEnabled;
    bool globalEnabled;
    bool localChecked;
};

// Each row lists whether a local environment is given and whether global is allowed, then the
// expected enabled and checked states. With no local environment the local choice is off and the
// global one is checked, even when global is not allowed.
const TChoiceCase kChoices[] = {
    {"both offered, the local one first", true, true, true, true, true},
    {"only the local one", true, false, true, false, true},
    {"no local environment shows the global one", false, true, false, true, false},
    {"neither choice, the global one shown", false, false, false, false, false},
};

TEST_F(EnvironmentEditorTest, TheChoicesFollowTheEnvironmentAndTheAllowingFlag)
{
    for (const TChoiceCase& c : kChoices) {
        TQREnvironmentEditor editor(c.withLocal ? &environment_ : nullptr, c.allowGlobal, nullptr);
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("User Defined Functions Edtor"));
        auto* local = Child<QRadioButton>(editor, "rbLocal");
        auto* global = Child<QRadioButton>(editor, "rbGlobal");
        EXPECT_EQ(local->text(), QStringLiteral("&Local defines"));
        EXPECT_EQ(global->text(), QStringLiteral("&Global defines"));
        EXPECT_EQ(local->isEnabled(), c.localEnabled) << c.sentence;
        EXPECT_EQ(global->isEnabled(), c.globalEnabled) << c.sentence;
        EXPECT_EQ(local->isChecked(), c.localChecked) << c.sentence;
        EXPECT_EQ(global->isChecked(), !c.localChecked) << c.sentence;
        // The shown environment follows the checked choice, and the grid has one row per entry of
        // it.
        EXPECT_EQ(editor.Shown(), c.localChecked ? &environment_ : &QRGlobalEnvironment()) << c.sentence;
        EXPECT_EQ(Grid(editor)->rowCount(), editor.Shown()->Count()) << c.sentence;
    }
}

TEST_F(EnvironmentEditorTest, TheGridListsNamesAndExpressionsAndSwitchesEnvironments)
{
    TQREnvironmentEditor editor(&environment_, true, nullptr);
    QTableWidget* grid = Grid(editor);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Name"));
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Expression"));
    EXPECT_EQ(Column(grid, 0), QStringList({"TAX", "RATE"}));
    EXPECT_EQ(Column(grid, 1), QStringList({"7*3", "2"}));
    // Checking the other radio button alone refills the grid. APPNAME is only looked for among the
    // global names, which may hold more.
    Child<QRadioButton>(editor, "rbGlobal")->setChecked(true);
    EXPECT_TRUE(Column(grid, 0).contains(QStringLiteral("APPNAME")));
    Child<QRadioButton>(editor, "rbLocal")->setChecked(true);
    EXPECT_EQ(Column(grid, 0), QStringList({"TAX", "RATE"}));
}

TEST_F(EnvironmentEditorTest, EditedNamesAreStoredUpperCased)
{
    TQREnvironmentEditor editor(&environment_, true, nullptr);
    // Setting a cell's text is enough to store it. "Price" is written back both to the environment
    // and to the cell as PRICE.
    Grid(editor)->item(1, 0)->setText(QStringLiteral("Price"));
    EXPECT_EQ(environment_.Strings(1), QStringLiteral("PRICE"));
    EXPECT_EQ(Grid(editor)->item(1, 0)->text(), QStringLiteral("PRICE"));
    EXPECT_EQ(environment_.Expression(1), QStringLiteral("2")) << "the entry keeps its expression";
    environment_.Prepare();
    // A lower-case lookup finds the upper-cased entry once the environment is prepared.
    EXPECT_EQ(environment_.ValueOf(QStringLiteral("price")).intResult, 2);
    environment_.Unprepare();
}

TEST_F(EnvironmentEditorTest, AnExpressionEditIsRefusedWhileTheEnvironmentIsPrepared)
{
    TQREnvironmentEditor editor(&environment_, true, nullptr);
    // While prepared, the edit is rejected and the cell reverts. After Unprepare the same kind of
    // edit is accepted, and 1+1 evaluates to 2.
    environment_.Prepare();
    Grid(editor)->item(0, 1)->setText(QStringLiteral("1"));
    EXPECT_EQ(environment_.Expression(0), QStringLiteral("7*3"));
    EXPECT_EQ(Grid(editor)->item(0, 1)->text(), QStringLiteral("7*3")) << "the old expression is put back";
    environment_.Unprepare();
    Grid(editor)->item(0, 1)->setText(QStringLiteral("1+1"));
    EXPECT_EQ(environment_.Expression(0), QStringLiteral("1+1"));
    environment_.Prepare();
    EXPECT_EQ(environment_.ValueOf(QStringLiteral("TAX")).intResult, 2);
    environment_.Unprepare();
}

TEST_F(EnvironmentEditorTest, EditOpensTheBuilderHeadedWithTheRowsName)
{
    TQREnvironmentEditor editor(&environment_, true, nullptr);
    // Row 1 is RATE, so the builder is headed RATE and opens showing its expression 2.
    Grid(editor)->setCurrentCell(1, 0);
    QString heading;
    QString shown;
    // The queued answer runs in place of the modal builder when Edit opens it.
    ui_.QueueQtDialog([&](QDialog& dialog) {
        auto& builder = dynamic_cast<TQRExpressionBuilder&>(dialog);
        heading = Child<QLabel>(builder, "lblHeading")->text();
        shown = builder.Text();
        builder.SetText(QStringLiteral("RATE0 *\n2"));
        Child<QPushButton>(builder, "btnOK")->click();
        return dialog.result();
    });
    Child<QPushButton>(editor, "btnEdit")->click();
    EXPECT_EQ(heading, QStringLiteral("RATE"));
    EXPECT_EQ(shown, QStringLiteral("2"));
    // The builder's text "RATE0 *\n2" is stored without its line break, as "RATE0 *2".
    EXPECT_EQ(environment_.Expression(1), QStringLiteral("RATE0 *2"));

    // A cancelled builder keeps the expression; a double click opens it too.
    ui_.QueueQtDialog([](QDialog& dialog) {
        Child<QPushButton>(dialog, "btnCancel")->click();
        return dialog.result();
    });
    // The double-clicked row 0 (TAX) opens the builder. Cancel leaves 7*3 as it was.
    emit Grid(editor)->cellDoubleClicked(0, 1);
    EXPECT_EQ(environment_.Expression(0), QStringLiteral("7*3"));
    EXPECT_TRUE(ui_.AllAnswersUsed());
}

TEST_F(EnvironmentEditorTest, AddTakesTheNewEntryOnOkAndNothingOnCancel)
{
    TQREnvironmentEditor editor(&environment_, true, nullptr);
    QStringList captions;
    // The builder's answer is queued from inside the box's answer, before "..." is clicked,
    // because the builder opens while the box is still showing.
    ui_.QueueQtDialog([&](QDialog& box) {
        captions << box.windowTitle() << Child<QPushButton>(box, "btnOK")->text()
                 << Child<QPushButton>(box, "btnCancel")->text();
        Child<QLineEdit>(box, "edName")->setText(QStringLiteral("vat"));
        // "..." builds the expression.
        ui_.QueueQtDialog([](QDialog& builder) {
            dynamic_cast<TQRExpressionBuilder&>(builder).SetText(QStringLiteral("TAX / 3"));
            Child<QPushButton>(builder, "btnOK")->click();
            return builder.result();
        });
        Child<QPushButton>(box, "btnBuilder")->click();
        Child<QPushButton>(box, "btnOK")->click();
        return box.result();
    });
    Child<QPushButton>(editor, "btnAdd")->click();
    EXPECT_EQ(captions, QStringList({"New entry", "&OK", "&Cancel"}));
    ASSERT_EQ(environment_.Count(), 3);
    // The typed name "vat" is stored upper-cased as VAT and appended as row 2 of both the
    // environment and the grid.
    EXPECT_EQ(environment_.Strings(2), QStringLiteral("VAT"));
    EXPECT_EQ(environment_.Expression(2), QStringLiteral("TAX / 3"));
    EXPECT_EQ(Column(Grid(editor), 0), QStringList({"TAX", "RATE", "VAT"}));

    ui_.QueueQtDialog([](QDialog& box) {
        Child<QLineEdit>(box, "edName")->setText(QStringLiteral("other"));
        Child<QPushButton>(box, "btnCancel")->click();
        return box.result();
    });
    Child<QPushButton>(editor, "btnAdd")->click();
    // Cancelling the box adds nothing, even though a name was typed.
    EXPECT_EQ(environment_.Count(), 3);
    EXPECT_TRUE(ui_.AllAnswersUsed());
}

}  // namespace
}  // namespace lum
