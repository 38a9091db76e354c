// The standard controls on their Qt widgets, offscreen: every property set
// in the model shows in the widget, what a user does reaches the model with
// its event fired once, widgets sit, clip and stack as the controls do, and
// the keyboard works as on a dialog (focus, Tab order, KeyPreview, default
// and cancel buttons, accelerators), also inside a Qt window.
#include "tests/framework/controls/standard_controls_support.h"

#include "framework/controls/ui/form_host.h"
#include "framework/controls/virtual_keys.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>

#include <functional>

namespace lum {

namespace {

// The handler captures count by reference, so the counter must outlive every event it is assigned
// to.
TNotifyEvent Counted(int& count)
{
    return TNotifyEvent::FromFunction([&count](TObject*) { ++count; });
}

// Logs "what Name" for each call. The sender is cast to TComponent, so only components may fire
// it. journal is captured by reference and what by value.
TNotifyEvent Logged(QStringList& journal, const QString& what)
{
    return TNotifyEvent::FromFunction([&journal, what](TObject* sender) {
        journal << what + QLatin1Char(' ') + static_cast<TComponent*>(sender)->Name();
    });
}

// Gives each test a new form named Form1 at (40, 40, 500, 400), with its TFormHost found before
// the form shows.
class Peers : public ::testing::Test {
public:
    void SetUp() override
    {
        RegisterStandardControls();
        form.Reset(new TForm(nullptr));
        form->SetName(QStringLiteral("Form1"));
        form->SetBounds(40, 40, 500, 400);
        host = TFormHost::For(form.Get());
    }
    // The form goes first; processEvents then runs the deferred deletions of its widgets before
    // the next test builds another form.
    void TearDown() override
    {
        form.Reset();
        QApplication::processEvents();
    }
    // A failed ASSERT inside this helper ends only the helper, not the calling test.
    void Show()
    {
        form->Show();
        QApplication::setActiveWindow(host);
        ASSERT_TRUE(QTest::qWaitForWindowActive(host));
    }
    // The control is owned by the form wherever it sits. Bounds are set before the parent, so the
    // control arrives at its place.
    template <class T>
    T* Add(TWinControl* parent, const char* name, const TRect& r)
    {
        auto* c = new T(form.Get());
        c->SetName(QLatin1String(name));
        c->SetBoundsRect(r);
        c->SetParent(parent);
        return c;
    }
    // Null when the control has no peer, or when the peer's widget is not a W.
    template <class W>
    W* WidgetOf(const TControl* control) const
    {
        TControlPeer* peer = host->PeerOf(control);
        return peer ? qobject_cast<W*>(peer->Widget()) : nullptr;
    }
    QWidget* Focus() const { return QApplication::focusWidget(); }

