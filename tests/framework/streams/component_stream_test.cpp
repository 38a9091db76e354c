/*
 * Runs the component streaming layer end to end. A test form tree is written to text and to
 * binary, read back into a fresh root and compared. References must resolve into the copy, or into
 * another root reached through the program-wide lookup. The fixture builds an application
 * component owning DataModule1 with Table1, installs a scoped override of the global lookup that
 * searches it, and removes both in TearDown. A tolerant reader subclass collects recoverable
 * errors and renames clashing components. This lets the same bad inputs show what is skipped and
 * what the plain reader raises.
 */
#include "test_printers.h"
#include "test_components.h"

#include "framework/core/scoped_override.h"
#include "framework/streams/binary_form.h"
#include "framework/streams/component_reader.h"
#include "framework/streams/component_writer.h"
#include "framework/streams/form_convert.h"
#include "framework/streams/text_form.h"

#include <gtest/gtest.h>

#include <optional>

namespace lum {
namespace {

using test::TTestControl;
using test::TTestDataSet;
using test::TTestForm;
using test::TTestItem;
using test::TTestLabel;
using test::TTestPanel;

// A reader that records every recoverable error and goes on, accepts every
// handler name, and renames a component whose name is taken in its owner.
class TTolerantReader : public TComponentReader {
public:
    // Every message passed to Error, in order; tests check both the count and the text.
    QStringList errors;
    // Handler names the reader asked about, in order.
    QStringList methodsAsked;

protected:
    // Returning true records the error and lets reading go on. The recoverable-error tests count
    // on each bad line adding exactly one entry.
    bool Error(const QString& message) override
    {
        errors << message;
        return true;
    }
    // Reporting every name as found avoids the missing-method error. The event test shows that
    // nothing is bound all the same.
    bool FindMethod(TComponent*, const QString& name) override
    {
        methodsAsked << name;
        return true;
    }
    // Leaves the name unchanged for a component without an owner, for an empty name, and for a
    // name that is free or already held by this component. Otherwise it drops the first letter of
    // the class name and takes the first free number, so a clashing TTestLabel becomes TestLabel1,
    // or TestLabel2 if that is taken. The new name is handed back through the reference parameter.
    void SetName(TComponent* component, QString& name) override
    {
        TComponent* owner = component->Owner();
        if (!owner || name.isEmpty())
            return;
        TComponent* other = owner->FindComponent(name);
        if (!other || other == component)
            return;
        const QString base = component->ClassName().mid(1);
        for (int n = 1;; ++n)
            if (!owner->FindComponent(base + QString::number(n))) {
                name = base + QString::number(n);
                return;
            }
    }
};

class ComponentStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::RegisterTestClasses();
        app_.Reset(new TComponent(nullptr));
        TComponent* app = app_.Get();
        // The closure holds the raw application pointer, so this override must end before app_ is
        // reset.
        lookup_.emplace(&SetFindGlobalComponent, [app](const QString& name) { return app->FindComponent(name); });
        auto* module = new TTestForm(app);
        module->SetName(QStringLiteral("DataModule1"));
        table_ = new TTestDataSet(module);
        table_->SetName(QStringLiteral("Table1"));
    }

    void TearDown() override
    {
        // Ending the override first means no lookup can reach the application while it is being
        // destroyed.
        lookup_.reset();
        app_.Reset();
    }

