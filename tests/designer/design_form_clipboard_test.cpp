// The component clipboard on the real system clipboard (offscreen): copy
// writes the selected controls of the first one's parent as text blocks in
// selection order; paste chooses the parent by the first block's class and
// the selection, refuses reports, forms and unknown classes anywhere in the
// text, and treats the text as input: a broken or oversized text pastes
// nothing and says so once, a skipped property is told and the rest pasted.
#include "designer/design_form.h"
#include "designer/design_form_clipboard.h"
#include "designer/ui/lum_design.h"
#include "designer_fixture.h"
#include "main_form_double.h"

#include "engine/printables/shapes.h"
#include "framework/core/application.h"
#include "framework/core/cp1252.h"
#include "framework/data/data_source.h"
#include "framework/data/query.h"
#include "framework/streams/stream.h"
#include "framework/streams/text_form.h"

#include <QApplication>
#include <QClipboard>
#include <QRegularExpression>

namespace lum::test {
namespace {

// Each test gets a main form double and two design forms built alike, named by the prefixes Source
// and Target. The clipboard is cleared so text left by an earlier test cannot paste.
class ComponentClipboard : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        // Fixes the screen size and resolution before any form is made.
        Ui().SetScreen({1280, 1024}, 96);
        main_ = new TTestMainForm(Application());
        source_ = NewForm(QStringLiteral("Source"));
        target_ = NewForm(QStringLiteral("Target"));
        QApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        // Pastes set the modified flag, so it is cleared on both forms before the base teardown
        // runs.
        for (TfrmLumDesign* form : {source_, target_})
            form->SetModifiedFlag(false);
        DesignerTest::TearDown();
    }

    // A report with a title band holding "<prefix>A" and "<prefix>B", and a
    // detail band holding "<prefix>C".
    TfrmLumDesign* NewForm(const QString& prefix)
    {
        auto* form = new TfrmLumDesign(Application());
        form->SetName(QStringLiteral("frm") + prefix);
        TQRBand* title = AddBand(form, prefix + QStringLiteral("Title"), rbTitle);
        TQRBand* detail = AddBand(form, prefix + QStringLiteral("Detail"), rbDetail);
        AddLabelTo(form, title, prefix + QStringLiteral("A"), 10);
        AddLabelTo(form, title, prefix + QStringLiteral("B"), 200);
        AddLabelTo(form, detail, prefix + QStringLiteral("C"), 300);
        // Cleared after building, so IsModified later shows only what a paste changed.
        form->SetModifiedFlag(false);
        return form;
    }
    static TQRBand* AddBand(TfrmLumDesign* form, const QString& name, TQRBandType type)
    {
        auto* band = new TQRBand(form);
        band->SetName(name);
        band->SetParent(form->Report());
        band->SetBandType(type);
        return band;
    }
    static TQRLabel* AddLabelTo(TfrmLumDesign* form, TQRBand* band, const QString& name, int left)
    {
        auto* label = new TQRLabel(form);
        label->SetName(name);
        label->SetParent(band);
        // Auto-size is off so the 90 by 20 bounds stay as set. Pasted copies are compared by Left.
        label->SetAutoSize(false);
        label->SetBounds(left, 4, 90, 20);
        label->SetCaption(name + QStringLiteral(" text"));
        return label;
    }
    template <class T = TControl>
    static T* Find(TfrmLumDesign* form, const QString& name)
    {
        // Gives null when the name is missing or the component is of another type.
        return dynamic_cast<T*>(form->FindComponent(name));
    }
    static void Select(TfrmLumDesign* form, const QStringList& names)
    {
        // Cleared first and then filled in the given order. Copy depends on that order, since the
        // first control chosen decides the parent.
        form->SelList().Clear();
        for (const QString& name : names)
            form->SelList().Add(Find(form, name));
    }
    static QStringList SelectedNames(TfrmLumDesign* form)
    {
        QStringList names;
        for (int i = 0; i < form->SelList().Count(); ++i)
            names << form->SelList().Controls(i)->Name();
        return names;
    }
    // "Name: TClass" of every block header in a clipboard text.
    static QStringList Headers(const QString& text)
    {
        // Anchored at line start with the multiline option, so indented headers of nested blocks
        // do not match. Only top-level blocks are listed.
        static const QRegularExpression header(QStringLiteral("^object (\\S+): (\\S+)\\r?$"),
                                               QRegularExpression::MultilineOption);
        QStringList found;
        for (auto it = header.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            found << match.captured(1) + QStringLiteral(": ") + match.captured(2);
        }
        return found;
    }
    static int ComponentCount(TfrmLumDesign* form) { return static_cast<int>(form->ComponentList().size()); }
    static void SetClipboard(const QString& text) { QApplication::clipboard()->setText(text); }
    static QString ClipboardText() { return QApplication::clipboard()->text(); }

