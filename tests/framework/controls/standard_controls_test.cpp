// The standard controls without any window: streaming of every class (text
// and binary, defaults left out), values from streams and scripts clamped,
// the rules of each control, and the form's keyboard model (tab order,
// enter and exit, default and cancel buttons, accelerators).
#include "standard_controls_support.h"

#include "framework/controls/control_painter.h"
#include "framework/controls/virtual_keys.h"
#include "framework/core/properties.h"
#include "framework/graphics/painter_canvas.h"
#include "framework/streams/component_writer.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <functional>

namespace lum {

namespace {

using test::ReadForm;
using test::Shown;

// Names each call of a handler in a journal.
TNotifyEvent Logged(QStringList& journal, const QString& what)
{
    return TNotifyEvent::FromFunction([&journal, what](TObject* sender) {
        journal << what + QLatin1Char(' ') + static_cast<TComponent*>(sender)->Name();
    });
}

template <class T>
T* Make(TWinControl* parent, const char* name)
{
    auto* c = new T(GetParentForm(parent) ? static_cast<TComponent*>(GetParentForm(parent)) : parent);
    c->SetName(QLatin1String(name));
    c->SetParent(parent);
    return c;
}

// The properties a stream holds for one component, by name.
QStringList WrittenProperties(const QByteArray& text, const QString& component)
{
    QStringList names;
    const QList<QByteArray> lines = text.split('\n');
    int depth = -1;
    for (const QByteArray& raw : lines) {
        const QString line = QString::fromUtf8(raw);
        const QString trimmed = line.trimmed();
        const int indent = static_cast<int>(line.size() - line.trimmed().size());
        if (depth < 0) {
            if (trimmed.startsWith(QStringLiteral("object ") + component + QLatin1Char(':')))
                depth = indent;
            continue;
        }
        if (indent <= depth)
            break;
        if (indent == depth + 2 && trimmed.contains(QLatin1Char('=')))
            names << trimmed.section(QLatin1Char('='), 0, 0).trimmed();
    }
    return names;
}

}  // namespace

TEST(StandardControls, EveryClassIsRegisteredForStreamsAndScripts)
{
    RegisterStandardControls();
    for (const char* name : {"TLabel", "TEdit", "TMemo", "TButton", "TCheckBox", "TRadioButton", "TGroupBox",
                             "TRadioGroup", "TComboBox", "TListBox", "TDateTimePicker", "TUpDown", "TStatusBar",
                             "TSpeedButton", "TBevel", "TForm", "TPanel", "TScrollBox"}) {
        SCOPED_TRACE(name);
        const TMetaClass* meta = FindClass(QLatin1String(name));
        ASSERT_TRUE(meta->CanCreate());
        TOwned<TComponent> made(static_cast<TComponent*>(meta->Create(nullptr)));
        EXPECT_EQ(made->ClassName(), QLatin1String(name));
    }
}

// ---- streaming

struct RoundTripCase {
    const char* what;
    const char* className;
    std::function<void(TControl*, TEdit* other)> set;
};

class StandardStreaming : public ::testing::TestWithParam<RoundTripCase> {
protected:
    void SetUp() override { RegisterStandardControls(); }
};

// Every published value survives the text and the binary form; a control
// with nothing set writes only where it is (and what names it).
TEST_P(StandardStreaming, PublishedValuesRoundTripAndDefaultsAreNotWritten)
{
    const RoundTripCase& c = GetParam();
    const TMetaClass* meta = FindClass(QLatin1String(c.className));

    TOwned<TForm> fresh(new TForm(nullptr));
    fresh->SetName(QStringLiteral("Form1"));
    auto* plain = static_cast<TControl*>(meta->Create(fresh.Get()));
    plain->SetName(QStringLiteral("C1"));
    plain->SetParent(fresh.Get());
    const QStringList always{"Left", "Top", "Width", "Height", "TabOrder", "Caption", "Text", "Date", "Time"};
    for (const QString& written : WrittenProperties(ComponentToText(fresh.Get()), QStringLiteral("C1")))
        EXPECT_TRUE(always.contains(written)) << written.toStdString() << " is written with its default value";

    TOwned<TForm> form(new TForm(nullptr));
    form->SetName(QStringLiteral("Form1"));
    auto* other = Make<TEdit>(form.Get(), "E1");
    other->SetBounds(10, 10, 100, 21);
    auto* control = static_cast<TControl*>(meta->Create(form.Get()));
    control->SetName(QStringLiteral("C1"));
    control->SetParent(form.Get());
    control->SetBounds(20, 40, 120, 60);
    c.set(control, other);

    const std::pair<const char*, QByteArray> streams[] = {{"text", ComponentToText(form.Get())},
                                                          {"binary", ComponentToBinary(form.Get())}};
    for (const auto& [kind, bytes] : streams) {
        SCOPED_TRACE(kind);
        QStringList errors;
        TOwned<TForm> back(kind == std::string("text") ? ReadForm(bytes, &errors) : test::ReadBinaryForm(bytes, &errors));
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        for (const char* name : {"C1", "E1"}) {
            TComponent* original = form->FindComponent(QLatin1String(name));
            TComponent* read = back->FindComponent(QLatin1String(name));
            ASSERT_NE(read, nullptr) << name;
            for (const TPropInfo* p : original->ClassType()->Properties()) {
                if (p->Kind() == TTypeKind::Method)
                    continue;
                EXPECT_EQ(Shown(read, *p), Shown(original, *p)) << name << "." << p->name.toStdString();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryClass, StandardStreaming,
    ::testing::Values(
        RoundTripCase{"label", "TLabel", [](TControl* c, TEdit* other) {
            auto* l = static_cast<TLabel*>(c);
            l->SetAutoSize(false);
            l->SetCaption(QStringLiteral("&Name"));
            l->SetAlignment(taCenter);
            l->SetColor(clYellow);
            l->SetFocusControl(other);
            l->SetLayout(tlCenter);
            l->SetShowAccelChar(false);
            l->SetTransparent(true);
            l->SetWordWrap(true);
            l->SetHint(QStringLiteral("the name"));
            l->SetShowHint(true);
            l->SetEnabled(false);
            l->Font()->SetStyle({fsBold});
        }},
        RoundTripCase{"edit", "TEdit", [](TControl* c, TEdit*) {
            auto* e = static_cast<TEdit*>(c);
            e->SetAutoSelect(false);
            e->SetCharCase(ecUpperCase);
            e->SetColor(clAqua);
            e->SetMaxLength(20);
            e->SetPasswordChar(QLatin1Char('*'));
            e->SetReadOnly(true);
            e->SetTabStop(false);
            e->SetText(QStringLiteral("abc"));
            e->SetTabOrder(0);
            e->SetVisible(false);
        }},
        RoundTripCase{"memo", "TMemo", [](TControl* c, TEdit*) {
            auto* m = static_cast<TMemo*>(c);
            m->Lines()->SetText(QStringLiteral("first\nsecond\n\nfourth"));
            m->SetScrollBars(ssBoth);
            m->SetWantReturns(false);
            m->SetWantTabs(true);
            m->SetWordWrap(false);
            m->SetReadOnly(true);
            m->SetAlign(alBottom);
        }},
        RoundTripCase{"button", "TButton", [](TControl* c, TEdit*) {
            auto* b = static_cast<TButton*>(c);
            b->SetCaption(QStringLiteral("&Ok"));
            b->SetDefault(true);
            b->SetCancel(true);
            b->SetModalResult(mrOk);
        }},
        RoundTripCase{"grayed check box", "TCheckBox", [](TControl* c, TEdit*) {
            auto* b = static_cast<TCheckBox*>(c);
            b->SetCaption(QStringLiteral("Paid"));
            b->SetAlignment(taLeftJustify);
            b->SetAllowGrayed(true);
            b->SetState(cbGrayed);
        }},
        RoundTripCase{"checked check box", "TCheckBox", [](TControl* c, TEdit*) {
            static_cast<TCheckBox*>(c)->SetChecked(true);
        }},
        RoundTripCase{"radio button", "TRadioButton", [](TControl* c, TEdit*) {
            auto* r = static_cast<TRadioButton*>(c);
            r->SetChecked(true);
            r->SetAlignment(taLeftJustify);
        }},
        RoundTripCase{"group box", "TGroupBox", [](TControl* c, TEdit*) {
            auto* g = static_cast<TGroupBox*>(c);
            g->SetCaption(QStringLiteral("&Range"));
            g->SetColor(clTeal);
        }},
        RoundTripCase{"radio group", "TRadioGroup", [](TControl* c, TEdit*) {
            auto* g = static_cast<TRadioGroup*>(c);
            g->Items()->SetText(QStringLiteral("Red\nGreen\nBlue"));
            g->SetItemIndex(2);
            g->SetColumns(3);
            g->SetCaption(QStringLiteral("Colour"));
        }},
        RoundTripCase{"drop-down list", "TComboBox", [](TControl* c, TEdit*) {
            auto* b = static_cast<TComboBox*>(c);
            b->SetStyle(csDropDownList);
            b->Items()->SetText(QStringLiteral("pear\napple\nplum"));
            b->SetSorted(true);
            b->SetItemIndex(1);
            b->SetDropDownCount(12);
        }},
        RoundTripCase{"combo box with its own text", "TComboBox", [](TControl* c, TEdit*) {
            auto* b = static_cast<TComboBox*>(c);
            b->Items()->SetText(QStringLiteral("one\ntwo"));
            b->SetText(QStringLiteral("free text"));
        }},
        RoundTripCase{"list box", "TListBox", [](TControl* c, TEdit*) {
            auto* l = static_cast<TListBox*>(c);
            l->Items()->SetText(QStringLiteral("b\na\nc"));
            l->SetSorted(true);
            l->SetMultiSelect(true);
            l->SetItemIndex(1);
        }},
        RoundTripCase{"time picker", "TDateTimePicker", [](TControl* c, TEdit*) {
            auto* p = static_cast<TDateTimePicker*>(c);
            p->SetKind(dtkTime);
            p->SetDateFormat(dfLong);
            p->SetDateTime(EncodeDate(2024, 2, 29) + 0.75);
        }},
        RoundTripCase{"date before 1899", "TDateTimePicker", [](TControl* c, TEdit*) {
            static_cast<TDateTimePicker*>(c)->SetDateTime(ComposeDateTime(EncodeDate(1850, 5, 1), 0.25));
        }},
        RoundTripCase{"up-down", "TUpDown", [](TControl* c, TEdit* other) {
            auto* u = static_cast<TUpDown*>(c);
            u->SetMin(5);
            u->SetMax(50);
            u->SetIncrement(2);
            u->SetPosition(7);
            u->SetWrap(true);
            u->SetAssociate(other);
        }},
        RoundTripCase{"status bar", "TStatusBar", [](TControl* c, TEdit*) {
            auto* s = static_cast<TStatusBar*>(c);
            TStatusPanel* a = s->Panels()->Add();
            a->SetText(QStringLiteral("Left"));
            a->SetWidth(120);
            TStatusPanel* b = s->Panels()->Add();
            b->SetText(QStringLiteral("Right"));
            b->SetAlignment(taRightJustify);
            s->SetSimpleText(QStringLiteral("Ready"));
            s->SetSimplePanel(true);
        }},
        RoundTripCase{"speed button", "TSpeedButton", [](TControl* c, TEdit*) {
            auto* b = static_cast<TSpeedButton*>(c);
            b->SetGroupIndex(1);
            b->SetAllowAllUp(true);
            b->SetDown(true);
            b->SetFlat(true);
            b->SetCaption(QStringLiteral("&B"));
            QImage image(4, 3, QImage::Format_RGB32);
            image.fill(Qt::red);
            b->Glyph()->SetImage(image);
        }},
        RoundTripCase{"bevel", "TBevel", [](TControl* c, TEdit*) {
            auto* b = static_cast<TBevel*>(c);
            b->SetShape(bsTopLine);
            b->SetStyle(bsRaised);
        }}),
    [](const ::testing::TestParamInfo<RoundTripCase>& param) {
        std::string name = param.param.what;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// ---- values from streams are clamped, never trusted

struct BadInputCase {
    const char* what;
    const char* body;  // objects inside Form1
    int errors;        // read errors expected (one per refused property)
    std::function<void(TForm*)> check;
};

class StandardBadInput : public ::testing::TestWithParam<BadInputCase> {
protected:
    void SetUp() override { RegisterStandardControls(); }
};

TEST_P(StandardBadInput, LoadsWithTheRuleOrOneErrorPerProperty)
{
    const BadInputCase& c = GetParam();
    const QByteArray text = QByteArray("object Form1: TForm\n") + c.body + "\nend\n";
    QStringList errors;
    TOwned<TForm> form(ReadForm(text, &errors));
    EXPECT_EQ(errors.size(), c.errors) << errors.join('\n').toStdString();
    c.check(form.Get());
}

template <class T>
T* Find(TForm* form, const char* name)
{
    auto* c = dynamic_cast<T*>(form->FindComponent(QLatin1String(name)));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    Streams, StandardBadInput,
    ::testing::Values(
        BadInputCase{"item index past the items is none",
                     "object G: TRadioGroup\n Items.Strings = ('a' 'b')\n ItemIndex = 99\nend\n"
                     "object B: TComboBox\n Items.Strings = ('a')\n ItemIndex = 99\nend\n"
                     "object L: TListBox\n Items.Strings = ('a')\n ItemIndex = -7\nend",
                     0,
                     [](TForm* f) {
                         EXPECT_EQ(Find<TRadioGroup>(f, "G")->ItemIndex(), -1);
                         EXPECT_EQ(Find<TComboBox>(f, "B")->ItemIndex(), -1);
                         EXPECT_EQ(Find<TListBox>(f, "L")->ItemIndex(), -1);
                     }},
        BadInputCase{"item index before the items still picks its item",
                     "object G: TRadioGroup\n ItemIndex = 1\n Items.Strings = ('a' 'b')\nend\n"
                     "object B: TComboBox\n Style = csDropDownList\n ItemIndex = 1\n Items.Strings = ('x' 'y')\nend\n"
                     "object L: TListBox\n ItemIndex = 2\n Items.Strings = ('a' 'b' 'c')\nend",
                     0,
                     [](TForm* f) {
                         EXPECT_EQ(Find<TRadioGroup>(f, "G")->ItemIndex(), 1);
                         EXPECT_EQ(Find<TComboBox>(f, "B")->ItemIndex(), 1);
                         EXPECT_EQ(Find<TComboBox>(f, "B")->Text(), QStringLiteral("y"));
                         EXPECT_EQ(Find<TListBox>(f, "L")->ItemIndex(), 2);
                     }},
        BadInputCase{"columns below one are one, above sixteen sixteen",
                     "object G: TRadioGroup\n Columns = 0\nend\nobject H: TRadioGroup\n Columns = 1000\nend", 0,
                     [](TForm* f) {
                         EXPECT_EQ(Find<TRadioGroup>(f, "G")->Columns(), 1);
                         EXPECT_EQ(Find<TRadioGroup>(f, "H")->Columns(), 16);
                     }},
        BadInputCase{"a negative max length is no limit",
                     "object E: TEdit\n MaxLength = -3\n Text = 'kept whole'\nend", 0,
                     [](TForm* f) {
                         EXPECT_EQ(Find<TEdit>(f, "E")->MaxLength(), 0);
                         EXPECT_EQ(Find<TEdit>(f, "E")->Text(), QStringLiteral("kept whole"));
                     }},
        BadInputCase{"a text longer than max length is cut",
                     "object E: TEdit\n MaxLength = 4\n Text = 'abcdefgh'\nend", 0,
                     [](TForm* f) { EXPECT_EQ(Find<TEdit>(f, "E")->Text(), QStringLiteral("abcd")); }},
        BadInputCase{"min above max swaps and the position is clamped",
                     "object U: TUpDown\n Min = 50\n Max = 10\n Position = 99\nend", 0,
                     [](TForm* f) {
                         auto* u = Find<TUpDown>(f, "U");
                         EXPECT_EQ(u->Min(), 10);
                         EXPECT_EQ(u->Max(), 50);
                         EXPECT_EQ(u->Position(), 50);
                     }},
        BadInputCase{"a range read in any order is not disturbed",
                     "object U: TUpDown\n Min = 200\n Max = 300\n Position = 250\nend", 0,
                     [](TForm* f) {
                         auto* u = Find<TUpDown>(f, "U");
                         EXPECT_EQ(u->Min(), 200);
                         EXPECT_EQ(u->Max(), 300);
                         EXPECT_EQ(u->Position(), 250);
                     }},
        BadInputCase{"a date outside the calendar is refused and the rest loads",
                     "object P: TDateTimePicker\n Date = 3000000.0\n Time = 0.5\n Kind = dtkTime\nend\n"
                     "object Q: TDateTimePicker\n Date = -700000.0\nend",
                     2,
                     [](TForm* f) {
                         auto* p = Find<TDateTimePicker>(f, "P");
                         EXPECT_EQ(p->Kind(), dtkTime);
                         EXPECT_DOUBLE_EQ(p->Time(), 0.5);
                         EXPECT_GT(p->Date(), 0) << "the date it had";
                     }},
        BadInputCase{"an unknown kind name is one error",
                     "object P: TDateTimePicker\n Kind = dtkWeek\n DateFormat = dfLong\nend", 1,
                     [](TForm* f) {
                         EXPECT_EQ(Find<TDateTimePicker>(f, "P")->Kind(), dtkDate);
                         EXPECT_EQ(Find<TDateTimePicker>(f, "P")->DateFormat(), dfLong);
                     }},
        BadInputCase{"a centred check box caption is one error",
                     "object C: TCheckBox\n Alignment = taCenter\n Checked = True\nend", 1,
                     [](TForm* f) {
                         EXPECT_EQ(Find<TCheckBox>(f, "C")->Alignment(), taRightJustify);
                         EXPECT_TRUE(Find<TCheckBox>(f, "C")->Checked());
                     }},
        BadInputCase{"labels naming each other as focus control are refused, no loop",
                     "object L1: TLabel\n Caption = '&A'\n FocusControl = L2\nend\n"
                     "object L2: TLabel\n Caption = '&B'\n FocusControl = L1\nend",
                     2,
                     [](TForm* f) {
                         EXPECT_EQ(Find<TLabel>(f, "L1")->FocusControl(), nullptr);
                         EXPECT_FALSE(f->DialogChar(QLatin1Char('a')));
                     }}));

TEST(StandardBadInput, AMegabyteTextLoadsWhole)
{
    RegisterStandardControls();
    const QString big(1 << 20, QLatin1Char('x'));
    TOwned<TForm> form(new TForm(nullptr));
    form->SetName(QStringLiteral("Form1"));
    Make<TEdit>(form.Get(), "E")->SetText(big);
    Make<TMemo>(form.Get(), "M")->SetText(big);
    const QByteArray text = ComponentToText(form.Get());
    QStringList errors;
    TOwned<TForm> back(ReadForm(text, &errors));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(static_cast<TEdit*>(back->FindComponent(QStringLiteral("E")))->Text(), big);
    EXPECT_EQ(static_cast<TMemo*>(back->FindComponent(QStringLiteral("M")))->Lines()->Count(), 1);
}

// ---- the rules of each control

class Controls : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.Reset(new TForm(nullptr));
        form->SetName(QStringLiteral("Form1"));
    }
    TOwned<TForm> form;
    QStringList journal;
};

TEST_F(Controls, EditTextIsCutCasedAndEveryChangeFiresOnChangeOnce)
{
    auto* e = Make<TEdit>(form.Get(), "E");
    e->SetText(QString());
    e->OnChange = Logged(journal, QStringLiteral("change"));
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* text;
        int changes;
    } steps[] = {
        {"set", [&] { e->SetText(QStringLiteral("hello")); }, "hello", 1},
        {"the same again", [&] { e->SetText(QStringLiteral("hello")); }, "hello", 1},
        {"upper case", [&] { e->SetCharCase(ecUpperCase); }, "HELLO", 2},
        {"cut to the limit", [&] { e->SetMaxLength(3); }, "HEL", 3},
        {"a longer text", [&] { e->SetText(QStringLiteral("abcdef")); }, "ABC", 4},
        {"selection replaced", [&] {
             e->SetSelStart(1);
             e->SetSelLength(1);
             e->SetSelText(QStringLiteral("z"));
         }, "AZC", 5},
        {"typed by the user", [&] { e->UserEdited(QStringLiteral("xy"), 2, 0); }, "XY", 6},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(e->Text(), QLatin1String(s.text));
        EXPECT_EQ(journal.size(), s.changes);
    }
    EXPECT_TRUE(e->Modified()) << "the user's edit marks it";
    EXPECT_EQ(e->SelStart(), 2);
}

TEST_F(Controls, MemoLinesAndTextStayInStep)
{
    auto* m = Make<TMemo>(form.Get(), "M");
    m->OnChange = Logged(journal, QStringLiteral("change"));
    m->Lines()->Add(QStringLiteral("one"));
    m->Lines()->Add(QStringLiteral("two"));
    EXPECT_EQ(m->Text(), QStringLiteral("one\ntwo"));
    m->SetText(QStringLiteral("a\r\nb\rc\n"));
    EXPECT_EQ(m->Lines()->ToStringList(), (QStringList{"a", "b", "c"})) << "a last line break opens no line";
    EXPECT_EQ(m->Text(), QStringLiteral("a\nb\nc\n"));
    m->SetText(QString());
    EXPECT_EQ(m->Lines()->Count(), 0);
    m->Lines()->SetText(QStringLiteral("x\ny"));
    m->SetSelStart(2);
    m->SetSelLength(1);
    EXPECT_EQ(m->SelText(), QStringLiteral("y"));
    m->SetSelText(QStringLiteral("z\nw"));
    EXPECT_EQ(m->Lines()->ToStringList(), (QStringList{"x", "z", "w"}));
    EXPECT_EQ(journal.size(), 6) << journal.join(',').toStdString();
}

TEST_F(Controls, CheckBoxAndRadioButtonsFireOnClickOncePerChange)
{
    auto* box = Make<TCheckBox>(form.Get(), "Box");
    box->OnClick = Logged(journal, QStringLiteral("click"));
    box->SetChecked(true);
    box->SetChecked(true);
    box->SetAllowGrayed(true);
    box->UserClicked();  // checked -> unchecked
    box->UserClicked();  // -> grayed
    EXPECT_EQ(box->State(), cbGrayed);
    box->UserClicked();  // -> checked
    EXPECT_EQ(box->State(), cbChecked);
    EXPECT_EQ(journal.size(), 4);

    journal.clear();
    auto* group = Make<TPanel>(form.Get(), "Group");
    auto* r1 = Make<TRadioButton>(group, "R1");
    auto* r2 = Make<TRadioButton>(group, "R2");
    auto* other = Make<TRadioButton>(form.Get(), "Other");
    for (TRadioButton* r : {r1, r2, other})
        r->OnClick = Logged(journal, QStringLiteral("click"));
    other->SetChecked(true);
    r1->SetChecked(true);
    r2->UserClicked();
    r2->UserClicked();
    EXPECT_FALSE(r1->Checked()) << "one per parent";
    EXPECT_TRUE(r2->Checked());
    EXPECT_TRUE(other->Checked()) << "another parent's set";
    EXPECT_EQ(journal, (QStringList{"click Other", "click R1", "click R2"}));
}

TEST_F(Controls, ListAndComboSelectionRules)
{
    auto* list = Make<TListBox>(form.Get(), "L");
    list->Items()->SetText(QStringLiteral("a\nb\nc"));
    EXPECT_EQ(list->SelCount(), -1) << "only a multi-select list counts";
    list->SetSelected(1, true);
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_THROW(list->Selected(3), EListError);
    list->SetMultiSelect(true);
    list->SetSelected(0, true);
    list->SetSelected(2, true);
    EXPECT_EQ(list->SelCount(), 3);
    list->OnClick = Logged(journal, QStringLiteral("click"));
    list->UserSelected(2, {false, false, true});
    list->UserSelected(2, {false, false, true});
    EXPECT_EQ(list->SelCount(), 1);
    EXPECT_EQ(journal.size(), 1) << "the same selection again is no change";
    list->Items()->Delete(2);
    EXPECT_EQ(list->ItemIndex(), -1);

    journal.clear();
    auto* combo = Make<TComboBox>(form.Get(), "C");
    combo->Items()->SetText(QStringLiteral("red\ngreen"));
    combo->OnChange = Logged(journal, QStringLiteral("change"));
    combo->OnClick = Logged(journal, QStringLiteral("click"));
    combo->SetText(QStringLiteral("green"));
    EXPECT_EQ(combo->ItemIndex(), 1) << "the item of that text";
    combo->SetItemIndex(0);
    EXPECT_EQ(combo->Text(), QStringLiteral("red"));
    EXPECT_TRUE(journal.isEmpty()) << "code fires nothing";
    combo->UserSelected(1);
    combo->UserTyped(QStringLiteral("greenish"));
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(journal, (QStringList{"click C", "change C", "change C"}));
    combo->SetStyle(csDropDownList);
    EXPECT_EQ(combo->Text(), QString());
    combo->SetText(QStringLiteral("blue"));
    EXPECT_EQ(combo->Text(), QString()) << "a list takes only its items";
    combo->Items()->Add(QStringLiteral("blue"));
    combo->SetItemIndex(2);
    combo->SetSorted(true);
    EXPECT_EQ(combo->ItemIndex(), 0) << "the item keeps its text when sorted";
    EXPECT_EQ(combo->Text(), QStringLiteral("blue"));
}

TEST_F(Controls, UpDownStepsWithinItsRangeAndShowsThePositionInItsAssociate)
{
    auto* edit = Make<TEdit>(form.Get(), "E");
    edit->SetBounds(10, 10, 100, 21);
    auto* updown = Make<TUpDown>(form.Get(), "U");
    updown->SetMin(0);
    updown->SetMax(3);
    updown->SetAssociate(edit);
    EXPECT_EQ(edit->Width(), 100 - updown->Width()) << "the associate makes room";
    EXPECT_EQ(updown->Left(), edit->Left() + edit->Width());
    EXPECT_EQ(updown->Height(), edit->Height());
    edit->SetBounds(30, 50, 60, 25);
    EXPECT_EQ(updown->BoundsRect(), Bounds(90, 50, updown->Width(), 25)) << "kept at its right edge";

    std::vector<TUDBtnType> clicks;
    updown->OnClick = TUDClickEvent::FromFunction([&](TObject*, TUDBtnType b) { clicks.push_back(b); });
    struct Step {
        TUDBtnType button;
        bool wrap;
        int position;
    } steps[] = {{btNext, false, 1}, {btNext, false, 2}, {btNext, false, 3}, {btNext, false, 3},
                 {btNext, true, 0},  {btPrev, true, 3},  {btPrev, false, 2}};
    for (const Step& s : steps) {
        updown->SetWrap(s.wrap);
        updown->Step(s.button);
        EXPECT_EQ(updown->Position(), s.position);
        EXPECT_EQ(edit->Text(), QString::number(s.position));
    }
    EXPECT_EQ(clicks.size(), std::size(steps));
    edit->SetText(QStringLiteral("1"));
    updown->Step(btNext);
    EXPECT_EQ(updown->Position(), 2) << "a typed number is where the step starts";
    updown->SetPosition(-5);
    EXPECT_EQ(updown->Position(), 0);
    edit->Free();
    EXPECT_EQ(updown->Associate(), nullptr);
}

TEST_F(Controls, SpeedButtonsOfAGroupStayDownOneAtATime)
{
    auto* a = Make<TSpeedButton>(form.Get(), "A");
    auto* b = Make<TSpeedButton>(form.Get(), "B");
    auto* loose = Make<TSpeedButton>(form.Get(), "Loose");
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    loose->SetDown(true);
    EXPECT_FALSE(loose->Down()) << "a button without a group never stays down";
    a->Click();
    EXPECT_TRUE(a->Down());
    b->Click();
    EXPECT_FALSE(a->Down());
    EXPECT_TRUE(b->Down());
    b->Click();
    EXPECT_TRUE(b->Down()) << "without AllowAllUp the group keeps one down";
    a->SetAllowAllUp(true);
    b->Click();
    EXPECT_FALSE(b->Down()) << "the setting reaches the whole group";
}

TEST_F(Controls, StatusBarPanelsSitSideBySideAndTheLastTakesTheRest)
{
    auto* bar = Make<TStatusBar>(form.Get(), "S");
    form->SetBounds(0, 0, 400, 300);
    EXPECT_EQ(bar->BoundsRect(), Bounds(0, form->ClientHeight() - 19, form->ClientWidth(), 19)) << "at the bottom";
    bar->Panels()->Add()->SetWidth(100);
    bar->Panels()->Add()->SetWidth(-20);
    bar->Panels()->Add()->SetWidth(50);
    const std::vector<TRect> rects = bar->PanelRects();
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0], Rect(0, 0, 100, 19));
    EXPECT_EQ(rects[1], Rect(100, 0, 100, 19)) << "a negative width is 0";
    EXPECT_EQ(rects[2], Rect(100, 0, bar->Width(), 19));
}

TEST_F(Controls, LabelSizeFollowsItsTextAndItsAcceleratorShowsUnderlined)
{
    auto* label = Make<TLabel>(form.Get(), "L");
    label->SetCaption(QStringLiteral("&Short"));
    const int shortWidth = label->Width();
    label->SetCaption(QStringLiteral("A &much longer caption"));
    EXPECT_GT(label->Width(), shortWidth);
    int underlined = -1;
    EXPECT_EQ(label->DisplayText(&underlined), QStringLiteral("A much longer caption"));
    EXPECT_EQ(underlined, 2);
    label->SetCaption(QStringLiteral("Fish && Chips"));
    EXPECT_EQ(label->DisplayText(&underlined), QStringLiteral("Fish & Chips"));
    EXPECT_EQ(underlined, -1);

    label->SetAlignment(taRightJustify);
    const int right = label->Left() + label->Width();
    label->SetCaption(QStringLiteral("x"));
    EXPECT_EQ(label->Left() + label->Width(), right) << "right-aligned text keeps its right edge";
    const int lineHeight = label->Height();

    label->SetAutoSize(false);
    label->SetWordWrap(true);
    label->SetWidth(40);
    label->SetCaption(QStringLiteral("several words that wrap"));
    EXPECT_EQ(label->Width(), 40);
    label->SetAutoSize(true);
    EXPECT_EQ(label->Width(), 40) << "a wrapping label keeps its width";
    EXPECT_GE(label->Height(), 2 * lineHeight) << "and grows down";
}

// Painted text lies on its control's colour, also after a filled parent (a
// painter that kept the last fill's background mode boxed it in white).
TEST_F(Controls, PaintedCaptionsLieOnTheirControlsColour)
{
    form->SetBounds(0, 0, 300, 200);
    auto* group = Make<TGroupBox>(form.Get(), "Group");
    group->SetBounds(0, 0, 200, 120);
    group->SetCaption(QStringLiteral("Wide caption"));
    auto* label = Make<TLabel>(group, "Label");
    label->SetBounds(10, 40, 10, 10);
    label->SetCaption(QStringLiteral("Hi"));
    form->SetVisible(true);
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::green);
    {
        TScreenCanvas canvas(&image);
        PaintControlTree(canvas, form.Get());
    }
    const QColor face = ToQColor(clBtnFace);
    EXPECT_EQ(image.pixelColor(label->Left() + label->Width() - 1, label->Top() + 1), face);
    EXPECT_EQ(image.pixelColor(label->Left() + 1, label->Top() + 1), face);
    EXPECT_EQ(image.pixelColor(60, 1), face) << "the group's caption";
}