    // Form1 with a panel holding a label full of values, a second label on
    // the form and a data set; Label1 points at Label2 (read later) and at a
    // data set of another root.
    TTestForm* BuildForm()
    {
        // form_ owns the form, so the raw pointer returned can be used for the rest of the test.
        form_.Reset(new TTestForm(nullptr));
        TTestForm* form = form_.Get();
        form->SetName(QStringLiteral("Form1"));
        form->SetCaption(QStringLiteral("Report"));
        form->SetColor(clRed);

        auto* panel = new TTestPanel(form);
        panel->SetName(QStringLiteral("Panel1"));
        // Every component is owned by the form, but Label1's parent is the panel, which is why it
        // is written nested inside Panel1.
        panel->SetParent(form);
        panel->SetLeft(8);
        panel->Font()->SetName(QStringLiteral("Courier New"));
        panel->Frame()->SetDrawTop(true);

        auto* label1 = new TTestLabel(form);
        label1->SetName(QStringLiteral("Label1"));
        label1->SetParent(panel);
        auto* label2 = new TTestLabel(form);
        label2->SetName(QStringLiteral("Label2"));
        label2->SetParent(form);
        auto* table2 = new TTestDataSet(form);
        table2->SetName(QStringLiteral("Table2"));
        table2->SetTableName(QStringLiteral("customers"));

        // Label1 gets a non-default value of every kind, so each text and binary encoding shows up
        // in the stream.
        label1->SetCaption(QStringLiteral("Hello 'world'"));
        label1->SetAlign(test::taCenter);
        label1->SetVisible(false);
        label1->Font()->SetColor(clNavy);
        label1->Font()->SetStyle({test::tsItalic});
        label1->SetFocusControl(label2);
        // table_ belongs to DataModule1, a different root, so the reference is written qualified
        // as DataModule1.Table1.
        label1->SetDataSet(table_);
        label1->Lines()->Add(QStringLiteral("first"));
        label1->Lines()->Add(QStringLiteral("second \u00e9"));
        label1->values = {1, 2, 300, -70000};
        label1->data = QByteArray("\x00\x01\x02\xFF", 4);
        static_cast<TTestItem*>(label1->Items()->Add())->SetCaption(QStringLiteral("Col A"));
        auto* item = static_cast<TTestItem*>(label1->Items()->Add());
        item->SetCaption(QStringLiteral("Col B"));
        item->SetWidth(40);
        label1->SetRatio(0.1);
        label1->SetScale(2.5f);
        label1->SetPrice(Currency::FromScaled(123456));
        label1->SetStamp(45000.25);
        label1->SetBig(int64_t{1} << 40);
        label1->SetLetter(QLatin1Char('Z'));
        label1->SetExtra(Variant(QStringLiteral("variant")));
        label1->SetStyles({test::tsBold, test::tsUnderline});
        label1->SetLevel(200);
        // A handler is set only to show that the writer leaves events out: kSampleText has no
        // OnClick line.
        label1->SetOnClick(TNotifyEvent::FromFunction([](TObject*) {}));
        label2->SetDataSet(table2);
        return form;
    }

    TOwned<TComponent> app_;
    TOwned<TTestForm> form_;
    TTestDataSet* table_ = nullptr;
    // Optional so the override can be created in SetUp and ended in TearDown before the
    // application goes away.
    std::optional<TScopedOverride<TFindGlobalComponent>> lookup_;
};

// Expected text for BuildForm's tree, byte for byte, with CRLF line ends. Quotes inside strings
// are doubled and é is written #233. Single, currency and date values carry the suffix s, c or d,
// while extended has none. Lists use parentheses, collections angle brackets and binary braces.
// Price's 123456 ten-thousandths prints as 12.3456.
const char kSampleText[] =
    "object Form1: TTestForm\r\n"
    "  Caption = 'Report'\r\n"
    "  Color = clRed\r\n"
    "  object Panel1: TTestPanel\r\n"
    "    Left = 8\r\n"
    "    Font.Name = 'Courier New'\r\n"
    "    Frame.DrawTop = True\r\n"
    "    object Label1: TTestLabel\r\n"
    "      Caption = 'Hello ''world'''\r\n"
    "      Align = taCenter\r\n"
    "      Visible = False\r\n"
    "      Font.Color = clNavy\r\n"
    "      Font.Style = [tsItalic]\r\n"
    "      Lines.Strings = (\r\n"
    "        'first'\r\n"
    "        'second '#233)\r\n"
    "      FocusControl = Label2\r\n"
    "      DataSet = DataModule1.Table1\r\n"
    "      Items = <\r\n"
    "        item\r\n"
    "          Caption = 'Col A'\r\n"
    "        end\r\n"
    "        item\r\n"
    "          Caption = 'Col B'\r\n"
    "          Width = 40\r\n"
    "        end>\r\n"
    "      Ratio = 0.1\r\n"
    "      Scale = 2.5s\r\n"
    "      Price = 12.3456c\r\n"
    "      Stamp = 45000.25d\r\n"
    "      Big = 1099511627776\r\n"
    "      Letter = 'Z'\r\n"
    "      Extra = 'variant'\r\n"
    "      Styles = [tsBold, tsUnderline]\r\n"
    "      Level = 200\r\n"
    "      Values = (\r\n"
    "        1\r\n"
    "        2\r\n"
    "        300\r\n"
    "        -70000)\r\n"
    "      Data = {\r\n"
    "        000102FF}\r\n"
    "    end\r\n"
    "  end\r\n"
    "  object Label2: TTestLabel\r\n"
    "    DataSet = Table2\r\n"
    "    Items = <>\r\n"
    "  end\r\n"
    "  object Table2: TTestDataSet\r\n"
    "    TableName = 'customers'\r\n"
    "  end\r\n"
    "end\r\n";