    TTestMainForm* main_ = nullptr;
    TfrmLumDesign* source_ = nullptr;
    TfrmLumDesign* target_ = nullptr;
};

TEST_F(ComponentClipboard, CopiesOnlyTheControlsOnTheFirstSelectedOnesParentInSelectionOrder)
{
    // SourceB is first, so only controls on its parent, the title band, are copied. SourceC is on
    // the detail band and is dropped, while B and A keep their selection order.
    Select(source_, {"SourceB", "SourceC", "SourceA"});
    source_->CopyToClipboard();
    const QString text = ClipboardText();
    EXPECT_EQ(Headers(text), (QStringList{"SourceB: TQRLabel", "SourceA: TQRLabel"})) << "SourceC sits on another band";
    EXPECT_TRUE(text.contains(QStringLiteral("Caption = 'SourceB text'"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("SourceC")));

    // The text is the form text a reader of form files reads back.
    TMemoryStream stream(EncodeCp1252(text));
    EXPECT_EQ(ReadTextForm(stream).name, QStringLiteral("SourceB"));
    EXPECT_EQ(ReadTextForm(stream).name, QStringLiteral("SourceA"));
    EXPECT_EQ(stream.Position(), stream.Size());
}

TEST_F(ComponentClipboard, CopyWithNothingSelectedLeavesTheClipboardAsItWas)
{
    SetClipboard(QStringLiteral("keep me"));
    source_->SelList().Clear();
    // With an empty selection the copy writes nothing, so the text set before stays.
    source_->CopyToClipboard();
    EXPECT_EQ(ClipboardText(), QStringLiteral("keep me"));
}

// What the first line of a clipboard text offers to paste, and the edit
// state a selection then reports.
struct TOfferCase {
    const char* text;
    const char* className;  // empty: nothing to paste
};

// The keyword is found without regard to case and after leading white space. The class is the word
// after the name, or the only word if there is no name. inherited, objects, a first line that is
// empty, or nothing at all offers nothing.
const TOfferCase kOffers[] = {
    {"object QRLabel1: TQRLabel\r\n  Caption = 'x'\r\nend\r\n", "TQRLabel"},
    {"OBJECT QRShape2: TQRShape\nend", "TQRShape"},
    {"  object \t TQRLabel\nend", "TQRLabel"},
    {"object X", "X"},
    {"object", ""},
    {"inherited QRLabel1: TQRLabel\nend", ""},
    {"objects QRLabel1: TQRLabel", ""},
    {"plain words", ""},
    {"", ""},
    {"\nobject QRLabel1: TQRLabel", ""},
};

TEST_F(ComponentClipboard, TheFirstLineDecidesWhetherAndWhatPastes)
{
    Select(target_, {"TargetA"});
    for (const TOfferCase& c : kOffers) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(PasteClassName(text), QLatin1String(c.className)) << c.text;
        SetClipboard(text);
        // An entry offers a paste exactly when its class name is not empty.
        const bool offers = *c.className != 0;
        EXPECT_EQ(CanPaste(), offers) << c.text;
        // TargetA is selected throughout, so the edit state changes only with what the clipboard
        // offers.
        EXPECT_EQ(target_->GetEditState(), offers ? 0x3F : 0x3D) << c.text;
    }
}