// ---- the form's keyboard model

class FormKeys : public Controls {
protected:
    void SetUp() override
    {
        Controls::SetUp();
        first = Make<TEdit>(form.Get(), "First");
        panel = Make<TPanel>(form.Get(), "Panel");
        inner = Make<TEdit>(panel, "Inner");
        last = Make<TEdit>(form.Get(), "Last");
        ok = Make<TButton>(form.Get(), "Ok");
        ok->SetDefault(true);
        ok->SetModalResult(mrOk);
        cancel = Make<TButton>(form.Get(), "Cancel");
        cancel->SetCancel(true);
        cancel->SetModalResult(mrCancel);
        label = Make<TLabel>(form.Get(), "Label");
        label->SetCaption(QStringLiteral("&A Name"));
        label->SetFocusControl(last);
        for (TWinControl* c : std::initializer_list<TWinControl*>{first, panel, inner, last, ok, cancel}) {
            c->OnEnter = Logged(journal, QStringLiteral("enter"));
            c->OnExit = Logged(journal, QStringLiteral("exit"));
        }
        form->SetVisible(true);  // headless: no window, but it can hold the focus
        journal.clear();
    }
    TEdit* first = nullptr;
    TPanel* panel = nullptr;
    TEdit* inner = nullptr;
    TEdit* last = nullptr;
    TButton* ok = nullptr;
    TButton* cancel = nullptr;
    TLabel* label = nullptr;
};