TEST_F(ComponentStreamTest, WriterStoresWhatDiffersFromTheDefaultsAndNeverEvents)
{
    // Comparing the full text means any change in order, default handling or event output shows as
    // a diff.
    EXPECT_EQ(ComponentToText(BuildForm()), QByteArray(kSampleText));
}

// Equal text is checked first, then the identity of each reference, which text alone cannot prove
// because a wrong component with the same name prints the same. Each component must be loaded
// exactly once and none may still be marked loading or reading.
void ExpectSameGraph(TTestForm* copy, TTestForm* original, TTestDataSet* externalTable)
{
    EXPECT_EQ(ComponentToText(copy), ComponentToText(original));
    auto* label1 = dynamic_cast<TTestLabel*>(copy->FindComponent(QStringLiteral("Label1")));
    auto* label2 = dynamic_cast<TTestLabel*>(copy->FindComponent(QStringLiteral("Label2")));
    auto* panel = dynamic_cast<TTestPanel*>(copy->FindComponent(QStringLiteral("Panel1")));
    ASSERT_TRUE(label1 && label2 && panel);
    // References point into the copy, or to the other root.
    EXPECT_EQ(label1->FocusControl(), label2);
    EXPECT_EQ(label1->DataSet(), externalTable);
    EXPECT_EQ(label2->DataSet(), copy->FindComponent(QStringLiteral("Table2")));
    EXPECT_EQ(label1->Parent(), panel);
    EXPECT_EQ(panel->Parent(), copy);
    EXPECT_EQ(label1->values, (std::vector<int64_t>{1, 2, 300, -70000}));
    EXPECT_EQ(label1->data, QByteArray("\x00\x01\x02\xFF", 4));
    EXPECT_EQ(label1->Items()->Count(), 2);
    EXPECT_EQ(label1->Price(), Currency::FromScaled(123456));
    // Events are never written, so the copy has no handler although the original had one.
    EXPECT_FALSE(label1->OnClick().Assigned());
    // Loaded once each, after the references were in place.
    EXPECT_EQ(copy->loadedCount, 1);
    EXPECT_EQ(label1->loadedCount, 1);
    EXPECT_EQ(label2->loadedCount, 1);
    EXPECT_EQ(panel->loadedCount, 1);
    EXPECT_TRUE(label1->focusSetAtLoaded);
    for (TComponent* c : copy->ComponentList()) {
        EXPECT_FALSE(c->ComponentState().Contains(csLoading)) << c->Name().toStdString();
        EXPECT_FALSE(c->ComponentState().Contains(csReading)) << c->Name().toStdString();
    }
}

TEST_F(ComponentStreamTest, FormRereadsToAnEqualGraphFromBinary)
{
    TTestForm* original = BuildForm();
    TOwned<TTestForm> copy(new TTestForm(nullptr));
    // Same comparison, going through the binary form.
    ComponentFromBinary(ComponentToBinary(original), copy.Get());
    ExpectSameGraph(copy.Get(), original, table_);
}

