// A window place read from the store comes back whole onto the screen's
// available area, whatever screen it was saved on.
#include "framework/system/window_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace lum {
namespace {

struct PlaceCase {
    const char* sentence;
    QRect place;
    QRect expected;
};

// The area: a 1280 x 1000 desktop whose top 24 pixels are a panel.
const QRect kArea(0, 24, 1280, 1000);

const PlaceCase kPlaceCases[] = {
    {"a place inside the area stays", {100, 100, 400, 300}, {100, 100, 400, 300}},
    {"a place past the right edge moves left until its right side is on", {1100, 100, 400, 300}, {880, 100, 400, 300}},
    {"a place past the bottom moves up until its bottom is on", {100, 900, 400, 300}, {100, 724, 400, 300}},
    {"a place left of the area moves right", {-250, 100, 400, 300}, {0, 100, 400, 300}},
    {"a place above the area (under the panel) moves down", {100, 0, 400, 300}, {100, 24, 400, 300}},
    {"a place saved on a second screen to the right comes back whole", {2000, 1500, 400, 300}, {880, 724, 400, 300}},
    {"a place wider and taller than the area takes the area", {-50, -50, 2000, 1500}, {0, 24, 1280, 1000}},
    {"a stored corner alone ends on the area's last pixel", {5000, 5000, 0, 0}, {1279, 1023, 1, 1}},
};

TEST(WindowPlaceTest, AllFourSidesComeOntoTheArea)
{
    for (const PlaceCase& c : kPlaceCases)
        EXPECT_EQ(ClampPlaceToArea(c.place, kArea), c.expected) << c.sentence;
}

TEST(WindowPlaceTest, WithoutAnAreaThePlaceStays)
{
    EXPECT_EQ(ClampPlaceToArea(QRect(-40, 5000, 300, 200), QRect()), QRect(-40, 5000, 300, 200));
}

// The screen's own available area is the one used, also for a place that
// lies on no screen at all.
TEST(WindowPlaceTest, TheScreenRuleUsesTheAvailableAreaOfTheScreen)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    ASSERT_FALSE(area.isEmpty());
    const QRect offScreen(area.right() + 5000, area.bottom() + 5000, 200, 100);
    EXPECT_EQ(AvailableScreenArea(offScreen), area);
    const QRect placed = ClampPlaceToScreen(offScreen);
    EXPECT_EQ(placed.size(), QSize(200, 100));
    EXPECT_EQ(placed.bottomRight(), area.bottomRight());
}

}  // namespace
}  // namespace lum
