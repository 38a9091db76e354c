// The standard controls without any window: registration, the rules of
// each control, their painting, and the form's keyboard model (tab order,
// enter and exit, default and cancel buttons, accelerators).
#include "standard_controls_support.h"

#include "framework/controls/control_painter.h"
#include "framework/controls/speed_button.h"
#include "framework/controls/virtual_keys.h"
#include "framework/core/properties.h"
#include "framework/graphics/painter_canvas.h"
#include "framework/streams/component_writer.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <functional>

namespace lum {

namespace {

using test::Make;
using test::ReadForm;

// Names each call of a handler in a journal.
TNotifyEvent Logged(QStringList& journal, const QString& what)
{
    return TNotifyEvent::FromFunction([&journal, what](TObject* sender) {
        journal << what + QLatin1Char(' ') + static_cast<TComponent*>(sender)->Name();
    });
}

}  // namespace

// After registration, each name must resolve to a creatable class whose instance, made with no
// owner, reports that same class name.
TEST(StandardControls, EveryClassIsRegisteredForStreamsAndScripts)
{
    RegisterStandardControls();
    for (const char* name : {"TLabel", "TEdit", "TMemo", "TButton", "TCheckBox", "TRadioButton", "TGroupBox",
                             "TRadioGroup", "TComboBox", "TListBox", "TDateTimePicker", "TUpDown", "TStatusBar",
                             "TSpeedButton", "TBevel", "TForm", "TPanel", "TScrollBox"}) {
        SCOPED_TRACE(name);
        const TMetaClass* meta = FindClass(QLatin1String(name));
        ASSERT_TRUE(meta->CanCreate());
        // TOwned takes the ownerless component, so each one is freed at the end of its own
        // iteration.
        TOwned<TComponent> made(static_cast<TComponent*>(meta->Create(nullptr)));
        EXPECT_EQ(made->ClassName(), QLatin1String(name));
    }
}

// ---- the rules of each control

class Controls : public ::testing::Test {
protected:
    // Each test starts from a fresh form named Form1, which the controls made by Make are placed
    // on, and an empty journal.
    void SetUp() override
    {
        form.Reset(new TForm(nullptr));
        form->SetName(QStringLiteral("Form1"));
    }
    TOwned<TForm> form;
    QStringList journal;
};

// The change counts are cumulative, so a step that keeps the count of the step before it fired
// nothing: setting "hello" a second time stays at 1.
TEST_F(Controls, EditTextIsCutCasedAndEveryChangeFiresOnChangeOnce)
{
    auto* e = Make<TEdit>(form.Get(), "E");
    // Clearing the text before OnChange is hooked keeps that setup out of the journal.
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
        {"selection replaced",
         [&] {
             // Trace: the text is "ABC"; start 1 and length 1 select "B", which "z" replaces, and
             // the upper-case rule turns the result into "AZC".
             e->SetSelStart(1);
             e->SetSelLength(1);
             e->SetSelText(QStringLiteral("z"));
         },
         "AZC", 5},
        {"typed by the user", [&] { e->UserEdited(QStringLiteral("xy"), 2, 0); }, "XY", 6},
    };
    // Each step runs its action, then the text and the running change count are checked under the
    // step's name.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(e->Text(), QLatin1String(s.text));
        EXPECT_EQ(journal.size(), s.changes);
    }
    EXPECT_TRUE(e->Modified()) << "the user's edit marks it";
    // After UserEdited("xy", 2, 0) the selection start is 2, the value passed second.
    EXPECT_EQ(e->SelStart(), 2);
}