TEST_F(ComponentStreamTest, FormRereadsToAnEqualGraphFromText)
{
    TTestForm* original = BuildForm();
    TOwned<TTestForm> copy(new TTestForm(nullptr));
    // Same comparison, going through the text form.
    ComponentFromText(ComponentToText(original), copy.Get());
    ExpectSameGraph(copy.Get(), original, table_);
}

// The stream's class name is not checked against the root passed in: a TTestForm takes the name
// and properties of a stream that declares TImportedForm.
TEST_F(ComponentStreamTest, ReadsIntoAnExistingRootWhateverClassTheStreamNames)
{
    TOwned<TTestForm> form(new TTestForm(nullptr));
    ComponentFromText("object Report7: TImportedForm\n  Caption = 'x'\nend\n", form.Get());
    EXPECT_EQ(form->Name(), "Report7");
    EXPECT_EQ(form->Caption(), "x");
}

TEST_F(ComponentStreamTest, WithoutARootTheStoredClassIsCreated)
{
    TComponentReader reader;
    // With a null root the reader creates the stored class itself, and the caller owns the result.
    // A class name it cannot find raises EClassNotFound.
    TOwned<TComponent> root(reader.ReadRootTree(ReadTextForm("object Form9: TTestForm\nend"), nullptr));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->ClassName(), "TTestForm");
    EXPECT_EQ(root->Name(), "Form9");
    EXPECT_THROW(reader.ReadRootTree(ReadTextForm("object X: TNoSuchForm\nend"), nullptr), EClassNotFound);
}

struct SkipCase {
    const char* what;
    // The placeholder is inserted ahead of the Caption line.
    const char* line;     // put into Label1 before its Caption
    const char* message;  // part of the error text
};

// Each line is wrong in exactly one way. The fragment is usually the bad name or value, so the
// tests can tell that the right line failed. Level = 300 is a plain integer but outside the
// property's range.
const SkipCase kSkipCases[] = {
    {"unknown property", "Bogus = 1", "Bogus"},
    {"unknown property of a sub-object", "Font.Bogus = 1", "Font.Bogus"},
    {"path through a property that is no object", "Caption.Size = 1", "Caption.Size"},
    {"bad enumeration value", "Align = taNowhere", "taNowhere"},
    {"bad colour identifier", "Color = clNoSuchColor", "clNoSuchColor"},
    {"string for an integer", "Left = 'abc'", "Left"},
    {"float for an integer", "Left = 1.5", "Left"},
    {"value out of the type's range", "Level = 300", "out of range"},
    {"unknown set element", "Styles = [tsBold, tsNone]", "tsNone"},
    {"unresolved reference", "FocusControl = Nobody", "Nobody"},
    {"reference through an unknown owner", "DataSet = NoModule.Table1", "NoModule.Table1"},
    {"defined property of the wrong shape", "Values = 'text'", "Values"},
    {"defined list with a wrong item", "Values = (1 'two')", "Integer expected"},
    {"binary property given a number", "Data = 5", "Binary value expected"},
    {"read-only property", "Computed = 'x'", "read-only"},
    {"collection item property", "Items = <\n item\n Bogus = 1\n end>", "Bogus"},
    {"collection for a plain property", "Left = <>", "Left"},
    {"integer for a string", "Caption = 5", "Caption"},
};

// Puts the bad line first in Label1, then a good Caption, then a sibling label. The tests can then
// see that reading resumes at the next property and at the next component.
QByteArray FormWithLine(const char* line)
{
    return QByteArray("object Form1: TTestForm\n"
                      "  object Label1: TTestLabel\n    ") +
           line +
           "\n    Caption = 'after'\n"
           "  end\n"
           "  object Label2: TTestLabel\n"
           "    Caption = 'sibling'\n"
           "  end\n"
           "end\n";
}

