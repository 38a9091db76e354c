// Where the frame, brush and pen dialogs and the drop-down lists open: under
// the button, 2 pixels below its bottom edge, and pushed left to end at the
// screen's right edge when they would pass it.
#include "designer/popup_placement.h"
#include "designer/ui/drop_down.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace lum::test {
namespace {

struct PlacementCase {
    const char* name;
    QRect button;
    int width;
    QPoint expected;
};

// The screen is 1024 x 768; a button 23 x 22.
const PlacementCase kPlacementCases[] = {
    {"AFarLeftButtonOpensUnderItsLeftEdge", {100, 50, 23, 22}, 135, {100, 74}},
    {"AWindowThatEndsOnTheEdgeStays", {889, 50, 23, 22}, 135, {889, 74}},
    {"OnePixelPastTheEdgeMovesOneLeft", {890, 50, 23, 22}, 135, {889, 74}},
    {"AButtonAtTheRightEdgeOpensEndingThere", {1001, 700, 23, 22}, 135, {889, 724}},
    {"AWindowWiderThanTheScreenStartsLeftOfIt", {10, 0, 23, 22}, 1100, {-76, 24}},
};

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, ItStandsUnderTheButtonInsideTheScreensRightEdge)
{
    const PlacementCase& c = GetParam();
    EXPECT_EQ(PlaceBelowButton(c.button, c.width, QRect(0, 0, 1024, 768)), c.expected);
    // The drop-down list of a control in the button's place opens at the same corner.
    const QRect list = TDropDown::DropDownGeometry(c.button, 3, 15, c.width - 20, -1, QRect(0, 0, 1024, 768));
    EXPECT_EQ(list.topLeft(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Placement, PlacementTest, ::testing::ValuesIn(kPlacementCases), NamedBy(&PlacementCase::name));

}  // namespace
}  // namespace lum::test
