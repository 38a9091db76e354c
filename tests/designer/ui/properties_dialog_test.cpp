// The component settings dialog on a design form's band and labels: what it
// shows, renaming with its refusals, lock bits and the expression reaching
// the control at once, the builder button, and what the caller applies after
// OK (only marked sizes, no move of a move-locked control, bad numbers kept).
#include "designer/ui/properties_dialog.h"

#include "designer/design_form.h"
#include "designer/expression_builder.h"
#include "designer/sel_list.h"
#include "engine/model/units.h"
#include "framework/core/application.h"
#include "framework/core/scoped_override.h"
#include "tests/designer/designer_fixture.h"
#include "tests/designer/main_form_double.h"
#include "tests/designer/ui/dialog_test_support.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace lum::test {
namespace {

// Each test gets a main form double, a design form, a title band named Title on the form's report,
// and two labels, First and Second, on that band.
class PropertiesDialogTest : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        // Both forms are created with Application() as their owner, so the fixture does not delete
        // them.
        main_ = new TTestMainForm(Application());
        form_ = new TCustomLumDesignForm(Application());
        band_ = new TQRBand(form_);
        band_->SetName(QStringLiteral("Title"));
        band_->SetParent(form_->Report());
        band_->SetBandType(rbTitle);
        first_ = Label(QStringLiteral("First"));
        second_ = Label(QStringLiteral("Second"));
    }
    // Auto size is turned off so the bounds 40, 10, 100, 20 stay as set.
    TQRLabel* Label(const QString& name)
    {
        auto* label = new TQRLabel(form_);
        label->SetName(name);
        label->SetParent(band_);
        label->SetAutoSize(false);
        label->SetBounds(40, 10, 100, 20);
        return label;
    }
    // Types text into a line edit as a user does and presses Enter.
    static void Type(QLineEdit* edit, const QString& text)
    {
        // selectAll makes the typed text replace the old text; with empty text, only Enter is
        // sent.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    TTestMainForm* main_ = nullptr;
    TCustomLumDesignForm* form_ = nullptr;
    TQRBand* band_ = nullptr;
    TQRLabel* first_ = nullptr;
    TQRLabel* second_ = nullptr;
};

TEST_F(PropertiesDialogTest, APrintableShowsItsNameLocksAndAllFourSizes)
{
    first_->SetHint(QStringLiteral("a hint"));
    // 0x100 lies outside the lock bits, so only the move box is checked.
    first_->SetTag(0x100 | kLockMove);
    first_->Size()->SetLeft(12.5);
    first_->Size()->SetTop(3.25);
    first_->Size()->SetWidth(40);
    first_->Size()->SetHeight(0.0625);
    TfrmProperties dialog;
    ASSERT_TRUE(dialog.Open(first_));
    EXPECT_EQ(Find<QLineEdit>(dialog, "Edit1")->text(), QStringLiteral("First"));
    EXPECT_EQ(Find<QLineEdit>(dialog, "Expression")->text(), QStringLiteral("a hint"));
    EXPECT_FALSE(Find<QLineEdit>(dialog, "Expression")->isEnabled()) << "only a band has an expression";
    EXPECT_FALSE(Find<QToolButton>(dialog, "btnBuilder")->isEnabled());
    EXPECT_FALSE(Find<QCheckBox>(dialog, "cbCantDelete")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(dialog, "cbCantEdit")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(dialog, "cbCantMove")->isChecked());
    EXPECT_TRUE(Find<QGroupBox>(dialog, "gbPosition")->isEnabled());
    // Sizes show with three decimals, so 0.0625 reads "0.063".
    const std::pair<const char*, const char*> fields[] = {
        {"edLeft", "12.500"}, {"edTop", "3.250"}, {"edWidth", "40.000"}, {"edHeight", "0.063"}};
    for (const auto& [name, text] : fields) {
        EXPECT_EQ(Find<QLineEdit>(dialog, name)->text(), QLatin1String(text)) << name;
        EXPECT_TRUE(Find<QLineEdit>(dialog, name)->isEnabled()) << name;
    }
}

TEST_F(PropertiesDialogTest, ABandOffersOnlyItsHeightAndItsExpression)
{
    band_->Size()->SetHeight(25);
    band_->SetHint(QStringLiteral("Total > 10"));
    TfrmProperties dialog;
    ASSERT_TRUE(dialog.Open(band_));
    EXPECT_TRUE(Find<QLineEdit>(dialog, "Expression")->isEnabled());
    EXPECT_EQ(Find<QLineEdit>(dialog, "Expression")->text(), QStringLiteral("Total > 10"));
    EXPECT_EQ(Find<QLineEdit>(dialog, "edHeight")->text(), QStringLiteral("25.000"));
    EXPECT_TRUE(Find<QLineEdit>(dialog, "edHeight")->isEnabled());
    // A band has only a height; the other three fields are disabled and left empty.
    for (const char* name : {"edTop", "edLeft", "edWidth"}) {
        EXPECT_FALSE(Find<QLineEdit>(dialog, name)->isEnabled()) << name;
        EXPECT_TRUE(Find<QLineEdit>(dialog, name)->text().isEmpty()) << name;
    }
}