// Only the failing property is skipped: Label1 still gets its later Caption, Label2 is still read,
// and Label1 is loaded exactly once.
TEST_F(ComponentStreamTest, RecoverableErrorsSkipOnlyWhatFailed)
{
    for (const SkipCase& c : kSkipCases) {
        SCOPED_TRACE(c.what);
        TOwned<TTestForm> form(new TTestForm(nullptr));
        TTolerantReader reader;
        reader.ReadRootTree(ReadTextForm(FormWithLine(c.line)), form.Get());
        ASSERT_EQ(reader.errors.size(), 1) << reader.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(reader.errors[0].contains(QLatin1String(c.message))) << reader.errors[0].toStdString();
        auto* label1 = dynamic_cast<TTestLabel*>(form->FindComponent(QStringLiteral("Label1")));
        auto* label2 = dynamic_cast<TTestLabel*>(form->FindComponent(QStringLiteral("Label2")));
        ASSERT_TRUE(label1 && label2);
        EXPECT_EQ(label1->Caption(), "after");
        EXPECT_EQ(label2->Caption(), "sibling");
        EXPECT_EQ(label1->loadedCount, 1);
    }
}

// The plain reader throws on the first error, with a message prefixed by the component being read.
// No component may be left in the loading state after the throw.
TEST_F(ComponentStreamTest, ThePlainReaderRaisesTheSameErrors)
{
    for (const SkipCase& c : kSkipCases) {
        SCOPED_TRACE(c.what);
        TOwned<TTestForm> form(new TTestForm(nullptr));
        try {
            TComponentReader().ReadRootTree(ReadTextForm(FormWithLine(c.line)), form.Get());
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.message))) << e.what();
            EXPECT_TRUE(e.Message().startsWith(QLatin1String("Error reading Label1"))) << e.what();
        }
        // Nothing is left half-loaded.
        for (TComponent* comp : form->ComponentList())
            EXPECT_FALSE(comp->ComponentState().Contains(csLoading));
    }
}

// Values of a close kind are converted instead of refused. 3 for a currency becomes 30000
// ten-thousandths, 66 for a char becomes 'B', and 255 for a colour equals clRed. Enumeration names
// match in any case.
TEST_F(ComponentStreamTest, LooserValueKindsAreAccepted)
{
    struct Case {
        const char* what;
        const char* line;
        std::function<bool(const TTestLabel&)> check;
    } cases[] = {
        {"integer for an extended", "Ratio = 2", [](const TTestLabel& l) { return l.Ratio() == 2.0; }},
        {"integer for a single", "Scale = 4", [](const TTestLabel& l) { return l.Scale() == 4.0f; }},
        {"integer for a currency", "Price = 3", [](const TTestLabel& l) { return l.Price() == Currency::FromScaled(30000); }},
        {"double for a date", "Stamp = 1.5f", [](const TTestLabel& l) { return l.Stamp() == 1.5; }},
        {"character code for a char", "Letter = 66", [](const TTestLabel& l) { return l.Letter() == QLatin1Char('B'); }},
        {"colour as a number", "Color = 255", [](const TTestLabel& l) { return l.Color() == clRed; }},
        {"enumeration in another case", "Align = TARIGHT", [](const TTestLabel& l) { return l.Align() == test::taRight; }},
        {"nil reference", "FocusControl = nil", [](const TTestLabel& l) { return l.FocusControl() == nullptr; }},
        {"variant array", "Extra = (1 'a')", [](const TTestLabel& l) { return l.Extra().AsArray().size() == 2; }},
    };
    for (const Case& c : cases) {
        TOwned<TTestForm> form(new TTestForm(nullptr));
        TComponentReader().ReadRootTree(ReadTextForm(FormWithLine(c.line)), form.Get());
        auto* label = dynamic_cast<TTestLabel*>(form->FindComponent(QStringLiteral("Label1")));
        ASSERT_TRUE(label) << c.what;
        EXPECT_TRUE(c.check(*label)) << c.what;
    }
}

