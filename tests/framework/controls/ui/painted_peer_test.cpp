// A control that paints itself on its own widget, offscreen: the window
// services it asks for (caret, scroll bars with their messages, the hint,
// repainting and scrolling parts) reach the widget, and the widget passes
// the wheel, input-method text, dropped local files and the cursor per
// point to the control.
#include "framework/controls/custom_controls.h"
#include "framework/controls/form.h"
#include "framework/controls/ui/form_host.h"
#include "framework/controls/ui/painted_peer.h"
#include "framework/graphics/canvas.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace lum {
namespace {

// Remembers what reached it.
class TSelfPainted : public TCustomControl {
    LUM_OBJECT(TSelfPainted, TCustomControl)
public:
    using TCustomControl::TCustomControl;
    // Opts in to drops; the test expects DropFiles to pass the local files on to FilesDropped.
    bool AcceptsFiles() const override { return true; }
    void FilesDropped(const QStringList& files, TPoint point) override
    {
        dropped = files;
        dropPoint = point;
    }
    // Splits the control at x = 20: the move to (10, 10) must give an arrow, and the move to (100,
    // 10) an I-beam.
    TCursor CursorAt(TPoint p) const override { return p.X < 20 ? crArrow : crIBeam; }
    // Appends each character the widget delivers, so two committed characters arrive as two
    // KeyPress calls adding up to "äö".
    void KeyPress(QChar& key) override { typed += key; }
    // Sums the deltas and returns true to report the wheel as handled; one notch of -120 leaves
    // wheel at -120.
    bool DoMouseWheel(TShiftState, int delta, TPoint) override
    {
        wheel += delta;
        return true;
    }
    // Counts calls, so a test can see that a repaint of the widget reached the control.
    void Paint(TCanvas& canvas) override
    {
        ++paints;
        canvas.Brush()->SetColor(clWhite);
        canvas.FillRect(ClientRect());
    }
    // Scroll messages in arrival order, each kept as the message id with its WParam code.
    QList<QPair<uint32_t, intptr_t>> scrolls;
    QStringList dropped;
    TPoint dropPoint;
    QString typed;
    int wheel = 0;
    int paints = 0;

protected:
    // Scroll messages are recorded and not passed to the base class, so nothing answers them with
    // a new position. This is why the bar keeps the value set by SetScrollInfo.
    void WndProc(TMessage& m) override
    {
        if (m.Msg == WM_VSCROLL || m.Msg == WM_HSCROLL)
            scrolls << qMakePair(m.Msg, m.WParam);
        else
            TCustomControl::WndProc(m);
    }
};

}  // namespace

LUM_REGISTER(TSelfPainted)

namespace {

class PaintedPeer : public ::testing::Test {
protected:
    // The factory must be registered before the form shows, so that the host builds a TPaintedPeer
    // for the control. processEvents lets showing finish. The dynamic_cast yields null if the
    // peer's widget is some other type, and IsTheControlsWindow asserts against that.
    PaintedPeer()
    {
        RegisterPeerClass(TSelfPainted::StaticClass(), &TPaintedPeer::Make);
        form_.Reset(new TForm(nullptr));
        form_->SetBounds(10, 10, 400, 300);
        control_ = new TSelfPainted(form_.Get());
        control_->SetParent(form_.Get());
        control_->SetBounds(10, 10, 300, 200);
        form_->Show();
        host_ = TFormHost::For(form_.Get());
        QApplication::processEvents();
        window_ = dynamic_cast<TPaintedWindow*>(host_->PeerOf(control_)->Widget());
    }
    // The form goes first; processEvents then runs the deferred deletions of its widgets before
    // the next test.
    ~PaintedPeer() override
    {
        form_.Reset();
        QApplication::processEvents();
    }
    TOwned<TForm> form_;
    TSelfPainted* control_ = nullptr;
    TFormHost* host_ = nullptr;
    TPaintedWindow* window_ = nullptr;
};

TEST_F(PaintedPeer, IsTheControlsWindow)
{
    ASSERT_TRUE(window_);
    // The window the control draws through is the painted widget itself, not a separate object.
    EXPECT_EQ(&control_->Window(), static_cast<IControlWindow*>(window_));
    // The widget takes the control's bounds relative to the form: left 10, top 10, width 300,
    // height 200.
    EXPECT_EQ(window_->geometry(), QRect(10, 10, 300, 200));
    window_->repaint();
    EXPECT_GT(control_->paints, 0);
}

TEST_F(PaintedPeer, ShowsTheCaretAndTheBars)
{
    IControlWindow& w = control_->Window();
    // A new caret is 2 wide and 14 high and starts hidden.
    w.CreateCaret(2, 14);
    EXPECT_FALSE(window_->CaretShown()) << "made hidden";
    w.SetCaretPos(30, 4);
    w.ShowCaret();
    EXPECT_TRUE(window_->CaretShown());
    // The caret rectangle combines the position (30, 4) with the size 2 x 14.
    EXPECT_EQ(window_->CaretRect(), QRect(30, 4, 2, 14));
    w.HideCaret();
    EXPECT_FALSE(window_->CaretShown());
    // After DestroyCaret, a later ShowCaret has nothing to show.
    w.DestroyCaret();
    w.ShowCaret();
    EXPECT_FALSE(window_->CaretShown()) << "no caret to show";

    // With a range of 1..108 and a page of 9, the bar's maximum is 108 - 9 + 1 = 100, so a full
    // page stays in view at the end.
    w.SetScrollInfo(sbVertical, {1, 108, 9, 20, true});
    QScrollBar* bar = window_->Bar(sbVertical);
    EXPECT_TRUE(bar->isVisibleTo(window_));
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), 100) << "the thumb stops a page before the end";
    EXPECT_EQ(bar->pageStep(), 9);
    EXPECT_EQ(bar->value(), 20);
    // The vertical bar runs along the right edge at full height: x = 300 - kScrollBarSize, width
    // kScrollBarSize, height 200.
    EXPECT_EQ(bar->geometry(), QRect(300 - kScrollBarSize, 0, kScrollBarSize, 200));
    EXPECT_FALSE(window_->Bar(sbHorizontal)->isVisibleTo(window_));
}

