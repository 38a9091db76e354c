// The inspector's editors on real components of a design form: the editors
// are borrowed onto a panel for the selection, the real widgets are clicked
// and typed into, and the changes reach the selection as the main window
// sends them; the saved report file is the oracle.
#include "designer/ui/comp_props.h"
#include "designer/ui/large_prop.h"

#include "designer/design_form.h"
#include "designer/expression_builder.h"
#include "designer/inspector_hooks.h"
#include "designer/ui/drop_down.h"
#include "designer/ui/lum_button.h"
#include "document/lum_memo.h"
#include "document/translation.h"
#include "engine/model/controller_bands.h"
#include "engine/printables/db_text.h"
#include "engine/printables/expr_text.h"
#include "engine/printables/images.h"
#include "engine/printables/shapes.h"
#include "framework/controls/control.h"
#include "framework/core/application.h"
#include "framework/core/colors.h"
#include "framework/core/properties.h"
#include "framework/core/scoped_override.h"
#include "framework/data/table.h"
#include "framework/graphics/graphic.h"
#include "tests/designer/designer_fixture.h"
#include "tests/designer/main_form_double.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace lum {

// A control with the properties of a column header's colours and a rotated
// label's angle, for the editors whose own classes other windows bring.
class TInspectorProbe : public TControl {
    // Only the three registered properties below are shown to the inspector; the colours start as
    // blue and green and the angle as 0.
    LUM_OBJECT(TInspectorProbe, TControl)
public:
    using TControl::TControl;
    TColor ColumnColor1() const { return color1_; }
    void SetColumnColor1(TColor v) { color1_ = v; }
    TColor ColumnColor2() const { return color2_; }
    void SetColumnColor2(TColor v) { color2_ = v; }
    int Angle() const { return angle_; }
    // Every written value is also recorded, so a test can check each value an editor sent, not
    // only the last one.
    void SetAngle(int v)
    {
        angle_ = v;
        angles.push_back(v);
    }
    // History of every SetAngle value in call order, including any value a test sets itself before
    // the editors are shown.
    std::vector<int> angles;

private:
    TColor color1_ = clBlue;
    TColor color2_ = clGreen;
    int angle_ = 0;
};

// Registers the three properties by name so the inspector's editors can find them; the two colours
// are typed with TColorTypeInfo, while Angle has no explicit type.
LUM_REGISTER(TInspectorProbe, Prop("ColumnColor1", &Self::ColumnColor1, &Self::SetColumnColor1).Type(TColorTypeInfo()),
             Prop("ColumnColor2", &Self::ColumnColor2, &Self::SetColumnColor2).Type(TColorTypeInfo()),
             Prop("Angle", &Self::Angle, &Self::SetAngle))

namespace test {
namespace {

// Fixture: a main window double, a design form with one detail band holding two labels, the
// property sheet built with the enumeration texts from Ini(), and a shown panel that the sheet's
// editors are borrowed onto.
class CompPropsTest : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        main_ = new TTestMainForm(Application());
        design_ = new TCustomLumDesignForm(Application());
        design_->SetName(QStringLiteral("frmInspector"));
        band_ = new TQRBand(design_);
        band_->SetName(QStringLiteral("Detail"));
        // The band is parented to the report, so the labels placed on it are part of what the
        // report saves.
        band_->SetParent(design_->Report());
        band_->SetBandType(rbDetail);
        // The two labels differ in font name and size, so a change meant for one font property can
        // be seen leaving the others alone.
        a_ = Label(QStringLiteral("LabelA"), QStringLiteral("Arial"), 10);
        b_ = Label(QStringLiteral("LabelB"), QStringLiteral("Courier New"), 12);
        // Ini() is virtual and called here in SetUp, once the derived fixture object is complete,
        // so an override such as CompPropsIni's does take effect.
        sheet_ = std::make_unique<TfrmCompProps>(Ini());
        panel_ = std::make_unique<QWidget>();
        // The panel is sized and shown before any test selects, so the borrowed widgets are laid
        // out when the tests click them.
        panel_->resize(600, 80);
        panel_->show();
    }
    void TearDown() override
    {
        // The editors are handed back, with a null selection, before the windows they belong to go
        // away; large_ goes before sheet_ because it is built on the sheet.
        ShowPropEditors(nullptr, panel_.get(), {});
        large_.reset();
        sheet_.reset();
        panel_.reset();
        DesignerTest::TearDown();
    }
    // The INI file of the enumeration texts; none unless a test writes it.
    virtual QString Ini() { return Path(QStringLiteral("none.INI")); }