// The unknown class is reported once and everything inside it, Inner included, is skipped. F names
// TTestItem, which the reader rejects as not a component class, giving the second error. Label2's
// reference to the skipped Inner fails as the third. Only Label2 ends up owned by the form.
TEST_F(ComponentStreamTest, AnUnknownClassSkipsItsWholeSubtree)
{
    const QByteArray text = "object Form1: TTestForm\n"
                            "  object X1: TNoSuchClass\n"
                            "    Foo = 1\n"
                            "    object Inner: TTestLabel\n"
                            "    end\n"
                            "  end\n"
                            "  object Label2: TTestLabel\n"
                            "    FocusControl = Inner\n"
                            "  end\n"
                            "  object F: TTestItem\n"
                            "  end\n"
                            "end\n";
    TOwned<TTestForm> form(new TTestForm(nullptr));
    TTolerantReader reader;
    reader.ReadRootTree(ReadTextForm(text), form.Get());
    ASSERT_EQ(reader.errors.size(), 3) << reader.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(reader.errors[0].contains(QLatin1String("TNoSuchClass")));
    EXPECT_TRUE(reader.errors[1].contains(QLatin1String("not a component class")));
    EXPECT_TRUE(reader.errors[2].contains(QLatin1String("Inner")));  // the reference into the skipped part
    EXPECT_EQ(form->ComponentCount(), 1);
    EXPECT_EQ(form->Components(0)->Name(), "Label2");
}

// The tolerant reader asks about the handler and is told it exists, yet OnClick stays unassigned.
// The plain reader turns the same name into a missing-method error.
TEST_F(ComponentStreamTest, EventNamesAreCheckedButNeverBound)
{
    const QByteArray text = "object Form1: TTestForm\n  object Label1: TTestLabel\n    OnClick = Label1Click\n  end\nend\n";
    TOwned<TTestForm> form(new TTestForm(nullptr));
    TTolerantReader reader;
    reader.ReadRootTree(ReadTextForm(text), form.Get());
    EXPECT_TRUE(reader.errors.isEmpty());
    EXPECT_EQ(reader.methodsAsked, QStringList{QStringLiteral("Label1Click")});
    auto* label = dynamic_cast<TTestLabel*>(form->FindComponent(QStringLiteral("Label1")));
    ASSERT_TRUE(label);
    EXPECT_FALSE(label->OnClick().Assigned());

    TOwned<TTestForm> strict(new TTestForm(nullptr));
    try {
        TComponentReader().ReadRootTree(ReadTextForm(text), strict.Get());
        ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("Method Label1Click not found"))) << e.what();
    }
}

// Clipboard text is converted to binary and read as a list owned by the form and parented to the
// panel. Both names clash with existing components, so the tolerant reader renames them TestLabel1
// and TestLabel2. FocusControl = Label1 must still resolve to the pasted label. Table2 is not in
// the pasted list, so it resolves to the form's own Table2.
TEST_F(ComponentStreamTest, PastedComponentsAreRenamedAndKeepTheirReferencesToEachOther)
{
    TTestForm* form = BuildForm();
    TComponent* originalLabel1 = form->FindComponent(QStringLiteral("Label1"));
    auto* panel = dynamic_cast<TTestPanel*>(form->FindComponent(QStringLiteral("Panel1")));
    const size_t controlsBefore = panel->controls.size();

    TMemoryStream clipboard(QByteArray("object Label1: TTestLabel\r\n  Caption = 'copy'\r\nend\r\n"
                                       "object Label2: TTestLabel\r\n  FocusControl = Label1\r\n"
                                       "  DataSet = Table2\r\nend\r\n"));
    TMemoryStream binary;
    ComponentListTextToBinary(clipboard, binary);
    binary.SetPosition(0);

    TTolerantReader reader;
    const std::vector<TComponent*> pasted = reader.ReadComponents(binary, form, panel);
    EXPECT_TRUE(reader.errors.isEmpty()) << reader.errors.join(QLatin1Char('\n')).toStdString();
    // The whole list must be consumed, not just its first component.
    EXPECT_EQ(binary.Position(), binary.Size());
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_EQ(pasted[0]->Name(), "TestLabel1");
    EXPECT_EQ(pasted[1]->Name(), "TestLabel2");
    EXPECT_EQ(pasted[0]->Owner(), form);
    EXPECT_EQ(panel->controls.size(), controlsBefore + 2);
    auto* second = dynamic_cast<TTestLabel*>(pasted[1]);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->FocusControl(), pasted[0]);  // the pasted one, not the original Label1
    EXPECT_NE(second->FocusControl(), originalLabel1);
    EXPECT_EQ(second->DataSet(), form->FindComponent(QStringLiteral("Table2")));
    EXPECT_EQ(second->loadedCount, 1);
}