TEST_F(PropertiesDialogTest, ANameIsTakenOnEnterOrRefusedInRedWithABeep)
{
    struct Case {
        const char* why;
        QString typed;
        bool renamed;
    };
    // A name is refused when another component has it, when it is not an identifier, when it is
    // empty, or when it is longer than 255 characters; the component's own name is accepted again.
    const Case cases[] = {
        {"a free identifier", QStringLiteral("Greeting"), true},
        {"the name of another component", QStringLiteral("Second"), false},
        {"no identifier", QStringLiteral("1st label"), false},
        {"empty", QString(), false},
        {"the longest identifier a report file holds", QString(255, QLatin1Char('x')), true},
        {"an identifier too long for a report file", QString(300, QLatin1Char('x')), false},
        {"the same name again", QStringLiteral("First"), true},
    };
    for (const Case& c : cases) {
        // The name is reset each round because the accepted cases rename the label.
        first_->SetName(QStringLiteral("First"));
        const int beeps = Ui().BeepCount();
        TfrmProperties dialog;
        ASSERT_TRUE(dialog.Open(first_));
        dialog.show();
        auto* edit = Find<QLineEdit>(dialog, "Edit1");
        edit->clear();
        Type(edit, c.typed);
        EXPECT_TRUE(dialog.isVisible()) << c.why << ": Enter renames, it does not end the dialog";
        EXPECT_EQ(first_->Name(), c.renamed ? c.typed : QStringLiteral("First")) << c.why;
        EXPECT_EQ(dialog.NameRefused(), !c.renamed) << c.why;
        // A refusal beeps exactly once and turns the field red with white text; an accepted name
        // gives the field the dialog's normal base colour.
        EXPECT_EQ(Ui().BeepCount() - beeps, c.renamed ? 0 : 1) << c.why;
        const QPalette colors = edit->palette();
        if (c.renamed) {
            EXPECT_EQ(colors.color(QPalette::Base), dialog.palette().color(QPalette::Base)) << c.why;
        } else {
            EXPECT_EQ(colors.color(QPalette::Base), QColor(255, 0, 0)) << c.why;
            EXPECT_EQ(colors.color(QPalette::Text), QColor(Qt::white)) << c.why;
        }
    }
    EXPECT_EQ(second_->Name(), QStringLiteral("Second"));
}

TEST_F(PropertiesDialogTest, LeavingTheNameFieldRenamesOnce)
{
    TfrmProperties dialog;
    ASSERT_TRUE(dialog.Open(first_));
    auto* edit = Find<QLineEdit>(dialog, "Edit1");
    edit->setText(QStringLiteral("Second"));
    // The second editingFinished with the same refused text beeps no more, so leaving the field
    // twice gives one beep.
    emit edit->editingFinished();
    emit edit->editingFinished();
    EXPECT_EQ(Ui().BeepCount(), 1) << "one refusal, one beep";
    edit->setText(QStringLiteral("Leaving"));
    // A free name entered afterwards is taken and clears NameRefused.
    emit edit->editingFinished();
    EXPECT_EQ(first_->Name(), QStringLiteral("Leaving"));
    EXPECT_FALSE(dialog.NameRefused());
}

TEST_F(PropertiesDialogTest, LockBoxesAndTheExpressionReachTheControlAtOnce)
{
    struct Case {
        const char* box;
        int bit;
    };
    // "Can't edit" is the resize lock.
    for (const Case c :
         {Case{"cbCantDelete", kLockDelete}, Case{"cbCantEdit", kLockResize}, Case{"cbCantMove", kLockMove}}) {
        band_->SetTag(0x40);
        TfrmProperties dialog;
        ASSERT_TRUE(dialog.Open(band_));
        Find<QCheckBox>(dialog, c.box)->click();
        EXPECT_EQ(band_->Tag(), 0x40 | c.bit) << c.box;
        Find<QCheckBox>(dialog, c.box)->click();
        EXPECT_EQ(band_->Tag(), 0x40) << c.box;
    }
    TfrmProperties dialog;
    ASSERT_TRUE(dialog.Open(band_));
    auto* expression = Find<QLineEdit>(dialog, "Expression");
    expression->clear();
    // No Enter is sent; the hint follows the keystrokes directly.
    QTest::keyClicks(expression, QStringLiteral("A<B"));
    EXPECT_EQ(band_->Hint(), QStringLiteral("A<B"));
}