TEST_F(FormKeys, ShowingFocusesTheFirstTabStop)
{
    EXPECT_EQ(form->ActiveControl(), first);
}

TEST_F(FormKeys, TabWalksTheTabOrderAndEnterAndExitFollowTheFocus)
{
    last->SetTabOrder(0);  // Last, First, Panel(Inner), Ok, Cancel
    QStringList walked;
    for (int i = 0; i < 6; ++i) {
        form->DialogKey(VK_TAB, {});
        walked << form->ActiveControl()->Name();
    }
    EXPECT_EQ(walked, (QStringList{"Inner", "Ok", "Cancel", "Last", "First", "Inner"}));
    form->DialogKey(VK_TAB, {ssShift});
    EXPECT_EQ(form->ActiveControl(), first);
    EXPECT_EQ(journal, (QStringList{"exit First", "enter Panel", "enter Inner", "exit Inner", "exit Panel", "enter Ok",
                                    "exit Ok", "enter Cancel", "exit Cancel", "enter Last", "exit Last", "enter First",
                                    "exit First", "enter Panel", "enter Inner", "exit Inner", "exit Panel",
                                    "enter First"}));
}

TEST_F(FormKeys, TabOrderFromAStreamIsAppliedWhateverTheReadingOrder)
{
    RegisterStandardControls();
    TOwned<TForm> read(ReadForm("object F: TForm\n"
                                " object A: TEdit\n  TabOrder = 2\n end\n"
                                " object B: TEdit\n  TabOrder = 0\n end\n"
                                " object C: TEdit\n  TabOrder = 1\n end\n"
                                " object D: TEdit\n  TabOrder = 9\n end\n"
                                "end\n"));
    QStringList order;
    for (TWinControl* c : read->TabList())
        order << c->Name() + QString::number(c->TabOrder());
    EXPECT_EQ(order, (QStringList{"B0", "C1", "A2", "D3"}));
}