TEST_F(PaintedPeer, BarActionsBecomeScrollMessages)
{
    control_->Window().SetScrollInfo(sbVertical, {1, 108, 9, 20, true});
    QScrollBar* bar = window_->Bar(sbVertical);
    // Each slider action becomes one WM_VSCROLL with the matching code: a single step added gives
    // SB_LINEDOWN, a page step subtracted gives SB_PAGEUP, and to-minimum gives SB_TOP.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    const QList<QPair<uint32_t, intptr_t>> want{
        {WM_VSCROLL, SB_LINEDOWN}, {WM_VSCROLL, SB_PAGEUP}, {WM_VSCROLL, SB_TOP}};
    EXPECT_EQ(control_->scrolls, want);
    EXPECT_EQ(bar->value(), 20) << "the bar shows where the control is, until it says otherwise";
}

TEST_F(PaintedPeer, ShowsOneHintWindowAtAPoint)
{
    // Rect takes left, top, right and bottom, so (100, 50, 200, 70) places the hint at QRect(100,
    // 50, 100, 20).
    control_->Window().ShowHintAt(QStringLiteral("Top Line: 7"), Rect(100, 50, 200, 70));
    QWidget* hint = TPaintedWindow::HintWindow();
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(static_cast<QLabel*>(hint)->text(), QStringLiteral("Top Line: 7"));
    EXPECT_EQ(hint->geometry(), QRect(100, 50, 100, 20));
    // A second hint reuses the one shared window; only its text changes.
    control_->Window().ShowHintAt(QStringLiteral("Top Line: 8"), Rect(100, 50, 200, 70));
    EXPECT_EQ(TPaintedWindow::HintWindow(), hint);
    control_->Window().HideHint();
    EXPECT_FALSE(hint->isVisible());
}

TEST_F(PaintedPeer, PassesWheelTextDropsAndCursorsToTheControl)
{
    // One wheel notch with an angle delta of -120 and an empty pixel delta, at widget point (50,
    // 50).
    QWheelEvent wheel(QPointF(50, 50), window_->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window_, &wheel);
    EXPECT_EQ(control_->wheel, -120);

    // No preedit text; only the commit string carries the composed characters.
    QInputMethodEvent ime(QString(), {});
    ime.setCommitString(QStringLiteral("äö"));
    QApplication::sendEvent(window_, &ime);
    EXPECT_EQ(control_->typed, QStringLiteral("äö")) << "composed text arrives as typed characters";

    QMimeData data;
    // The http URL in the middle is not a local file and must be skipped, leaving the two files in
    // their original order.
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.vbs")), QUrl(QStringLiteral("http://x/y")),
                  QUrl::fromLocalFile(QStringLiteral("/tmp/b.sql"))});
    // The drop point is given in widget coordinates and reaches the control unchanged as (40, 30).
    EXPECT_TRUE(window_->DropFiles(&data, QPoint(40, 30)));
    EXPECT_EQ(control_->dropped, QStringList({QStringLiteral("/tmp/a.vbs"), QStringLiteral("/tmp/b.sql")}))
        << "local files only, in order";
    EXPECT_EQ(control_->dropPoint, (TPoint{40, 30}));

    // A move with no button held, so the widget can ask CursorAt for each point.
    const auto moveTo = [this](QPoint p) {
        QMouseEvent move(QEvent::MouseMove, QPointF(p), window_->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(window_, &move);
    };
    moveTo(QPoint(10, 10));
    EXPECT_EQ(window_->cursor().shape(), Qt::ArrowCursor);
    moveTo(QPoint(100, 10));
    EXPECT_EQ(window_->cursor().shape(), Qt::IBeamCursor);
}

}  // namespace
}  // namespace lum