TEST_F(PropertiesDialogTest, TheBuilderButtonEditsABandsExpressionWithTheDataSetsOpen)
{
    TfrmProperties without;
    ASSERT_TRUE(without.Open(band_));
    EXPECT_FALSE(Find<QToolButton>(without, "btnBuilder")->isEnabled()) << "no builder installed";

    struct Call {
        QString heading;
        QString expression;
        TComponent* component;
        TQREvEnvironment* environment;
        bool dataSetsOpen;
    };
    std::vector<Call> calls;
    const TScopedOverride<TExpressionBuilder> builder(
        ExpressionBuilder(),
        [&](const QString& heading, QString& expression, TComponent* component, TQREvEnvironment* environment,
            TWinControl*) {
            calls.push_back({heading, expression, component, environment, form_->DataSetsOpen()});
            expression = QStringLiteral("Amount > 100");
            return true;
        });
    band_->SetHint(QStringLiteral("Amount > 0"));
    // The active design form is set before Open, so the builder gets that form's report functions
    // and its data sets.
    main_->SetActiveDesignForm(form_);
    TfrmProperties dialog;
    ASSERT_TRUE(dialog.Open(band_));
    ASSERT_TRUE(Find<QToolButton>(dialog, "btnBuilder")->isEnabled());
    Find<QToolButton>(dialog, "btnBuilder")->click();
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_EQ(calls[0].heading, QStringLiteral("Create an expression"));
    EXPECT_EQ(calls[0].expression, QStringLiteral("Amount > 0"));
    EXPECT_EQ(calls[0].component, band_);
    EXPECT_EQ(calls[0].environment, form_->Report()->Functions());
    // The data sets are open while the builder runs and are closed again once it returns.
    EXPECT_TRUE(calls[0].dataSetsOpen);
    EXPECT_FALSE(form_->DataSetsOpen()) << "the data sets it opened are closed again";
    // The answer reaches both the field and the band's hint.
    EXPECT_EQ(Find<QLineEdit>(dialog, "Expression")->text(), QStringLiteral("Amount > 100"));
    EXPECT_EQ(band_->Hint(), QStringLiteral("Amount > 100"));

    // A label gets no builder even while one is installed.
    TfrmProperties onLabel;
    ASSERT_TRUE(onLabel.Open(first_));
    EXPECT_FALSE(Find<QToolButton>(onLabel, "btnBuilder")->isEnabled()) << "bands only";
}

TEST_F(PropertiesDialogTest, OkAppliesOnlyTheMarkedSizesThatAreNumbers)
{
    struct Case {
        const char* why;
        int tag;
        std::vector<std::pair<const char*, QString>> typed;
        double left, top, width, height;  // expected, from 10, 5, 30, 6
    };
    // Number rules as traced: "1e309" overflows and "-", "abc" and "" are not numbers, so each
    // value stays as it was; a negative left of -2 is taken but a width of -1 is not; "4,5" reads
    // as 4.5.
    const Case cases[] = {
        {"all four", 0, {{"edLeft", "11"}, {"edTop", "7.5"}, {"edWidth", "31"}, {"edHeight", "8"}}, 11, 7.5, 31, 8},
        {"untouched fields keep their values", 0, {{"edWidth", "44"}}, 10, 5, 44, 6},
        {"a move-locked control keeps its place, not its size",
         kLockMove,
         {{"edLeft", "1"}, {"edTop", "1"}, {"edWidth", "2"}, {"edHeight", "3"}},
         10,
         5,
         2,
         3},
        {"no numbers", 0, {{"edLeft", "1e309"}, {"edTop", "-"}, {"edWidth", "abc"}, {"edHeight", ""}}, 10, 5, 30, 6},
        {"no negative size", 0, {{"edLeft", "-2"}, {"edWidth", "-1"}}, -2, 5, 30, 6},
        {"a decimal comma", 0, {{"edTop", "4,5"}}, 10, 4.5, 30, 6},
    };
    for (const Case& c : cases) {
        first_->SetTag(c.tag);
        TQRPrintableSize* size = first_->Size();
        size->SetLeft(10);
        size->SetTop(5);
        size->SetWidth(30);
        size->SetHeight(6);
        // The modified flag and the selection are cleared, so the checks show that the sizes reach
        // the dialog's own control with nothing selected and that applying marks the form modified
        // even when every value is refused.
        form_->SetModifiedFlag(false);
        form_->SelList().Clear();
        TfrmProperties dialog;
        // Runs when Execute shows the dialog modally: it types into the listed fields, presses OK
        // and reports the dialog's result.
        Ui().QueueQtDialog([&](QDialog& d) {
            for (const auto& [name, text] : c.typed) {
                auto* edit = Find<QLineEdit>(d, name);
                edit->clear();
                QTest::keyClicks(edit, text);
            }
            Find<QPushButton>(d, "btnOK")->click();
            return d.result();
        });
        ASSERT_TRUE(dialog.Execute(first_)) << c.why;
        // Execute itself changes no sizes; the values take effect only when the caller applies the
        // model.
        dialog.Model().ApplyToSelection(*form_);
        EXPECT_DOUBLE_EQ(size->Left(), c.left) << c.why;
        EXPECT_DOUBLE_EQ(size->Top(), c.top) << c.why;
        EXPECT_DOUBLE_EQ(size->Width(), c.width) << c.why;
        EXPECT_DOUBLE_EQ(size->Height(), c.height) << c.why;
        EXPECT_TRUE(form_->IsModified()) << c.why;
    }
}