TEST_F(FormKeys, EnterAndEscapePressTheDefaultAndCancelButtons)
{
    struct Case {
        const char* what;
        TWinControl* focus;
        uint16_t key;
        TModalResult result;
    } cases[] = {
        {"Enter in an edit presses the default button", first, VK_RETURN, mrOk},
        {"Enter on a button presses that button", cancel, VK_RETURN, mrCancel},
        {"Escape presses the cancel button", first, VK_ESCAPE, mrCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.focus->SetFocus();
        form->SetModalResult(mrNone);
        EXPECT_TRUE(form->DialogKey(c.key, {}));
        EXPECT_EQ(form->ModalResult(), c.result);
    }
    ok->SetDefault(false);
    cancel->SetCancel(false);
    first->SetFocus();
    form->SetModalResult(mrNone);
    EXPECT_FALSE(form->DialogKey(VK_RETURN, {}));
    EXPECT_FALSE(form->DialogKey(VK_ESCAPE, {}));
    EXPECT_EQ(form->ModalResult(), mrNone);
}

TEST_F(FormKeys, AcceleratorsFocusOrPressTheirControls)
{
    EXPECT_TRUE(form->DialogChar(QLatin1Char('a')));
    EXPECT_EQ(form->ActiveControl(), last) << "the label's focus control";
    ok->SetCaption(QStringLiteral("&Ok"));
    EXPECT_TRUE(form->DialogChar(QLatin1Char('O')));
    EXPECT_EQ(form->ModalResult(), mrOk);
    EXPECT_FALSE(form->DialogChar(QLatin1Char('q')));

    last->Free();
    EXPECT_EQ(label->FocusControl(), nullptr) << "a freed focus control is forgotten";
    EXPECT_FALSE(form->DialogChar(QLatin1Char('a')));
    EXPECT_EQ(form->ActiveControl(), nullptr);
}

}  // namespace lum