// Where pasted components go, by the class of the first block and what is
// selected on the form pasted to.
struct TParentCase {
    // Also gives each instantiated test its name.
    const char* why;
    QStringList copied;    // selected on the source form and copied
    QStringList selected;  // selected on the target form when pasting
    const char* parent;    // empty: the report
};

// When two labels are selected, the first one's band decides: TargetC lies on the detail band. A
// band goes on the report whatever is selected.
const TParentCase kParents[] = {
    {"labels with nothing selected go on the report", {"SourceA", "SourceB"}, {}, ""},
    {"labels with the report selected go on the report", {"SourceA"}, {"QReport"}, ""},
    {"labels go on the selected band", {"SourceA", "SourceB"}, {"TargetDetail"}, "TargetDetail"},
    {"labels go on the band of the selected label", {"SourceA"}, {"TargetC", "TargetA"}, "TargetDetail"},
    {"a band goes on the report whatever is selected", {"SourceDetail"}, {"TargetA"}, ""},
};

class PasteParent : public ComponentClipboard, public ::testing::WithParamInterface<TParentCase> {};

TEST_P(PasteParent, FollowsTheFirstBlocksClassAndTheSelection)
{
    const TParentCase& c = GetParam();
    Select(source_, c.copied);
    source_->CopyToClipboard();
    Select(target_, c.selected);
    // QReport is no component name that Find knows, so the report itself is put in the selection
    // instead.
    if (c.selected.contains(QStringLiteral("QReport"))) {
        target_->SelList().Clear();
        target_->SelList().Add(target_->Report());
    }
    const int before = ComponentCount(target_);
    target_->PasteFromClipboard();

    // A good paste says nothing.
    EXPECT_TRUE(Ui().Messages().isEmpty());
    // The target has no Source names, so the pasted controls keep the names they were copied
    // under.
    EXPECT_EQ(SelectedNames(target_), c.copied) << "the pasted controls are selected, named as copied";
    TWinControl* expected = *c.parent ? Find<TWinControl>(target_, QLatin1String(c.parent)) : target_->Report();
    int pasted = 0;
    for (const QString& name : c.copied) {
        TControl* control = Find(target_, name);
        ASSERT_NE(control, nullptr) << qPrintable(name);
        EXPECT_EQ(control->Parent(), expected) << qPrintable(name);
        // The position is kept as copied.
        EXPECT_EQ(control->Left(), Find(source_, name)->Left());
        ++pasted;
        // A band comes with the labels it holds.
        for (TControl* child : Find<TWinControl>(source_, name)->ControlList())
            pasted += Find(target_, child->Name()) != nullptr;
    }
    EXPECT_EQ(ComponentCount(target_), before + pasted);
    EXPECT_TRUE(target_->IsModified());
}

INSTANTIATE_TEST_SUITE_P(Cases, PasteParent, ::testing::ValuesIn(kParents), NamedBy(&TParentCase::why));

// The name SourceA is still held on this form, so the copy takes the free name QRLabel1. It goes
// on the band of the selected original.
TEST_F(ComponentClipboard, PastingOnTheSameFormRenamesAndKeepsTheCopy)
{
    Select(source_, {"SourceA"});
    source_->CopyToClipboard();
    source_->PasteFromClipboard();
    ASSERT_EQ(source_->SelList().Count(), 1);
    TControl* copy = source_->SelList().Controls(0);
    EXPECT_NE(copy, Find(source_, "SourceA"));
    EXPECT_EQ(copy->Name(), QStringLiteral("QRLabel1")) << "the held name gives way to a free one";
    EXPECT_EQ(dynamic_cast<TQRLabel*>(copy)->Caption(), QStringLiteral("SourceA text"));
    EXPECT_EQ(copy->Parent(), Find(source_, "SourceTitle")) << "beside the label that was selected";
    EXPECT_TRUE(copy->IsDesigning());
}