// Without a renaming override, the clash with Label1 is an error. The component made for it must
// not remain in the form.
TEST_F(ComponentStreamTest, ThePlainReaderRefusesADuplicateName)
{
    TTestForm* form = BuildForm();
    const int before = form->ComponentCount();
    TMemoryStream clipboard(QByteArray("object Label1: TTestLabel\nend\n"));
    TMemoryStream binary;
    ComponentListTextToBinary(clipboard, binary);
    binary.SetPosition(0);
    try {
        TComponentReader().ReadComponents(binary, form, form);
        ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("Label1"))) << e.what();
    }
    EXPECT_EQ(form->ComponentCount(), before);  // the half-made component is gone
}

// The root is renamed Form1_1 while reading. References written against the stored name Form1,
// alone or as Form1.Label2, must still resolve to the root and its child.
TEST_F(ComponentStreamTest, ARenamedRootStillResolvesReferencesToItsStoredName)
{
    class TRootRenamer : public TComponentReader {
    protected:
        void SetName(TComponent* component, QString& name) override
        {
            // Only the root has no owner here, so only its name changes.
            if (!component->Owner())
                name += QStringLiteral("_1");
        }
    };
    const QByteArray text = "object Form1: TTestForm\n"
                            "  object Label1: TTestLabel\n"
                            "    DataSet = Form1\n"
                            "    FocusControl = Form1.Label2\n"
                            "  end\n"
                            "  object Label2: TTestLabel\n"
                            "  end\n"
                            "end\n";
    TOwned<TTestForm> form(new TTestForm(nullptr));
    TRootRenamer().ReadRootTree(ReadTextForm(text), form.Get());
    EXPECT_EQ(form->Name(), "Form1_1");
    auto* label1 = dynamic_cast<TTestLabel*>(form->FindComponent(QStringLiteral("Label1")));
    ASSERT_TRUE(label1);
    EXPECT_EQ(label1->DataSet(), form.Get());
    EXPECT_EQ(label1->FocusControl(), form->FindComponent(QStringLiteral("Label2")));
}

// Inherited records update existing components: Panel1 takes Left = 99 instead of a new panel
// being made. The [0] after Label3's class puts it first among the panel's controls, ahead of
// Label1.
TEST_F(ComponentStreamTest, ChildPositionsAndInheritedComponents)
{
    TTestForm* form = BuildForm();
    auto* panel = dynamic_cast<TTestPanel*>(form->FindComponent(QStringLiteral("Panel1")));
    TComponent* label1 = form->FindComponent(QStringLiteral("Label1"));
    const QByteArray text = "inherited Form1: TTestForm\n"
                            "  inherited Panel1: TTestPanel\n"
                            "    Left = 99\n"
                            "    object Label3: TTestLabel [0]\n"
                            "    end\n"
                            "  end\n"
                            "end\n";
    TComponentReader().ReadRootTree(ReadTextForm(text), form);
    EXPECT_EQ(panel->Left(), 99);  // the existing panel took the values
    ASSERT_EQ(panel->controls.size(), 2u);
    EXPECT_EQ(panel->controls[0]->Name(), "Label3");
    EXPECT_EQ(panel->controls[1], label1);

    // An inherited record that names a component the root does not have is an error.
    EXPECT_THROW(TComponentReader().ReadRootTree(
                     ReadTextForm("object F: TTestForm\n  inherited Ghost: TTestLabel\n  end\nend"), form),
                 EReadError);
}

