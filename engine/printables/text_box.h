// Where a text printable's box and its text sit on the page while it prints,
// in tenths of a millimetre: the box at the band's offset (widened by the
// width its layout asks for, on the side its alignment says), where the
// first line starts inside the frame, and the X that TextOut receives as
// the alignment's anchor. Labels print by it; rotated labels and rich text
// take their geometry from it too.
#pragma once

#include "framework/controls/control.h"

namespace lum {

class TQRPrintable;

struct TQRTextBox {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    double textX = 0;   // the text's left edge, inside a left frame line
    double textY = 0;   // the first line's top, below a top frame line
    double anchor = 0;  // left edge, right edge or centre, as aligned

    double Right() const { return left + width; }
    double Bottom() const { return top + height; }
};

// The box of control printed at (ofsX, ofsY); growth is the width its
// layout needs beyond its own (0 for none), added to the right, to the left
// or half on each side as the alignment says.
TQRTextBox QRTextBox(const TQRPrintable& control, double ofsX, double ofsY, TAlignment alignment, double growth = 0);

// The gap between a frame line and the text: the frame width in points, in
// tenths of a millimetre, never negative.
double QRFrameTextOffset(const TQRPrintable& control);

}  // namespace lum
