// The host widget, offscreen: painting in z-order with clipping and
// transparency, input routed to the deepest control in its own coordinates
// through the designer hook, the overlay, the update lock, the scroll area
// binding, drags, and controls freed while under the mouse.
#include "framework/controls/custom_controls.h"
#include "framework/controls/form.h"
#include "framework/controls/scroll_box.h"
#include "framework/controls/ui/form_host.h"
#include "framework/controls/virtual_keys.h"
#include "framework/graphics/canvas.h"

#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <functional>
#include <gtest/gtest.h>

namespace lum {

namespace {

// Opaque: the host fills it with its colour. Counts paints and records
// input that reaches its handlers.
class TBlock : public TCustomControl {
    // Also the record for key messages and for mouse enter and leave notifications; the tests
    // filter it by Msg.
    LUM_OBJECT(TBlock, TCustomControl)
public:
    using TCustomControl::TCustomControl;
    // Counts only Paint calls, so the update-lock test can tell whether painting ran while the
    // host was locked.
    int paints = 0;
    // When set, every mouse message adds "Name hexcode" to this list; THook writes to the same
    // list, so the relative order of hook and control shows in one place.
    QStringList* journal = nullptr;
    std::vector<TMessage> mouse;
    // Runs after the message is recorded and before the base handling; tests use it to free the
    // block or to hand the mouse to another control mid-message.
    std::function<void(TBlock*, const TMessage&)> onMessage;
    void Paint(TCanvas&) override { ++paints; }

protected:
    // Records first, then calls onMessage, then passes the message on only if the block still
    // exists, because onMessage may free it.
    void WndProc(TMessage& m) override
    {
        if (IsMouseMessage(m.Msg) || IsKeyMessage(m.Msg) || m.Msg == CM_MOUSEENTER || m.Msg == CM_MOUSELEAVE) {
            mouse.push_back(m);
            if (journal && IsMouseMessage(m.Msg))
                *journal << QStringLiteral("%1 %2").arg(Name()).arg(m.Msg, 0, 16);
        }
        // Watches the block across onMessage; if the handler freed it, self is empty and the base
        // WndProc is skipped rather than run on a freed object.
        TWeak<TBlock> self(this);
        if (onMessage)
            onMessage(this, m);
        if (self)
            TCustomControl::WndProc(m);
    }
};

// Transparent: paints only a 4x4 square of its colour in its corner.
class TMark : public TGraphicControl {
    LUM_OBJECT(TMark, TGraphicControl)
public:
    using TGraphicControl::TGraphicControl;
    // Fills only a 4x4 square at its own origin and leaves the rest of its bounds untouched, so
    // the controls and panel beneath show through everywhere else.
    void Paint(TCanvas& canvas) override
    {
        canvas.Brush()->SetColor(Color());
        canvas.FillRect(Rect(0, 0, 4, 4));
    }
};

// A designer hook with three settings: whether it swallows mouse messages, a rectangle to paint
// above everything, and an area where it asks for sizing arrows.
class THook : public TDesignHook {
public:
    // When true, every mouse message is reported as handled by the designer, so the control never
    // receives it; other messages always pass.
    bool consume = true;
    QStringList* journal = nullptr;
    TRect overlay;
    // Logs "hook Name hexcode" before deciding, so in the journal each hook entry comes just
    // before the control's own entry when the message is not consumed.
    bool IsDesignMsg(TControl* control, TMessage& m) override
    {
        if (journal && IsMouseMessage(m.Msg))
            *journal << QStringLiteral("hook %1 %2").arg(control->Name()).arg(m.Msg, 0, 16);
        return consume && IsMouseMessage(m.Msg);
    }
    // Paints only when the overlay is non-empty and the root is a form; the overlay rectangle is
    // in the form's coordinates.
    void PaintOverlay(TCanvas& canvas, TWinControl* root) override
    {
        if (overlay.IsEmpty() || !dynamic_cast<TCustomForm*>(root))
            return;
        canvas.Brush()->SetColor(clFuchsia);
        canvas.FillRect(overlay);
    }
    // Sizing arrows over sizeArea of the form.
    TRect sizeArea;
    // Half-open test in form coordinates: with sizeArea Bounds(320,80,10,10), x runs 320..329 and
    // y runs 80..89, so (325,85) gets sizing arrows and (360,100) gets the default.
    TCursor CursorAt(TWinControl* root, TPoint p) override
    {
        const bool inside = dynamic_cast<TCustomForm*>(root) && p.X >= sizeArea.Left && p.X < sizeArea.Right &&
            p.Y >= sizeArea.Top && p.Y < sizeArea.Bottom;
        return inside ? crSizeWE : crDefault;
    }
};

// Builds a Qt mouse event at a widget-local point and delivers it synchronously, so the checks
// that follow already see its effect.
void Mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // Button state follows the event: a press or double click holds the button, a move holds it
    // unless NoButton is passed, and a release holds nothing.
    Qt::MouseButtons buttons = Qt::NoButton;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        buttons = button;
    else if (type == QEvent::MouseMove)
        buttons = button == Qt::NoButton ? Qt::NoButton : Qt::MouseButtons(button);
    // The event's own button is NoButton for moves, as Qt expects; the global position comes from
    // mapToGlobal so screen conversions in the framework agree with the widget.
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), type == QEvent::MouseMove ? Qt::NoButton : button,
                  buttons, mods);
    QApplication::sendEvent(w, &e);
}