    TOwned<TForm> form;
    TFormHost* host = nullptr;
};

}  // namespace

// ---- model to widget

struct ModelCase {
    // Names the case; the parameter name generator below turns it into the test name.
    const char* what;
    // Builds the control on the given form once the form is showing.
    std::function<TWinControl*(Peers&, TForm*)> make;
    // Changes the model after the peer exists, so the case tests live updates rather than the
    // initial build.
    std::function<void(TWinControl*)> set;
    // Judges the peer's widget and returns true when the model's change shows.
    std::function<bool(QWidget*)> shown;
};

class PeerShowsModel : public Peers, public ::testing::WithParamInterface<ModelCase> {};

// Every case gets one control named "C" at (10, 10, 200, 80), placed directly on the form; the
// Peers argument is unused.
template <class T>
std::function<TWinControl*(Peers&, TForm*)> Control()
{
    return [](Peers& p, TForm* f) -> TWinControl* {
        auto* c = new T(f);
        c->SetName(QStringLiteral("C"));
        c->SetBounds(10, 10, 200, 80);
        c->SetParent(f);
        (void)p;
        return c;
    };
}

TEST_P(PeerShowsModel, EveryPropertySetInTheModelShowsInTheWidget)
{
    const ModelCase& c = GetParam();
    // The form shows before make runs, so the peer is built for a control added to a live form.
    Show();
    TWinControl* control = c.make(*this, form.Get());
    // Lets the host create the peer for the new control before it is looked up.
    QApplication::processEvents();
    TControlPeer* peer = host->PeerOf(control);
    ASSERT_NE(peer, nullptr);
    c.set(control);
    QApplication::processEvents();  // layouts inside the widget
    EXPECT_TRUE(c.shown(peer->Widget()));
}

INSTANTIATE_TEST_SUITE_P(
    EveryClass, PeerShowsModel,
    ::testing::Values(
        ModelCase{"edit text", Control<TEdit>(), [](TWinControl* c) { static_cast<TEdit*>(c)->SetText("abc"); },
                  [](QWidget* w) { return static_cast<QLineEdit*>(w)->text() == "abc"; }},
        ModelCase{"edit max length", Control<TEdit>(), [](TWinControl* c) { static_cast<TEdit*>(c)->SetMaxLength(5); },
                  [](QWidget* w) { return static_cast<QLineEdit*>(w)->maxLength() == 5; }},
        ModelCase{"edit read-only", Control<TEdit>(), [](TWinControl* c) { static_cast<TEdit*>(c)->SetReadOnly(true); },
                  [](QWidget* w) { return static_cast<QLineEdit*>(w)->isReadOnly(); }},
        ModelCase{"edit password", Control<TEdit>(),
                  [](TWinControl* c) { static_cast<TEdit*>(c)->SetPasswordChar(QLatin1Char('*')); },
                  [](QWidget* w) { return static_cast<QLineEdit*>(w)->echoMode() == QLineEdit::Password; }},
        ModelCase{"edit selection", Control<TEdit>(),
                  [](TWinControl* c) {
                      // Over "abcdef", a start of 1 and a length of 3 select "bcd".
                      auto* e = static_cast<TEdit*>(c);
                      e->SetText("abcdef");
                      e->SetSelStart(1);
                      e->SetSelLength(3);
                  },
                  [](QWidget* w) { return static_cast<QLineEdit*>(w)->selectedText() == "bcd"; }},
        ModelCase{"edit upper case", Control<TEdit>(),
                  [](TWinControl* c) {
                      // The text is set first, so the case applies to text that is already there:
                      // "mixed Case" must show as "MIXED CASE".
                      static_cast<TEdit*>(c)->SetText("mixed Case");
                      static_cast<TEdit*>(c)->SetCharCase(ecUpperCase);
                  },
                  [](QWidget* w) { return static_cast<QLineEdit*>(w)->text() == "MIXED CASE"; }},
        ModelCase{"memo read-only with tabs", Control<TMemo>(),
                  [](TWinControl* c) {
                      // When the memo wants tabs, Tab must stay in the text, so the widget stops
                      // using it to change focus.
                      static_cast<TMemo*>(c)->SetReadOnly(true);
                      static_cast<TMemo*>(c)->SetWantTabs(true);
                  },
                  [](QWidget* w) {
                      auto* text = static_cast<QPlainTextEdit*>(w);
                      return text->isReadOnly() && !text->tabChangesFocus();
                  }},
        ModelCase{"memo lines", Control<TMemo>(),
                  [](TWinControl* c) { static_cast<TMemo*>(c)->Lines()->SetText("one\ntwo"); },
                  [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->toPlainText() == "one\ntwo"; }},
        ModelCase{"memo word wrap and scroll bars", Control<TMemo>(),
                  [](TWinControl* c) {
                      // Word wrap off plus a vertical-only bar: the vertical bar appears as needed
                      // and the horizontal one is always off.
                      static_cast<TMemo*>(c)->SetWordWrap(false);
                      static_cast<TMemo*>(c)->SetScrollBars(ssVertical);
                  },
                  [](QWidget* w) {
                      auto* text = static_cast<QPlainTextEdit*>(w);
                      return text->lineWrapMode() == QPlainTextEdit::NoWrap &&
                          text->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded &&
                          text->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
                  }},
        ModelCase{"button caption and default", Control<TButton>(),
                  [](TWinControl* c) {
                      // The ampersand stays in the widget text and no Qt shortcut is set; Alt+O
                      // still ends the dialog in the Dialog tests.
                      static_cast<TButton*>(c)->SetCaption("&Ok");
                      static_cast<TButton*>(c)->SetDefault(true);
                  },
                  [](QWidget* w) {
                      auto* b = static_cast<QPushButton*>(w);
                      return b->text() == "&Ok" && b->isDefault() && b->shortcut().isEmpty();
                  }},
        ModelCase{"check box grayed", Control<TCheckBox>(),
                  [](TWinControl* c) { static_cast<TCheckBox*>(c)->SetState(cbGrayed); },
                  [](QWidget* w) { return static_cast<QCheckBox*>(w)->checkState() == Qt::PartiallyChecked; }},
        ModelCase{"check box caption on the left", Control<TCheckBox>(),
                  [](TWinControl* c) {
                      static_cast<TCheckBox*>(c)->SetCaption("Paid");
                      // A caption on the left is shown by a right-to-left layout, with the text
                      // unchanged.
                      static_cast<TCheckBox*>(c)->SetAlignment(taLeftJustify);
                  },
                  [](QWidget* w) {
                      return w->layoutDirection() == Qt::RightToLeft && static_cast<QCheckBox*>(w)->text() == "Paid";
                  }},
        ModelCase{"check box allowing gray", Control<TCheckBox>(),
                  [](TWinControl* c) { static_cast<TCheckBox*>(c)->SetAllowGrayed(true); },
                  [](QWidget* w) { return static_cast<QCheckBox*>(w)->isTristate(); }},
        ModelCase{"radio button checked", Control<TRadioButton>(),
                  [](TWinControl* c) { static_cast<TRadioButton*>(c)->SetChecked(true); },
                  [](QWidget* w) { return static_cast<QRadioButton*>(w)->isChecked(); }},
        ModelCase{"radio group items, columns and index", Control<TRadioGroup>(),
                  [](TWinControl* c) {
                      // Four items in two columns fill each column top to bottom. Index 2 is
                      // "blue", the first button of the second column.
                      auto* g = static_cast<TRadioGroup*>(c);
                      g->SetCaption("Colour");
                      g->Items()->SetText("red\ngreen\nblue\nblack");
                      g->SetColumns(2);
                      g->SetItemIndex(2);
                  },
                  [](QWidget* w) {
                      auto* box = static_cast<QGroupBox*>(w);
                      const auto buttons = box->findChildren<QRadioButton*>();
                      if (box->title() != "Colour" || buttons.size() != 4)
                          return false;
                      // Down each column first: red, green | blue, black.
                      return buttons[2]->isChecked() && !buttons[0]->isChecked() && buttons[2]->text() == "blue" &&
                          buttons[2]->x() > buttons[1]->x() && buttons[1]->y() > buttons[0]->y();
                  }},
        ModelCase{"combo box items and index", Control<TComboBox>(),
                  [](TWinControl* c) {
                      // DropDownCount becomes maxVisibleItems. The default style leaves the combo
                      // editable.
                      auto* b = static_cast<TComboBox*>(c);
                      b->Items()->SetText("one\ntwo\nthree");
                      b->SetItemIndex(1);
                      b->SetDropDownCount(3);
                  },
                  [](QWidget* w) {
                      auto* b = static_cast<QComboBox*>(w);
                      return b->count() == 3 && b->currentIndex() == 1 && b->currentText() == "two" &&
                          b->maxVisibleItems() == 3 && b->isEditable();
                  }},
        ModelCase{"combo box sorted", Control<TComboBox>(),
                  [](TWinControl* c) {
                      // Sorting after the items are set must reorder the existing ones, putting
                      // "apple" before "pear".
                      static_cast<TComboBox*>(c)->Items()->SetText("pear\napple");
                      static_cast<TComboBox*>(c)->SetSorted(true);
                  },
                  [](QWidget* w) { return static_cast<QComboBox*>(w)->itemText(0) == "apple"; }},
        ModelCase{"combo box text", Control<TComboBox>(),
                  [](TWinControl* c) { static_cast<TComboBox*>(c)->SetText("typed"); },
                  [](QWidget* w) { return static_cast<QComboBox*>(w)->currentText() == "typed"; }},
        ModelCase{"combo box as a list", Control<TComboBox>(),
                  [](TWinControl* c) { static_cast<TComboBox*>(c)->SetStyle(csDropDownList); },
                  [](QWidget* w) { return !static_cast<QComboBox*>(w)->isEditable(); }},
        ModelCase{"list box selection", Control<TListBox>(),
                  [](TWinControl* c) {
                      // Multi-select gives extended selection; items 0 and 2 are selected and item
                      // 1 is not.
                      auto* l = static_cast<TListBox*>(c);
                      l->Items()->SetText("a\nb\nc");
                      l->SetMultiSelect(true);
                      l->SetSelected(0, true);
                      l->SetSelected(2, true);
                  },
                  [](QWidget* w) {
                      auto* l = static_cast<QListWidget*>(w);
                      return l->count() == 3 && l->selectionMode() == QAbstractItemView::ExtendedSelection &&
                          l->item(0)->isSelected() && !l->item(1)->isSelected() && l->item(2)->isSelected();
                  }},
        ModelCase{"time picker", Control<TDateTimePicker>(),
                  [](TWinControl* c) {
                      auto* p = static_cast<TDateTimePicker*>(c);
                      p->SetKind(dtkTime);
                      // The date and the time go in as one value. A time picker shows 14:30:15,
                      // keeps the date 2024-03-01, and has no calendar popup.
                      p->SetDateTime(EncodeDate(2024, 3, 1) + EncodeTime(14, 30, 15, 0));
                  },
                  [](QWidget* w) {
                      auto* e = static_cast<QDateTimeEdit*>(w);
                      return e->time() == QTime(14, 30, 15) && e->date() == QDate(2024, 3, 1) && !e->calendarPopup();
                  }},
        ModelCase{"list box sorted, one selected", Control<TListBox>(),
                  [](TWinControl* c) {
                      // Sorting turns "b\na" into a, b; ItemIndex 1 refers to the sorted position,
                      // so "b" is current and selected.
                      auto* l = static_cast<TListBox*>(c);
                      l->Items()->SetText("b\na");
                      l->SetSorted(true);
                      l->SetItemIndex(1);
                  },
                  [](QWidget* w) {
                      auto* l = static_cast<QListWidget*>(w);
                      return l->item(0)->text() == "a" && l->currentRow() == 1 && l->item(1)->isSelected() &&
                          l->selectionMode() == QAbstractItemView::SingleSelection;
                  }},
        ModelCase{"long date format", Control<TDateTimePicker>(),
                  [](TWinControl* c) { static_cast<TDateTimePicker*>(c)->SetDateFormat(dfLong); },
                  [](QWidget* w) { return static_cast<QDateTimeEdit*>(w)->displayFormat().contains("MMMM"); }},
        ModelCase{"date picker", Control<TDateTimePicker>(),
                  [](TWinControl* c) { static_cast<TDateTimePicker*>(c)->SetDate(EncodeDate(1999, 12, 31)); },
                  [](QWidget* w) {
                      // A date picker, the default kind here, shows a calendar popup.
                      auto* e = static_cast<QDateTimeEdit*>(w);
                      return e->date() == QDate(1999, 12, 31) && e->calendarPopup();
                  }},
        ModelCase{"disabled", Control<TEdit>(), [](TWinControl* c) { c->SetEnabled(false); },
                  [](QWidget* w) { return !w->isEnabled(); }},
        ModelCase{"disabled through its parent", Control<TEdit>(),
                  [](TWinControl* c) { c->Parent()->SetEnabled(false); }, [](QWidget* w) { return !w->isEnabled(); }},
        ModelCase{"hidden", Control<TButton>(), [](TWinControl* c) { c->Hide(); },
                  [](QWidget* w) { return !w->isVisible(); }},
        ModelCase{"font and colours", Control<TEdit>(),
                  [](TWinControl* c) {
                      // A negative font height is a pixel size, so -20 becomes pixelSize 20. The
                      // control colour goes to the Base role and the font colour to the Text role.
                      c->Font()->SetHeight(-20);
                      c->Font()->SetColor(clRed);
                      c->SetColor(clYellow);
                  },
                  [](QWidget* w) {
                      return w->font().pixelSize() == 20 && w->palette().color(QPalette::Base) == QColor(Qt::yellow) &&
                          w->palette().color(QPalette::Text) == QColor(Qt::red);
                  }},
        ModelCase{"hint shown", Control<TButton>(),
                  [](TWinControl* c) {
                      // The hint becomes a tooltip only with ShowHint on; the next case leaves
                      // ShowHint off and expects no tooltip.
                      c->SetHint("Press me");
                      c->SetShowHint(true);
                  },
                  [](QWidget* w) { return w->toolTip() == "Press me"; }},
        ModelCase{"hint not shown", Control<TButton>(), [](TWinControl* c) { c->SetHint("Press me"); },
                  [](QWidget* w) { return w->toolTip().isEmpty(); }},
        ModelCase{"bounds", Control<TButton>(), [](TWinControl* c) { c->SetBounds(30, 60, 90, 33); },
                  [](QWidget* w) { return w->geometry() == QRect(30, 60, 90, 33); }}),
    [](const ::testing::TestParamInfo<ModelCase>& param) {
        // Test names may hold only letters, digits and underscores, so every other character
        // becomes '_': "memo read-only with tabs" becomes "memo_read_only_with_tabs". The cast to
        // unsigned char keeps isalnum defined for non-ASCII bytes.
        std::string name = param.param.what;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// ---- what a user does

TEST_F(Peers, TypingSetsTheTextAndFiresOnChangeOncePerChange)
{
    auto* edit = Add<TEdit>(form.Get(), "E", Bounds(10, 10, 150, 21));
    // Starts from empty text, so the three typed keys give exactly "abc".
    edit->SetText(QString());
    auto* memo = Add<TMemo>(form.Get(), "M", Bounds(10, 40, 200, 80));
    int editChanges = 0;
    int memoChanges = 0;
    edit->OnChange = Counted(editChanges);
    memo->OnChange = Counted(memoChanges);
    Show();
    edit->SetFocus();
    ASSERT_EQ(Focus(), WidgetOf<QLineEdit>(edit));
    // Three keys give three OnChange calls, one per change.
    QTest::keyClicks(Focus(), QStringLiteral("abc"));
    EXPECT_EQ(edit->Text(), QStringLiteral("abc"));
    EXPECT_EQ(editChanges, 3);
    EXPECT_TRUE(edit->Modified());
    // With the caret moved back one place, Backspace deletes 'b'. "abc" becomes "ac", the caret
    // sits at 1, and this is the fourth change.
    QTest::keyClick(Focus(), Qt::Key_Left);
    QTest::keyClick(Focus(), Qt::Key_Backspace);
    EXPECT_EQ(edit->Text(), QStringLiteral("ac"));
    EXPECT_EQ(edit->SelStart(), 1) << "the caret goes with the text";
    EXPECT_EQ(editChanges, 4);

    // The text is now "ac" with the caret at 1. Typing 'x' gives "axc", which the model
    // upper-cases to "AXC" and writes back, leaving the caret after the X at 2. The counter is
    // reset, so exactly one change must follow.
    edit->SetCharCase(ecUpperCase);
    editChanges = 0;
    QTest::keyClicks(Focus(), QStringLiteral("x"));
    EXPECT_EQ(edit->Text(), QStringLiteral("AXC"));
    EXPECT_EQ(WidgetOf<QLineEdit>(edit)->text(), QStringLiteral("AXC")) << "the widget shows the model's answer";
    EXPECT_EQ(WidgetOf<QLineEdit>(edit)->cursorPosition(), 2);
    EXPECT_EQ(editChanges, 1);

    memo->SetFocus();
    // "a", Return and "b" are three changes and give the lines a, b.
    QTest::keyClicks(Focus(), QStringLiteral("a"));
    QTest::keyClick(Focus(), Qt::Key_Return);
    QTest::keyClicks(Focus(), QStringLiteral("b"));
    EXPECT_EQ(memo->Lines()->ToStringList(), (QStringList{"a", "b"}));
    EXPECT_EQ(memoChanges, 3);
    // A change made in code reaches the widget and fires OnChange once more, giving 4 and not 5.
    memo->Lines()->Add(QStringLiteral("c"));
    EXPECT_EQ(WidgetOf<QPlainTextEdit>(memo)->toPlainText(), QStringLiteral("a\nb\nc"));
    EXPECT_EQ(memoChanges, 4) << "the model's own change fires once, and is not echoed";
}

TEST_F(Peers, ClicksSetTheStateAndFireOnClickOnce)
{
    auto* button = Add<TButton>(form.Get(), "B", Bounds(10, 10, 80, 25));
    auto* box = Add<TCheckBox>(form.Get(), "X", Bounds(10, 40, 120, 20));
    auto* r1 = Add<TRadioButton>(form.Get(), "R1", Bounds(10, 70, 120, 20));
    auto* r2 = Add<TRadioButton>(form.Get(), "R2", Bounds(10, 90, 120, 20));
    auto* group = Add<TRadioGroup>(form.Get(), "G", Bounds(200, 10, 200, 100));
    group->Items()->SetText(QStringLiteral("one\ntwo\nthree"));
    auto* list = Add<TListBox>(form.Get(), "L", Bounds(200, 120, 200, 100));
    list->Items()->SetText(QStringLiteral("a\nb\nc"));
    QStringList journal;
    for (TControl* c : std::initializer_list<TControl*>{button, box, r1, r2, group, list})
        c->OnClick = Logged(journal, QStringLiteral("click"));
    list->OnDblClick = Logged(journal, QStringLiteral("double"));
    Show();

    QTest::mouseClick(WidgetOf<QPushButton>(button), Qt::LeftButton);
    // Clicks near the box's left end at mid-height; the same point is used for the radio buttons.
    QTest::mouseClick(WidgetOf<QCheckBox>(box), Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_TRUE(box->Checked());
    // Checking R1 from code fires its OnClick, as the journal shows with "click R1".
    r1->SetChecked(true);
    QTest::mouseClick(WidgetOf<QRadioButton>(r2), Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_TRUE(r2->Checked());
    EXPECT_FALSE(WidgetOf<QRadioButton>(r1)->isChecked()) << "the model's exclusive set shows";
    // Clicking the already checked R2 adds nothing to the journal, which holds a single "click
    // R2".
    QTest::mouseClick(WidgetOf<QRadioButton>(r2), Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_TRUE(WidgetOf<QRadioButton>(r2)->isChecked()) << "clicking a checked one leaves it checked";
    QRadioButton* second = WidgetOf<QGroupBox>(group)->findChildren<QRadioButton*>().at(1);
    // The group's radio buttons are children of the QGroupBox; clicking the second one sets
    // ItemIndex to 1.
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(6, second->height() / 2));
    EXPECT_EQ(group->ItemIndex(), 1);
    auto* lw = WidgetOf<QListWidget>(list);
    const QRect itemRect = lw->visualItemRect(lw->item(2));
    // List items are drawn in the viewport, so the click goes there, at the centre of item 2's
    // rectangle.
    QTest::mouseClick(lw->viewport(), Qt::LeftButton, {}, itemRect.center());
    EXPECT_EQ(list->ItemIndex(), 2);
    // The double click adds only "double L"; the journal holds just the one earlier "click L".
    QTest::mouseDClick(lw->viewport(), Qt::LeftButton, {}, itemRect.center());
    EXPECT_EQ(journal, (QStringList{"click B", "click X", "click R1", "click R2", "click G", "click L", "double L"}));
}

TEST_F(Peers, ComboBoxPicksTypesAndTellsBeforeItOpens)
{
    auto* combo = Add<TComboBox>(form.Get(), "C", Bounds(10, 10, 150, 21));
    combo->Items()->SetText(QStringLiteral("red\ngreen"));
    QStringList journal;
    combo->OnChange = Logged(journal, QStringLiteral("change"));
    combo->OnDropDown = TNotifyEvent::FromFunction([&](TObject*) {
        journal << QStringLiteral("drop");
        combo->Items()->Add(QStringLiteral("blue"));  // filled just in time
    });
    Show();
    combo->SetFocus();
    auto* widget = WidgetOf<QComboBox>(combo);
    // Down on an editable combo with no current item picks item 0, "red", and fires one change.
    QTest::keyClick(Focus(), Qt::Key_Down);
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(combo->Text(), QStringLiteral("red"));
    // Each typed character fires a change, three in all. Text that matches no item sets ItemIndex
    // to -1.
    QTest::keyClicks(Focus(), QStringLiteral("ish"));
    EXPECT_EQ(combo->Text(), QStringLiteral("redish"));
    EXPECT_EQ(combo->ItemIndex(), -1);
    // OnDropDown runs before the list opens, so the item it adds is already in the widget's list.
    widget->showPopup();
    EXPECT_EQ(widget->count(), 3) << "the list shows what OnDropDown added";
    widget->hidePopup();
    EXPECT_EQ(journal, (QStringList{"change C", "change C", "change C", "change C", "drop"}));
}

TEST_F(Peers, DateTimePickerEditsItsOwnPart)
{
    auto* picker = Add<TDateTimePicker>(form.Get(), "P", Bounds(10, 10, 150, 21));
    picker->SetKind(dtkTime);
    picker->SetDateTime(EncodeDate(2024, 3, 1) + EncodeTime(10, 0, 0, 0));
    int changes = 0;
    picker->OnChange = Counted(changes);
    Show();
    picker->SetFocus();
    auto* edit = WidgetOf<QDateTimeEdit>(picker);
    // Picks the hour section, so Up moves 10:00 to 11:00 as a single change.
    edit->setSelectedSection(QDateTimeEdit::HourSection);
    QTest::keyClick(Focus(), Qt::Key_Up);
    EXPECT_EQ(changes, 1);
    int h, n, s, z;
    DecodeTime(picker->DateTime(), h, n, s, z);
    EXPECT_EQ(h, 11);
    EXPECT_EQ(picker->Date(), EncodeDate(2024, 3, 1)) << "the date stays";
}

// ---- where widgets go

TEST_F(Peers, WidgetsSitAtTheirControlsClippedByParentsAndStackedInZOrder)
{
    // The scroll box is 200 high and "Far" sits at y = 500, well below its visible area.
    auto* box = Add<TScrollBox>(form.Get(), "Box", Bounds(0, 0, 300, 200));
    auto* far = Add<TEdit>(box, "Far", Bounds(20, 500, 100, 21));
    auto* panel = Add<TPanel>(form.Get(), "Panel", Bounds(320, 10, 100, 100));
    auto* half = Add<TEdit>(panel, "Half", Bounds(50, 10, 100, 21));
    auto* outside = Add<TEdit>(panel, "Outside", Bounds(150, 50, 40, 21));
    auto* back = Add<TButton>(form.Get(), "Back", Bounds(10, 250, 100, 30));
    auto* front = Add<TButton>(form.Get(), "Front", Bounds(60, 260, 100, 30));
    Show();

    QWidget* farWidget = WidgetOf<QLineEdit>(far);
    ASSERT_NE(farWidget, nullptr);
    EXPECT_EQ(farWidget->parentWidget(), host->ViewOf(box)->Surface()) << "inside the scroll box's view";
    // The asked position may be clamped by the scroll range, so the actual one is read back before
    // the mapping is checked: y = 500 - scrolled.
    box->VertScrollBar()->SetPosition(400);
    QApplication::processEvents();
    const int scrolled = box->VertScrollBar()->Position();
    EXPECT_GT(scrolled, 300);
    EXPECT_EQ(farWidget->mapTo(host, QPoint(0, 0)), QPoint(20, 500 - scrolled)) << "scrolled with its box";

    // "Half" starts at x = 50 in a 100-wide panel, so only its left 50 pixels stay: its mask is
    // (0, 0, 50, 21).
    EXPECT_EQ(WidgetOf<QLineEdit>(half)->mask().boundingRect(), QRect(0, 0, 50, 21)) << "cut at the panel's edge";
    // "Outside" starts at x = 150, past the panel's right edge at 100, so none of it is visible.
    EXPECT_FALSE(WidgetOf<QLineEdit>(outside)->isVisible()) << "wholly outside its parent";

    // (80, 270) lies inside both buttons: Back covers 10..110 x 250..280 and Front covers 60..160
    // x 260..290. Front was added later and is on top until Back is brought to the front.
    const QPoint overlap(80, 270);
    EXPECT_EQ(host->childAt(overlap), WidgetOf<QPushButton>(front));
    back->BringToFront();
    EXPECT_EQ(host->childAt(overlap), WidgetOf<QPushButton>(back));

    // A QPointer, because hiding may delete the widget; the check accepts either a deleted or a
    // hidden widget.
    QPointer<QWidget> gone(WidgetOf<QPushButton>(front));
    front->Hide();
    EXPECT_TRUE(gone.isNull() || !gone->isVisible());
    front->Show();
    EXPECT_TRUE(WidgetOf<QPushButton>(front)->isVisible());
    // processEvents runs the deferred deletion of the freed control's widget before the hit test.
    back->Free();
    QApplication::processEvents();
    EXPECT_EQ(host->childAt(overlap), WidgetOf<QPushButton>(front)) << "the freed control's widget went";

    // Moving the control to the form also moves its widget, from the scroll box's surface straight
    // onto the host.
    far->SetParent(form.Get());
    EXPECT_EQ(WidgetOf<QLineEdit>(far)->parentWidget(), host) << "a new parent, a new place";
}

TEST_F(Peers, DesignStateControlsSendTheirMouseToTheDesigner)
{
    // Records the target of each left-button press and claims every mouse message, so none of them
    // reaches the control.
    struct THook : TDesignHook {
        QStringList seen;
        bool IsDesignMsg(TControl* control, TMessage& m) override
        {
            if (m.Msg == WM_LBUTTONDOWN)
                seen << control->Name();
            return IsMouseMessage(m.Msg);
        }
    } hook;
    auto* edit = Add<TEdit>(form.Get(), "E", Bounds(10, 10, 150, 21));
    int clicks = 0;
    edit->OnClick = Counted(clicks);
    form->SetDesigner(&hook);
    edit->SetDesigning(true);
    Show();
    auto* widget = WidgetOf<QLineEdit>(edit);
    // A designing control's widget ignores the mouse and never takes focus, so the click lands on
    // whatever lies beneath it.
    EXPECT_TRUE(widget->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(widget->focusPolicy(), Qt::NoFocus);
    // childAt may find nothing at (20, 20); the click then goes to the host, with the point mapped
    // into the receiving widget.
    QWidget* at = host->childAt(QPoint(20, 20));
    QTest::mouseClick(at ? at : host, Qt::LeftButton, {}, (at ? at : host)->mapFrom(host, QPoint(20, 20)));
    EXPECT_EQ(hook.seen, QStringList{"E"});
    EXPECT_EQ(clicks, 0);
    EXPECT_NE(Focus(), WidgetOf<QLineEdit>(edit));
    // The hook is a local variable, but the form lives until TearDown, so the hook is detached
    // before it goes out of scope.
    form->SetDesigner(nullptr);
}

TEST_F(Peers, PaintedControlsShowTheirHintsAsToolTips)
{
    // A TLabel has no Qt widget, so the host must answer the tooltip request itself.
    auto* label = Add<TLabel>(form.Get(), "L", Bounds(10, 10, 100, 20));
    label->SetHint(QStringLiteral("A label's hint"));
    form->SetShowHint(true);
    Show();
    // (15, 15) lies inside the label at (10, 10, 100, 20); the form's ShowHint lets the hint show.
    QHelpEvent help(QEvent::ToolTip, QPoint(15, 15), host->mapToGlobal(QPoint(15, 15)));
    QApplication::sendEvent(host, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("A label's hint"));
    QToolTip::hideText();
}

// ---- the keyboard on a dialog

class Dialog : public Peers {
public:
    void SetUp() override
    {
        Peers::SetUp();
        // The label's "&A" makes Alt+A an accelerator, and SetFocusControl below sends that focus
        // to Second.
        label = Add<TLabel>(form.Get(), "Label", Bounds(10, 10, 60, 16));
        label->SetCaption(QStringLiteral("&A Name"));
        first = Add<TEdit>(form.Get(), "First", Bounds(80, 10, 120, 21));
        second = Add<TEdit>(form.Get(), "Second", Bounds(80, 40, 120, 21));
        box = Add<TCheckBox>(form.Get(), "Box", Bounds(80, 70, 120, 20));
        ok = Add<TButton>(form.Get(), "Ok", Bounds(80, 120, 75, 25));
        ok->SetCaption(QStringLiteral("&Ok"));
        ok->SetDefault(true);
        ok->SetModalResult(mrOk);
        cancel = Add<TButton>(form.Get(), "Cancel", Bounds(160, 120, 75, 25));
        cancel->SetCaption(QStringLiteral("Cancel"));
        cancel->SetCancel(true);
        cancel->SetModalResult(mrCancel);
        label->SetFocusControl(second);
        second->SetTabOrder(0);  // Second, First, Box, Ok, Cancel
        // Every focusable control logs "enter" and "exit" with its name, giving one journal of
        // focus moves.
        for (TWinControl* c : std::initializer_list<TWinControl*>{first, second, box, ok, cancel}) {
            c->OnEnter = Logged(journal, QStringLiteral("enter"));
            c->OnExit = Logged(journal, QStringLiteral("exit"));
        }
    }
    // Runs the form modally while act plays the user.
    TModalResult Modal(const std::function<void()>& act)
    {
        // A zero-delay timer runs act inside ShowModal's own event loop. If act leaves the dialog
        // running, it is closed, so ShowModal always returns.
        QTimer::singleShot(0, host, [this, act] {
            QApplication::setActiveWindow(host);
            if (!QTest::qWaitForWindowActive(host))
                ADD_FAILURE() << "the dialog did not become active";
            act();
            if (form->ModalResult() == mrNone && form->Visible())
                form->Close();  // never hang
        });
        return form->ShowModal();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Keys go to the focused widget, or to the host when nothing has focus.
        QTest::keyClick(Focus() ? Focus() : static_cast<QWidget*>(host), key, mods);
    }

    TLabel* label = nullptr;
    TEdit* first = nullptr;
    TEdit* second = nullptr;
    TCheckBox* box = nullptr;
    TButton* ok = nullptr;
    TButton* cancel = nullptr;
    QStringList journal;
};

TEST_F(Dialog, EnterEscapeAndAClickEndTheModalRunWithTheirButtons)
{
    struct Case {
        const char* what;
        std::function<void(Dialog&)> act;
        TModalResult result;
    } cases[] = {
        {"Enter in an edit", [](Dialog& d) { d.Key(Qt::Key_Return); }, mrOk},
        {"Escape", [](Dialog& d) { d.Key(Qt::Key_Escape); }, mrCancel},
        {"a click on OK", [](Dialog& d) { QTest::mouseClick(d.WidgetOf<QPushButton>(d.ok), Qt::LeftButton); }, mrOk},
        {"Enter on the cancel button",
         [](Dialog& d) {
             // With Cancel focused, Enter presses Cancel itself rather than the default OK.
             d.cancel->SetFocus();
             d.Key(Qt::Key_Return);
         },
         mrCancel},
        {"Alt+O", [](Dialog& d) { d.Key(Qt::Key_O, Qt::AltModifier); }, mrOk},
        {"Space on the focused OK",
         [](Dialog& d) {
             d.ok->SetFocus();
             d.Key(Qt::Key_Space);
         },
         mrOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the active control left by the previous case, so each run starts at the first tab
        // stop.
        form->SetActiveControl(nullptr);
        EXPECT_EQ(Modal([&] { c.act(*this); }), c.result);
        // Every way of ending the modal run also hides the form.
        EXPECT_FALSE(form->Visible());
    }
}

TEST_F(Dialog, TabWalksTheTabOrderWithExitThenEnterAndAltFocusesTheLabelsControl)
{
    QStringList walked;
    const TModalResult result = Modal([&] {
        // Showing activates Second, because its tab order was set to 0.
        walked << form->ActiveControl()->Name();  // the first tab stop on showing
        for (int i = 0; i < 5; ++i) {
            Key(Qt::Key_Tab);
            walked << form->ActiveControl()->Name();
            // Also checks that the Qt focus follows the model's active control after each Tab.
            if (Focus() != host->PeerOf(form->ActiveControl())->FocusWidget())
                walked << QStringLiteral("(widget not focused)");
        }
        // Five Tabs walk First, Box, Ok and Cancel, then wrap to Second. Backtab goes back to
        // Cancel.
        Key(Qt::Key_Backtab);
        walked << form->ActiveControl()->Name();
        // Cleared so the journal holds only the focus move made by Alt+A, from Cancel to Second.
        journal.clear();
        Key(Qt::Key_A, Qt::AltModifier);
        walked << form->ActiveControl()->Name();
        // Escape presses the cancel button, so the run ends with mrCancel.
        Key(Qt::Key_Escape);
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(walked, (QStringList{"Second", "First", "Box", "Ok", "Cancel", "Second", "Cancel", "Second"}));
    EXPECT_EQ(journal, (QStringList{"exit Cancel", "enter Second"}));
}

TEST_F(Dialog, ClicksAndCodeMoveTheFocusAndTheEventsFollow)
{
    // Shown without a modal loop; Second starts active, so the first click logs "exit Second".
    Show();
    journal.clear();
    QTest::mouseClick(WidgetOf<QLineEdit>(first), Qt::LeftButton);
    EXPECT_EQ(form->ActiveControl(), first);
    box->SetFocus();
    EXPECT_EQ(Focus(), WidgetOf<QCheckBox>(box)) << "the model's SetFocus focuses the widget";
    EXPECT_EQ(journal, (QStringList{"exit Second", "enter First", "exit First", "enter Box"}));
    // A click on the form's bare background leaves the keys where they were.
    QTest::mouseClick(host, Qt::LeftButton, {}, QPoint(400, 300));
    EXPECT_EQ(Focus(), WidgetOf<QCheckBox>(box));
}

TEST_F(Dialog, KeyPreviewSeesKeysFirstAndCanSwallowOrChangeThem)
{
    // With KeyPreview on, the form's OnKeyDown runs before the edit's for every key, with the same
    // code, as the pairs in seen show.
    form->SetKeyPreview(true);
    QStringList seen;
    form->OnKeyDown = TKeyEvent::FromFunction([&](TObject*, uint16_t& key, TShiftState) {
        seen << QStringLiteral("form %1").arg(key);
        // Zeroing the key stops it there: the edit never logs it and the default button is not
        // pressed, so there is "form 13" with no "edit 13" and ModalResult stays mrNone.
        if (key == VK_RETURN)
            key = 0;  // Enter goes no further: no default button
    });
    // A null character swallows 'x' and 'a' becomes 'b', so typing "xac" leaves "bc".
    form->OnKeyPress = TKeyPressEvent::FromFunction([&](TObject*, QChar& c) {
        if (c == QLatin1Char('x'))
            c = QChar();
        else if (c == QLatin1Char('a'))
            c = QLatin1Char('b');
    });
    second->OnKeyDown = TKeyEvent::FromFunction(
        [&](TObject*, uint16_t& key, TShiftState) { seen << QStringLiteral("edit %1").arg(key); });
    Show();
    second->SetFocus();
    second->SetText(QString());
    QTest::keyClicks(Focus(), QStringLiteral("xac"));
    EXPECT_EQ(second->Text(), QStringLiteral("bc"));
    QTest::keyClick(Focus(), Qt::Key_Return);
    EXPECT_EQ(form->ModalResult(), mrNone);
    EXPECT_EQ(seen, (QStringList{"form 88", "edit 88", "form 65", "edit 65", "form 67", "edit 67", "form 13"}));
}

TEST_F(Dialog, TheMemoKeepsEnterWhenItWantsReturns)
{
    // The memo is created with default settings and is not in the fixture's focus journal.
    auto* memo = Add<TMemo>(form.Get(), "M", Bounds(220, 10, 150, 80));
    const TModalResult result = Modal([&] {
        memo->SetFocus();
        Key(Qt::Key_A);
        // Enter stays in the memo and starts a second line instead of pressing OK.
        Key(Qt::Key_Return);
        Key(Qt::Key_B);
        EXPECT_EQ(memo->Lines()->Count(), 2);
        // Once the memo no longer wants returns, the next Enter reaches the default OK button and
        // ends the run with mrOk.
        memo->SetWantReturns(false);
        Key(Qt::Key_Return);
    });
    EXPECT_EQ(result, mrOk);
}

// ---- a control tree inside a Qt window

TEST(EmbeddedHost, FocusMovesInAndOutByTabAndByClick)
{
    // The panel is hosted in a plain Qt window between two QLineEdits. Tab from "before" should
    // pass through A and B and then leave for "after"; Backtab from "after" should come back to B.
    RegisterStandardControls();
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    layout->addWidget(before);
    TOwned<TPanel> panel(new TPanel(nullptr));
    panel->SetBounds(0, 0, 300, 60);
    auto* a = new TEdit(panel.Get());
    a->SetName(QStringLiteral("A"));
    a->SetBounds(10, 10, 100, 21);
    a->SetParent(panel.Get());
    auto* b = new TEdit(panel.Get());
    b->SetName(QStringLiteral("B"));
    b->SetBounds(120, 10, 100, 21);
    b->SetParent(panel.Get());
    // The host is parented to the window and shows the panel's controls; its minimum size keeps
    // the layout from squeezing them out.
    auto* host = new TFormHost(panel.Get(), &window);
    host->setMinimumSize(300, 60);
    layout->addWidget(host);
    auto* after = new QLineEdit(&window);
    layout->addWidget(after);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto widgetOf = [&](TControl* c) { return host->PeerOf(c)->Widget(); };

    before->setFocus();
    QStringList path;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        QWidget* f = QApplication::focusWidget();
        // Each focus widget is named after the first match: "before", "after", A's widget or B's
        // widget, and "?" for anything else.
        path << (f == before ? "before" : f == after ? "after" : f == widgetOf(a) ? "A" : f == widgetOf(b) ? "B" : "?");
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QApplication::processEvents();
    path << (QApplication::focusWidget() == widgetOf(b) ? "B" : "?");
    EXPECT_EQ(path, (QStringList{"A", "B", "after", "B"}));

    // A click moves focus into the hosted tree, and a click on an outside widget moves it out
    // again.
    QTest::mouseClick(widgetOf(a), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), widgetOf(a));
    QTest::mouseClick(after, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), after);
    panel.Reset();
}

}  // namespace lum