TEST_F(ComponentClipboard, ATextWithoutANameOrFromElsewherePastesAsTheClassItNames)
{
    // A block with a class and no name, from outside the designer. Its properties are read, it
    // gets a free name, and with nothing selected it lands on the report.
    SetClipboard(QStringLiteral("object TQRShape\n  Left = 12\n  Tag = 7\nend\n"));
    target_->SelList().Clear();
    target_->PasteFromClipboard();
    ASSERT_EQ(target_->SelList().Count(), 1);
    auto* shape = dynamic_cast<TQRShape*>(target_->SelList().Controls(0));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->Left(), 12);
    EXPECT_EQ(shape->Tag(), 7);
    EXPECT_FALSE(shape->Name().isEmpty()) << "an unnamed block gets a free name";
    EXPECT_EQ(shape->Parent(), target_->Report());
}

// A query is not a control. It goes onto the form as owner even though a label is selected, a data
// source is added for it, and the selection ends up empty.
TEST_F(ComponentClipboard, ADataSetPastesOntoTheFormAndGetsItsDataSource)
{
    SetClipboard(QStringLiteral("object Orders: TQuery\n  SQL.Strings = (\n    'SELECT * FROM orders')\nend\n"));
    Select(target_, {"TargetA"});
    target_->PasteFromClipboard();
    auto* query = dynamic_cast<TQuery*>(target_->FindComponent(QStringLiteral("Orders")));
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->Owner(), target_);
    EXPECT_EQ(query->SQL()->Text().trimmed(), QStringLiteral("SELECT * FROM orders"));
    int sources = 0;
    for (TComponent* c : target_->ComponentList())
        if (auto* source = dynamic_cast<TDataSource*>(c))
            sources += source->DataSet() == query;
    EXPECT_EQ(sources, 1) << "the data set gets one data source";
    EXPECT_TRUE(SelectedNames(target_).isEmpty()) << "only controls are selected";
    EXPECT_TRUE(target_->IsModified());
}

TEST_F(ComponentClipboard, ACopiedReportDoesNotPaste)
{
    // With the report itself selected, copy writes one block of class TQReport.
    source_->SelList().Clear();
    source_->SelList().Add(source_->Report());
    source_->CopyToClipboard();
    ASSERT_EQ(Headers(ClipboardText()).size(), 1);
    EXPECT_TRUE(Headers(ClipboardText())[0].endsWith(QStringLiteral(": TQReport")));
    Select(target_, {"TargetA"});
    const int before = ComponentCount(target_);
    // Pasting it is refused: the component count, the selection and the modified flag stay as they
    // were.
    target_->PasteFromClipboard();
    EXPECT_EQ(ComponentCount(target_), before);
    EXPECT_EQ(SelectedNames(target_), QStringList{"TargetA"}) << "a refused paste leaves the selection";
    EXPECT_FALSE(target_->IsModified());
}

// Clipboard text is input from anywhere: what cannot be pasted whole pastes
// nothing and is said once.
struct TBadTextCase {
    const char* why;
    QString text;
    const char* message;  // empty: nothing said
};

// Gives depth band headers followed by as many ends. The text is well formed, only deep, so 300
// goes past the reader's limit.
QString Nested(int depth)
{
    QString text;
    for (int i = 0; i < depth; ++i)
        text += QStringLiteral("object P%1: TQRBand\n").arg(i);
    for (int i = 0; i < depth; ++i)
        text += QStringLiteral("end\n");
    return text;
}

// A valid first block, so a bad later block must still stop the whole paste.
const QString kLabel = QStringLiteral("object L1: TQRLabel\n  Left = 8\nend\n");