TEST_F(PropertiesDialogTest, ABandTakesItsNewHeight)
{
    band_->Size()->SetHeight(20);
    TfrmProperties dialog;
    ASSERT_TRUE(dialog.Open(band_));
    auto* height = Find<QLineEdit>(dialog, "edHeight");
    height->clear();
    QTest::keyClicks(height, QStringLiteral("33.5"));
    // The typed height is applied without Enter.
    dialog.Model().ApplyToSelection(*form_);
    EXPECT_DOUBLE_EQ(band_->Size()->Height(), 33.5);
}

TEST_F(PropertiesDialogTest, TheSelectionSharesOnlyWhatWasChangedHere)
{
    first_->SetTag(0);
    second_->SetTag(kLockDelete | 0x200);
    first_->SetHint(QStringLiteral("one"));
    second_->SetHint(QStringLiteral("two"));
    form_->SelList().Add(first_);
    form_->SelList().Add(second_);
    TfrmProperties dialog;
    ASSERT_TRUE(dialog.Open(first_));
    // Only the move box is changed here.
    Find<QCheckBox>(dialog, "cbCantMove")->click();
    dialog.Model().ApplyToSelection(*form_);
    EXPECT_EQ(first_->Tag(), kLockMove);
    // The tag of second_ goes from kLockDelete | 0x200 to kLockMove | 0x200: all three lock bits
    // follow the dialog, and the other bits stay.
    EXPECT_EQ(second_->Tag(), kLockMove | 0x200) << "the lock bits as set here; other bits stay";
    EXPECT_EQ(second_->Hint(), QStringLiteral("two")) << "an expression not edited here stays";
    // Applying leaves the form's lock count back at 0.
    EXPECT_EQ(form_->LockCount(), 0);
}

TEST_F(PropertiesDialogTest, TheDialogClosesWhenItsControlGoes)
{
    TfrmProperties dialog;
    Ui().QueueQtDialog([&](QDialog& d) {
        // Freeing the control while the dialog runs closes it as rejected and clears the model's
        // control.
        first_->Free();
        return d.result();
    });
    EXPECT_FALSE(dialog.Execute(first_));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.Model().Control(), nullptr);
    // Both calls run with no control left and leave the lock count at 0.
    dialog.NameEntered();  // nothing left to rename
    dialog.Model().ApplyToSelection(*form_);
    EXPECT_EQ(form_->LockCount(), 0);
}

TEST_F(PropertiesDialogTest, EveryCaptionAndHintComesFromItsText)
{
    const TNumberedLanguage language;
    // The captions are compared with the texts of the selected numbered language.
    ASSERT_TRUE(language.Selected());
    const auto text = [](int id) { return TNumberedLanguage::Text(id); };
    TfrmProperties dialog;
    EXPECT_EQ(dialog.windowTitle(), text(33562));
    const std::pair<const char*, int> labels[] = {{"lbName", 33560}, {"lbHint", 33561},  {"lbTop", 33566},
                                                  {"lbLeft", 33567}, {"lbWidth", 33568}, {"lbHeight", 33569}};
    for (const auto& [name, id] : labels)
        EXPECT_EQ(Find<QLabel>(dialog, name)->text(), text(id)) << name;
    const std::pair<const char*, int> boxes[] = {{"cbCantDelete", 33554}, {"cbCantMove", 33556}, {"cbCantEdit", 33558}};
    // Each lock box's hint is the text numbered one above its caption.
    for (const auto& [name, id] : boxes) {
        EXPECT_EQ(Find<QCheckBox>(dialog, name)->text(), text(id)) << name;
        EXPECT_EQ(Find<QCheckBox>(dialog, name)->toolTip(), text(id + 1)) << name;
    }
    EXPECT_EQ(Find<QToolButton>(dialog, "btnBuilder")->toolTip(), text(33565));
    EXPECT_EQ(Find<QPushButton>(dialog, "btnOK")->text(), text(33264));
    EXPECT_EQ(Find<QPushButton>(dialog, "btnCancel")->text(), text(33266));
}

}  // namespace
}  // namespace lum::test
