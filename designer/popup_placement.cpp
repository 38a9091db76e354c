#include "designer/popup_placement.h"

namespace lum {

QPoint PlaceBelowButton(const QRect& button, int width, const QRect& screen)
{
    // QRect's right and bottom are the last pixels inside; the edges lie one past them.
    const int top = button.bottom() + 1 + 2;
    int left = button.left();
    if (left + width > screen.right() + 1)
        left = screen.right() + 1 - width;
    return {left, top};
}

}  // namespace lum