// A report or a form in a later block, and object alone, paste nothing and say nothing. An unknown
// class anywhere, even nested, is named in its message. The 50 MB text is refused by size, with
// the cap given as 16 MB.
const TBadTextCase kBadTexts[] = {
    {"object alone names no class", QStringLiteral("object"), ""},
    {"an unknown class", QStringLiteral("object X: TNoSuchClass\nend\n"), "Class TNoSuchClass not found"},
    {"an unknown class in a later block", kLabel + QStringLiteral("object Y: TNoSuchClass\nend\n"),
     "Class TNoSuchClass not found"},
    {"an unknown class inside a block", QStringLiteral("object B1: TQRBand\n  object Y: TNoSuchClass\n  end\nend\n"),
     "Class TNoSuchClass not found"},
    {"a report in a later block", kLabel + QStringLiteral("object R: TQReport\nend\n"), ""},
    {"a form in a later block", kLabel + QStringLiteral("object F: TForm\nend\n"), ""},
    {"a band after a label", kLabel + QStringLiteral("object B1: TQRBand\nend\n"), "Bands paste onto the report only"},
    {"a block without end", QStringLiteral("object L1: TQRLabel\n  Left = 8\n"), "*"},
    {"nesting past the reader's limit", Nested(300), "*"},
    {"a text of 50 MB",
     QStringLiteral("object L1: TQRLabel\n  Caption = '") + QString(50 * 1024 * 1024, QLatin1Char('x')) +
         QStringLiteral("'\nend\n"),
     "The clipboard text is too large to paste (50 MB; at most 16 MB)"},
};

class BadClipboardText : public ComponentClipboard, public ::testing::WithParamInterface<TBadTextCase> {};

TEST_P(BadClipboardText, PastesNothing)
{
    const TBadTextCase& c = GetParam();
    SetClipboard(c.text);
    Select(target_, {"TargetA"});
    const int before = ComponentCount(target_);
    const QString expected = QLatin1String(c.message);
    // A message box is answered only when a message is expected, so an unexpected one shows up in
    // the count.
    if (!expected.isEmpty())
        Ui().QueueMessageResult(IDOK);
    target_->PasteFromClipboard();
    EXPECT_EQ(ComponentCount(target_), before);
    EXPECT_FALSE(target_->IsModified());
    // One message at most, however many problems the text holds.
    ASSERT_EQ(Ui().Messages().size(), expected.isEmpty() ? 0 : 1);
    if (!expected.isEmpty() && expected != QLatin1String("*")) {
        EXPECT_EQ(Ui().Messages()[0].text, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadClipboardText, ::testing::ValuesIn(kBadTexts), NamedBy(&TBadTextCase::why));

TEST_F(ComponentClipboard, APropertyOfTheWrongKindIsSkippedToldAndTheRestPasted)
{
    // Left is given as a string where a number is read. Only that property is skipped, and Tag and
    // Caption still paste.
    SetClipboard(QStringLiteral("object L1: TQRLabel\n  Left = 'left'\n  Tag = 6\n  Caption = 'kept'\nend\n"));
    Select(target_, {"TargetA"});
    Ui().QueueMessageResult(IDOK);
    target_->PasteFromClipboard();
    auto* label = Find<TQRLabel>(target_, "L1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Caption(), QStringLiteral("kept"));
    EXPECT_EQ(label->Tag(), 6);
    // TargetA is selected, so the label goes on its band, the title band.
    EXPECT_EQ(label->Parent(), Find(target_, "TargetTitle"));
    ASSERT_EQ(Ui().Messages().size(), 1);
    const QStringList lines = Ui().Messages()[0].text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << qPrintable(Ui().Messages()[0].text);
    // One message of two lines: a heading and a line naming the skipped property as L1.Left.
    EXPECT_EQ(lines[0], QStringLiteral("Parts of the pasted text could not be read and were left out:"));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("L1.Left"))) << qPrintable(lines[1]);
}

}  // namespace
}  // namespace lum::test