// Grabs the whole widget for every call; it suits single-pixel checks taken after processEvents
// has flushed pending paints.
QColor Pixel(QWidget* w, int x, int y) { return w->grab().toImage().pixelColor(x, y); }

// A form with a scroll box (0,0 300x200) holding a panel (10,10 200x150)
// with two overlapping blocks, and a block of its own beside the box.
class FormHost : public ::testing::Test {
protected:
    // Every control is owned by the form through Make, so freeing the form frees the whole tree;
    // parents only set the visual nesting.
    void SetUp() override
    {
        form.Reset(new TForm(nullptr));
        form->SetName(QStringLiteral("Form1"));
        form->SetColor(clWhite);
        form->SetBounds(0, 0, 400, 260);
        box = Make<TScrollBox>(form.Get(), "Box", Bounds(0, 0, 300, 200));
        box->SetColor(clSilver);
        panel = Make<TPanel>(box, "Panel1", Bounds(10, 10, 200, 150));
        panel->SetBevelOuter(bvNone);
        panel->SetColor(clYellow);
        back = Make<TBlock>(panel, "Back", Bounds(20, 20, 60, 60));
        back->SetColor(clRed);
        front = Make<TBlock>(panel, "Front", Bounds(50, 50, 60, 60));
        front->SetColor(clBlue);
        side = Make<TBlock>(form.Get(), "Side", Bounds(320, 20, 50, 50));
        side->SetColor(clGreen);
        for (TBlock* b : {back, front, side})
            b->journal = &journal;
        // The host is looked up for the form before Show; processEvents then lets the first layout
        // and paint finish before any test runs.
        host = TFormHost::For(form.Get());
        form->Show();
        QApplication::processEvents();
    }
    // Frees the form (unless a test has released it) and flushes the events that freeing leaves
    // queued.
    void TearDown() override
    {
        form.Reset();
        QApplication::processEvents();
    }
    // Sets name and bounds before the parent, so the control is placed where it belongs when it
    // joins the tree.
    template <class T>
    T* Make(TWinControl* parent, const char* name, const TRect& r)
    {
        auto* c = new T(form.Get());
        c->SetName(QLatin1String(name));
        c->SetBoundsRect(r);
        c->SetParent(parent);
        return c;
    }
    // The widget that shows the scroll box's contents; points in it are content points, with the
    // panel at (10,10).
    QWidget* BoxSurface() const { return host->ViewOf(box)->Surface(); }

    // Held as owned so a test can release it and free the form itself.
    TOwned<TForm> form;
    TScrollBox* box = nullptr;
    TPanel* panel = nullptr;
    TBlock* back = nullptr;
    TBlock* front = nullptr;
    TBlock* side = nullptr;
    TFormHost* host = nullptr;
    QStringList journal;
};

}  // namespace

LUM_REGISTER(TBlock)
LUM_REGISTER(TMark)

