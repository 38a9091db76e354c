// Where a window whose place was read from the settings store comes back.
// A stored place is input: a window saved on a larger or another screen must
// come back whole and within reach, so every side of it is brought onto the
// screen's available area (the desktop without its panels). Every window
// that reads a place from the store goes through this one rule.
#pragma once

#include <QRect>

namespace lum {

// The place moved, and cut where it is larger than the area, so that all
// four sides lie inside area; a place of no size is taken as one pixel (a
// stored corner alone ends on the area). An empty area (no screen) sets no
// limit.
QRect ClampPlaceToArea(const QRect& place, const QRect& area);

// The available area of the screen the place's centre lies on, the primary
// screen's when it lies on none; empty without a screen (no GUI
// application, or no screen at all).
QRect AvailableScreenArea(const QRect& place);

// ClampPlaceToArea onto AvailableScreenArea(place).
QRect ClampPlaceToScreen(const QRect& place);

}  // namespace lum