// A second lookup is stacked on the fixture's. It matches Extra in any case and passes other names
// to the previous lookup, so Extra and DataModule1.Table1 both resolve. After the reset, the
// fixture's lookup is back on its own: Extra is gone and DataModule1 is still found.
TEST_F(ComponentStreamTest, TheProgramWideLookupIsChained)
{
    TOwned<TTestDataSet> extra(new TTestDataSet(nullptr));
    extra->SetName(QStringLiteral("Extra"));
    TComponent* extraPtr = extra.Get();
    std::optional<TScopedOverride<TFindGlobalComponent>> chained;
    // Capturing chained by reference lets the lambda reach Previous() on the override that holds
    // it, which exists by the time any lookup runs.
    chained.emplace(&SetFindGlobalComponent, [&chained, extraPtr](const QString& name) -> TComponent* {
        if (name.compare(QLatin1String("extra"), Qt::CaseInsensitive) == 0)
            return extraPtr;
        const TFindGlobalComponent& previous = chained->Previous();
        return previous ? previous(name) : nullptr;
    });
    const QByteArray text = "object Form1: TTestForm\n"
                            "  object A: TTestLabel\n    DataSet = Extra\n  end\n"
                            "  object B: TTestLabel\n    DataSet = DataModule1.Table1\n  end\n"
                            "end\n";
    TOwned<TTestForm> form(new TTestForm(nullptr));
    TComponentReader().ReadRootTree(ReadTextForm(text), form.Get());
    EXPECT_EQ(dynamic_cast<TTestLabel*>(form->FindComponent(QStringLiteral("A")))->DataSet(), extraPtr);
    EXPECT_EQ(dynamic_cast<TTestLabel*>(form->FindComponent(QStringLiteral("B")))->DataSet(), table_);
    chained.reset();
    EXPECT_EQ(FindGlobalComponent(QStringLiteral("Extra")), nullptr);
    EXPECT_EQ(FindGlobalComponent(QStringLiteral("DataModule1")), app_->FindComponent(QStringLiteral("DataModule1")));
}

TEST_F(ComponentStreamTest, ReferenceNamesDependOnTheOwner)
{
    TTestForm* form = BuildForm();
    TComponentWriter writer;
    // Writing the root first gives the writer the root that ReferenceName measures against.
    writer.WriteRootTree(form);
    TComponent unnamed(nullptr);
    TComponent orphan(nullptr);
    orphan.SetName(QStringLiteral("Orphan"));
    struct Case {
        const char* what;
        const TComponent* target;
        const char* expected;
    } cases[] = {
        {"owned by the root", form->FindComponent(QStringLiteral("Table2")), "Table2"},
        {"the root itself", form, "Form1"},
        {"owned by another root", table_, "DataModule1.Table1"},
        {"without an owner", &orphan, "Orphan"},
        {"without a name", &unnamed, ""},
    };
    // A component owned by that root, or the root itself, gets a bare name. One owned by another
    // root is qualified with that root's name. An ownerless component uses its own name, and an
    // unnamed one gives an empty string.
    for (const Case& c : cases)
        EXPECT_EQ(writer.ReferenceName(c.target), QLatin1String(c.expected)) << c.what;
}

TEST_F(ComponentStreamTest, BrokenStructureIsNeverSkipped)
{
    QByteArray bytes = ComponentToBinary(BuildForm());
    // Cutting the last 3 bytes breaks the stream's structure. Even the tolerant reader must throw
    // instead of skipping, and the form must end with no owned components.
    bytes.chop(3);
    TOwned<TTestForm> form(new TTestForm(nullptr));
    TTolerantReader reader;
    TMemoryStream s(bytes);
    EXPECT_THROW(reader.ReadRootComponent(s, form.Get()), EReadError);
    EXPECT_EQ(form->ComponentCount(), 0);  // nothing applied from a stream that does not decode
}

}  // namespace
}  // namespace lum