// Lines and Text are two views of one content, so an edit through either must show in the other.
TEST_F(Controls, MemoLinesAndTextStayInStep)
{
    auto* m = Make<TMemo>(form.Get(), "M");
    m->OnChange = Logged(journal, QStringLiteral("change"));
    m->Lines()->Add(QStringLiteral("one"));
    m->Lines()->Add(QStringLiteral("two"));
    EXPECT_EQ(m->Text(), QStringLiteral("one\ntwo"));
    // CR LF, a lone CR and a lone LF each end a line, giving three lines; Text then writes every
    // break back as LF, the trailing one included.
    m->SetText(QStringLiteral("a\r\nb\rc\n"));
    EXPECT_EQ(m->Lines()->ToStringList(), (QStringList{"a", "b", "c"})) << "a last line break opens no line";
    EXPECT_EQ(m->Text(), QStringLiteral("a\nb\nc\n"));
    m->SetText(QString());
    EXPECT_EQ(m->Lines()->Count(), 0);
    m->Lines()->SetText(QStringLiteral("x\ny"));
    // In "x\ny" offset 2 is the first character after "x" and its break, so one character selects
    // "y"; replacing it with "z\nw" splits it into two lines.
    m->SetSelStart(2);
    m->SetSelLength(1);
    EXPECT_EQ(m->SelText(), QStringLiteral("y"));
    m->SetSelText(QStringLiteral("z\nw"));
    EXPECT_EQ(m->Lines()->ToStringList(), (QStringList{"x", "z", "w"}));
    // Six edits changed the content (two Adds, two SetText calls, Lines()->SetText and
    // SetSelText), each firing OnChange once.
    EXPECT_EQ(journal.size(), 6) << journal.join(',').toStdString();
}