    // The label is owned by the design form, so it is saved with the report and can be found by
    // name after reading; its caption is its name.
    TQRLabel* Label(const QString& name, const QString& font, int size)
    {
        auto* label = new TQRLabel(design_);
        label->SetName(name);
        label->SetParent(band_);
        label->SetCaption(name);
        label->Font()->SetName(font);
        label->Font()->SetSize(size);
        return label;
    }
    // Same owner and parent as the labels; tests that need another parent, such as the sub-detail
    // tests, set it again afterwards.
    template <class T>
    T* Make(const QString& name)
    {
        auto* control = new T(design_);
        control->SetName(name);
        control->SetParent(band_);
        return control;
    }
    // Selects the controls in order and borrows the first one's editors,
    // each change going to the selection.
    void Select(std::initializer_list<TControl*> controls)
    {
        // Cleared first so the selection of an earlier step in the same test does not linger.
        design_->SelList().Clear();
        for (TControl* control : controls)
            design_->SelList().Add(control);
        // SelFirst resets the selection cursor, so SelNext returns the first control added, for
        // example a_ for {a_, b_}; that control fills the editors.
        design_->SelFirst();
        // The callback runs for each editor change and applies it to the whole selection, the way
        // the main window does.
        ShowPropEditors(design_->SelNext(), panel_.get(),
                        [this](TLumPropEditor* editor) { ApplyEditorToSelection(design_, editor); });
    }
    template <class T = QWidget>
    T* W(const char* name) const
    {
        // EXPECT rather than ASSERT, so a missing name is reported with that name and the test
        // goes on.
        T* widget = sheet_->WidgetAs<T>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // The click lands at (5, 5) in the widget's own coordinates, near its top-left corner.
    void Click(const char* name) { QTest::mouseClick(W(name), Qt::LeftButton, {}, QPoint(5, 5)); }
    // Picks an item of a list as a user does: the text typed, then the
    // list's change.
    void Choose(const char* list, int index)
    {
        auto* dropDown = W<TDropDown>(list);
        dropDown->SetItemIndex(index);
        // PropChanged is called after setting the index, to send the change as the list itself
        // would.
        sheet_->PropChanged(dropDown);
    }
    // The report saved and read back into a new form.
    TCustomLumDesignForm* SavedAndRead()
    {
        // A fixed name: each call overwrites the file of the call before.
        const QString file = Path(QStringLiteral("saved.LMT"));
        EXPECT_TRUE(design_->SaveToFile(file));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // The raw text is kept so tests can also check how a property was written, not only what
        // reads back.
        savedText_ = QString::fromUtf8(f.readAll());
        // A fresh form reads the file, so what its components hold shows what was written, not
        // only what is in memory.
        auto* read = new TCustomLumDesignForm(Application());
        EXPECT_TRUE(read->LoadFromFile(file));
        return read;
    }
    template <class T>
    static T* Find(TComponent* form, const char* name)
    {
        return ObjectCast<T>(form->FindComponent(QLatin1String(name)));
    }

    // The raw pointers are owned by the application or by the design form; only the two windows
    // and the panel are owned by the fixture.
    TTestMainForm* main_ = nullptr;
    TCustomLumDesignForm* design_ = nullptr;
    TQRBand* band_ = nullptr;
    TQRLabel* a_ = nullptr;
    TQRLabel* b_ = nullptr;
    std::unique_ptr<TfrmCompProps> sheet_;
    std::unique_ptr<TfrmLargeProp> large_;
    std::unique_ptr<QWidget> panel_;
    QString savedText_;
};

// ---- fonts

TEST_F(CompPropsTest, BoldOnAMultiSelectionChangesOnlyTheBoldBit)
{
    // LabelB gets italic and red first, so bold must be added to its style: it ends as {fsBold,
    // fsItalic} and stays red, while LabelA ends as {fsBold} with clWindowText.
    b_->Font()->SetStyle(TFontStyles{fsItalic});
    b_->Font()->SetColor(clRed);
    Select({a_, b_});
    Click("Bold");
    // The click alone marks the design form as modified.
    EXPECT_TRUE(design_->IsModified());

    TCustomLumDesignForm* read = SavedAndRead();
    const struct {
        const char* name;
        const char* font;
        int size;
        TFontStyles style;
        TColor color;
    } rows[] = {
        {"LabelA", "Arial", 10, TFontStyles{fsBold}, clWindowText},
        {"LabelB", "Courier New", 12, TFontStyles{fsBold, fsItalic}, clRed},
    };
    for (const auto& row : rows) {
        TQRLabel* label = Find<TQRLabel>(read, row.name);
        ASSERT_NE(label, nullptr) << row.name;
        EXPECT_EQ(label->Font()->Name(), QLatin1String(row.font)) << row.name;
        EXPECT_EQ(label->Font()->Size(), row.size) << row.name;
        EXPECT_EQ(label->Font()->Style(), row.style) << row.name;
        EXPECT_EQ(label->Font()->Color(), row.color) << row.name;
    }
}

TEST_F(CompPropsTest, TheFontSizeTakesWholeNumbersOnly)
{
    // Each typed text with the size it should leave. The size is reset to 10 before every row, so
    // 10 means the text was refused: "12.5", "-3", "0", "big" and "" all leave 10, while " 9 "
    // with spaces gives 9.
    const struct {
        const char* typed;
        int size;
    } rows[] = {
        {"14", 14}, {"12.5", 10}, {"-3", 10}, {"0", 10}, {"big", 10}, {"", 10}, {" 9 ", 9},
    };
    for (const auto& row : rows) {
        // Reset before selecting, so the editor is filled with 10 on every row.
        a_->Font()->SetSize(10);
        Select({a_});
        QLineEdit* text = W<TDropDown>("FontSize")->TextPart();
        // Selecting all and inserting replaces the whole text, as typing over it would.
        text->selectAll();
        text->insert(QLatin1String(row.typed));
        EXPECT_EQ(a_->Font()->Size(), row.size) << "typed '" << row.typed << "'";
        // The font name is checked so that a size change is seen not to reset other parts of the
        // font.
        EXPECT_EQ(a_->Font()->Name(), QStringLiteral("Arial"));
        // The editors are handed back after each row, so the next Select fills them anew.
        ShowPropEditors(nullptr, panel_.get(), {});
    }
}

TEST_F(CompPropsTest, APickedFontColourReachesEverySelectedLabel)
{
    Select({a_, b_});
    // QueueColor sets the answer the colour dialog gives at the next click; std::nullopt below
    // stands for a cancelled dialog.
    Ui().QueueColor(clRed);
    Click("FontColor");
    // The button's pen colour shows the picked colour.
    EXPECT_EQ(W<TLumButton>("FontColor")->PenColor(), clRed);
    TCustomLumDesignForm* read = SavedAndRead();
    EXPECT_EQ(Find<TQRLabel>(read, "LabelA")->Font()->Color(), clRed);
    EXPECT_EQ(Find<TQRLabel>(read, "LabelB")->Font()->Color(), clRed);
    // LabelB keeps its own size 12: only the colour went from the editors to the second label, not
    // the first label's size of 10.
    EXPECT_EQ(Find<TQRLabel>(read, "LabelB")->Font()->Size(), 12);
    // The saved text holds the colour by its name.
    EXPECT_TRUE(savedText_.contains(QStringLiteral("Font.Color = clRed")));

    // A cancelled dialog changes nothing.
    Ui().QueueColor(std::nullopt);
    Click("FontColor");
    EXPECT_EQ(a_->Font()->Color(), clRed);
}

// ---- swatches, toggles and the alignment group

TEST_F(CompPropsTest, AColumnColourSwatchWritesItsOwnPropertyOnly)
{
    auto* probe = Make<TInspectorProbe>(QStringLiteral("Probe"));
    // Registers the sheet's two column colour editors for the probe class, so the probe shows them
    // though no header component is selected.
    RegisterPropEditors(
        QStringLiteral("TInspectorProbe"),
        {sheet_->Editor(QStringLiteral("propColumnColor1")), sheet_->Editor(QStringLiteral("propColumnColor2"))});
    Select({probe});
    // Both swatches are filled from the probe's starting colours.
    EXPECT_EQ(W<TLumButton>("ColumnColor1")->PenColor(), clBlue);
    EXPECT_EQ(W<TLumButton>("ColumnColor2")->PenColor(), clGreen);
    Ui().QueueColor(clYellow);
    Click("ColumnColor2");
    EXPECT_EQ(probe->ColumnColor2(), clYellow);
    EXPECT_EQ(probe->ColumnColor1(), clBlue);
    EXPECT_EQ(W<TLumButton>("ColumnColor2")->PenColor(), clYellow);
}

TEST_F(CompPropsTest, TheAutoStretchToggleWritesStretchOnImagesAndAutoStretchOnLabels)
{
    auto* image = Make<TQRImage>(QStringLiteral("Image1"));
    Select({image});
    Click("AutoStretch");
    EXPECT_TRUE(image->Stretch());
    Select({a_});
    Click("AutoStretch");
    EXPECT_TRUE(a_->AutoStretch());
    // LabelB was not selected and keeps AutoStretch off.
    EXPECT_FALSE(b_->AutoStretch());
}

TEST_F(CompPropsTest, TheAlignmentButtonsWriteLeftRightAndCentre)
{
    // Each row's button differs from the one before, so every click is a change and is checked on
    // both labels.
    const struct {
        const char* button;
        TAlignment alignment;
    } rows[] = {{"AlignRight", taRightJustify}, {"AlignCenter", taCenter}, {"AlignLeft", taLeftJustify}};
    Select({a_, b_});
    for (const auto& row : rows) {
        Click(row.button);
        EXPECT_EQ(a_->Alignment(), row.alignment) << row.button;
        EXPECT_EQ(b_->Alignment(), row.alignment) << row.button;
    }
    // Filling presses the button of the component's value.
    b_->SetAlignment(taRightJustify);
    Select({b_});
    EXPECT_TRUE(W<TLumButton>("AlignRight")->Down());
    EXPECT_FALSE(W<TLumButton>("AlignLeft")->Down());
}

TEST_F(CompPropsTest, TheFrameOfTheFirstGoesToEverySelectedControl)
{
    Select({a_, b_});
    // The sheet holds the first selected label's own frame object, not a copy, so changes made to
    // it are seen by the editors.
    ASSERT_EQ(sheet_->CurrentFrame.Get(), a_->Frame());
    // What the frame dialog does to the first control's frame.
    a_->Frame()->SetDrawTop(true);
    a_->Frame()->SetDrawLeft(true);
    a_->Frame()->SetWidth(3);
    // Sending a change from the Frame widget copies the first control's frame to the rest of the
    // selection, as closing the dialog would.
    sheet_->PropChanged(W("Frame"));
    TCustomLumDesignForm* read = SavedAndRead();
    TQRLabel* b = Find<TQRLabel>(read, "LabelB");
    EXPECT_TRUE(b->Frame()->DrawTop());
    EXPECT_TRUE(b->Frame()->DrawLeft());
    // A side not set on LabelA stays off on LabelB.
    EXPECT_FALSE(b->Frame()->DrawBottom());
    EXPECT_EQ(b->Frame()->Width(), 3);
    // In the saved text the flag is written as True.
    EXPECT_TRUE(savedText_.contains(QStringLiteral("Frame.DrawTop = True")));
}

// The frame, brush and pen dialogs edit the first selected control's
// objects; the editors copy the result to the rest of the selection.
TEST_F(CompPropsTest, TheStyleDialogsReachEverySelectedControl)
{
    // Both widths start at 1, so seeing 4 on both shows that the dialog's value reached each
    // label.
    a_->Frame()->SetWidth(1);
    b_->Frame()->SetWidth(1);
    Select({a_, b_});
    // The queued answer sets the PenWidth spin box to 4 and accepts the dialog.
    Ui().QueueQtDialog([](QDialog& dialog) {
        dialog.findChild<QSpinBox*>(QStringLiteral("PenWidth"))->setValue(4);
        return static_cast<int>(QDialog::Accepted);
    });
    Click("Frame");
    EXPECT_EQ(a_->Frame()->Width(), 4);
    EXPECT_EQ(b_->Frame()->Width(), 4);

    auto* first = Make<TQRShape>(QStringLiteral("ShapeA"));
    auto* second = Make<TQRShape>(QStringLiteral("ShapeB"));
    Select({first, second});
    const TBrushStyle before = first->Brush()->Style();
    // Moves to the next brush style, wrapping the last one to 0 (index 2 of 3 gives 0), so the
    // style changes whenever there is more than one. activated is emitted by hand because
    // setCurrentIndex does not emit it in Qt; then OK is clicked and the dialog's own result is
    // returned.
    Ui().QueueQtDialog([](QDialog& dialog) {
        auto* style = dialog.findChild<QComboBox*>(QStringLiteral("Style"));
        const int next = (style->currentIndex() + 1) % style->count();
        style->setCurrentIndex(next);
        emit style->activated(next);
        dialog.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        return dialog.result();
    });
    Click("Brush");
    EXPECT_NE(first->Brush()->Style(), before);
    // The second shape takes the first shape's new style.
    EXPECT_EQ(second->Brush()->Style(), first->Brush()->Style());

    // Cancelled: nothing changes.
    Ui().QueueQtDialog([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    Click("Pen");
    EXPECT_EQ(second->Pen()->Style(), first->Pen()->Style());
    // Every queued answer was taken, so each of the three clicks did open its dialog.
    EXPECT_TRUE(Ui().AllAnswersUsed());
}

// ---- lists

// A component freed while its editors show: what the editors kept of it
// (its frame, its list entries) is gone with it, and a change reaches the
// components still selected.
TEST_F(CompPropsTest, EachReportingPrintableShowsItsBasesPanels)
{
    // Collects the property names registered for a class from keys shaped "Class.Property":
    // section 0 is the class and the rest is the property, so "TQRLabel.Font" gives "Font".
    const auto keysOf = [](const QString& className) {
        QStringList keys;
        for (const TPropEditorEntry& entry : PropEditorRegistry())
            if (entry.key.section(u'.', 0, 0) == className)
                keys << entry.key.section(u'.', 1);
        return keys;
    };
    // Each base class is paired with its variant, made by putting "TKs" in place of the leading T,
    // so TQRLabel gives TKsQRLabel; the base must have editors, and the variant must have the same
    // ones in the same order.
    for (const char* base : {"TQRLabel", "TQRDBText", "TQRExpr", "TQRSysData", "TQRMemo", "TQRRichText",
                             "TQRDBRichText", "TQRShape", "TQRImage", "TQRDBImage"}) {
        const QString variant = QStringLiteral("TKs") + QLatin1String(base).mid(1);
        EXPECT_FALSE(keysOf(QLatin1String(base)).isEmpty()) << base;
        EXPECT_EQ(keysOf(variant), keysOf(QLatin1String(base))) << base;
    }
}

TEST_F(CompPropsTest, AComponentFreedWhileShownLeavesNothingBehind)
{
    auto* first = Make<TQRSubDetail>(QStringLiteral("SubA"));
    auto* second = Make<TQRSubDetail>(QStringLiteral("SubB"));
    // Both sub-details are moved from the band to the report.
    first->SetParent(design_->Report());
    second->SetParent(design_->Report());
    Select({second});
    // SubA is freed while SubB's editors show it at index 2 of the Master list (None, the report,
    // SubA), so choosing that entry sets no master.
    first->Free();
    Choose("Master", 2);
    EXPECT_EQ(second->Master(), nullptr) << "the freed entry chooses nothing";

    Select({a_, b_});
    // The frame of a_ is held by the sheet; freeing a_ must clear it.
    ASSERT_EQ(sheet_->CurrentFrame.Get(), a_->Frame());
    a_->Free();
    EXPECT_EQ(sheet_->CurrentFrame.Get(), nullptr);
    // A frame change sent with no frame left, and then bold, still reach the label that remains
    // selected.
    sheet_->PropChanged(W("Frame"));
    Click("Bold");
    EXPECT_TRUE(b_->Font()->Style().Contains(fsBold));
}

TEST_F(CompPropsTest, AMasterListNeverOffersTheComponentItself)
{
    auto* first = Make<TQRSubDetail>(QStringLiteral("SubA"));
    auto* second = Make<TQRSubDetail>(QStringLiteral("SubB"));
    first->SetParent(design_->Report());
    second->SetParent(design_->Report());
    Select({first});
    auto* master = W<TDropDown>("Master");
    QStringList shown;
    // Items are compared by the text ItemText returns, since an entry can carry more than it
    // shows, as "Circle|qrsCircle" showing "Circle" does below.
    for (const QString& item : master->Items())
        shown << TDropDown::ItemText(item);
    // SubA's own entry is left out, so the list holds None, the report's name and SubB.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("None"), design_->Report()->Name(), QStringLiteral("SubB")}));

    // Renamed while the list shows it, an entry still means its component.
    second->SetName(QStringLiteral("SubRenamed"));
    // Index 2 is still the renamed sub-detail's entry.
    Choose("Master", 2);
    EXPECT_EQ(first->Master(), second);
    // A valid choice does not beep.
    EXPECT_EQ(Ui().BeepCount(), 0);

    // SubB's master made SubA: a link round to itself, refused with a beep.
    Select({second});
    TComponent* before = second->Master();
    // For SubB, index 2 is SubA, whose master is already SubB, so the choice would make a loop.
    Choose("Master", 2);
    EXPECT_EQ(second->Master(), before);
    EXPECT_EQ(Ui().BeepCount(), 1);

    Select({first});
    // Index 0 is None: it clears the master and adds no beep.
    Choose("Master", 0);
    EXPECT_EQ(first->Master(), nullptr);
    EXPECT_EQ(Ui().BeepCount(), 1);
}

// Adds a table named Customers on a database made by the fixture, whose fields the lists below
// show as CUSTNO and NAME, and two database texts that are not yet bound.
class CompPropsFields : public CompPropsTest {
protected:
    void SetUp() override
    {
        CompPropsTest::SetUp();
        const QString database = CustomerDatabase(QStringLiteral("fields.db"));
        table_ = new TTable(design_);
        table_->SetName(QStringLiteral("Customers"));
        table_->SetDatabaseName(database);
        table_->SetTableName(QStringLiteral("CUSTOMER"));
        first_ = Make<TQRDBText>(QStringLiteral("DbFirst"));
        second_ = Make<TQRDBText>(QStringLiteral("DbSecond"));
    }
    TTable* table_ = nullptr;
    TQRDBText* first_ = nullptr;
    TQRDBText* second_ = nullptr;
};

TEST_F(CompPropsFields, WithoutADataSetTheNoneEntryIsSelected)
{
    Select({first_});
    auto* fields = W<TDropDown>("Fields");
    // With no data set, index 0, None, is selected; the other entries are shown as
    // "DataSet.Field".
    EXPECT_EQ(fields->ItemIndex(), 0);
    EXPECT_EQ(fields->GetText(), QStringLiteral("None"));
    EXPECT_EQ(fields->Items(), (QStringList{"None", "Customers.CUSTNO", "Customers.NAME"}));
}

TEST_F(CompPropsFields, AFieldGoesToTheFirstSelectedOnlyAndNoneKeepsTheFieldName)
{
    // SecondDb is bound to CUSTNO first, so a change that reached it would show.
    second_->SetDataSet(table_);
    second_->SetDataField(QStringLiteral("CUSTNO"));
    Select({first_, second_});
    // Index 2 is Customers.NAME: choosing it sets both the data set and the field on the first
    // text.
    Choose("Fields", 2);
    EXPECT_EQ(first_->DataSet(), table_);
    EXPECT_EQ(first_->DataField(), QStringLiteral("NAME"));
    EXPECT_EQ(second_->DataField(), QStringLiteral("CUSTNO")) << "the field list edits the first only";

    // Filled again, the entry of the data set and field is selected.
    Select({first_});
    EXPECT_EQ(W<TDropDown>("Fields")->GetText(), QStringLiteral("Customers.NAME"));
    // None clears the data set but leaves the field name NAME in place.
    Choose("Fields", 0);
    EXPECT_EQ(first_->DataSet(), nullptr);
    EXPECT_EQ(first_->DataField(), QStringLiteral("NAME"));
}

// ---- the enumeration lists and their INI file

TEST(InspectorEnumerations, ItemsFollowTheIniFile)
{
    QTemporaryDir dir;
    // Index 1 of the enumeration table is the shape type, as the next line asserts by name.
    const TEnumTexts& shapes = InspectorEnumerations()[1];
    ASSERT_EQ(shapes.typeName, QStringLiteral("TQRShapeType"));
    // Builds an INI file with 10000 filler keys placed before the only real value name, to check
    // that the match is still found after them.
    QByteArray many = "[TQRShapeType]\n";
    for (int i = 0; i < 10000; ++i)
        many += "key" + QByteArray::number(i) + "=x\n";
    many += "qrsHorLine=Horizontal\n";
    const struct {
        const char* why;
        QByteArray ini;
        QStringList items;
    } rows[] = {
        {"ShowEmpty 0 keeps only the named values",
         "[opTQRShapeType]\nShowEmpty=0\n[TQRShapeType]\nqrsCircle=Circle\n",
         {"Circle|qrsCircle"}},
        {"a missing section gives the bare names", "[Other]\nx=1\n", shapes.values},
        {"ShowEmpty that is no number counts as on",
         "[opTQRShapeType]\nShowEmpty=x\n[TQRShapeType]\nqrsCircle=Circle\n",
         {"qrsRectangle", "Circle|qrsCircle", "qrsVertLine", "qrsHorLine", "qrsTopAndBottom", "qrsRightAndLeft"}},
        {"a name that is no value of the type is passed over; any non-zero is on",
         "[opTQRShapeType]\nShowEmpty=7\n[TQRShapeType]\nqrsOval=Oval\n", shapes.values},
        {"ten thousand other keys change nothing", "[opTQRShapeType]\nShowEmpty=0\n" + many, {"Horizontal|qrsHorLine"}},
    };
    for (const auto& row : rows) {
        const QString file = dir.filePath(QStringLiteral("qrlumeno.INI"));
        QFile f(file);
        // Truncate makes each row rewrite the same file, so a shorter row leaves no tail of the
        // one before.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(row.ini);
        f.close();
        EXPECT_EQ(EnumerationItems(file, shapes), row.items) << row.why;
    }
    // A file that does not exist also gives the bare names.
    EXPECT_EQ(EnumerationItems(dir.filePath(QStringLiteral("missing.INI")), shapes), shapes.values);
}

class CompPropsIni : public CompPropsTest {
protected:
    QString Ini() override
    {
        // Written before SetUp builds the sheet: only Circle is named and ShowEmpty is 0, so the
        // Shape list holds a single item. The QFile closes when the function returns, so the text
        // is on disk by then.
        const QString file = Path(QStringLiteral("qrlumeno.INI"));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[opTQRShapeType]\nShowEmpty=0\n[TQRShapeType]\nqrsCircle=Circle\n");
        return file;
    }
};

TEST_F(CompPropsIni, TheShownTextOfAnEnumerationWritesItsValue)
{
    auto* shape = Make<TQRShape>(QStringLiteral("Shape1"));
    Select({shape});
    auto* list = W<TDropDown>("Shape");
    EXPECT_EQ(list->Items(), QStringList{QStringLiteral("Circle|qrsCircle")});
    // The shape's current value has no entry in the list, so nothing is selected.
    EXPECT_EQ(list->ItemIndex(), -1) << "a rectangle is not offered";
    // Down from no selection moves to the first item, Circle: the shape gets qrsCircle and the
    // edit shows only the text before the value.
    QTest::keyClick(list->TextPart(), Qt::Key_Down);
    EXPECT_EQ(shape->Shape(), qrsCircle);
    EXPECT_EQ(list->GetText(), QStringLiteral("Circle"));
}

// ---- the dialog buttons

TEST_F(CompPropsTest, AScriptEditWithoutTheScriptMemoStartsEmptyAndWritesNothing)
{
    // Records each dialog call as "script:" or "memo:" followed by the text the dialog was given.
    QStringList seen;
    // The hook answers with a two-line script and true, as an accepted dialog would.
    TScopedOverride<TMemoDialogHook> dialog(MemoDialogHook(), [&](TComponent*, QString& text, bool script) {
        seen << (script ? QStringLiteral("script:") : QStringLiteral("memo:")) + text;
        text = QStringLiteral("Sub InitializeReport\nEnd Sub");
        return true;
    });
    Select({design_->Report()});
    Click("Script");
    // Without the script memo, the dialog got empty text and the accepted script was not stored;
    // no memo is made and there is no beep.
    EXPECT_EQ(seen, QStringList{QStringLiteral("script:")});
    EXPECT_EQ(design_->ScriptMemo(), nullptr);
    EXPECT_EQ(Ui().BeepCount(), 0);

    // With the memo, the edit lands in it.
    TLumMemo* memo = design_->EnsureScriptMemo();
    memo->Memo()->SetText(QStringLiteral("' old"));
    // Selecting another component and then the report again fills the editors anew, so they now
    // see the memo.
    Select({a_});
    Select({design_->Report()});
    Click("Script");
    // The memo's text reaches the dialog ending in a line break, and the stored script ends in one
    // as well.
    EXPECT_EQ(seen.last(), QStringLiteral("script:' old\n"));
    EXPECT_EQ(memo->Memo()->Text(), QStringLiteral("Sub InitializeReport\nEnd Sub\n"));
}

TEST_F(CompPropsTest, AButtonWithoutItsDialogBeepsAndChangesNothing)
{
    auto* memo = Make<TQRMemo>(QStringLiteral("Memo1"));
    memo->Lines()->SetText(QStringLiteral("kept"));
    Select({memo});
    // No memo hook is installed in this test, so the click beeps once, the lines keep "kept\n" and
    // the form stays unmodified.
    Click("memo");
    EXPECT_EQ(Ui().BeepCount(), 1);
    EXPECT_EQ(memo->Lines()->Text(), QStringLiteral("kept\n"));
    EXPECT_FALSE(design_->IsModified());
}

TEST_F(CompPropsTest, TheMemoDialogsTextGoesToEverySelectedMemo)
{
    auto* first = Make<TQRMemo>(QStringLiteral("Memo1"));
    auto* second = Make<TQRMemo>(QStringLiteral("Memo2"));
    first->Lines()->SetText(QStringLiteral("one"));
    // The hook expects the design form as owner, a memo rather than a script, and the first memo's
    // text only, since the first selected control fills the dialog.
    TScopedOverride<TMemoDialogHook> dialog(MemoDialogHook(), [&](TComponent* owner, QString& text, bool script) {
        EXPECT_EQ(owner, design_);
        EXPECT_FALSE(script);
        EXPECT_EQ(text, QStringLiteral("one\n"));
        text = QStringLiteral("new\nlines");
        return true;
    });
    Select({first, second});
    Click("memo");
    // Both memos take the accepted text.
    EXPECT_EQ(first->Lines()->Text(), QStringLiteral("new\nlines\n"));
    EXPECT_EQ(second->Lines()->Text(), QStringLiteral("new\nlines\n"));
}

TEST_F(CompPropsTest, TheExpressionBuilderEditsTheExpressionUnderItsHeading)
{
    auto* expr = Make<TQRExpr>(QStringLiteral("Expr1"));
    expr->SetExpression(QStringLiteral("1+1"));
    Select({expr});
    // With no builder installed, the click beeps once.
    Click("ExprBuilder");
    EXPECT_EQ(Ui().BeepCount(), 1) << "no builder installed";

    QString heading;
    // The builder records its heading, expects the design form and the current expression, and
    // answers COUNT as accepted.
    TScopedOverride<TExpressionBuilder> builder(
        ExpressionBuilder(),
        [&](const QString& h, QString& text, TComponent* component, TQREvEnvironment*, TWinControl*) {
            heading = h;
            EXPECT_EQ(component, design_);
            EXPECT_EQ(text, QStringLiteral("1+1"));
            text = QStringLiteral("COUNT");
            return true;
        });
    Click("ExprBuilder");
    EXPECT_EQ(heading, QStringLiteral("Lumeno Expressionbuilder"));
    EXPECT_EQ(expr->Expression(), QStringLiteral("COUNT"));
    // The builder writes the component, not the edit, so the edit still shows the text it was
    // filled with.
    EXPECT_EQ(W<QLineEdit>("Expression")->text(), QStringLiteral("1+1")) << "the edit was filled before";
}

TEST_F(CompPropsTest, ThePictureButtonLoadsTheChosenFileIntoEverySelectedImage)
{
    // A 40 by 30 JPEG file, and a second file with a .jpg name that holds plain text.
    const QString jpeg = Path(QStringLiteral("photo.jpg"));
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    ASSERT_TRUE(photo.save(jpeg, "JPG"));
    const QString broken = Path(QStringLiteral("broken.jpg"));
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    auto* first = Make<TQRImage>(QStringLiteral("Image1"));
    auto* second = Make<TQRImage>(QStringLiteral("Image2"));
    Select({first, second});
    // QueueOpenFile sets the open dialog's answer at the next click: whether it was accepted, and
    // the path.
    Ui().QueueOpenFile({true, jpeg});
    Click("Picture");
    EXPECT_EQ(first->Picture()->Width(), 40);
    EXPECT_EQ(second->Picture()->Width(), 40);

    Ui().QueueOpenFile({true, broken});
    Click("Picture");
    EXPECT_EQ(first->Picture()->Width(), 40) << "a file that does not load leaves the picture";
    // A cancelled open dialog leaves the second image as it was.
    Ui().QueueOpenFile({false, QString()});
    Click("Picture");
    EXPECT_EQ(second->Picture()->Width(), 40);
}

// ---- the large property window

TEST_F(CompPropsTest, TheAngleStaysWithin0To359)
{
    // The large property window is built on the sheet, which is why TearDown frees it before the
    // sheet.
    large_ = std::make_unique<TfrmLargeProp>(sheet_.get());
    auto* probe = Make<TInspectorProbe>(QStringLiteral("Probe"));
    probe->SetAngle(200);
    // Only the large window's angle editor is registered for the probe.
    RegisterPropEditors(QStringLiteral("TInspectorProbe"), {large_->Editor(QStringLiteral("propAngle"))});
    Select({probe});
    auto* angle = large_->WidgetAs<QSpinBox>(QStringLiteral("Angle"));
    ASSERT_NE(angle, nullptr);
    EXPECT_EQ(angle->value(), 200);
    angle->selectAll();
    // Typing 400, then setting -5 and 720: every value sent to the probe must lie in 0 to 359, and
    // 720 ends as 359, the top of the range, rather than a wrapped 0.
    QTest::keyClicks(angle, QStringLiteral("400"));
    angle->setValue(-5);
    angle->setValue(720);
    for (int value : probe->angles)
        EXPECT_TRUE(value >= 0 && value <= 359) << value;
    EXPECT_EQ(probe->Angle(), 359);
    // Unregistered here, so the large window's editor is not left in the registry after this test.
    UnregisterPropEditors(large_.get());
}

TEST_F(CompPropsTest, TheBarcodeTypesAreTheThirteenInOrdinalOrder)
{
    large_ = std::make_unique<TfrmLargeProp>(sheet_.get());
    const QStringList items = large_->WidgetAs<TDropDown>(QStringLiteral("BarCodeType"))->Items();
    ASSERT_EQ(items.size(), 13);
    EXPECT_EQ(items.front(), QStringLiteral("Code39"));
    // Index 8 also checks the order in the middle of the list.
    EXPECT_EQ(items[8], QStringLiteral("EAN13"));
    EXPECT_EQ(items.back(), QStringLiteral("FIMC"));
}

// ---- registration

// The editors of each class in on-screen order, with the property each
// stands under when it is not the editor's own.
TEST_F(CompPropsTest, EachClassHasItsEditorsInOrder)
{
    large_ = std::make_unique<TfrmLargeProp>(sheet_.get());
    // Builds one string per class: each editor's object name without its first four characters
    // ("propFont" gives "Font"), with "=Property" appended when the key's property differs from
    // the editor's DefProperty, as in "AutoStretch=Stretch". Entries without an editor are
    // skipped.
    const auto row = [](const QString& className) {
        QStringList editors;
        for (const TPropEditorEntry& entry : PropEditorRegistry()) {
            const qsizetype dot = entry.key.indexOf(u'.');
            if (entry.key.left(dot) != className || !entry.editor)
                continue;
            QString name = entry.editor->objectName().mid(4);
            const QString property = entry.key.mid(dot + 1);
            if (property != entry.editor->DefProperty())
                name += u'=' + property;
            editors << name;
        }
        return editors.join(u' ');
    };
    // Lists shared by several classes, so a difference in one shows in each row that uses it.
    const QString dbText =
        "Field Mask ParentFont Font Color AlignToBand Alignment Transparent AutoSize AutoStretch Frame";
    const QString stringsBand = "AlignToBottom ParentFont Font Color HasChild ForceNewColumn ForceNewPage Frame";
    const struct {
        const char* className;
        QString editors;
    } rows[] = {
        {"TQRLabel", "Caption ParentFont Font Color AlignToBand Alignment Transparent AutoSize AutoStretch Frame"},
        {"TQRDBText", dbText},
        {"TLumQRParam", "Param " + dbText},
        {"TLumQrDbText", dbText},
        {"TQRExpr",
         "Master ParentFont Font Color AlignToBand Alignment Transparent AutoSize AutoStretch Expression "
         "ExprBuilder Mask WordWrap ResetAfterPrint Frame"},
        {"TQRSysData", "SysText Data ParentFont Font Color AlignToBand Alignment Transparent AutoSize Frame"},
        {"TQRMemo", "ParentFont Font Color AlignToBand Alignment Transparent AutoSize AutoStretch Memo Frame"},
        {"TQRRichText", "Font Color Alignment AutoStretch RTF Frame"},
        {"TLumQRRichText", "Font Color Alignment AutoStretch RTF Frame"},
        {"TQRDBRichText", "Field Font Color Alignment AutoStretch Frame"},
        {"TQRShape", "Shape Brush Pen"},
        {"TQRImage", "Picture Center AutoSize AutoStretch=Stretch Frame"},
        {"TLumQRImage", "Picture Center AutoSize AutoStretch=Stretch Frame"},
        {"TQRDBImage", "Field Center AutoSize AutoStretch=Stretch Frame"},
        {"TQrHeader",
         "HeaderStyle HeaderColor ColumnColors ColumnColor1 ColumnColor2 LineColors LineColor1 "
         "LineColor2 LineHorz LineHorzPen LineVert LineVertPen Frame"},
        {"TQrLine", "Header AutoColumns"},
        {"TQrFooter", "Header"},
        {"TQRBand", "BandType " + stringsBand},
        {"TQRStringsBand", stringsBand},
        {"TQRLoopBand", "LoopMaster " + stringsBand},
        {"TQRChildBand", "ParentBand " + stringsBand},
        {"TQRGroup", "Master " + stringsBand + " Expression ExprBuilder FooterBand"},
        {"TQRSubDetail",
         "Master DataSet AlignToBottom ParentFont Font Color HeaderBand FooterBand ForceNewColumn "
         "ForceNewPage Frame"},
        {"TQReport", "Caption=ReportTitle RptSetup Ruler Frame Script"},
        {"TQRCheckBox", "Checked"},
        {"TQRDBCheckBox", "Field"},
        {"TQRBarcode", "Field Caption=Text BarCodeType ClearZone Color=BarColor"},
        {"TQrRLabel",
         "Caption Angle ParentFont Font Color Outline HeaderColor=OutLineFillColor Transparent AutoSize "
         "Frame"},
    };
    // The names are joined with spaces, so a change in order fails the comparison just as a
    // missing editor does.
    for (const auto& r : rows)
        EXPECT_EQ(row(QLatin1String(r.className)), r.editors) << r.className;
}

TEST_F(CompPropsTest, WidgetHintsComeFromTheLanguage)
{
    EXPECT_EQ(W("Bold")->toolTip(), LngText(33197));
    EXPECT_EQ(W("sbParentFont")->toolTip(), LngText(33193));
    EXPECT_EQ(W("Fields")->toolTip(), LngText(33222));
    // The non-empty check shows that the language text was loaded, so the first comparison is not
    // two empty strings.
    EXPECT_FALSE(W("Bold")->toolTip().isEmpty());
}

}  // namespace
}  // namespace test
}  // namespace lum
