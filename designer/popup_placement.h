// Where a small window opened from a button stands: under the button, its
// left at the button's left and its top 2 pixels below the button's bottom,
// moved left to end at the screen's right edge when it would pass it. The
// frame, brush and pen dialogs and the drop-down lists open this way.
#pragma once

#include <QPoint>
#include <QRect>

namespace lum {

// The top-left corner (screen coordinates) of a window width pixels wide
// opened from button on screen.
QPoint PlaceBelowButton(const QRect& button, int width, const QRect& screen);

}  // namespace lum