TEST_F(Controls, CheckBoxAndRadioButtonsFireOnClickOncePerChange)
{
    auto* box = Make<TCheckBox>(form.Get(), "Box");
    box->OnClick = Logged(journal, QStringLiteral("click"));
    box->SetChecked(true);
    // The box is already checked, so the second call adds nothing and the journal holds 1 here.
    box->SetChecked(true);
    box->SetAllowGrayed(true);
    box->UserClicked();  // checked -> unchecked
    box->UserClicked();  // -> grayed
    EXPECT_EQ(box->State(), cbGrayed);
    box->UserClicked();  // -> checked
    EXPECT_EQ(box->State(), cbChecked);
    // One click for the first SetChecked and one for each of the three user clicks.
    EXPECT_EQ(journal.size(), 4);

    journal.clear();
    // R1 and R2 share the panel as parent; Other sits on the form and so belongs to another group.
    auto* group = Make<TPanel>(form.Get(), "Group");
    auto* r1 = Make<TRadioButton>(group, "R1");
    auto* r2 = Make<TRadioButton>(group, "R2");
    auto* other = Make<TRadioButton>(form.Get(), "Other");
    for (TRadioButton* r : {r1, r2, other})
        r->OnClick = Logged(journal, QStringLiteral("click"));
    other->SetChecked(true);
    r1->SetChecked(true);
    // R2's first click unchecks R1 without a journal entry for R1; the second click on the already
    // checked R2 logs nothing.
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
    // With three items, index 3 is past the end and throws EListError.
    EXPECT_THROW(list->Selected(3), EListError);
    list->SetMultiSelect(true);
    list->SetSelected(0, true);
    list->SetSelected(2, true);
    // Index 1 stayed selected from before multi-select was turned on, so 0, 1 and 2 count three.
    EXPECT_EQ(list->SelCount(), 3);
    list->OnClick = Logged(journal, QStringLiteral("click"));
    // The second identical call leaves the selection as it was and so fires no second click.
    list->UserSelected(2, {false, false, true});
    list->UserSelected(2, {false, false, true});
    EXPECT_EQ(list->SelCount(), 1);
    EXPECT_EQ(journal.size(), 1) << "the same selection again is no change";
    // Deleting the item at ItemIndex leaves no item index.
    list->Items()->Delete(2);
    EXPECT_EQ(list->ItemIndex(), -1);

    journal.clear();
    auto* combo = Make<TComboBox>(form.Get(), "C");
    combo->Items()->SetText(QStringLiteral("red\ngreen"));
    combo->OnChange = Logged(journal, QStringLiteral("change"));
    combo->OnClick = Logged(journal, QStringLiteral("click"));
    // Changes made by code, by text or by index, keep Text and ItemIndex matched yet fire neither
    // event.
    combo->SetText(QStringLiteral("green"));
    EXPECT_EQ(combo->ItemIndex(), 1) << "the item of that text";
    combo->SetItemIndex(0);
    EXPECT_EQ(combo->Text(), QStringLiteral("red"));
    EXPECT_TRUE(journal.isEmpty()) << "code fires nothing";
    // A user pick fires click then change; typing fires change and, as "greenish" matches no item,
    // clears the index.
    combo->UserSelected(1);
    combo->UserTyped(QStringLiteral("greenish"));
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(journal, (QStringList{"click C", "change C", "change C"}));
    // A drop-down list shows only an item's text, and with no item index that text is empty.
    combo->SetStyle(csDropDownList);
    EXPECT_EQ(combo->Text(), QString());
    combo->SetText(QStringLiteral("blue"));
    EXPECT_EQ(combo->Text(), QString()) << "a list takes only its items";
    combo->Items()->Add(QStringLiteral("blue"));
    combo->SetItemIndex(2);
    // Sorting gives blue, green, red, so blue moves from index 2 to 0 and stays the selected item.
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
    // The associate's width shrinks by the up-down's width, and the up-down takes the freed strip
    // at its right edge, at the same height.
    updown->SetAssociate(edit);
    EXPECT_EQ(edit->Width(), 100 - updown->Width()) << "the associate makes room";
    EXPECT_EQ(updown->Left(), edit->Left() + edit->Width());
    EXPECT_EQ(updown->Height(), edit->Height());
    // Later bounds of the associate are taken as given and not shrunk again: 30 + 60 puts the
    // up-down at 90.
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
    // With range 0..3: three nexts reach 3, a fourth stays at 3 without wrap, with wrap it goes to
    // 0, a wrapping prev returns to 3 and a plain prev goes to 2; the edit shows each position as
    // text.
    for (const Step& s : steps) {
        updown->SetWrap(s.wrap);
        updown->Step(s.button);
        EXPECT_EQ(updown->Position(), s.position);
        EXPECT_EQ(edit->Text(), QString::number(s.position));
    }
    // OnClick fires for every step, also the one that was clamped and left the position at 3.
    EXPECT_EQ(clicks.size(), std::size(steps));
    edit->SetText(QStringLiteral("1"));
    updown->Step(btNext);
    EXPECT_EQ(updown->Position(), 2) << "a typed number is where the step starts";
    // -5 lies below Min 0 and is clamped to it.
    updown->SetPosition(-5);
    EXPECT_EQ(updown->Position(), 0);
    // Freeing the associate clears the up-down's reference to it.
    edit->Free();
    EXPECT_EQ(updown->Associate(), nullptr);
}

TEST_F(Controls, SpeedButtonsOfAGroupStayDownOneAtATime)
{
    auto* a = Make<TSpeedButton>(form.Get(), "A");
    auto* b = Make<TSpeedButton>(form.Get(), "B");
    auto* loose = Make<TSpeedButton>(form.Get(), "Loose");
    // Loose keeps its default group index, unlike A and B.
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    loose->SetDown(true);
    EXPECT_FALSE(loose->Down()) << "a button without a group never stays down";
    a->Click();
    EXPECT_TRUE(a->Down());
    // Pressing another button of the group releases A.
    b->Click();
    EXPECT_FALSE(a->Down());
    EXPECT_TRUE(b->Down());
    b->Click();
    EXPECT_TRUE(b->Down()) << "without AllowAllUp the group keeps one down";
    // AllowAllUp is set on A only, yet B's click below releases B.
    a->SetAllowAllUp(true);
    b->Click();
    EXPECT_FALSE(b->Down()) << "the setting reaches the whole group";
}

