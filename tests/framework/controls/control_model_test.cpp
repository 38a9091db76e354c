// The headless control model: tree, z-order, inheritance of font and colour,
// alignment, hit-testing, coordinate mapping, message delivery through the
// designer hook, keys, posted messages, scroll bars, forms and streaming hooks.
#include "framework/controls/custom_controls.h"
#include "framework/controls/form.h"
#include "framework/controls/posted_messages.h"
#include "framework/controls/scroll_box.h"
#include "framework/controls/virtual_keys.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <Qt>

namespace lum {

namespace {

// Control names in list order, used to compare z-order and child lists.
QStringList Names(const std::vector<TControl*>& controls)
{
    QStringList names;
    for (TControl* c : controls)
        names << c->Name();
    return names;
}

// Records every message that reaches its default handling.
class TRecorder : public TCustomControl {
    LUM_OBJECT(TRecorder, TCustomControl)
public:
    using TCustomControl::TCustomControl;
    std::vector<TMessage> received;
    int clicks = 0;
    void Click() override
    {
        ++clicks;
        TCustomControl::Click();
    }

protected:
    void WndProc(TMessage& m) override
    {
        received.push_back(m);
        TCustomControl::WndProc(m);
    }
};

// Logs each control and message it is offered. It consumes only mouse messages, and only while
// consume is set, so keys always reach the control.
class TRecordingHook : public TDesignHook {
public:
    bool consume = false;
    std::vector<std::pair<TControl*, uint32_t>> seen;
    bool IsDesignMsg(TControl* control, TMessage& message) override
    {
        seen.emplace_back(control, message.Msg);
        return consume && IsMouseMessage(message.Msg);
    }
};

class ControlTree : public ::testing::Test {
protected:
    // Form 400x300, Panel1 at (10,20) in it, and A and B inside the panel. A spans x 5..55 and y
    // 5..45, B spans x 30..80 and y 20..60, so they overlap at x 30..55 and y 20..45. B is added
    // second, so it starts in front.
    void SetUp() override
    {
        form.Reset(new TForm(nullptr));
        form->SetName(QStringLiteral("Form1"));
        form->SetBounds(0, 0, 400, 300);
        panel = Make<TPanel>(form.Get(), QStringLiteral("Panel1"), Bounds(10, 20, 200, 100));
        a = Make<TRecorder>(panel, QStringLiteral("A"), Bounds(5, 5, 50, 40));
        b = Make<TRecorder>(panel, QStringLiteral("B"), Bounds(30, 20, 50, 40));
    }
    // The owner is always the form while the parent is passed in, so owner and parent can differ.
    template <class T>
    T* Make(TWinControl* parent, const QString& name, const TRect& r)
    {
        auto* c = new T(form.Get());
        c->SetName(name);
        c->SetBoundsRect(r);
        c->SetParent(parent);
        return c;
    }

