/*
 * Fits a window's stored rectangle onto a screen: the screen is picked by where the rectangle's
 * centre lies, then the rectangle is shrunk to that screen's available area and slid inside it.
 */
#include "framework/system/window_place.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace lum {

namespace {

// The start of a span of length inside [low, low + room).
int ClampSpan(int start, int length, int low, int room) { return std::clamp(start, low, low + room - length); }

}  // namespace

QRect ClampPlaceToArea(const QRect& place, const QRect& area)
{
    if (area.isEmpty())
        return place;
    // A size larger than the area's is cut to it, and zero becomes one. A 3000-wide place on a
    // 1920-wide area ends 1920 wide, so ClampSpan's upper bound never falls below its lower one.
    const int width = std::clamp(place.width(), 1, area.width());
    const int height = std::clamp(place.height(), 1, area.height());
    const int left = ClampSpan(place.left(), width, area.left(), area.width());
    const int top = ClampSpan(place.top(), height, area.top(), area.height());
    return QRect(left, top, width, height);
}

QRect AvailableScreenArea(const QRect& place)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    const QScreen* screen = QGuiApplication::screenAt(place.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect ClampPlaceToScreen(const QRect& place) { return ClampPlaceToArea(place, AvailableScreenArea(place)); }

}  // namespace lum