TEST_F(Controls, StatusBarPanelsSitSideBySideAndTheLastTakesTheRest)
{
    auto* bar = Make<TStatusBar>(form.Get(), "S");
    form->SetBounds(0, 0, 400, 300);
    // A new status bar is 19 high, sits at the bottom of the client area and spans its width.
    EXPECT_EQ(bar->BoundsRect(), Bounds(0, form->ClientHeight() - 19, form->ClientWidth(), 19)) << "at the bottom";
    bar->Panels()->Add()->SetWidth(100);
    bar->Panels()->Add()->SetWidth(-20);
    bar->Panels()->Add()->SetWidth(50);
    // Each panel starts where the previous one ended; the -20 panel counts as 0 wide, so the third
    // starts at 100 too, and as the last one it runs to the bar's right edge whatever its set
    // width of 50.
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
    // Starting at -1 makes a call that never writes the index visible.
    int underlined = -1;
    EXPECT_EQ(label->DisplayText(&underlined), QStringLiteral("A much longer caption"));
    // The ampersand is dropped from the display text and the underlined index counts in that text:
    // "m" in "A much" is at 2.
    EXPECT_EQ(underlined, 2);
    label->SetCaption(QStringLiteral("Fish && Chips"));
    // "&&" stands for a literal ampersand and marks no accelerator, so the index is -1.
    EXPECT_EQ(label->DisplayText(&underlined), QStringLiteral("Fish & Chips"));
    EXPECT_EQ(underlined, -1);

    label->SetAlignment(taRightJustify);
    // Auto-size shrinks the label to fit "x"; with right alignment the left edge moves and the
    // right edge stays.
    const int right = label->Left() + label->Width();
    label->SetCaption(QStringLiteral("x"));
    EXPECT_EQ(label->Left() + label->Width(), right) << "right-aligned text keeps its right edge";
    const int lineHeight = label->Height();

    // With auto-size off, the width 40 set below holds; turning auto-size back on later must keep
    // it and grow the height for the wrapped lines.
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
    // Green marks any pixel the painting never touched.
    image.fill(Qt::green);
    {
        // The canvas lives in its own scope, so painting has ended before the image is read.
        TScreenCanvas canvas(&image);
        PaintControlTree(canvas, form.Get());
    }
    const QColor face = ToQColor(clBtnFace);
    // Both ends of the label's first rows must show the button face colour, neither green nor a
    // white box.
    EXPECT_EQ(image.pixelColor(label->Left() + label->Width() - 1, label->Top() + 1), face);
    EXPECT_EQ(image.pixelColor(label->Left() + 1, label->Top() + 1), face);
    EXPECT_EQ(image.pixelColor(60, 1), face) << "the group's caption";
}

// ---- the form's keyboard model

