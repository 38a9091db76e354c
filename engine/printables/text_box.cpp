/*
 * Turns a frame width in points into whole tenths of a millimetre; 2 points gives 7 (2/72×254 ≈
 * 7.06).
 */
#include "engine/printables/text_box.h"

#include "engine/model/frame.h"
#include "engine/model/units.h"
#include "engine/printables/printable.h"

#include <algorithm>

namespace lum {

double QRFrameTextOffset(const TQRPrintable& control)
{
    return std::max(0, RoundClamped(control.Frame()->Width() / 72.0 * 254));
}

}  // namespace lum
