// The designer's mouse input on a design form shown offscreen: clicks select,
// a press moves only past 2 pixels, the rubber band selects what it touches,
// drops snap to the grid and keep inside the parent, locks hold, the palette
// inserts named controls, and the right button shows the component editor's
// verbs.
#include "design_input_fixture.h"

#include "designer/component_editors.h"
#include "designer/design_form_edit.h"
#include "engine/printables/qr_name.h"
#include "framework/core/application.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>

namespace lum::test {

using Names = std::vector<QString>;

// ---- click, move threshold, lock

TEST_F(DesignInputTest, APressThatMovesLessThan3PixelsIsAClick)
{
    // Each case starts with First at (40,10) and nothing selected, presses at (10,5) inside it,
    // moves once by `by` and releases there; left and top are where First must end.
    struct Case {
        const char* what;
        QPoint by;
        int left;  // a_ afterwards
        int top;
    } cases[] = {
        {"2 right and 2 down: a click", {2, 2}, 40, 10},
        {"2 left: a click", {-2, 0}, 40, 10},
        {"3 right: a move", {3, 0}, 43, 10},
        {"3 up would leave the band: clamped to it", {0, -3}, 40, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Bounds and selection are reset every round, so no case depends on the one before.
        a_->SetBounds(40, 10, 100, 20);
        design_->SelList().Clear();
        const QPoint from = At(a_, 10, 5);
        Press(from);
        MoveTo(from + c.by);
        Release(from + c.by);
        EXPECT_EQ(a_->Left(), c.left);
        EXPECT_EQ(a_->Top(), c.top);
        EXPECT_EQ(Selected(), Names{"First"}) << "the pressed control is selected";
        EXPECT_FALSE(Designer().Moving());
        EXPECT_FALSE(Designer().Pressed());
    }
}

TEST_F(DesignInputTest, WithTheUpdateLockHeldDraggingNeverMoves)
{
    // While the form's lock count is above zero, a drag only selects.
    design_->IncLockCount();
    Drag(At(a_, 10, 5), At(a_, 40, 25));
    EXPECT_EQ(a_->BoundsRect(), Bounds(40, 10, 100, 20));
    EXPECT_EQ(Selected(), Names{"First"});
    design_->DecLockCount();
    Drag(At(a_, 10, 5), At(a_, 40, 5));
    // Dragged 30 right from 40 gives 70; SetUp turned the grid off, so nothing snaps.
    EXPECT_EQ(a_->Left(), 70) << "unlocked, the same drag moves";
    EXPECT_NE(design_->Tag() & 0x10, 0) << "a move marks the form modified";
}

TEST_F(DesignInputTest, DraggingShowsTheOutlineAndThePositionHintThenDrops)
{
    const QPoint from = At(a_, 10, 5);
    Press(from);
    // Ten steps of 2 pixels end 20 to the right; the outline follows, but the label does not move
    // yet.
    for (int x = 2; x <= 20; x += 2)
        MoveTo(from + QPoint(x, 0));
    EXPECT_TRUE(Designer().Moving());
    EXPECT_EQ(a_->Left(), 40) << "only the outline moves while dragging";
    // The selection item's move rectangle is the outline: 40 + 20 = 60.
    EXPECT_EQ(design_->SelList().Items(0)->MoveRect(), Bounds(60, 10, 100, 20));
    ASSERT_FALSE(Ui().Hints().isEmpty());
    const auto hint = Ui().Hints().back();
    EXPECT_TRUE(Ui().HintVisible());
    EXPECT_EQ(hint.maxWidth, 200);
    EXPECT_EQ(hint.text, PositionHintText(a_, 20, 0));
    EXPECT_TRUE(hint.text.endsWith(QLatin1String(" MM"))) << hint.text.toStdString();
    // The hint sits at the outline's right edge, 60 + 100 plus the gap, at its top 10, taken to
    // screen coordinates through the band.
    const TPoint outline = detail_->ClientToScreen({60 + 100 + kPositionHintGap, 10});
    EXPECT_EQ(hint.point, QPoint(outline.X, outline.Y)) << "beside the outline's right edge, level with its top";

    // The outline is drawn over the report.
    const QImage image = Surface()->grab().toImage();
    const QPoint corner = At(a_, 20, 0);
    // Counts dark pixels along the first 10 pixels of the outline's top edge; a dotted line leaves
    // some light ones, so one dark pixel is enough.
    int dark = 0;
    for (int x = 0; x < 10; ++x)
        dark += qGray(image.pixel(corner + QPoint(x, 0))) < 128;
    EXPECT_GT(dark, 0) << "the dotted outline shows";

    Release(from + QPoint(20, 0));
    EXPECT_EQ(a_->BoundsRect(), Bounds(60, 10, 100, 20));
    EXPECT_FALSE(Ui().HintVisible()) << "the hint goes with the drop";
    EXPECT_EQ(report_->MouseCapture(), false) << "the report lets go of the mouse";
}

TEST_F(DesignInputTest, PositionHintInTheReportUnits)
{
    a_->Size()->SetUnits(TQRUnit::Pixels);
    // In pixels: left 40 + 5 = 45, top 10 - 3 = 7.
    EXPECT_EQ(PositionHintText(a_, 5, -3), QStringLiteral("45 -- 7"));
    a_->SetBounds(0, 0, 100, 20);
    a_->Size()->SetUnits(TQRUnit::MM);
    // 96 pixels are an inch: 10 pixels are 2.6 MM, also from Left 0.
    EXPECT_EQ(PositionHintText(a_, 10, 0), QStringLiteral("2.6 MM -- 0.0 MM"));
    // At 96 pixels per inch, 48 pixels are 0.50 and 96 are 1.00, both measured from the origin the
    // bounds were set to.
    a_->Size()->SetUnits(TQRUnit::Inches);
    EXPECT_EQ(PositionHintText(a_, 48, 96), QStringLiteral("0.50Inch -- 1.00Inch"));
}

// ---- grid and parent

struct GridCase {
    // left is First's start and dx the drag; gridX sets both grid axes, and expected is Left after
    // the drop.
    const char* what;
    bool gridOn;
    int gridX;
    bool keepInParent;
    int left;
    int dx;
    int expected;
};

class DesignGridTest : public DesignInputTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(DesignGridTest, DropSnapsByTruncatingDivision)
{
    const GridCase& c = GetParam();
    DesignSettings().SetGridOn(c.gridOn);
    DesignSettings().SetGridX(c.gridX);
    DesignSettings().SetGridY(c.gridX);
    DesignSettings().SetKeepInParent(c.keepInParent);
    a_->SetBounds(c.left, 10, 100, 20);
    design_->SelectControl(a_);
    // StartMove, DragMove and Drop are called directly, so the mouse's 2-pixel threshold plays no
    // part.
    ASSERT_TRUE(design_->StartMove(c.dx, 0));
    design_->DragMove(c.dx, 0);
    design_->Drop(c.dx, 0);
    EXPECT_EQ(a_->Left(), c.expected);
    // The untouched top is snapped by the same truncating division: 10 / 10 * 10 = 10, and 10 when
    // no grid applies.
    EXPECT_EQ(a_->Top(), c.gridOn && c.gridX > 0 ? 10 / c.gridX * c.gridX : 10);
    EXPECT_EQ(a_->Width(), 100) << "the size stays";
}

// Worked rows: 37 + 5 = 42 snaps down to 40; 3 - 8 = -5 truncates to 0, with or without the parent
// clamp; -7 - 8 = -15 truncates toward zero to -10.
INSTANTIATE_TEST_SUITE_P(Rows, DesignGridTest,
                         ::testing::Values(GridCase{"37 by +5 on a grid of 10 gives 40", true, 10, true, 37, 5, 40},
                                           GridCase{"3 by -8 gives -5, truncated to 0", true, 10, false, 3, -8, 0},
                                           GridCase{"3 by -8 kept in the parent stops at 0", true, 10, true, 3, -8, 0},
                                           GridCase{"-15 truncates toward zero to -10", true, 10, false, -7, -8, -10},
                                           GridCase{"grid off: no snap", false, 10, true, 37, 5, 42},
                                           GridCase{"a grid of 0 does not snap", true, 0, true, 37, 5, 42},
                                           GridCase{"a grid of -5 does not snap", true, -5, true, 37, 5, 42}),
                         NamedBy(&GridCase::what));

TEST_F(DesignInputTest, KeepInParentDropsWhereTheOutlineShowed)
{
    // right is the largest Left that keeps the 100-wide label inside the band; the 5000 move is
    // cut so the label meets the band's right and bottom edges.
    const int right = detail_->Width() - 100;
    design_->SelectControl(a_);
    ASSERT_TRUE(design_->StartMove(5000, 5000));
    EXPECT_EQ(design_->SelList().Items(0)->MoveRect(), Bounds(right, detail_->Height() - 20, 100, 20));
    design_->Drop(5000, 5000);
    EXPECT_EQ(a_->BoundsRect(), Bounds(right, detail_->Height() - 20, 100, 20));
    // With keep-in-parent off, the outline may leave the band: Left ends 60 left of where the
    // first drop put it.
    DesignSettings().SetKeepInParent(false);
    design_->SelectControl(a_);
    ASSERT_TRUE(design_->StartMove(-60, 0));
    design_->Drop(-60, 0);
    EXPECT_EQ(a_->Left(), right - 60);
}

TEST_F(DesignInputTest, AGroupMoveIsClampedAsAGroup)
{
    // Second sits nearer the band's top than First, First nearer its left
    // edge; whatever the order they were selected in, both move by the same
    // distance: the one asked for, cut to what keeps both inside.
    struct Case {
        const char* what;
        bool secondFirst;  // Second selected before First
        QPoint by;
        QPoint firstAt;
        QPoint secondAt;
    } cases[] = {
        {"up, the clamped one selected first", true, {0, -8}, {40, 8}, {200, 0}},
        {"up, the clamped one selected last", false, {0, -8}, {40, 8}, {200, 0}},
        {"left past the band's edge", true, {-250, 0}, {0, 10}, {160, 2}},
        {"inside the band: the whole way", true, {5, 3}, {45, 13}, {205, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        a_->SetBounds(40, 10, 100, 20);
        // Second starts at top 2, so moving up can go only 2: both labels move 2 up, First to 8
        // and Second to 0. Moving left can go only 40 before First hits 0, so Second goes from 200
        // to 160.
        b_->SetBounds(200, 2, 80, 20);
        design_->SelList().Clear();
        design_->SelectControl(c.secondFirst ? static_cast<TControl*>(b_) : a_);
        {
            // With Shift held for this block, the second SelectControl adds to the selection
            // instead of replacing it.
            TDesignGestureScope shift(TDesignGesture{TShiftState{ssShift}, false});
            design_->SelectControl(c.secondFirst ? static_cast<TControl*>(a_) : b_);
        }
        ASSERT_TRUE(design_->StartMove(c.by.x(), c.by.y()));
        // A move one pixel too far and then back checks that the outlines follow the last
        // DragMove.
        design_->DragMove(c.by.x() + 1, c.by.y());
        design_->DragMove(c.by.x(), c.by.y());
        // The outlines show where the drop puts them.
        const TRect outlineA = design_->SelList().Items(design_->SelList().IndexOf(a_))->MoveRect();
        const TRect outlineB = design_->SelList().Items(design_->SelList().IndexOf(b_))->MoveRect();
        EXPECT_EQ(QPoint(outlineA.Left, outlineA.Top), c.firstAt);
        EXPECT_EQ(QPoint(outlineB.Left, outlineB.Top), c.secondAt);
        design_->Drop(c.by.x(), c.by.y());
        EXPECT_EQ(QPoint(a_->Left(), a_->Top()), c.firstAt);
        EXPECT_EQ(QPoint(b_->Left(), b_->Top()), c.secondAt);
        EXPECT_EQ(a_->Width(), 100);
    }
}

// ---- rubber band

TEST_F(DesignInputTest, ARubberBandSelectsWhatItTouchesEvenByAnEdge)
{
    // Points are in band coordinates: First spans 40 to 140 across and 10 to 30 down, and Second
    // spans 200 to 280. Ending at x 40 touches First's left edge; ending at 39 misses it.
    struct Case {
        const char* what;
        QPoint from;  // in the band
        QPoint to;
        Names selected;
    } cases[] = {
        {"ending on First's left edge", {10, 2}, {40, 15}, {"First"}},
        {"ending one pixel short of it", {10, 2}, {39, 15}, {}},
        {"drawn backwards over both", {290, 35}, {100, 15}, {"First", "Second"}},
        {"touching Second's right edge from outside", {300, 2}, {280, 15}, {"Second"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The band is selected and the drag starts on its empty area with Ctrl held, which draws a
        // band instead of moving a control.
        design_->SelectControl(detail_);
        Drag(At(detail_, c.from.x(), c.from.y()), At(detail_, c.to.x(), c.to.y()), Qt::ControlModifier);
        std::vector<QString> got = Selected();
        // Sorted, because the order in which a band selects controls is not what is tested.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.selected);
        EXPECT_FALSE(Designer().RubberBandDrawn());
        EXPECT_EQ(a_->Left(), 40) << "a band moves nothing";
        EXPECT_EQ(report_->MouseCapture(), false);
    }
}

TEST_F(DesignInputTest, TheRubberBandIsDrawnWhileTheMouseMoves)
{
    const QPoint from = At(detail_, 10, 2);
    Press(from, Qt::ControlModifier);
    MoveTo(from + QPoint(1, 1), Qt::ControlModifier);
    ASSERT_TRUE(Designer().RubberBandDrawn());
    // The expected band starts at the first move's point, taken through global coordinates into
    // the report's client coordinates.
    const TPoint start = report_->ScreenToClient(
        {Surface()->mapToGlobal(from + QPoint(1, 1)).x(), Surface()->mapToGlobal(from + QPoint(1, 1)).y()});
    EXPECT_EQ(Designer().RubberBand(), Rect(start.X, start.Y, start.X + 2, start.Y + 2))
        << "the first move starts it 2 pixels wide";
    EXPECT_TRUE(report_->MouseCapture()) << "the report has the mouse for the band";
    MoveTo(from + QPoint(60, 30), Qt::ControlModifier);
    // From +1 to +60 is 59 pixels.
    EXPECT_EQ(Designer().RubberBand().Width(), 59);
    const QImage image = Surface()->grab().toImage();
    int dark = 0;
    // Samples the row one pixel below the press, the band's top edge, which the first move set at
    // +1.
    for (int x = 5; x < 50; ++x)
        dark += qGray(image.pixel(from + QPoint(x, 1))) < 128;
    EXPECT_GT(dark, 5) << "the dotted band shows along its top edge";
    Release(from + QPoint(60, 30), Qt::ControlModifier);
}

// ---- repainting the handles

// What the report's surface repaints.
class TPaintSpy : public QObject {
public:
    explicit TPaintSpy(QWidget* w) { w->installEventFilter(this); }
    QRegion painted;
    // Adds every paint region into one region; returning false lets the widget still get and
    // handle the event.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

TEST_F(DesignInputTest, EveryChangeOfTheSelectionRepaintsTheOldAndTheNewHandles)
{
    struct Case {
        const char* what;
        Qt::KeyboardModifiers mods;
        Qt::MouseButton button;
        Names selected;
    } cases[] = {
        {"a plain click", Qt::NoModifier, Qt::LeftButton, {"Second"}},
        {"Shift+click", Qt::ShiftModifier, Qt::LeftButton, {"First", "Second"}},
        {"a right click", Qt::NoModifier, Qt::RightButton, {"Second"}},
    };
    main_->withMenu = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        design_->SelList().Clear();
        design_->SelectControl(a_);
        design_->ShowHandles();
        QApplication::processEvents();
        TPaintSpy spy(Surface());
        Ui().QueuePopup(-1);
        const QPoint at = At(b_, 30, 10);
        Press(at, c.mods, c.button);
        Release(at, c.mods, c.button);
        QApplication::processEvents();
        ASSERT_EQ(Selected(), c.selected);
        // The top-left handle of each: a square of 6 centred on the corner.
        for (const TControl* control : {static_cast<TControl*>(a_), static_cast<TControl*>(b_)}) {
            // A handle is a 6x6 square centred on the corner, so the top-left one spans -3 to +3
            // around the control's origin.
            const QRect handle(At(control, -3, -3), QSize(6, 6));
            EXPECT_TRUE(spy.painted.contains(handle))
                << control->Name().toStdString() << "'s handles were not painted again";
        }
    }
}

TEST_F(DesignInputTest, ResizingByAHandleShowsItsOutlineWhileTheMouseMoves)
{
    design_->SelectControl(a_);
    design_->ShowHandles();
    QApplication::processEvents();
    TPaintSpy spy(Surface());
    // Ten moves of (3, 1) end 30 right and 10 down of the corner.
    const QPoint corner = At(a_, 100, 20);  // the bottom-right handle's point
    Press(corner);
    for (int step = 1; step <= 10; ++step)
        MoveTo(corner + QPoint(3 * step, step));
    QApplication::processEvents();
    ASSERT_NE(design_->SelList().ResizingHandle(), nullptr);
    EXPECT_EQ(a_->BoundsRect(), Bounds(40, 10, 100, 20)) << "only the outline follows the mouse";
    // The outline's new right edge was painted, and shows.
    const QRect rightEdge(At(a_, 129, 0), QSize(2, 30));
    EXPECT_TRUE(spy.painted.contains(rightEdge)) << "the surface never repainted the outline";
    const QImage image = Surface()->grab().toImage();
    int dark = 0;
    for (int y = 2; y < 28; ++y)
        dark += qGray(image.pixel(At(a_, 129, y))) < 128;
    EXPECT_GT(dark, 3) << "the dotted outline shows at the new right edge";
    Release(corner + QPoint(30, 10));
    // Released at the last point: 100 + 30 wide and 20 + 10 high.
    EXPECT_EQ(a_->BoundsRect(), Bounds(40, 10, 130, 30));
}

// ---- selection rules through the mouse

TEST_F(DesignInputTest, ShiftAddsAndRemovesButABandIsSelectedAlone)
{
    Press(At(a_, 5, 5));
    Release(At(a_, 5, 5));
    Press(At(b_, 5, 5), Qt::ShiftModifier);
    Release(At(b_, 5, 5), Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (Names{"First", "Second"}));
    Press(At(a_, 5, 5), Qt::ShiftModifier);
    Release(At(a_, 5, 5), Qt::ShiftModifier);
    EXPECT_EQ(Selected(), Names{"Second"}) << "Shift on a selected one takes it out";
    Press(At(a_, 5, 5), Qt::ShiftModifier);
    Release(At(a_, 5, 5), Qt::ShiftModifier);
    // Band point 350 lies right of Second, which ends at 280, so the press lands on the band
    // itself.
    Press(At(detail_, 350, 5), Qt::ShiftModifier);
    Release(At(detail_, 350, 5), Qt::ShiftModifier);
    EXPECT_EQ(Selected(), Names{"Detail"}) << "a band selected with Shift still clears the others";
    Press(At(a_, 5, 5), Qt::ShiftModifier);
    Release(At(a_, 5, 5), Qt::ShiftModifier);
    EXPECT_EQ(Selected(), Names{"First"}) << "nothing joins a band";
}

TEST_F(DesignInputTest, TheNameLabelOfABandGivesWayToItsBand)
{
    // The name label sits on the band; a click on it selects the band.
    auto* name = new TQRName(detail_);
    name->SetParent(detail_);
    name->SetDesigning(true);
    QApplication::processEvents();
    const QRect area = host_->AreaOf(name, static_cast<TControlSurface*>(Surface()));
    ASSERT_FALSE(area.isEmpty());
    Press(area.center());
    Release(area.center());
    EXPECT_EQ(Selected(), Names{"Detail"});
}

TEST_F(DesignInputTest, AControlUnderTheBandNameTakesTheClick)
{
    // First is shrunk into the band's top-left corner, where the name label sits, so the two
    // overlap.
    a_->SetBounds(0, 2, 22, 17);
    auto* name = new TQRName(detail_);
    name->SetParent(detail_);
    name->SetDesigning(true);
    QApplication::processEvents();
    // A point of both the name and the control, and one of the name alone.
    Press(At(a_, 10, 8));
    Release(At(a_, 10, 8));
    EXPECT_EQ(Selected(), Names{"First"});
    const QRect area = host_->AreaOf(name, static_cast<TControlSurface*>(Surface()));
    ASSERT_GT(area.right(), At(a_, 22, 0).x() + 2) << "the name reaches past the control";
    const QPoint nameAlone(area.right() - 1, area.center().y());
    Press(nameAlone);
    Release(nameAlone);
    EXPECT_EQ(Selected(), Names{"Detail"});
}

TEST_F(DesignInputTest, AMoveLockedControlStaysWhileTheOthersMove)
{
    // With kLockMove on Second, the group drag moves only First.
    b_->SetTag(kLockMove);
    design_->SelectControl(a_);
    {
        TDesignGestureScope shift(TDesignGesture{TShiftState{ssShift}, false});
        design_->SelectControl(b_);
    }
    ASSERT_EQ(Selected(), (Names{"First", "Second"}));
    Drag(At(a_, 10, 5), At(a_, 20, 9));
    // Dragged 10 right and 4 down: First goes to (50, 14).
    EXPECT_EQ(a_->BoundsRect(), Bounds(50, 14, 100, 20));
    EXPECT_EQ(b_->BoundsRect(), Bounds(200, 10, 80, 20));
}

// ---- locks, delete, zoom, keys

TEST_F(DesignInputTest, EveryLockBitHoldsAgainstItsEdit)
{
    // With all three lock bits set, the drag, the move, the resize and the delete must each leave
    // the label as it was.
    a_->SetTag(kLockDelete | kLockResize | kLockMove);
    design_->SelectControl(a_);
    Drag(At(a_, 10, 5), At(a_, 30, 15));
    design_->MoveSelectionBy(5, 5);
    design_->ResizeSelectionBy(5, 5);
    EXPECT_EQ(a_->BoundsRect(), Bounds(40, 10, 100, 20));
    design_->SelectControl(a_);
    TGrabHandle* corner = design_->SelList().Items(0)->Handle(3);
    ASSERT_NE(corner, nullptr);
    EXPECT_FALSE(corner->BeginResize({0, 0})) << "its handles do not resize it";
    TWeak<TQRLabel> weak(a_);
    design_->DeleteSelection();
    EXPECT_TRUE(weak) << "not deleted";
    // The refused delete still empties the selection, and shows no message.
    EXPECT_EQ(design_->SelList().Count(), 0);
    EXPECT_TRUE(Ui().Messages().isEmpty());
}

TEST_F(DesignInputTest, DeletingASelectionThatHoldsTheReportRemovesItsHandlesOnly)
{
    // The report itself can be selected, but deleting it removes only its handles.
    design_->SelectControl(report_);
    ASSERT_EQ(design_->SelList().Count(), 1);
    design_->DeleteSelection();
    EXPECT_EQ(design_->Report(), report_);
    EXPECT_EQ(design_->SelList().Count(), 0);
    EXPECT_TRUE(report_->Showing());

    TWeak<TQRLabel> first(a_);
    TWeak<TQRLabel> second(b_);
    design_->SelectControl(a_);
    {
        TDesignGestureScope shift(TDesignGesture{TShiftState{ssShift}, false});
        design_->SelectControl(b_);
    }
    // Two unlocked labels are really deleted, and the form is marked modified.
    design_->DeleteSelection();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_NE(design_->Tag() & 0x10, 0);
}

TEST_F(DesignInputTest, ZoomStepsBy25Below150And50From150)
{
    struct Case {
        int from;
        bool in;
        int to;
    } cases[] = {{125, true, 150}, {150, true, 200}, {150, false, 100}, {125, false, 100},
                 {100, true, 125}, {25, false, 25},  {300, true, 300}};
    for (const Case& c : cases) {
        // The report keeps its zoom within 1 to 300.
        SCOPED_TRACE(testing::Message() << c.from << (c.in ? " in" : " out"));
        report_->SetZoom(c.from);
        design_->Zoom(c.in);
        EXPECT_EQ(report_->Zoom(), c.to);
        // A zoom must leave the lock count balanced.
        EXPECT_EQ(design_->LockCount(), 0);
    }
}

class TLockProbe : public TfrmLumDesign {
public:
    using TfrmLumDesign::TfrmLumDesign;
    // Writes the lock count directly to put it out of balance.
    void Break(int count) { lockCount_ = count; }
};

TEST_F(DesignInputTest, AnUnbalancedLockIsRepairedAndReported)
{
    // Two results are queued, one for each error message the repairs show.
    Ui().QueueMessageResult(IDOK);
    Ui().QueueMessageResult(IDOK);
    auto* probe = new TLockProbe(Application());
    // Dec from 0 stays at 0 and is reported; after Break(-3), Inc is repaired to 1 and reported.
    probe->DecLockCount();
    EXPECT_EQ(probe->LockCount(), 0);
    probe->Break(-3);
    probe->IncLockCount();
    EXPECT_EQ(probe->LockCount(), 1);
    probe->DecLockCount();
    ASSERT_EQ(Ui().Messages().size(), 2);
    EXPECT_EQ(Ui().Messages()[0].text, "Dec LockCount Error");
    EXPECT_EQ(Ui().Messages()[1].text, "Inc LockCount Error");
    probe->Free();
}

TEST_F(DesignInputTest, EditStateFollowsTheSelection)
{
    EXPECT_EQ(design_->GetEditState(), 0);
    design_->SelectControl(a_);
    QApplication::clipboard()->setText(QStringLiteral("plain words"));
    EXPECT_EQ(design_->GetEditState(), 0x3D);
    QApplication::clipboard()->setText(QStringLiteral("object QRLabel1: TQRLabel\nend\n"));
    EXPECT_EQ(design_->GetEditState(), 0x3F);
}

// The form host brings its views in line with the tree once per key, however
// many controls the key moves or sizes.
TEST_F(DesignInputTest, AKeyThatMovesOrSizesTheSelectionSyncsTheHostOnce)
{
    // Twenty more labels make 22 selected, so a single sync per key means the host handles them as
    // one batch.
    for (int i = 0; i < 20; ++i)
        Label(QStringLiteral("More%1").arg(i), 10 + i * 30, 40, 25, 15);
    for (int i = 0; i < design_->ComponentCount(); ++i)
        if (auto* label = dynamic_cast<TQRLabel*>(design_->Components(i)))
            design_->SelList().Add(label);
    ASSERT_EQ(design_->SelList().Count(), 22);
    struct TCase {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        TRect first;  // the label "First" afterwards
    };
    // Each case builds on the one before: First goes from 40 to 41 left, 10 to 11 top, 100 to 101
    // wide and 20 to 19 high.
    const TCase cases[] = {
        {"Ctrl+Right moves", Qt::Key_Right, Qt::ControlModifier, Bounds(41, 10, 100, 20)},
        {"Ctrl+Down moves", Qt::Key_Down, Qt::ControlModifier, Bounds(41, 11, 100, 20)},
        {"Shift+Right sizes", Qt::Key_Right, Qt::ShiftModifier, Bounds(41, 11, 101, 20)},
        {"Shift+Ctrl+Up sizes", Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier, Bounds(41, 11, 101, 19)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = host_->SyncCount();
        Key(c.key, c.mods);
        EXPECT_EQ(host_->SyncCount(), before + 1);
        EXPECT_EQ(a_->BoundsRect(), c.first);
    }
    auto* last = dynamic_cast<TQRLabel*>(design_->FindComponent(QStringLiteral("More19")));
    ASSERT_NE(last, nullptr);
    // More19 starts at 10 + 19 * 30 = 580 and moved one right; its top went from 40 to 41 and its
    // width from 25 to 26.
    EXPECT_EQ(last->Left(), 581) << "every selected label moved";
    EXPECT_EQ(last->Top(), 41);
    EXPECT_EQ(last->Width(), 26) << "and was sized";
}

TEST_F(DesignInputTest, KeysMoveSizeScrollZoomAndDelete)
{
    design_->SelectControl(a_);
    Key(Qt::Key_Right, Qt::ControlModifier);
    Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(a_->BoundsRect(), Bounds(42, 10, 100, 20)) << "Ctrl moves";
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(a_->BoundsRect(), Bounds(42, 10, 100, 21)) << "Shift sizes";
    Key(Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
    // Shift+Ctrl+Left shrinks the width by one instead of moving the label.
    EXPECT_EQ(a_->BoundsRect(), Bounds(42, 10, 99, 21)) << "Shift is asked before Ctrl";

    TControlScrollBar* bar = design_->ReportOwner()->VertScrollBar();
    bar->SetIncrement(8);
    const int before = bar->Position();
    Key(Qt::Key_Down);
    // An arrow with no modifier scrolls by the bar's increment, capped at the bar's maximum.
    EXPECT_EQ(bar->Position(), std::min(before + 8, bar->MaxPosition())) << "an arrow alone scrolls";

    report_->SetZoom(100);
    // Keypad plus and minus zoom by one step, which is 25 below 150.
    Key(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(report_->Zoom(), 125);
    Key(Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(report_->Zoom(), 100);

    TWeak<TQRLabel> weak(a_);
    const int panels = main_->panelUpdates;
    Key(Qt::Key_Delete);
    EXPECT_FALSE(weak);
    // panelUpdates counts UpdatePropertyPanel calls, so a single press must call it exactly once.
    EXPECT_EQ(main_->panelUpdates, panels + 1) << "one press deletes once";
}

// ---- palette

TEST_F(DesignInputTest, APaletteClickInsertsANamedLabelWhereTheMouseWas)
{
    // Armed, so the next click goes through DropPaletteComponent.
    main_->insertClass = TQRLabel::StaticClass();
    const QPoint at = At(detail_, 300, 12);
    Press(at);
    // Moved 10 pixels before release: the drop is at the release point, 300 + 10 = 310.
    MoveTo(at + QPoint(10, 0));
    Release(at + QPoint(10, 0));
    ASSERT_EQ(main_->drops.size(), 1u);
    const auto [owner, parent, x, y] = main_->drops[0];
    EXPECT_EQ(owner, design_);
    EXPECT_EQ(parent, detail_);
    EXPECT_EQ(x, 310) << "where the button came up";
    EXPECT_EQ(y, 12);
    auto* made = dynamic_cast<TQRLabel*>(design_->FindComponent(QStringLiteral("QRLabel")));
    ASSERT_NE(made, nullptr) << "named from the class without its T";
    EXPECT_EQ(made->Caption(), "QRLabel");
    EXPECT_TRUE(made->IsDesigning()) << "it takes design input: it can be dragged at once";
    EXPECT_EQ(Selected(), Names{"QRLabel"});
    EXPECT_NE(design_->Tag() & 0x10, 0);
    ASSERT_FALSE(listener_.notes.empty());
    EXPECT_EQ(listener_.notes.back().sender, made);
    EXPECT_EQ(listener_.notes.back().kind, kNotifyInsert);

    // Clicked onto a label, the new one goes beside it, on its band.
    main_->insertClass = TQRLabel::StaticClass();
    // Pressed at (4,3) inside Second: the drop goes to the band at Second's left 200 + 4 and top
    // 10 + 3.
    Press(At(b_, 4, 3));
    Release(At(b_, 4, 3));
    ASSERT_NE(design_->FindComponent(QStringLiteral("QRLabel1")), nullptr);
    EXPECT_EQ(std::get<1>(main_->drops[1]), detail_);
    EXPECT_EQ(std::get<2>(main_->drops[1]), 204);
    EXPECT_EQ(std::get<3>(main_->drops[1]), 13);
}

// ---- right button

class TTwoVerbs : public TLumComponentEditor {
    LUM_OBJECT(TTwoVerbs, TLumComponentEditor)
public:
    using TLumComponentEditor::TLumComponentEditor;
    // Static, so the test can read which verbs ran and inject work while a verb runs.
    static inline QStringList executed;
    static inline std::function<void()> during;
    int GetVerbCount() override { return 2; }
    QString GetVerb(int index) override { return QStringLiteral("Verb %1").arg(index); }
    void ExecuteVerb(int index) override
    {
        // Records the index and the component's name, as in "2 on Second".
        executed << QStringLiteral("%1 on %2").arg(index).arg(Component() ? Component()->Name() : QString());
        if (during)
            during();
    }
};
LUM_REGISTER(TTwoVerbs)

TEST_F(DesignInputTest, TheRightButtonPutsTheEditorsVerbsOnTopOfTheMenu)
{
    // Registered for TQRLabel, so a right click on a label offers these two verbs; the end of the
    // test resets the registry and registers the report's editor again.
    RegisterComponentEditor(TQRLabel::StaticClass(), TTwoVerbs::StaticClass());
    main_->withMenu = true;
    auto* properties = new TMenuItem(main_->menu);
    properties->SetCaption(QStringLiteral("Properties"));
    main_->menu->Items()->Add(properties);
    TTwoVerbs::executed.clear();
    // A mouse message that comes while the verb runs (a nested loop) beeps.
    TTwoVerbs::during = [this] { MoveTo(At(b_, 2, 2)); };
    Ui().QueuePopup(1);
    Press(At(b_, 5, 5), Qt::NoModifier, Qt::RightButton);
    Release(At(b_, 5, 5), Qt::NoModifier, Qt::RightButton);
    TTwoVerbs::during = nullptr;
    ASSERT_EQ(Ui().Popups().size(), 1);
    QStringList captions;
    for (const TPopupItem& item : Ui().Popups()[0].items)
        captions << item.caption;
    // The two verbs, a separator, then the menu's own item.
    EXPECT_EQ(captions, (QStringList{"Verb 1", "Verb 2", "-", "Properties"}));
    EXPECT_EQ(TTwoVerbs::executed, QStringList{"2 on Second"});
    EXPECT_EQ(Selected(), Names{"Second"});
    EXPECT_EQ(main_->PopupControl(), b_);
    EXPECT_EQ(Ui().BeepCount(), 1);

    // The next right click replaces the verbs; a band has none of them.
    Ui().QueuePopup(-1);
    Press(At(detail_, 350, 5), Qt::NoModifier, Qt::RightButton);
    ASSERT_EQ(Ui().Popups().size(), 2);
    // On the band, the menu keeps only Properties: the label's verbs and separator are gone from
    // it.
    EXPECT_EQ(Ui().Popups()[1].items.size(), 1);
    EXPECT_EQ(main_->menu->Items()->Count(), 1);
    EXPECT_EQ(main_->menu->Items()->Items(0), properties);
    ResetComponentEditors();
    RegisterComponentEditor(TQReport::StaticClass(), TQReportCompEditor::StaticClass());
}

TEST_F(DesignInputTest, WithoutADesignMenuTheRightButtonDoesNothing)
{
    // withMenu is false, so GetDesignPopupMenu gives null: no popup shows and nothing is selected.
    Press(At(b_, 5, 5), Qt::NoModifier, Qt::RightButton);
    EXPECT_TRUE(Ui().Popups().isEmpty());
    EXPECT_TRUE(Selected().empty());
}

}  // namespace lum::test
