// Paints a control tree onto a painter canvas (screen or image): every
// visible control in z-order, clipped to itself and to its parents; an
// opaque control gets its colour first, a transparent one shows what lies
// beneath.
#pragma once

#include "framework/controls/win_control.h"

#include <functional>

namespace lum {

class TPainterCanvas;

struct TPaintTreeOptions {
    // Where the root's client (0, 0) lies on the device.
    TPoint origin;
    // Only what meets this device rectangle is painted (empty: everything).
    TRect clip;
    // Containers whose children someone else paints (a scroll box shown by a
    // widget of its own); the container itself is still painted.
    std::function<bool(const TWinControl*)> skipChildren;
};

void PaintControlTree(TPainterCanvas& canvas, TWinControl* root, const TPaintTreeOptions& options = {});

}  // namespace lum
