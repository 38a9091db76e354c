// The selection list and its grab handles: which handles a selection
// shows, where they stand and how big they are, how they look, the
// selection rules of bands and the report, and resizing by a handle.
#include "designer/sel_list.h"
#include "designer_fixture.h"

#include "framework/controls/scroll_box.h"
#include "framework/graphics/graphics_objects.h"
#include "framework/graphics/painter_canvas.h"

namespace lum::test {
namespace {

// Each test builds its own TLumSelList over the report the fixture makes; the tests rely on first_
// lying in band_ at left 40, top 10, 100 wide and 20 high, and on band_ lying in report_.
class SelList : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        BuildReport();
    }
    // A point in the root's client coordinates of a control's client point.
    static TPoint RootOf(TControl* c, TPoint p) { return c->ClientToParent(p, nullptr); }
    // The root point of a handle's centre.
    static TPoint Centre(const TGrabHandle* h)
    {
        // Halves in integers: a 6-pixel rect from 137 to 143 gives 140, the handle's own point, so
        // a click there lands on the handle.
        const TRect r = h->RootRect();
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    // Lists the kinds 0 to 7 whose handle exists, so a test compares the shown set as one vector:
    // eight for one control, {0, 1, 2, 3} for several, {4, 7} for a band.
    std::vector<int> Kinds(const TGrabHandles* h) const
    {
        std::vector<int> kinds;
        for (int k = 0; k < 8; ++k)
            if (h->Handle(k))
                kinds.push_back(k);
        return kinds;
    }
    QImage PaintOverlay(const TLumSelList& list)
    {
        // The canvas is 40 pixels wider and taller than the report and is filled white first, so
        // any pixel the overlay leaves reads clWhite, which the colour and dotted-outline checks
        // compare against.
        TImageCanvas canvas(report_->Width() + 40, report_->Height() + 40);
        canvas.Brush()->SetColor(clWhite);
        canvas.FillRect(Rect(0, 0, report_->Width() + 40, report_->Height() + 40));
        list.PaintOverlay(canvas);
        return canvas.Image();
    }
    // Converts Qt's colour to TColor so pixels compare directly with clRed, clOlive, clBlue and
    // clWhite.
    static TColor PixelAt(const QImage& image, TPoint p) { return FromQColor(image.pixelColor(p.X, p.Y)); }
};

// Half a side is the screen's pixels per inch div 32.
TEST_F(SelList, HandleSizeFollowsTheScreenResolution)
{
    // Half a side is ppi div 32 in integers: 96 and 120 both give 3 and a 6-pixel side, 144 gives
    // 4 and 8, 192 gives 6 and 12.
    struct Case {
        int ppi;
        int side;
    } cases[] = {{96, 6}, {120, 6}, {144, 8}, {192, 12}};
    for (const Case& c : cases) {
        // The screen is set before each list is made and shown, so each round's handle is built at
        // that resolution.
        Ui().SetScreen({1024, 768}, c.ppi);
        TLumSelList list;
        list.Add(first_);
        list.Show();
        const TRect r = list.Items(0)->Handle(0)->RootRect();
        EXPECT_EQ(r.Width(), c.side) << c.ppi;
        EXPECT_EQ(r.Height(), c.side) << c.ppi;
    }
}

TEST_F(SelList, ASingleControlShowsEightHandlesOnItsBounds)
{
    TLumSelList list;
    // The list is shown before the control is added, so Add creates the handles at once; a hidden
    // list keeps none.
    list.Show();
    ASSERT_TRUE(list.Add(first_));
    const TGrabHandles* h = list.Items(0);
    ASSERT_EQ(Kinds(h), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Points in the band's client coordinates: L 40, T 10, R 140, B 30.
    const TPoint expected[8] = {{40, 10}, {140, 10}, {40, 30}, {140, 30}, {90, 30}, {140, 20}, {40, 20}, {90, 10}};
    // Kinds 0 and 3 share the NW-SE diagonal and 1 and 2 the NE-SW one; 4 and 7 sit at bottom and
    // top middle and size vertically, 5 and 6 at right and left middle and size horizontally.
    const TCursor cursors[8] = {crSizeNWSE, crSizeNESW, crSizeNESW, crSizeNWSE, crSizeNS, crSizeWE, crSizeWE, crSizeNS};
    for (int k = 0; k < 8; ++k) {
        // The middle points use (40 + 140) / 2 = 90 and (10 + 30) / 2 = 20.
        EXPECT_EQ(h->Handle(k)->Point(), expected[k]) << k;
        EXPECT_EQ(h->Handle(k)->Container(), band_) << k;
        EXPECT_EQ(h->Handle(k)->Cursor(), cursors[k]) << k;
        const TPoint root = RootOf(band_, expected[k]);
        // At the default screen the handle spans 3 pixels each way from its root point, a 6 by 6
        // square.
        EXPECT_EQ(h->Handle(k)->RootRect(), Rect(root.X - 3, root.Y - 3, root.X + 3, root.Y + 3)) << k;
    }
}

TEST_F(SelList, ASecondControlTurnsTheEightHandlesIntoFourRedMarksInside)
{
    TLumSelList list;
    list.Show();
    list.Add(first_);
    list.Add(second_);
    ASSERT_EQ(list.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const TGrabHandles* h = list.Items(i);
        // With several selected, each control's handles move into the control itself as four
        // corner marks with no sizing cursor.
        EXPECT_TRUE(h->Several());
        EXPECT_EQ(Kinds(h), (std::vector<int>{0, 1, 2, 3})) << i;
        EXPECT_EQ(h->Handle(0)->Container(), h->Control());
        // Handle 3 sits 3 pixels in from the control's bottom-right corner, so its 6-pixel mark
        // ends on the control's edge and stays inside it.
        EXPECT_EQ(h->Handle(3)->Point(), (TPoint{h->Control()->Width() - 3, h->Control()->Height() - 3}));
        EXPECT_EQ(h->Handle(0)->Cursor(), crDefault);
    }
    const QImage image = PaintOverlay(list);
    EXPECT_EQ(PixelAt(image, Centre(list.Items(0)->Handle(0))), clRed);
    const TRect mark = list.Items(0)->Handle(0)->RootRect();
    // Centre and corner are both red: a multi-selection mark is a plain fill, unlike the framed
    // single handle.
    EXPECT_EQ(PixelAt(image, {mark.Left, mark.Top}), clRed) << "several are filled red without a frame";

    // Back to one: the remaining control has its eight sizing handles again.
    list.Remove(first_);
    // Removing down to one gives the remaining control its handles on the band again.
    EXPECT_EQ(Kinds(list.Items(0)), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(list.Items(0)->Handle(0)->Container(), band_);
}

TEST_F(SelList, ASingleHandleIsOliveInABlueFrameAndRedWhenTheControlCannotMove)
{
    TLumSelList list;
    list.Show();
    list.Add(first_);
    const TGrabHandle* h = list.Items(0)->Handle(1);
    QImage image = PaintOverlay(list);
    // An unlocked single handle has an olive fill and a blue frame, read at its top-left pixel.
    EXPECT_EQ(PixelAt(image, Centre(h)), clOlive);
    EXPECT_EQ(PixelAt(image, {h->RootRect().Left, h->RootRect().Top}), clBlue);

    // The kLockMove tag turns both the fill and the frame red.
    first_->SetTag(kLockMove);
    image = PaintOverlay(list);
    EXPECT_EQ(PixelAt(image, Centre(h)), clRed);
    EXPECT_EQ(PixelAt(image, {h->RootRect().Left, h->RootRect().Top}), clRed);
}

TEST_F(SelList, BandsAndTheReportAreSelectedAlone)
{
    TLumSelList list;
    list.Show();
    list.Add(first_);
    list.Add(second_);
    // Adding a band returns true and drops first_ and second_: a band is selected only alone.
    ASSERT_TRUE(list.Add(band_));
    EXPECT_EQ(list.Count(), 1) << "a band clears the selection";
    EXPECT_EQ(Kinds(list.Items(0)), (std::vector<int>{4, 7})) << "a band has its bottom and top handles";
    // The band's handles live in its parent, report_, not in the band itself.
    EXPECT_EQ(list.Items(0)->Handle(7)->Container(), report_);

    // Shift-adding a printable while a band is selected changes nothing.
    EXPECT_FALSE(list.Add(first_));
    // The refused Add leaves the band as the only entry.
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Controls(0), band_);

    // The report replaces the band and likewise stands alone.
    ASSERT_TRUE(list.Add(report_));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Controls(0), report_);
    EXPECT_EQ(list.Items(0)->HandleCount(), 0) << "the report shows no handles";
    // While the report is selected a printable control is refused too.
    EXPECT_FALSE(list.Add(second_));
}

TEST_F(SelList, IndexOfRemoveClearAndHide)
{
    TLumSelList list;
    // An empty list gives -1 for any control.
    EXPECT_EQ(list.IndexOf(first_), -1);
    list.Add(first_);
    list.Add(second_);
    // A duplicate Add returns false and leaves the count at 2.
    EXPECT_FALSE(list.Add(first_)) << "a control is listed once";
    EXPECT_EQ(list.IndexOf(second_), 1);
    // Handles exist only while the list is shown; before Show the entries hold none.
    EXPECT_EQ(list.Items(0)->HandleCount(), 0) << "no handles until shown";
    list.Show();
    // Two controls are selected, so each has the four inner marks.
    EXPECT_EQ(list.Items(1)->HandleCount(), 4);
    const TPoint onHandle = Centre(list.Items(1)->Handle(2));
    EXPECT_EQ(list.HandleAt(onHandle), list.Items(1)->Handle(2));
    // Hide removes the handles, so HandleAt finds nothing at the point that hit one before.
    list.Hide();
    EXPECT_FALSE(list.HandlesShown());
    EXPECT_EQ(list.Items(1)->HandleCount(), 0);
    EXPECT_EQ(list.HandleAt(onHandle), nullptr);
    list.Remove(first_);
    // Removing the first entry shifts second_ down to index 0.
    EXPECT_EQ(list.IndexOf(second_), 0);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(SelList, AControlThatGoesLeavesNoDanglingEntry)
{
    TLumSelList list;
    list.Show();
    list.Add(first_);
    list.Add(second_);
    // first_ is deleted while still in the list, and nulled so nothing later here uses the freed
    // pointer.
    delete first_;
    first_ = nullptr;
    // Painting the overlay with a deleted control in the list still yields an image.
    EXPECT_EQ(PaintOverlay(list).isNull(), false);
    // Refresh drops the deleted control's entry and keeps second_.
    list.Refresh();
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Controls(0), second_);
}

TEST_F(SelList, TheCursorOverAHandleIsItsSizingArrow)
{
    TLumSelList list;
    list.Show();
    list.Add(first_);
    const TGrabHandle* h = list.Items(0)->Handle(5);
    // Handle 5, right middle, gives the left-right arrow; (1, 1) hits no handle and gives the
    // default cursor.
    EXPECT_EQ(list.CursorAt(Centre(h)), crSizeWE);
    EXPECT_EQ(list.CursorAt({1, 1}), crDefault);
}

// The designer's surface may show a scroll box rather than the form: the
// handles are then found and drawn in the box's coordinates.
TEST_F(SelList, HandlesFollowTheRootOfTheSurfaceThatShowsThem)
{
    // The box sits at (30, 40) on the form and takes over the report, so one handle has two root
    // rectangles 30 and 40 pixels apart.
    auto* box = new TScrollBox(form_);
    box->SetName(QStringLiteral("ReportOwner"));
    box->SetParent(form_);
    box->SetBounds(30, 40, 600, 500);
    report_->SetParent(box);
    TLumSelList list;
    list.Show();
    list.Add(first_);
    TGrabHandle* h = list.Items(0)->Handle(3);
    const TRect onForm = h->RootRect();
    // RootRect with a surface measures from that surface instead of the form.
    const TRect onBox = h->RootRect(box);
    EXPECT_EQ(onBox, onForm.Translated(-30, -40));
    const TPoint centre{(onBox.Left + onBox.Right) / 2, (onBox.Top + onBox.Bottom) / 2};
    EXPECT_EQ(list.HandleAt(centre, box), h);
    EXPECT_EQ(list.CursorAt(centre, box), crSizeNWSE);

    auto* elsewhere = new TScrollBox(form_);
    elsewhere->SetParent(form_);
    // A box that does not contain the report finds no handle there and refuses to start a resize.
    EXPECT_EQ(list.HandleAt(centre, elsewhere), nullptr) << "a surface that does not show the control";
    EXPECT_FALSE(h->BeginResize(centre, elsewhere));

    // Dragging handle 3 by 10 and 10 in the box's coordinates moves the right edge from 140 to 150
    // and the bottom from 30 to 40; Bounds takes left, top, width and height, so 110 by 30.
    ASSERT_TRUE(h->BeginResize(centre, box));
    h->MoveResize({centre.X + 10, centre.Y + 10});
    EXPECT_TRUE(h->EndResize());
    EXPECT_EQ(first_->BoundsRect(), Bounds(40, 10, 110, 30));
}

// Dragging a handle by the root point moves the edges of its kind.
struct ResizeCase {
    const char* why;
    int kind;
    TPoint by;  // how far the mouse moves from the handle's centre
    // The expected rectangle after release, as Rect(left, top, right, bottom) rather than Bounds.
    TRect bounds;
};

class SelListResize : public SelList, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(SelListResize, MovesTheEdgesOfTheKindAndNormalises)
{
    const ResizeCase& c = GetParam();
    TLumSelList list;
    list.Show();
    list.Add(first_);  // L 40, T 10, W 100, H 20
    TGrabHandle* h = list.Items(0)->Handle(c.kind);
    const TPoint start = Centre(h);
    // Starting at the handle's own centre makes the offset in by the only movement.
    ASSERT_TRUE(h->BeginResize(start));
    EXPECT_EQ(list.ResizingHandle(), h);
    h->MoveResize({start.X + c.by.X, start.Y + c.by.Y});
    EXPECT_EQ(h->WorkingRect(), c.bounds) << "the outline shows the rectangle before the release";
    // Bounds(40, 10, 100, 20) is the same rectangle as Rect(40, 10, 140, 30): the control stays
    // put until EndResize.
    EXPECT_EQ(first_->BoundsRect(), Bounds(40, 10, 100, 20)) << "nothing moves before the release";
    EXPECT_TRUE(h->EndResize());
    EXPECT_EQ(first_->BoundsRect(), c.bounds);
    EXPECT_EQ(list.ResizingHandle(), nullptr);
    EXPECT_EQ(list.Items(0)->HandleCount(), 8) << "the handles are shown again";
}

// Traced from left 40, top 10, right 140, bottom 30: handle 0 moved by (130, 40) lands at (170,
// 50), past the bottom-right corner, so the edges swap to 140 to 170 and 30 to 50; handle 6 moved
// 120 right reaches 160 past the right edge, giving 140 to 160; handle 5 ignores its 17 vertical
// pixels and handle 7 its 25 horizontal ones.
const ResizeCase kResizes[] = {
    {"bottom right grows", 3, {10, 5}, Rect(40, 10, 150, 35)},
    {"top left past bottom right is normalised", 0, {130, 40}, Rect(140, 30, 170, 50)},
    {"right middle moves only the right edge", 5, {-30, 17}, Rect(40, 10, 110, 30)},
    {"top middle moves only the top", 7, {25, -8}, Rect(40, 2, 140, 30)},
    {"left middle past the right edge swaps", 6, {120, 0}, Rect(140, 10, 160, 30)},
    {"bottom left", 2, {-5, 5}, Rect(35, 10, 140, 35)},
};
INSTANTIATE_TEST_SUITE_P(Handles, SelListResize, ::testing::ValuesIn(kResizes), NamedBy(&ResizeCase::why));

TEST_F(SelList, AFixedWidthControlKeepsItsWidth)
{
    // csFixedWidth is added to the existing style rather than replacing it.
    first_->SetControlStyle(first_->ControlStyle() + TControlStyle{csFixedWidth});
    TLumSelList list;
    list.Show();
    list.Add(first_);
    TGrabHandle* h = list.Items(0)->Handle(3);
    const TPoint start = Centre(h);
    ASSERT_TRUE(h->BeginResize(start));
    // Dragging the bottom-right handle by (50, 10) leaves the width at 100 while the height grows
    // from 20 to 30.
    h->MoveResize({start.X + 50, start.Y + 10});
    h->EndResize();
    EXPECT_EQ(first_->BoundsRect(), Bounds(40, 10, 100, 30));
}

TEST_F(SelList, ResizingIsRefusedForSeveralTheReportAndAResizeLock)
{
    TLumSelList list;
    list.Show();
    list.Add(first_);
    list.Add(second_);
    // With two selected even a handle 0 resize at the origin is refused.
    EXPECT_FALSE(list.Items(0)->Handle(0)->BeginResize({0, 0})) << "several cannot be resized with the mouse";

    list.Remove(second_);
    // kLockResize refuses the start and leaves no handle marked as resizing.
    first_->SetTag(kLockResize);
    EXPECT_FALSE(list.Items(0)->Handle(3)->BeginResize(Centre(list.Items(0)->Handle(3))));
    EXPECT_EQ(list.ResizingHandle(), nullptr);

    first_->SetTag(0);
    TGrabHandle* h = list.Items(0)->Handle(3);
    ASSERT_TRUE(h->BeginResize(Centre(h)));
    // After CancelResize, EndResize returns false and the bounds stay at 100 by 20.
    h->CancelResize();
    EXPECT_FALSE(h->EndResize()) << "a cancelled gesture changes nothing";
    EXPECT_EQ(first_->BoundsRect(), Bounds(40, 10, 100, 20));
}

TEST_F(SelList, TheResizeOutlineIsADottedDoubleFrameOverTheHandles)
{
    TLumSelList list;
    list.Show();
    list.Add(first_);
    TGrabHandle* h = list.Items(0)->Handle(3);
    const TPoint start = Centre(h);
    // Taken before the gesture to compare with the image painted mid-drag.
    const QImage before = PaintOverlay(list);
    ASSERT_TRUE(h->BeginResize(start));
    // From the bottom-right corner (140, 30), a move of (40, 30) gives an outline of 40, 10, 180,
    // 60 in band_, shifted by band_'s root origin.
    h->MoveResize({start.X + 40, start.Y + 30});
    const QImage during = PaintOverlay(list);
    const TRect outline = h->OutlineRootRect();
    EXPECT_EQ(outline, Rect(40, 10, 180, 60).Translated(RootOf(band_, {0, 0}).X, RootOf(band_, {0, 0}).Y));
    // Somewhere along the outline's bottom edge the dots differ from the white page.
    int marked = 0;
    // Scans the outline's last row, Bottom - 1, since Bottom itself lies outside the rectangle.
    for (int x = outline.Left; x < outline.Right; ++x)
        if (PixelAt(during, {x, outline.Bottom - 1}) != clWhite)
            ++marked;
    // More than a quarter but fewer than all of the row's pixels are painted, which tells dots
    // from both an empty and a solid line.
    EXPECT_GT(marked, outline.Width() / 4);
    EXPECT_LT(marked, outline.Width()) << "dotted, not solid";
    EXPECT_NE(before, during);
    // Ends the gesture so the list leaves resizing mode before it is destroyed.
    h->EndResize();
}

}  // namespace
}  // namespace lum::test