    TOwned<TForm> form;
    TPanel* panel = nullptr;
    TRecorder* a = nullptr;
    TRecorder* b = nullptr;
};

}  // namespace

LUM_REGISTER(TRecorder)

TEST_F(ControlTree, ParentIsSeparateFromOwnerAndZOrderIsTheChildList)
{
    // ControlList runs from back to front: the last entry is in front. The cases run in sequence,
    // each starting from the order the previous one left. Positions beyond either end clamp to the
    // front or the back.
    EXPECT_EQ(a->Owner(), form.Get());
    EXPECT_EQ(a->Parent(), panel);
    EXPECT_EQ(Names(panel->ControlList()), QStringList({"A", "B"}));

    struct Case {
        const char* step;
        std::function<void()> act;
        QStringList order;
    } cases[] = {
        {"A to the front", [&] { a->BringToFront(); }, {"B", "A"}},
        {"A to the back", [&] { a->SendToBack(); }, {"A", "B"}},
        {"a position past the end means the front", [&] { a->SetZOrderPosition(99); }, {"B", "A"}},
        {"a negative position means the back", [&] { a->SetZOrderPosition(-5); }, {"A", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        c.act();
        EXPECT_EQ(Names(panel->ControlList()), c.order);
    }
}

TEST_F(ControlTree, ReparentingMovesTheControlAndCyclesAreRefused)
{
    // Reparenting removes A from the panel's list and appends it after Panel1 in the form's list.
    // The refused moves throw and leave the panel under the form.
    a->SetParent(form.Get());
    EXPECT_EQ(Names(panel->ControlList()), QStringList({"B"}));
    EXPECT_EQ(Names(form->ControlList()), QStringList({"Panel1", "A"}));
    EXPECT_THROW(form->SetParent(panel), EInvalidOperation) << "a control cannot sit inside itself";
    EXPECT_THROW(panel->SetParent(panel), EInvalidOperation);
    EXPECT_EQ(panel->Parent(), form.Get());
}

TEST_F(ControlTree, FreeingAContainerFreesItsChildrenAlsoWhenOthersOwnThem)
{
    // A and B are owned by the form, yet freeing their parent frees them. The form's component
    // count drops by three (panel, A and B), and its control count falls to 0 because the panel
    // was its only child control.
    TWeak<TRecorder> weakA(a);
    const int before = form->ComponentCount();
    panel->Free();
    EXPECT_FALSE(weakA) << "children go with their parent";
    EXPECT_EQ(form->ComponentCount(), before - 3) << "and leave their owner's list";
    EXPECT_EQ(form->ControlCount(), 0);
}

TEST_F(ControlTree, FontAndColourFollowTheParentUntilSetOnTheControl)
{
    // ParentFont stays true while the parent's font changes. Setting any font property on A clears
    // ParentFont, and turning ParentFont back on copies the parent's current font at once (size
    // 20). Colour follows the same rules.
    EXPECT_TRUE(a->ParentFont());
    panel->Font()->SetName(QStringLiteral("Arial"));
    panel->Font()->SetSize(14);
    EXPECT_EQ(a->Font()->Name(), QStringLiteral("Arial"));
    EXPECT_EQ(a->Font()->Size(), 14);
    EXPECT_TRUE(a->ParentFont()) << "taking the parent's font keeps following it";

    a->Font()->SetSize(9);
    EXPECT_FALSE(a->ParentFont()) << "a font set on the control itself";
    panel->Font()->SetSize(20);
    EXPECT_EQ(a->Font()->Size(), 9);
    a->SetParentFont(true);
    EXPECT_EQ(a->Font()->Size(), 20) << "switching back takes the parent's at once";

    panel->SetColor(clYellow);
    EXPECT_EQ(a->Color(), clYellow);
    EXPECT_TRUE(a->ParentColor());
    a->SetColor(clRed);
    EXPECT_FALSE(a->ParentColor());
    panel->SetColor(clAqua);
    EXPECT_EQ(a->Color(), clRed);
    EXPECT_FALSE(a->IsColorStored() == a->ParentColor()) << "colour is stored exactly when it is the control's own";
}

TEST_F(ControlTree, NewParentsFontIsTakenOnReparenting)
{
    // A still has ParentFont set, so moving it under another panel takes that panel's font name.
    auto* other = Make<TPanel>(form.Get(), QStringLiteral("Other"), Bounds(0, 0, 50, 50));
    other->Font()->SetName(QStringLiteral("Courier New"));
    a->SetParent(other);
    EXPECT_EQ(a->Font()->Name(), QStringLiteral("Courier New"));
}

TEST_F(ControlTree, AlignedChildrenShareTheClientArea)
{
    panel->SetBounds(0, 0, 200, 100);
    auto* top = Make<TPanel>(panel, QStringLiteral("T"), Bounds(0, 0, 10, 20));
    auto* bottom = Make<TPanel>(panel, QStringLiteral("Bo"), Bounds(0, 0, 10, 10));
    auto* left = Make<TPanel>(panel, QStringLiteral("L"), Bounds(0, 0, 30, 10));
    auto* client = Make<TPanel>(panel, QStringLiteral("C"), Bounds(0, 0, 1, 1));
    // Layout waits until EnableAlign. The expected boxes place top and bottom first, then left,
    // then client, whatever order the aligns were set in.
    panel->DisableAlign();
    client->SetAlign(alClient);
    left->SetAlign(alLeft);
    bottom->SetAlign(alBottom);
    top->SetAlign(alTop);
    panel->EnableAlign();

    // In the 200x100 panel: top takes the full width for its own height of 20, bottom takes y
    // 90..100, left takes width 30 between them (height 100-20-10 = 70), and client takes the
    // rest, 170x70 at (30,20).
    struct Case {
        TControl* control;
        TRect expected;
    } cases[] = {
        {top, Bounds(0, 0, 200, 20)},
        {bottom, Bounds(0, 90, 200, 10)},
        {left, Bounds(0, 20, 30, 70)},
        {client, Bounds(30, 20, 170, 70)},
        {a, Bounds(5, 5, 50, 40)},  // not aligned: stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control->Name().toStdString());
        EXPECT_EQ(c.control->BoundsRect(), c.expected);
    }
    // At 300x200: client is 300-30 = 270 wide and 200-20-10 = 170 high. Once top is hidden, left
    // and client start at y 0 and the client grows to 200-10 = 190.
    panel->SetBounds(0, 0, 300, 200);
    EXPECT_EQ(client->BoundsRect(), Bounds(30, 20, 270, 170)) << "a resize lays out again";
    top->SetVisible(false);
    EXPECT_EQ(client->BoundsRect(), Bounds(30, 0, 270, 190)) << "hidden ones take no space";
}

TEST_F(ControlTree, CaptionFollowsTheNameWhileTheyAreEqual)
{
    // A new control's empty caption equals its empty name, so the caption follows each rename.
    // Once the caption is set to something else, renames stop changing it. TPanel does not follow
    // at all.
    auto* c = new TRecorder(form.Get());
    c->SetName(QStringLiteral("Label1"));
    EXPECT_EQ(c->Caption(), QStringLiteral("Label1")) << "a new control's empty caption is its empty name";
    c->SetName(QStringLiteral("Label2"));
    EXPECT_EQ(c->Caption(), QStringLiteral("Label2"));
    c->SetCaption(QStringLiteral("Total"));
    c->SetName(QStringLiteral("Label3"));
    EXPECT_EQ(c->Caption(), QStringLiteral("Total"));
    auto* p = new TPanel(form.Get());
    p->SetCaption(QString());
    p->SetName(QStringLiteral("P9"));
    EXPECT_EQ(p->Caption(), QString()) << "without csSetCaption nothing follows";
}

TEST_F(ControlTree, HitTestFindsTheDeepestVisibleEnabledControl)
{
    // panel at (10,20) in the form; A (5,5,50,40) under B (30,20,50,40) inside it.
    struct Case {
        const char* what;
        TPoint formPoint;
        std::function<void()> setup;
        QString expected;
    } cases[] = {
        {"outside the panel", {5, 5}, [] {}, "Form1"},
        {"panel only", {200, 110}, [] {}, "Panel1"},
        {"A alone", {20, 30}, [] {}, "A"},
        {"overlap: the front one", {50, 50}, [] {}, "B"},
        {"overlap after A comes to the front", {50, 50}, [&] { a->BringToFront(); }, "A"},
        {"a hidden control is passed", {50, 50}, [&] { a->Hide(); }, "B"},
        {"a disabled control is passed", {50, 50}, [&] { b->SetEnabled(false); }, "Panel1"},
        {"unless it is in design state", {50, 50}, [&] { b->SetDesigning(true); }, "B"},
        {"right edge is outside", {10 + 30 + 50, 50}, [&] {}, "Panel1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setup();
        TControl* hit = form->FindDeepestControl(c.formPoint);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->Name(), c.expected);
    }
}

TEST_F(ControlTree, ClientCoordinatesMapThroughParentsAndScrolling)
{
    // B's client origin is at 100+10+30 and 50+20+20 on screen. ClientToParent with no target
    // gives form coordinates (40,40); with the panel as target it gives B's own position (30,20).
    form->SetBounds(100, 50, 400, 300);  // headless: the form's position is its screen origin
    EXPECT_EQ(b->ClientToScreen({1, 2}), TPoint({100 + 10 + 30 + 1, 50 + 20 + 20 + 2}));
    EXPECT_EQ(b->ScreenToClient(b->ClientToScreen({7, 9})), TPoint({7, 9}));
    EXPECT_EQ(b->ClientToParent({0, 0}), TPoint({40, 40}));
    EXPECT_EQ(b->ClientToParent({0, 0}, panel), TPoint({30, 20}));
    EXPECT_EQ(b->ParentToClient({40, 40}), TPoint({0, 0}));

    auto* box = Make<TScrollBox>(form.Get(), QStringLiteral("Box"), Bounds(0, 0, 200, 200));
    auto* far = Make<TRecorder>(box, QStringLiteral("Far"), Bounds(300, 400, 10, 10));
    // Far sits at (300,400) in the box. Scrolling by (110,210) puts it at (190,190) in the form,
    // so form point (195,195) hits it.
    box->HorzScrollBar()->SetPosition(110);
    box->VertScrollBar()->SetPosition(210);
    EXPECT_EQ(far->ClientToParent({0, 0}, form.Get()), TPoint({190, 190})) << "a scrolled box shifts its children";
    EXPECT_EQ(form->FindDeepestControl({195, 195}), far);
    EXPECT_EQ(far->ClientToScreen({0, 0}), TPoint({100 + 190, 50 + 190}));
}

TEST_F(ControlTree, ScrollPositionsStayWithinTheContent)
{
    // The box is 100 wide and its content 250 wide, so the horizontal position clamps to 0..150.
    // The vertical range equals the content height of 200. An increment of 0 is stored as 1.
    auto* box = Make<TScrollBox>(form.Get(), QStringLiteral("Box"), Bounds(0, 0, 100, 80));
    Make<TRecorder>(box, QStringLiteral("Wide"), Bounds(0, 0, 250, 200));
    struct Case {
        int set;
        int expectedH;
    } cases[] = {{-10, 0}, {60, 60}, {150, 150}, {151, 150}, {10000, 150}};
    for (const Case& c : cases) {
        box->HorzScrollBar()->SetPosition(c.set);
        EXPECT_EQ(box->HorzScrollBar()->Position(), c.expectedH) << c.set;
    }
    EXPECT_EQ(box->VertScrollBar()->Range(), 200);
    box->VertScrollBar()->SetIncrement(0);
    EXPECT_EQ(box->VertScrollBar()->Increment(), 1);
    // With auto-scroll off, a fixed range of 120 limits the position to 120-100 = 20.
    box->SetAutoScroll(false);
    box->HorzScrollBar()->SetRange(120);
    EXPECT_EQ(box->HorzScrollBar()->Position(), 20) << "a smaller fixed range pulls the position back";
}

TEST_F(ControlTree, ScrollInViewBringsAControlIntoTheClientArea)
{
    // C spans x 300..320, so showing it in a 100-wide box needs position 320-100 = 220. It already
    // fits vertically, so that position stays 0. Scrolled down to 500, C lies above the view, and
    // the box scrolls back to its top edge at 40.
    auto* box = Make<TScrollBox>(form.Get(), QStringLiteral("Box"), Bounds(0, 0, 100, 100));
    auto* c = Make<TRecorder>(box, QStringLiteral("C"), Bounds(300, 40, 20, 20));
    Make<TRecorder>(box, QStringLiteral("Extent"), Bounds(0, 0, 600, 600));
    box->ScrollInView(c);
    EXPECT_EQ(box->HorzScrollBar()->Position(), 220);
    EXPECT_EQ(box->VertScrollBar()->Position(), 0);
    box->VertScrollBar()->SetPosition(500);
    box->ScrollInView(c);
    EXPECT_EQ(box->VertScrollBar()->Position(), 40);
}

TEST_F(ControlTree, MouseMessagesBecomeHandlerCallsWithClicksOnlyInside)
{
    // Buttons print as their numeric value (left 0, right 1). A click fires on a release inside
    // A's 50-pixel width, and before OnMouseUp. A double-click message gives a down with ssDouble,
    // then OnDblClick.
    QStringList events;
    a->OnMouseDown = TMouseEvent::FromFunction([&](TObject*, TMouseButton button, TShiftState shift, int x, int y) {
        events << QStringLiteral("down %1 %2,%3%4").arg(button).arg(x).arg(y).arg(shift.Contains(ssDouble) ? " double" : "");
    });
    a->OnMouseUp = TMouseEvent::FromFunction(
        [&](TObject*, TMouseButton, TShiftState, int x, int y) { events << QStringLiteral("up %1,%2").arg(x).arg(y); });
    a->OnClick = TNotifyEvent::FromFunction([&](TObject*) { events << QStringLiteral("click"); });
    a->OnDblClick = TNotifyEvent::FromFunction([&](TObject*) { events << QStringLiteral("dblclick"); });
    auto send = [&](uint32_t msg, int x, int y) {
        TMessage m;
        m.Msg = msg;
        m.Pos = {x, y};
        a->Dispatch(m);
    };
    send(WM_LBUTTONDOWN, 3, 4);
    send(WM_LBUTTONUP, 3, 4);
    send(WM_LBUTTONDOWN, 3, 4);
    send(WM_LBUTTONUP, 60, 4);  // released outside: no click
    send(WM_LBUTTONDBLCLK, 1, 1);
    send(WM_RBUTTONDOWN, 2, 2);
    EXPECT_EQ(events, (QStringList{"down 0 3,4", "click", "up 3,4", "down 0 3,4", "up 60,4",
                                            "down 0 1,1 double", "dblclick", "down 1 2,2"}));
}

TEST_F(ControlTree, DesignHookSeesMessagesOfDesignStateControlsFirst)
{
    // Each case clears the logs and sets A's design state. A control not in design state never
    // reaches the hook. For WM_KEYDOWN the hook is set to consume but does not, because it
    // consumes only mouse messages.
    TRecordingHook hook;
    form->SetDesigner(&hook);
    struct Case {
        const char* what;
        bool designing;
        bool consume;
        uint32_t msg;
        bool hookSees;
        bool controlSees;
    } cases[] = {
        {"a run-time control bypasses the hook", false, true, WM_LBUTTONDOWN, false, true},
        {"design state: the hook consumes the mouse", true, true, WM_LBUTTONDOWN, true, false},
        {"design state: a move too", true, true, WM_MOUSEMOVE, true, false},
        {"design state: not consumed reaches the control", true, false, WM_LBUTTONUP, true, true},
        {"keys pass after the hook", true, true, WM_KEYDOWN, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hook.seen.clear();
        hook.consume = c.consume;
        a->received.clear();
        a->SetDesigning(c.designing);
        a->Perform(c.msg);
        EXPECT_EQ(!hook.seen.empty(), c.hookSees);
        if (c.hookSees) {
            EXPECT_EQ(hook.seen.front(), std::make_pair(static_cast<TControl*>(a), c.msg));
        }
        const bool controlSees = !a->received.empty();
        if (c.msg == WM_KEYDOWN) {
            EXPECT_TRUE(controlSees) << "the recording hook consumes only mouse messages";
        } else {
            EXPECT_EQ(controlSees, c.controlSees);
        }
    }
    // The hook is a local of this body while the form lives on in the fixture, so the form's
    // pointer to it is cleared before the hook goes away.
    form->SetDesigner(nullptr);
}

TEST_F(ControlTree, KeyPreviewLetsTheFormSeeAndSwallowKeysFirst)
{
    QStringList seen;
    bool swallow = false;
    // With KeyPreview on, the form sees a key before A. Setting the key to 0 there keeps it from
    // A. Codes 37, 39 and 46 are VK_LEFT, VK_RIGHT and VK_DELETE.
    form->OnKeyDown = TKeyEvent::FromFunction([&](TObject*, uint16_t& key, TShiftState) {
        seen << QStringLiteral("form %1").arg(key);
        if (swallow)
            key = 0;
    });
    a->OnKeyDown = TKeyEvent::FromFunction(
        [&](TObject*, uint16_t& key, TShiftState) { seen << QStringLiteral("A %1").arg(key); });
    auto press = [&](uint16_t key) {
        TMessage m;
        m.Msg = WM_KEYDOWN;
        m.Key = key;
        a->Dispatch(m);
    };
    press(VK_LEFT);
    form->SetKeyPreview(true);
    press(VK_RIGHT);
    swallow = true;
    press(VK_DELETE);
    EXPECT_EQ(seen, (QStringList{"A 37", "form 39", "A 39", "form 46"}));
}

TEST(VirtualKeys, QtKeysTranslateToTheirVirtualKeys)
{
    // Letters and main-row digits map to their ASCII codes. The keypad flag changes the code for
    // digits and operators but not for arrows. Plus maps to VK_ADD on the keypad and to
    // VK_OEM_PLUS elsewhere, and an unknown key maps to 0.
    struct Case {
        int qtKey;
        bool keypad;
        uint16_t vk;
    } cases[] = {
        {Qt::Key_A, false, 'A'},         {Qt::Key_Z, false, 'Z'},        {Qt::Key_5, false, '5'},
        {Qt::Key_5, true, 0x65},         {Qt::Key_Plus, true, VK_ADD},   {Qt::Key_Minus, true, VK_SUBTRACT},
        {Qt::Key_Plus, false, VK_OEM_PLUS}, {Qt::Key_Asterisk, true, VK_MULTIPLY}, {Qt::Key_Slash, true, VK_DIVIDE},
        {Qt::Key_Period, true, VK_DECIMAL}, {Qt::Key_Left, false, VK_LEFT}, {Qt::Key_Left, true, VK_LEFT},
        {Qt::Key_Down, false, VK_DOWN},  {Qt::Key_Delete, false, VK_DELETE}, {Qt::Key_Tab, false, VK_TAB},
        {Qt::Key_F1, false, VK_F1},      {Qt::Key_F12, false, 0x7B},     {Qt::Key_Menu, false, VK_APPS},
        {Qt::Key_Meta, false, VK_LWIN},  {Qt::Key_unknown, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyFromQt(c.qtKey, c.keypad), c.vk) << std::hex << c.qtKey << " keypad " << c.keypad;
}

// The keys the designer hands to the property panel come back as the key
// presses a user would have made, typing what the key shows.
TEST(VirtualKeys, KeysThatStartAValueBecomeTheirQtKeyPress)
{
    // Shift changes the case of a letter's text but not a digit's. Keys that type nothing and have
    // no Qt key come back as 0. Menu and Windows keys come back with a Qt key but empty text.
    struct Case {
        uint16_t vk;
        bool shift;
        int qtKey;
        bool keypad;
        const char* text;
    } cases[] = {
        {'A', false, Qt::Key_A, false, "a"},           {'A', true, Qt::Key_A, false, "A"},
        {'Z', false, Qt::Key_Z, false, "z"},           {'0', false, Qt::Key_0, false, "0"},
        {'7', true, Qt::Key_7, false, "7"},            {0x60, false, Qt::Key_0, true, "0"},
        {0x69, false, Qt::Key_9, true, "9"},           {VK_MULTIPLY, false, Qt::Key_Asterisk, true, "*"},
        {VK_SEPARATOR, false, Qt::Key_Comma, true, ","}, {VK_DECIMAL, false, Qt::Key_Period, true, "."},
        {VK_DIVIDE, false, Qt::Key_Slash, true, "/"},  {VK_APPS, false, Qt::Key_Menu, false, ""},
        {VK_LWIN, false, Qt::Key_Super_L, false, ""},  {0x3A, false, 0, false, ""},
        {VK_ADD, false, 0, false, ""},                 {VK_LEFT, false, 0, false, ""},
    };
    for (const Case& c : cases) {
        const TQtKeyStroke stroke = QtKeyStrokeOf(c.vk, c.shift);
        EXPECT_EQ(stroke.qtKey, c.qtKey) << std::hex << c.vk;
        EXPECT_EQ(stroke.keypad, c.keypad) << std::hex << c.vk;
        EXPECT_EQ(stroke.text, QLatin1String(c.text)) << std::hex << c.vk;
        // Back through the designer's own translation, the same key (the
        // separator shares the pad's comma with the decimal point).
        if (stroke.qtKey != 0 && c.vk != VK_SEPARATOR) {
            EXPECT_EQ(VirtualKeyFromQt(stroke.qtKey, stroke.keypad), c.vk) << std::hex << c.vk;
        }
    }
}

TEST_F(ControlTree, PostedMessagesArriveLaterAndOnlyWhileTheTargetLives)
{
    // Posted messages wait for the event loop. B is freed before the loop runs, so only A's
    // message arrives, with Msg 0x400 and WParam 45. SendMessage delivers at once and returns the
    // handler's result, 0 here.
    PostMessage(a, kMsgProgress, 45);
    PostMessage(b, kMsgPreviewClosed, 0, 7);
    EXPECT_TRUE(a->received.empty()) << "posted, not sent";
    b->Free();
    QCoreApplication::processEvents();
    ASSERT_EQ(a->received.size(), 1u);
    EXPECT_EQ(a->received[0].Msg, 0x400u);
    EXPECT_EQ(a->received[0].WParam, 45);
    EXPECT_EQ(SendMessage(a, kMsgPageAvailable, 3), 0);
    EXPECT_EQ(a->received.back().Msg, 0x401u) << "sent messages arrive at once";
    EXPECT_THROW(PostMessage(a, 0x10), EInvalidOperation) << "below the posted range";
}

TEST_F(ControlTree, CloseAsksFirstAndTheActionDecides)
{
    // OnCloseQuery runs first and can refuse. Then the OnClose action decides: caNone keeps the
    // form shown, caHide hides it, and caFree frees it only once posted events are processed.
    form->Show();
    bool allow = false;
    TCloseAction action = caHide;
    form->OnCloseQuery = TCloseQueryEvent::FromFunction([&](TObject*, bool& canClose) { canClose = allow; });
    form->OnClose = TCloseEvent::FromFunction([&](TObject*, TCloseAction& chosen) { chosen = action; });
    form->Close();
    EXPECT_TRUE(form->Visible()) << "refused";
    allow = true;
    action = caNone;
    form->Close();
    EXPECT_TRUE(form->Visible());
    action = caHide;
    form->Close();
    EXPECT_FALSE(form->Visible());
    form->Show();
    action = caFree;
    TWeak<TForm> weak(form.Get());
    form->Close();
    EXPECT_TRUE(weak) << "released after the current message";
    QCoreApplication::processEvents();
    EXPECT_FALSE(weak);
}

TEST_F(ControlTree, ActivationAndModalResult)
{
    // Setting the active state it already has fires nothing, so two activations and one
    // deactivation give one call each. With the host factory cleared, ShowModal throws, while
    // ModalResult can still be set.
    int activations = 0;
    int deactivations = 0;
    form->OnActivate = TNotifyEvent::FromFunction([&](TObject*) { ++activations; });
    form->OnDeactivate = TNotifyEvent::FromFunction([&](TObject*) { ++deactivations; });
    form->SetActive(true);
    form->SetActive(true);
    form->SetActive(false);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(deactivations, 1);
    SetFormHostFactory(nullptr);
    EXPECT_THROW(form->ShowModal(), EInvalidOperation) << "no window to be modal in";
    form->SetModalResult(mrOk);
    EXPECT_EQ(form->ModalResult(), mrOk);
}

TEST_F(ControlTree, StreamingWritesChildrenInZOrderAndFormComponentsWithoutParent)
{
    // Plain is a non-control component the form owns. Foreign is parented in the panel but owned
    // by no one.
    auto* plain = new TComponent(form.Get());
    plain->SetName(QStringLiteral("Plain"));
    auto* foreign = new TRecorder(nullptr);  // parented here, owned by no one in this form
    foreign->SetName(QStringLiteral("Foreign"));
    foreign->SetParent(panel);
    b->SendToBack();

    // Collects what GetChildren reports for a parent, given the root. The form reports Panel1,
    // which it owns and parents, and Plain, which has no parent. The panel reports B then A in
    // z-order, leaving out Foreign, which the root does not own.
    auto collect = [](TComponent* parent, TComponent* root) {
        QStringList names;
        parent->GetChildren([&](TComponent* c) { names << c->Name(); }, root);
        return names;
    };
    EXPECT_EQ(collect(form.Get(), form.Get()), QStringList({"Panel1", "Plain"}));
    EXPECT_EQ(collect(panel, form.Get()), QStringList({"B", "A"})) << "owned by the root, in z-order";
    EXPECT_TRUE(a->HasParent());
    EXPECT_EQ(a->GetParentComponent(), panel);

    // SetParentComponent sets the control's parent, and SetChildOrder 0 puts it at the back, the
    // first list entry.
    auto* read = new TRecorder(form.Get());
    read->SetParentComponent(panel);
    EXPECT_EQ(read->Parent(), panel);
    panel->SetChildOrder(read, 0);
    EXPECT_EQ(panel->Controls(0), read);
    // Foreign has no owner to free it, so the test frees it.
    foreign->Free();
}

}  // namespace lum