class FormKeys : public Controls {
protected:
    void SetUp() override
    {
        // Creation order makes the tab order First, Panel (holding Inner), Last, Ok, Cancel; the
        // label is no tab stop.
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
        // "&A" makes 'a' the label's accelerator, which hands the focus to Last.
        label->SetCaption(QStringLiteral("&A Name"));
        label->SetFocusControl(last);
        for (TWinControl* c : std::initializer_list<TWinControl*>{first, panel, inner, last, ok, cancel}) {
            c->OnEnter = Logged(journal, QStringLiteral("enter"));
            c->OnExit = Logged(journal, QStringLiteral("exit"));
        }
        // Showing moves the focus to First and fires its enter; clearing the journal afterwards
        // leaves only what each test does.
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

// First is the first tab stop because it was created first.
TEST_F(FormKeys, ShowingFocusesTheFirstTabStop) { EXPECT_EQ(form->ActiveControl(), first); }

TEST_F(FormKeys, TabWalksTheTabOrderAndEnterAndExitFollowTheFocus)
{
    // Moving Last to order 0 pushes the others up one place; the focus starts on First.
    last->SetTabOrder(0);  // Last, First, Panel(Inner), Ok, Cancel
    QStringList walked;
    // Panel is no stop of its own, so tabbing into it lands on Inner; after Cancel the walk wraps
    // round to Last.
    for (int i = 0; i < 6; ++i) {
        form->DialogKey(VK_TAB, {});
        walked << form->ActiveControl()->Name();
    }
    EXPECT_EQ(walked, (QStringList{"Inner", "Ok", "Cancel", "Last", "First", "Inner"}));
    // Shift+Tab from Inner goes back to First.
    form->DialogKey(VK_TAB, {ssShift});
    EXPECT_EQ(form->ActiveControl(), first);
    // Entering Inner fires Panel's enter before Inner's, and leaving fires Inner's exit before
    // Panel's.
    EXPECT_EQ(journal,
              (QStringList{"exit First", "enter Panel", "enter Inner", "exit Inner", "exit Panel", "enter Ok",
                           "exit Ok", "enter Cancel", "exit Cancel", "enter Last", "exit Last", "enter First",
                           "exit First", "enter Panel", "enter Inner", "exit Inner", "exit Panel", "enter First"}));
}

TEST_F(FormKeys, TabOrderFromAStreamIsAppliedWhateverTheReadingOrder)
{
    RegisterStandardControls();
    // The orders 2, 0, 1 and 9 arrive out of order, and 9 is past the end of the four controls.
    TOwned<TForm> read(ReadForm("object F: TForm\n"
                                " object A: TEdit\n  TabOrder = 2\n end\n"
                                " object B: TEdit\n  TabOrder = 0\n end\n"
                                " object C: TEdit\n  TabOrder = 1\n end\n"
                                " object D: TEdit\n  TabOrder = 9\n end\n"
                                "end\n"));
    QStringList order;
    for (TWinControl* c : read->TabList())
        order << c->Name() + QString::number(c->TabOrder());
    // The list follows the read orders and is then numbered 0..3, so D's 9 becomes 3.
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
        // The modal result is reset before each key so that it comes only from that key.
        form->SetModalResult(mrNone);
        EXPECT_TRUE(form->DialogKey(c.key, {}));
        EXPECT_EQ(form->ModalResult(), c.result);
    }
    // With no default and no cancel button, neither key is handled and nothing sets the result.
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
    // Lower-case 'a' matches the label's "&A", and since a label takes no focus, its focus control
    // Last receives it.
    EXPECT_TRUE(form->DialogChar(QLatin1Char('a')));
    EXPECT_EQ(form->ActiveControl(), last) << "the label's focus control";
    ok->SetCaption(QStringLiteral("&Ok"));
    // An upper-case 'O' matches "&Ok" and presses Ok, which sets its modal result on the form.
    EXPECT_TRUE(form->DialogChar(QLatin1Char('O')));
    EXPECT_EQ(form->ModalResult(), mrOk);
    EXPECT_FALSE(form->DialogChar(QLatin1Char('q')));

    // A speed button that shows and is enabled is clicked by its letter.
    auto* go = Make<TSpeedButton>(panel, "Go");
    go->SetCaption(QStringLiteral("&Go"));
    int clicks = 0;
    go->OnClick = TNotifyEvent::FromFunction([&clicks](TObject*) { ++clicks; });
    // Only this first 'g' clicks the button; disabled or hidden it is passed over and the key goes
    // unhandled.
    EXPECT_TRUE(form->DialogChar(QLatin1Char('g')));
    go->SetEnabled(false);
    EXPECT_FALSE(form->DialogChar(QLatin1Char('g')));
    go->SetEnabled(true);
    go->SetVisible(false);
    EXPECT_FALSE(form->DialogChar(QLatin1Char('g')));
    EXPECT_EQ(clicks, 1);

    // Once Last is freed, 'a' has no target and the form is left with no active control.
    last->Free();
    EXPECT_EQ(label->FocusControl(), nullptr) << "a freed focus control is forgotten";
    EXPECT_FALSE(form->DialogChar(QLatin1Char('a')));
    EXPECT_EQ(form->ActiveControl(), nullptr);
}

}  // namespace lum