TEST_F(FormHost, PaintsTheTreeInZOrderClippedToEachParent)
{
    // Unlike the panel, the scroll box gets its own view.
    ASSERT_NE(host->ViewOf(box), nullptr) << "the scroll box is shown by a scroll area";
    struct Case {
        const char* what;
        QPoint formPoint;
        QColor before;  // Front above Back
        QColor after;   // Back brought to the front
    } cases[] = {
        {"form background", {390, 250}, Qt::white, Qt::white},
        {"scroll box background", {250, 180}, QColor(0xC0, 0xC0, 0xC0), QColor(0xC0, 0xC0, 0xC0)},
        {"panel", {200, 20}, Qt::yellow, Qt::yellow},
        {"back only", {35, 35}, Qt::red, Qt::red},
        {"overlap", {75, 75}, Qt::blue, Qt::red},
        {"front only", {115, 115}, Qt::blue, Qt::blue},
        {"the form's own child", {340, 40}, QColor(0, 0x80, 0), QColor(0, 0x80, 0)},
    };
    // Grabs before and after BringToFront; only the overlap case changes. Form (75,75) is panel
    // (65,65), inside both Back (20..79) and Front (50..109), so whichever is on top wins.
    const QImage before = host->grab().toImage();
    back->BringToFront();
    QApplication::processEvents();
    const QImage after = host->grab().toImage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(before.pixelColor(c.formPoint), c.before);
        EXPECT_EQ(after.pixelColor(c.formPoint), c.after);
    }

    // A child sticking out of its parent is cut at the parent's edge.
    front->SetBounds(180, 100, 60, 60);
    QApplication::processEvents();
    const QImage clipped = host->grab().toImage();
    // Front now spans panel x 180..239, but the panel is 200 wide: panel x 185 is blue, while
    // panel x 215 lies past the panel's edge and shows the scroll box.
    EXPECT_EQ(clipped.pixelColor(10 + 185, 10 + 105), Qt::blue);
    EXPECT_EQ(clipped.pixelColor(10 + 215, 10 + 105), QColor(0xC0, 0xC0, 0xC0)) << "outside the panel";
}

TEST_F(FormHost, TransparentControlsDoNotFill)
{
    // The mark sits at panel (100,100), partly over Front, which spans 50..109 in the panel.
    auto* mark = Make<TMark>(panel, "Mark", Bounds(100, 100, 30, 30));
    mark->SetColor(clBlack);
    QApplication::processEvents();
    const QImage image = host->grab().toImage();
    // Panel (101,101) lies in the 4x4 square; (106,106) is outside it but inside Front; (125,125)
    // is past Front, on the bare panel.
    EXPECT_EQ(image.pixelColor(10 + 101, 10 + 101), Qt::black) << "what it paints shows";
    EXPECT_EQ(image.pixelColor(10 + 106, 10 + 106), Qt::blue) << "the rest shows the control beneath";
    EXPECT_EQ(image.pixelColor(10 + 125, 10 + 125), Qt::yellow) << "and beneath that the panel";
}

