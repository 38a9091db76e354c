// Streaming of the standard controls: every class round-trips through the
// text and the binary form with its published values and leaves its
// defaults out; values a stream holds are clamped, never trusted, and a bad
// one costs one read error, never the rest of the form.
#include "standard_controls_support.h"

#include "framework/core/properties.h"
#include "framework/streams/component_writer.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace lum {

namespace {

using test::Make;
using test::ReadForm;
using test::Shown;

// The properties a stream holds for one component, by name.
QStringList WrittenProperties(const QByteArray& text, const QString& component)
{
    // Lines are matched by indent: the component's "object Name:" line sets the depth, its
    // property lines sit exactly two deeper and hold '=', and the first line at or above that
    // depth ends the scan. Example: " object C1: TEdit" has indent 1, "   Left = 20" indent 3
    // gives "Left", and " end" stops it. Deeper lines, such as a nested object's properties, are
    // skipped, and an empty line counts as indent 0 and so also stops the scan.
    QStringList names;
    const QList<QByteArray> lines = text.split('\n');
    int depth = -1;
    for (const QByteArray& raw : lines) {
        const QString line = QString::fromUtf8(raw);
        const QString trimmed = line.trimmed();
        // The indent is the number of characters the trimming removed.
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

// One round-trip case: its name, the class to create by name, and a setter that changes the
// control and may refer to the form's edit.
struct RoundTripCase {
    const char* what;
    const char* className;
    std::function<void(TControl*, TEdit* other)> set;
};

class StandardStreaming : public ::testing::TestWithParam<RoundTripCase> {
protected:
    // Registration lets FindClass and both readers find each class by its name.
    void SetUp() override { RegisterStandardControls(); }
};

// Every published value survives the text and the binary form; a control
// with nothing set writes only where it is (and what names it).
TEST_P(StandardStreaming, PublishedValuesRoundTripAndDefaultsAreNotWritten)
{
    const RoundTripCase& c = GetParam();
    const TMetaClass* meta = FindClass(QLatin1String(c.className));

    // The first form holds the control with nothing set, to see which properties its stream
    // writes.
    TOwned<TForm> fresh(new TForm(nullptr));
    fresh->SetName(QStringLiteral("Form1"));
    auto* plain = static_cast<TControl*>(meta->Create(fresh.Get()));
    plain->SetName(QStringLiteral("C1"));
    plain->SetParent(fresh.Get());
    // Position, size, tab order and the text-like values are written even at their defaults; any
    // other name found is a default that reached the stream.
    const QStringList always{"Left", "Top", "Width", "Height", "TabOrder", "Caption", "Text", "Date", "Time"};
    for (const QString& written : WrittenProperties(ComponentToText(fresh.Get()), QStringLiteral("C1")))
        EXPECT_TRUE(always.contains(written)) << written.toStdString() << " is written with its default value";

    // The second form adds the edit E1 before the control, so cases that point at it or resize it,
    // as the up-down's associate does, are checked on E1 as well.
    TOwned<TForm> form(new TForm(nullptr));
    form->SetName(QStringLiteral("Form1"));
    auto* other = Make<TEdit>(form.Get(), "E1");
    other->SetBounds(10, 10, 100, 21);
    auto* control = static_cast<TControl*>(meta->Create(form.Get()));
    control->SetName(QStringLiteral("C1"));
    control->SetParent(form.Get());
    control->SetBounds(20, 40, 120, 60);
    // The case's setter runs after the bounds are set, so it can change them further.
    c.set(control, other);

    const std::pair<const char*, QByteArray> streams[] = {{"text", ComponentToText(form.Get())},
                                                          {"binary", ComponentToBinary(form.Get())}};
    // The form is read back from both streams, and every published property of C1 and E1 except
    // the method ones must show the same as in the original.
    for (const auto& [kind, bytes] : streams) {
        SCOPED_TRACE(kind);
        QStringList errors;
        // kind is a C string, so it is compared as a std::string rather than by pointer.
        TOwned<TForm> back(kind == std::string("text") ? ReadForm(bytes, &errors)
                                                       : test::ReadBinaryForm(bytes, &errors));
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        for (const char* name : {"C1", "E1"}) {
            TComponent* original = form->FindComponent(QLatin1String(name));
            TComponent* read = back->FindComponent(QLatin1String(name));
            // ASSERT_NE ends the whole test, not only the check for this name.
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
    ::testing::Values(RoundTripCase{"label", "TLabel",
                                    [](TControl* c, TEdit* other) {
                                        auto* l = static_cast<TLabel*>(c);
                                        // Auto-size is turned off first, since a caption change on
                                        // an auto-sized label changes its width.
                                        l->SetAutoSize(false);
                                        l->SetCaption(QStringLiteral("&Name"));
                                        l->SetAlignment(taCenter);
                                        l->SetColor(clYellow);
                                        // The focus control is E1, a reference to another
                                        // component of the form that both streams must carry.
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
                      RoundTripCase{"edit", "TEdit",
                                    [](TControl* c, TEdit*) {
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
                      RoundTripCase{"memo", "TMemo",
                                    [](TControl* c, TEdit*) {
                                        auto* m = static_cast<TMemo*>(c);
                                        // The empty third line must come back as an empty line
                                        // from both streams.
                                        m->Lines()->SetText(QStringLiteral("first\nsecond\n\nfourth"));
                                        m->SetScrollBars(ssBoth);
                                        m->SetWantReturns(false);
                                        m->SetWantTabs(true);
                                        m->SetWordWrap(false);
                                        m->SetReadOnly(true);
                                        m->SetAlign(alBottom);
                                    }},
                      RoundTripCase{"button", "TButton",
                                    [](TControl* c, TEdit*) {
                                        auto* b = static_cast<TButton*>(c);
                                        b->SetCaption(QStringLiteral("&Ok"));
                                        b->SetDefault(true);
                                        b->SetCancel(true);
                                        b->SetModalResult(mrOk);
                                    }},
                      RoundTripCase{"grayed check box", "TCheckBox",
                                    [](TControl* c, TEdit*) {
                                        auto* b = static_cast<TCheckBox*>(c);
                                        b->SetCaption(QStringLiteral("Paid"));
                                        b->SetAlignment(taLeftJustify);
                                        b->SetAllowGrayed(true);
                                        b->SetState(cbGrayed);
                                    }},
                      RoundTripCase{"checked check box", "TCheckBox",
                                    [](TControl* c, TEdit*) { static_cast<TCheckBox*>(c)->SetChecked(true); }},
                      RoundTripCase{"radio button", "TRadioButton",
                                    [](TControl* c, TEdit*) {
                                        auto* r = static_cast<TRadioButton*>(c);
                                        r->SetChecked(true);
                                        r->SetAlignment(taLeftJustify);
                                    }},
                      RoundTripCase{"group box", "TGroupBox",
                                    [](TControl* c, TEdit*) {
                                        auto* g = static_cast<TGroupBox*>(c);
                                        g->SetCaption(QStringLiteral("&Range"));
                                        g->SetColor(clTeal);
                                    }},
                      RoundTripCase{"radio group", "TRadioGroup",
                                    [](TControl* c, TEdit*) {
                                        auto* g = static_cast<TRadioGroup*>(c);
                                        g->Items()->SetText(QStringLiteral("Red\nGreen\nBlue"));
                                        // Index 2 picks "Blue" among the three items set just
                                        // before.
                                        g->SetItemIndex(2);
                                        g->SetColumns(3);
                                        g->SetCaption(QStringLiteral("Colour"));
                                    }},
                      RoundTripCase{"drop-down list", "TComboBox",
                                    [](TControl* c, TEdit*) {
                                        auto* b = static_cast<TComboBox*>(c);
                                        b->SetStyle(csDropDownList);
                                        b->Items()->SetText(QStringLiteral("pear\napple\nplum"));
                                        // Sorting gives apple, pear, plum, so index 1 is pear.
                                        b->SetSorted(true);
                                        b->SetItemIndex(1);
                                        b->SetDropDownCount(12);
                                    }},
                      RoundTripCase{"combo box with its own text", "TComboBox",
                                    [](TControl* c, TEdit*) {
                                        auto* b = static_cast<TComboBox*>(c);
                                        b->Items()->SetText(QStringLiteral("one\ntwo"));
                                        // "free text" matches no item, so the combo's text is its
                                        // own and not an item's.
                                        b->SetText(QStringLiteral("free text"));
                                    }},
                      RoundTripCase{"list box", "TListBox",
                                    [](TControl* c, TEdit*) {
                                        auto* l = static_cast<TListBox*>(c);
                                        l->Items()->SetText(QStringLiteral("b\na\nc"));
                                        // Sorting gives a, b, c, so index 1 is b.
                                        l->SetSorted(true);
                                        l->SetMultiSelect(true);
                                        l->SetItemIndex(1);
                                    }},
                      RoundTripCase{"time picker", "TDateTimePicker",
                                    [](TControl* c, TEdit*) {
                                        auto* p = static_cast<TDateTimePicker*>(c);
                                        p->SetKind(dtkTime);
                                        p->SetDateFormat(dfLong);
                                        p->SetDateTime(EncodeDate(2024, 2, 29) + 0.75);
                                    }},
                      RoundTripCase{"date before 1899", "TDateTimePicker",
                                    [](TControl* c, TEdit*) {
                                        static_cast<TDateTimePicker*>(c)->SetDateTime(
                                            ComposeDateTime(EncodeDate(1850, 5, 1), 0.25));
                                    }},
                      RoundTripCase{"up-down", "TUpDown",
                                    [](TControl* c, TEdit* other) {
                                        auto* u = static_cast<TUpDown*>(c);
                                        u->SetMin(5);
                                        u->SetMax(50);
                                        u->SetIncrement(2);
                                        // 7 lies within 5..50, so the position is kept as set.
                                        u->SetPosition(7);
                                        u->SetWrap(true);
                                        // The associate resizes E1, whose bounds must then come
                                        // back the same as well.
                                        u->SetAssociate(other);
                                    }},
                      RoundTripCase{"status bar", "TStatusBar",
                                    [](TControl* c, TEdit*) {
                                        auto* s = static_cast<TStatusBar*>(c);
                                        TStatusPanel* a = s->Panels()->Add();
                                        a->SetText(QStringLiteral("Left"));
                                        a->SetWidth(120);
                                        TStatusPanel* b = s->Panels()->Add();
                                        b->SetText(QStringLiteral("Right"));
                                        b->SetAlignment(taRightJustify);
                                        // Two panels and the simple text are all set, so both the
                                        // panel list and SimpleText must survive.
                                        s->SetSimpleText(QStringLiteral("Ready"));
                                        s->SetSimplePanel(true);
                                    }},
                      RoundTripCase{"speed button", "TSpeedButton",
                                    [](TControl* c, TEdit*) {
                                        auto* b = static_cast<TSpeedButton*>(c);
                                        // The group index is set before Down, since a button
                                        // without a group does not stay down.
                                        b->SetGroupIndex(1);
                                        b->SetAllowAllUp(true);
                                        b->SetDown(true);
                                        b->SetFlat(true);
                                        b->SetCaption(QStringLiteral("&B"));
                                        // A small red image gives the glyph content that both
                                        // streams must carry.
                                        QImage image(4, 3, QImage::Format_RGB32);
                                        image.fill(Qt::red);
                                        b->Glyph()->SetImage(image);
                                    }},
                      RoundTripCase{"bevel", "TBevel",
                                    [](TControl* c, TEdit*) {
                                        auto* b = static_cast<TBevel*>(c);
                                        b->SetShape(bsTopLine);
                                        b->SetStyle(bsRaised);
                                    }}),
    [](const ::testing::TestParamInfo<RoundTripCase>& param) {
        // Test names may hold only letters, digits and underscores, so every other character
        // becomes '_': "up-down" gives "up_down". The cast to unsigned char keeps isalnum defined
        // for any byte.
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
    // Runs on the form that was read, to see which values loaded and what they became.
    std::function<void(TForm*)> check;
};

class StandardBadInput : public ::testing::TestWithParam<BadInputCase> {
protected:
    void SetUp() override { RegisterStandardControls(); }
};

TEST_P(StandardBadInput, LoadsWithTheRuleOrOneErrorPerProperty)
{
    const BadInputCase& c = GetParam();
    // The bodies end without a line break, which "\nend\n" supplies.
    const QByteArray text = QByteArray("object Form1: TForm\n") + c.body + "\nend\n";
    QStringList errors;
    // Errors are collected in the list instead of ending the read, so one bad value leaves the
    // rest of the form loading.
    TOwned<TForm> form(ReadForm(text, &errors));
    EXPECT_EQ(errors.size(), c.errors) << errors.join('\n').toStdString();
    // The check runs even when the error count differs, so the loaded values are reported too.
    c.check(form.Get());
}

template <class T>
T* Find(TForm* form, const char* name)
{
    // dynamic_cast gives null when the name is missing or names another class; the non-fatal
    // EXPECT_NE reports the name and lets the test go on.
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
                         // 99 and -7 both lie outside the items, so each index becomes -1, without
                         // a read error.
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
                         // Each ItemIndex is read before its items exist and still applies once
                         // they arrive; the drop-down list then shows item 1, "y".
                         EXPECT_EQ(Find<TRadioGroup>(f, "G")->ItemIndex(), 1);
                         EXPECT_EQ(Find<TComboBox>(f, "B")->ItemIndex(), 1);
                         EXPECT_EQ(Find<TComboBox>(f, "B")->Text(), QStringLiteral("y"));
                         EXPECT_EQ(Find<TListBox>(f, "L")->ItemIndex(), 2);
                     }},
        BadInputCase{"columns below one are one, above sixteen sixteen",
                     "object G: TRadioGroup\n Columns = 0\nend\nobject H: TRadioGroup\n Columns = 1000\nend", 0,
                     [](TForm* f) {
                         // Columns 0 is raised to 1 and 1000 is lowered to 16.
                         EXPECT_EQ(Find<TRadioGroup>(f, "G")->Columns(), 1);
                         EXPECT_EQ(Find<TRadioGroup>(f, "H")->Columns(), 16);
                     }},
        BadInputCase{"a negative max length is no limit", "object E: TEdit\n MaxLength = -3\n Text = 'kept whole'\nend",
                     0,
                     [](TForm* f) {
                         // -3 becomes 0, which sets no limit, so the text keeps all its
                         // characters.
                         EXPECT_EQ(Find<TEdit>(f, "E")->MaxLength(), 0);
                         EXPECT_EQ(Find<TEdit>(f, "E")->Text(), QStringLiteral("kept whole"));
                     }},
        BadInputCase{"a text longer than max length is cut", "object E: TEdit\n MaxLength = 4\n Text = 'abcdefgh'\nend",
                     0, [](TForm* f) { EXPECT_EQ(Find<TEdit>(f, "E")->Text(), QStringLiteral("abcd")); }},
        BadInputCase{"min above max swaps and the position is clamped",
                     "object U: TUpDown\n Min = 50\n Max = 10\n Position = 99\nend", 0,
                     [](TForm* f) {
                         // Min 50 above Max 10 makes the range 10..50, and Position 99 is clamped
                         // to its top, 50.
                         auto* u = Find<TUpDown>(f, "U");
                         EXPECT_EQ(u->Min(), 10);
                         EXPECT_EQ(u->Max(), 50);
                         EXPECT_EQ(u->Position(), 50);
                     }},
        BadInputCase{"a range read in any order is not disturbed",
                     "object U: TUpDown\n Min = 200\n Max = 300\n Position = 250\nend", 0,
                     [](TForm* f) {
                         // Min 200 arrives before Max; the written values must come back as
                         // written, so nothing is clamped against a range only half read.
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
                         // Each out-of-range date costs one error, two in all; P still reads Time
                         // and Kind after its bad Date and keeps the date it had.
                         auto* p = Find<TDateTimePicker>(f, "P");
                         EXPECT_EQ(p->Kind(), dtkTime);
                         EXPECT_DOUBLE_EQ(p->Time(), 0.5);
                         EXPECT_GT(p->Date(), 0) << "the date it had";
                     }},
        BadInputCase{"an unknown kind name is one error",
                     "object P: TDateTimePicker\n Kind = dtkWeek\n DateFormat = dfLong\nend", 1,
                     [](TForm* f) {
                         // The unknown name is one error and leaves Kind at dtkDate, while
                         // DateFormat after it still loads.
                         EXPECT_EQ(Find<TDateTimePicker>(f, "P")->Kind(), dtkDate);
                         EXPECT_EQ(Find<TDateTimePicker>(f, "P")->DateFormat(), dfLong);
                     }},
        BadInputCase{"a centred check box caption is one error",
                     "object C: TCheckBox\n Alignment = taCenter\n Checked = True\nend", 1,
                     [](TForm* f) {
                         // The centred alignment is refused and the caption stays right-justified,
                         // while Checked after it still loads.
                         EXPECT_EQ(Find<TCheckBox>(f, "C")->Alignment(), taRightJustify);
                         EXPECT_TRUE(Find<TCheckBox>(f, "C")->Checked());
                     }},
        BadInputCase{"labels naming each other as focus control are refused, no loop",
                     "object L1: TLabel\n Caption = '&A'\n FocusControl = L2\nend\n"
                     "object L2: TLabel\n Caption = '&B'\n FocusControl = L1\nend",
                     2,
                     [](TForm* f) {
                         // Both links are refused, one error each; with no focus control on L1,
                         // its 'a' goes unhandled.
                         EXPECT_EQ(Find<TLabel>(f, "L1")->FocusControl(), nullptr);
                         EXPECT_FALSE(f->DialogChar(QLatin1Char('a')));
                     }}),
    test::NamedBy(&BadInputCase::what));

TEST(StandardBadInput, AMegabyteTextLoadsWhole)
{
    RegisterStandardControls();
    // 1 << 20 is 1,048,576 characters, all 'x' and with no line break.
    const QString big(1 << 20, QLatin1Char('x'));
    TOwned<TForm> form(new TForm(nullptr));
    form->SetName(QStringLiteral("Form1"));
    // Edit and memo get the same big text and both go through the text stream.
    Make<TEdit>(form.Get(), "E")->SetText(big);
    Make<TMemo>(form.Get(), "M")->SetText(big);
    const QByteArray text = ComponentToText(form.Get());
    QStringList errors;
    TOwned<TForm> back(ReadForm(text, &errors));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(static_cast<TEdit*>(back->FindComponent(QStringLiteral("E")))->Text(), big);
    // The text holds no line break, so the memo reads back as a single line.
    EXPECT_EQ(static_cast<TMemo*>(back->FindComponent(QStringLiteral("M")))->Lines()->Count(), 1);
}

}  // namespace lum