// Surface (65,67) is panel (55,57), which is Front's (5,7); surface (35,31) is panel (25,21),
// Back's (5,1), left of where Front begins; host (330,40) is Side's (10,20).
TEST_F(FormHost, TheDeepestControlGetsClicksInItsOwnCoordinates)
{
    struct Case {
        const char* what;
        bool inBox;
        QPoint at;  // in the surface that shows it
        TBlock* target;
        TPoint local;
    } cases[] = {
        {"a block in the scroll box", true, {10 + 55, 10 + 57}, front, {5, 7}},
        {"the back block where it is uncovered", true, {10 + 25, 10 + 21}, back, {5, 1}},
        {"the form's own block", false, {330, 40}, side, {10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (TBlock* b : {back, front, side})
            b->mouse.clear();
        // Controls inside the scroll box are reached through its surface, the form's own block
        // through the host.
        QWidget* w = c.inBox ? BoxSurface() : host;
        Mouse(w, QEvent::MouseButtonPress, c.at);
        Mouse(w, QEvent::MouseButtonRelease, c.at);
        // Only presses and releases are kept, since the record also holds enter and move messages.
        std::vector<TMessage> presses;
        for (const TMessage& m : c.target->mouse)
            if (m.Msg == WM_LBUTTONDOWN || m.Msg == WM_LBUTTONUP)
                presses.push_back(m);
        ASSERT_EQ(presses.size(), 2u);
        EXPECT_EQ(presses[0].Pos, c.local);
        EXPECT_EQ(presses[1].Pos, c.local);
    }

    // Scrolled: the same control under the same content point.
    Make<TBlock>(box, "Far", Bounds(600, 500, 10, 10));
    box->HorzScrollBar()->SetPosition(40);
    box->VertScrollBar()->SetPosition(30);
    QApplication::processEvents();
    EXPECT_EQ(host->ViewOf(box)->horizontalScrollBar()->value(), 40) << "the model moves the view";
    front->mouse.clear();
    // After scrolling, the same surface point still hits Front at (5,7), which shows that the
    // surface moves with its content.
    Mouse(BoxSurface(), QEvent::MouseButtonPress, {10 + 55, 10 + 57});
    ASSERT_FALSE(front->mouse.empty());
    EXPECT_EQ(front->mouse.back().Pos, TPoint({5, 7}));
    // ClientToScreen must agree with the surface's own mapping, which includes the scroll offset.
    EXPECT_EQ(front->ClientToScreen({5, 7}),
              TPoint({BoxSurface()->mapToGlobal(QPoint(65, 67)).x(), BoxSurface()->mapToGlobal(QPoint(65, 67)).y()}));
    Mouse(BoxSurface(), QEvent::MouseButtonRelease, {10 + 55, 10 + 57});

    // The binding runs both ways: the view's bar moves the model's position too.
    host->ViewOf(box)->verticalScrollBar()->setValue(100);
    EXPECT_EQ(box->VertScrollBar()->Position(), 100) << "the view moves the model";
}

TEST_F(FormHost, DesignerHookSeesEveryMouseMessageFirstAndCanConsumeIt)
{
    THook hook;
    hook.journal = &journal;
    form->SetDesigner(&hook);
    // Front is marked as designing before the gesture.
    front->SetDesigning(true);
    const QPoint at(10 + 60, 10 + 60);
    auto gesture = [&] {
        Mouse(BoxSurface(), QEvent::MouseButtonPress, at);
        Mouse(BoxSurface(), QEvent::MouseMove, at + QPoint(5, 0));
        Mouse(BoxSurface(), QEvent::MouseButtonRelease, at + QPoint(5, 0));
        Mouse(BoxSurface(), QEvent::MouseButtonDblClick, at);
        Mouse(BoxSurface(), QEvent::MouseButtonRelease, at);
        Mouse(BoxSurface(), QEvent::MouseButtonPress, at, Qt::RightButton);
        Mouse(BoxSurface(), QEvent::MouseButtonRelease, at, Qt::RightButton);
    };
    gesture();
    // One hook entry per event, in the order the gesture sends them, with nothing from the
    // control.
    EXPECT_EQ(journal,
              (QStringList{"hook Front 201", "hook Front 200", "hook Front 202", "hook Front 203", "hook Front 202",
                           "hook Front 204", "hook Front 205"}))
        << "consumed: the control sees none";

    journal.clear();
    hook.consume = false;
    gesture();
    // With consume off, each hook entry is followed at once by the control's entry for the same
    // message.
    EXPECT_EQ(journal,
              (QStringList{"hook Front 201", "Front 201", "hook Front 200", "Front 200", "hook Front 202", "Front 202",
                           "hook Front 203", "Front 203", "hook Front 202", "Front 202", "hook Front 204", "Front 204",
                           "hook Front 205", "Front 205"}));
    form->SetDesigner(nullptr);
}

TEST_F(FormHost, OverlayIsPaintedAboveEveryControl)
{
    THook hook;
    // Bounds(330,30,10,10) covers form x and y 330..339 and 30..39, inside Side (320..369,
    // 20..69).
    hook.overlay = Bounds(330, 30, 10, 10);  // over the green block
    form->SetDesigner(&hook);
    // Repaints so the overlay is drawn before the grab.
    host->update();
    QApplication::processEvents();
    const QImage image = host->grab().toImage();
    EXPECT_EQ(image.pixelColor(335, 35), Qt::magenta);
    // (325,25) is inside Side but outside the overlay, so it keeps Side's green.
    EXPECT_EQ(image.pixelColor(325, 25), QColor(0, 0x80, 0)) << "only the overlay's own pixels";
    form->SetDesigner(nullptr);
}

TEST_F(FormHost, TheDesignerChoosesTheCursorOverItsHandles)
{
    THook hook;
    // Moves pass through to the controls; only the cursor is taken from the hook.
    hook.consume = false;
    hook.sizeArea = Bounds(320, 80, 10, 10);  // below the green block
    form->SetDesigner(&hook);
    Mouse(host, QEvent::MouseMove, {325, 85}, Qt::NoButton);
    EXPECT_EQ(host->cursor().shape(), Qt::SizeHorCursor);
    Mouse(host, QEvent::MouseMove, {360, 100}, Qt::NoButton);
    EXPECT_EQ(host->cursor().shape(), Qt::ArrowCursor) << "elsewhere the plain arrow";
    form->SetDesigner(nullptr);
    Mouse(host, QEvent::MouseMove, {325, 85}, Qt::NoButton);
    EXPECT_EQ(host->cursor().shape(), Qt::ArrowCursor) << "no designer, no sizing arrows";
}

TEST_F(FormHost, UpdateLockSuppressesPaintingUntilTheLastRelease)
{
    // Flushes pending paints first so the counter read next is stable.
    QApplication::processEvents();
    const int before = side->paints;
    // Locks nest: two BeginUpdate calls need two EndUpdate calls before painting resumes.
    host->BeginUpdate();
    host->BeginUpdate();
    side->SetColor(clNavy);
    side->Repaint();
    QApplication::processEvents();
    EXPECT_EQ(side->paints, before) << "locked";
    host->EndUpdate();
    QApplication::processEvents();
    EXPECT_EQ(side->paints, before) << "still locked once";
    host->EndUpdate();
    // A release with no lock held leaves the count at 0 rather than taking it below zero.
    host->EndUpdate();  // an extra release is ignored
    QApplication::processEvents();
    EXPECT_GT(side->paints, before);
    EXPECT_EQ(host->UpdateLockCount(), 0);
    // (340,40) is inside Side, so the pending repaint has been applied in the new colour.
    EXPECT_EQ(Pixel(host, 340, 40), QColor(0, 0, 0x80));
}

TEST_F(FormHost, TreeChangesUnderTheUpdateLockSyncOnceWhenTheLastLockGoes)
{
    // Captured by reference so the shown lambda sees the box that the change created.
    TScrollBox* added = nullptr;
    struct TCase {
        const char* name;
        std::function<void()> change;
        std::function<bool()> shown;  // the views show the change
    };
    const TCase cases[] = {
        {"a box moves", [&] { box->SetBounds(5, 6, 290, 190); },
         [&] { return host->ViewOf(box)->geometry() == QRect(5, 6, 290, 190); }},
        {"a box comes",
         [&] {
             added = Make<TScrollBox>(form.Get(), "Added", Bounds(310, 100, 80, 80));
             // Two changes under the lock still make only one sync.
             added->SetBounds(310, 110, 80, 80);
         },
         [&] { return host->ViewOf(added) && host->ViewOf(added)->geometry() == QRect(310, 110, 80, 80); }},
        {"a box is hidden", [&] { box->SetVisible(false); }, [&] { return host->ViewOf(box) == nullptr; }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = host->SyncCount();
        host->BeginUpdate();
        host->BeginUpdate();
        c.change();
        host->EndUpdate();
        EXPECT_EQ(host->SyncCount(), before) << "nothing while locked";
        host->EndUpdate();
        EXPECT_EQ(host->SyncCount(), before + 1) << "once as the last lock goes";
        EXPECT_TRUE(c.shown());
        host->BeginUpdate();
        host->EndUpdate();
        EXPECT_EQ(host->SyncCount(), before + 1) << "a lock without changes syncs nothing";
    }
    const int unlocked = host->SyncCount();
    side->SetBounds(320, 30, 50, 50);
    // Side is not a scroll box, yet moving it outside any lock still syncs the views at once.
    EXPECT_GT(host->SyncCount(), unlocked) << "unlocked changes sync at once";
}

TEST_F(FormHost, ModifiersAreLatchedAtThePressAndCaptureHoldsUntilRelease)
{
    // Ctrl is held at the press on Side, at its (10,20); the move adds Shift and the release drops
    // both.
    Mouse(host, QEvent::MouseButtonPress, {330, 40}, Qt::LeftButton, Qt::ControlModifier);
    Mouse(host, QEvent::MouseMove, {20, 240}, Qt::LeftButton, Qt::ShiftModifier);  // off the block
    Mouse(host, QEvent::MouseButtonRelease, {20, 240}, Qt::LeftButton, Qt::NoModifier);
    std::vector<TMessage> seen;
    for (const TMessage& m : side->mouse)
        if (IsMouseMessage(m.Msg))
            seen.push_back(m);
    // The move and the release lie outside Side, but the pressed control keeps the mouse.
    ASSERT_EQ(seen.size(), 3u) << "the pressed control keeps the mouse";
    for (const TMessage& m : seen) {
        EXPECT_TRUE(m.Shift.Contains(ssCtrl)) << std::hex << m.Msg;
        EXPECT_FALSE(m.Shift.Contains(ssShift)) << std::hex << m.Msg;
    }
    EXPECT_TRUE(seen[1].Shift.Contains(ssLeft));
    // Local coordinates go negative outside the control: 20-320 = -300 and 240-20 = 220.
    EXPECT_EQ(seen[1].Pos, TPoint({20 - 320, 240 - 20}));

    side->mouse.clear();
    // After the release no button is held, so this move reports its own modifiers.
    Mouse(host, QEvent::MouseMove, {330, 40}, Qt::NoButton, Qt::ShiftModifier);
    ASSERT_FALSE(side->mouse.empty());
    EXPECT_TRUE(side->mouse.back().Shift.Contains(ssShift)) << "without a press the move's own keys count";
}

// The designer hands a gesture to the report: whatever the mouse is over,
// the capturing control gets the moves and the release in its own
// coordinates, until it lets go or the buttons are up.
TEST_F(FormHost, ACapturingControlGetsTheMouseUntilReleased)
{
    // Catcher is at panel (150,100), which is form (160,110) because the panel sits at (10,10) in
    // a box at (0,0).
    TBlock* catcher = Make<TBlock>(panel, "Catcher", Bounds(150, 100, 20, 20));
    catcher->journal = &journal;
    // Side hands the mouse to Catcher from inside its own press handler.
    side->onMessage = [&](TBlock*, const TMessage& m) {
        if (m.Msg == WM_LBUTTONDOWN)
            catcher->SetMouseCapture(true);
    };
    Mouse(host, QEvent::MouseButtonPress, {330, 40});
    EXPECT_TRUE(catcher->MouseCapture());
    EXPECT_EQ(host->CaptureControl(), catcher);
    Mouse(host, QEvent::MouseMove, {20, 240});
    ASSERT_FALSE(catcher->mouse.empty());
    EXPECT_EQ(catcher->mouse.back().Msg, WM_MOUSEMOVE);
    // Host (20,240) becomes Catcher's (20-10-150, 240-10-100) = (-140, 130).
    EXPECT_EQ(catcher->mouse.back().Pos, TPoint({20 - 10 - 150, 240 - 10 - 100})) << "in its own coordinates";

    side->SetMouseCapture(false);  // not the holder: nothing changes
    EXPECT_TRUE(catcher->MouseCapture());
    catcher->SetMouseCapture(false);
    EXPECT_EQ(host->CaptureControl(), nullptr);
    journal.clear();
    Mouse(host, QEvent::MouseMove, {330, 45});
    // Host (330,45) is over Side, so after capture ends the move goes there.
    EXPECT_EQ(journal, QStringList{"Side 200"}) << "let go: the control under the mouse again";

    catcher->SetMouseCapture(true);
    journal.clear();
    // A release while captured goes to the holder and then ends capture.
    Mouse(host, QEvent::MouseButtonRelease, {330, 45});
    EXPECT_EQ(journal, QStringList{"Catcher 202"});
    EXPECT_EQ(host->CaptureControl(), nullptr) << "the buttons are up";

    TOwned<TForm> other(new TForm(nullptr));
    auto* stranger = new TBlock(other.Get());
    stranger->SetParent(other.Get());
    // Stranger belongs to another form, so this host refuses it.
    host->SetCaptureControl(stranger);
    EXPECT_EQ(host->CaptureControl(), nullptr) << "a control of another window cannot take this one's mouse";
}

TEST_F(FormHost, HoverEntersAndLeaves)
{
    // The first two moves land on Side at (10,20) and (15,25); the third lands on bare form, so
    // the hover passes to the form itself.
    Mouse(host, QEvent::MouseMove, {330, 40}, Qt::NoButton);
    Mouse(host, QEvent::MouseMove, {335, 45}, Qt::NoButton);
    Mouse(host, QEvent::MouseMove, {390, 250}, Qt::NoButton);
    QStringList kinds;
    for (const TMessage& m : side->mouse)
        kinds << QString::number(m.Msg, 16);
    EXPECT_EQ(kinds, (QStringList{"b013", "200", "200", "b014"}));
    EXPECT_EQ(host->HoverControl(), form.Get());
}

TEST_F(FormHost, FreeingTheControlUnderTheMouseDoesNotCrash)
{
    struct Case {
        const char* what;
        uint32_t freeOn;
    } cases[] = {
        {"freed by its own press", WM_LBUTTONDOWN},
        {"freed on entering (hover)", CM_MOUSEENTER},
        {"freed by a move while pressed", WM_MOUSEMOVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Victim lies at form (320..359, 100..139), below Side; each case frees it at a different
        // point of the same move, press, move, release, move sequence.
        auto* victim = Make<TBlock>(form.Get(), "Victim", Bounds(320, 100, 40, 40));
        TWeak<TBlock> weak(victim);
        victim->onMessage = [&](TBlock* self, const TMessage& m) {
            if (m.Msg == c.freeOn)
                self->Free();
        };
        // Whatever point it is freed at, the later events must not reach it, and hover and capture
        // fall back to the form and to nothing.
        Mouse(host, QEvent::MouseMove, {330, 110}, Qt::NoButton);
        Mouse(host, QEvent::MouseButtonPress, {330, 110});
        Mouse(host, QEvent::MouseMove, {332, 112});
        Mouse(host, QEvent::MouseButtonRelease, {332, 112});
        Mouse(host, QEvent::MouseMove, {333, 113}, Qt::NoButton);
        QApplication::processEvents();
        EXPECT_FALSE(weak);
        EXPECT_EQ(host->HoverControl(), form.Get());
        EXPECT_EQ(host->CaptureControl(), nullptr);
    }
    // The hovered control freed from outside, then the mouse moves on.
    Mouse(host, QEvent::MouseMove, {330, 40}, Qt::NoButton);
    side->Free();
    Mouse(host, QEvent::MouseMove, {331, 41}, Qt::NoButton);
    EXPECT_EQ(host->HoverControl(), form.Get());
}

TEST_F(FormHost, FreeingTheFormFromItsOwnHandlerLetsTheHostGoAfterwards)
{
    QPointer<TFormHost> watch(host);
    // Released so that TearDown does not free the form a second time; from here the press handler
    // owns its freeing.
    TForm* f = form.Release();
    side->onMessage = [f](TBlock*, const TMessage& m) {
        if (m.Msg == WM_LBUTTONDOWN)
            f->Free();
    };
    Mouse(host, QEvent::MouseButtonPress, {330, 40});
    Mouse(host, QEvent::MouseButtonRelease, {330, 40});
    // Flushes deleteLater requests, so a host that deferred its own deletion is gone before the
    // check.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_TRUE(watch.isNull());
}

// Keys sent to the host reach the control that has focus.
TEST_F(FormHost, KeysGoToTheFocusedControlAsVirtualKeys)
{
    side->SetFocus();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Left, Qt::ShiftModifier);
    QApplication::sendEvent(host, &down);
    // A letter yields a key-down with its key code and then a character message with its text.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(host, &letter);
    // The keypad modifier makes the plus key report the keypad code.
    QKeyEvent pad(QEvent::KeyRelease, Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"));
    QApplication::sendEvent(host, &pad);
    std::vector<std::pair<uint32_t, int>> seen;
    for (const TMessage& m : side->mouse)
        seen.emplace_back(m.Msg, m.Msg == WM_CHAR ? m.Char.unicode() : m.Key);
    EXPECT_EQ(seen,
              (std::vector<std::pair<uint32_t, int>>{
                  {WM_KEYDOWN, VK_LEFT}, {WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}, {WM_KEYUP, VK_ADD}}));
    EXPECT_TRUE(side->mouse[0].Shift.Contains(ssShift));
}

TEST_F(FormHost, UnhandledWheelTurnsReachTheParentsAndThenTheView)
{
    int turns = 0;
    panel->OnMouseWheel = TMouseWheelEvent::FromFunction([&](TObject*, TShiftState, int delta, TPoint, bool& handled) {
        turns += delta;
        handled = true;
    });
    // Surface (70,70) is panel (60,60), over Front, which has no wheel handler, so the turn passes
    // up to the panel.
    const QPoint at(10 + 60, 10 + 60);
    QWheelEvent wheel(QPointF(at), QPointF(BoxSurface()->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(BoxSurface(), &wheel);
    EXPECT_EQ(turns, -120) << "the block does not handle it; its panel does";
    // Handled by the panel, the event counts as accepted.
    EXPECT_TRUE(wheel.isAccepted());
}

TEST_F(FormHost, DragsOfFrameworkObjectsReachTheControlUnderThem)
{
    TComponent source(nullptr);
    source.SetName(QStringLiteral("FieldList"));
    QStringList log;
    side->OnDragOver =
        TDragOverEvent::FromFunction([&](TObject*, TObject* src, int x, int y, TDragState state, bool& accept) {
            log << QStringLiteral("over %1 %2,%3 %4")
                       .arg(src ? static_cast<TComponent*>(src)->Name() : "-")
                       .arg(x)
                       .arg(y)
                       .arg(state);
            accept = true;
        });
    side->OnDragDrop = TDragDropEvent::FromFunction([&](TObject*, TObject* src, int x, int y) {
        log << QStringLiteral("drop %1 %2,%3").arg(static_cast<TComponent*>(src)->Name()).arg(x).arg(y);
    });
    // The application only passes drags that its own drag manager started;
    // the surface's routing is what they reach.
    TDragSourceData data(&source);
    // Side is at form (320,20), so (330,30) is its (10,10); the first move reports a different
    // drag state from the later one.
    QDragMoveEvent move(QPoint(330, 30), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The last argument is false for moves and true for a drop.
    host->RouteDrag(host, &move, false);
    EXPECT_TRUE(move.isAccepted());
    QDragMoveEvent move2(QPoint(331, 30), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    host->RouteDrag(host, &move2, false);
    // The drop position (332,31) is Side's (12,11).
    QDropEvent drop(QPointF(332, 31), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    host->RouteDrag(host, &drop, true);
    EXPECT_EQ(log, (QStringList{"over FieldList 10,10 0", "over FieldList 11,10 2", "drop FieldList 12,11"}));

    QMimeData foreign;
    foreign.setText(QStringLiteral("x"));
    QDragMoveEvent other(QPoint(330, 30), Qt::CopyAction, &foreign, Qt::LeftButton, Qt::NoModifier);
    host->RouteDrag(host, &other, false);
    // The mime data is not framework drag data, so the host does not accept it.
    EXPECT_FALSE(other.isAccepted()) << "only framework drags";
}

TEST_F(FormHost, FormWindowFollowsCaptionBoundsAndStayOnTop)
{
    form->SetCaption(QStringLiteral("Report 1"));
    form->SetBounds(15, 25, 420, 280);
    form->SetFormStyle(fsStayOnTop);
    EXPECT_EQ(host->windowTitle(), QStringLiteral("Report 1"));
    EXPECT_EQ(host->geometry(), QRect(15, 25, 420, 280));
    EXPECT_TRUE(host->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Changing window flags in Qt hides a widget; the host shows it again.
    EXPECT_TRUE(host->isVisible()) << "changing the flag keeps it shown";
    host->resize(500, 300);
    EXPECT_EQ(form->Width(), 500);
    // Resizing the window sets the form's width and its client height to the window's size.
    EXPECT_EQ(form->ClientHeight(), 300);
    form->Hide();
    EXPECT_FALSE(host->isVisible());
}

TEST_F(FormHost, ShowModalRunsUntilAModalResultIsSet)
{
    // Hidden first, so that ShowModal itself shows the form.
    form->Hide();
    TBlock* button = side;
    button->onMessage = [this](TBlock*, const TMessage& m) {
        if (m.Msg == WM_LBUTTONUP)
            form->SetModalResult(mrOk);
    };
    // The host is the timer's context, so the clicks are sent from within the modal loop, once
    // ShowModal has started it.
    QTimer::singleShot(20, host, [this] {
        Mouse(host, QEvent::MouseButtonPress, {330, 40});
        Mouse(host, QEvent::MouseButtonRelease, {330, 40});
    });
    // The release handler sets the modal result, which ends the loop; the form is then hidden and
    // no longer modal.
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(form->Modal());
}

TEST(FormHostFactory, ShowingAFormMakesItsWindow)
{
    // Installs the factory that makes a host for a form when it is first shown.
    InstallFormHosts();
    TOwned<TForm> form(new TForm(nullptr));
    EXPECT_EQ(form->RootHost(), nullptr) << "no window before it is needed";
    form->Show();
    auto* host = dynamic_cast<TFormHost*>(form->RootHost());
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->isVisible());
    QPointer<TFormHost> watch(host);
    form.Reset();
    EXPECT_TRUE(watch.isNull()) << "the window goes with its form";
    // Removes the factory, so later tests start without it.
    SetFormHostFactory(nullptr);
}

}  // namespace lum
