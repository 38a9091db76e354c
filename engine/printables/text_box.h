// Where a text printable's box and its text sit on the page while it prints,
// in tenths of a millimetre: the box at the band's offset (widened by the
// width its layout asks for, on the side its alignment says), where the
// first line starts inside the frame, and the X that TextOut receives as
// the alignment's anchor. Labels print by it; rotated labels and rich text
// take their geometry from it too.
#pragma once

#include "engine/printables/printable.h"
#include "framework/controls/control.h"

namespace lum {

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

// The gap between a frame line and the text: the frame width in points, in
// tenths of a millimetre, never negative.
double QRFrameTextOffset(const TQRPrintable& control);

// The box of control printed at (ofsX, ofsY); growth is the width its
// layout needs beyond its own (0 for none), added to the right, to the left
// or half on each side as the alignment says. Inline: every field of every
// record asks for it.
inline TQRTextBox QRTextBox(const TQRPrintable& control, double ofsX, double ofsY, TAlignment alignment,
                            double growth = 0)
{
    const TQRPrintableSize& size = *control.Size();
    TQRTextBox box;
    box.left = ofsX + size.Native(TQRPrintableSize::kLeft);
    box.top = ofsY + size.Native(TQRPrintableSize::kTop);
    box.width = size.Native(TQRPrintableSize::kWidth) + growth;
    box.height = size.Native(TQRPrintableSize::kHeight);
    if (alignment == taRightJustify)
        box.left -= growth;
    else if (alignment == taCenter)
        box.left -= growth / 2;

    box.textX = box.left;
    box.textY = box.top;
    if (control.Frame()->AnyFrame()) {
        const double offset = QRFrameTextOffset(control);
        if (control.Frame()->DrawTop())
            box.textY += offset;
        if (control.Frame()->DrawLeft())
            box.textX += offset;
    }
    box.anchor = box.textX;
    if (alignment == taRightJustify)
        box.anchor = box.textX + box.width;
    else if (alignment == taCenter)
        box.anchor = box.textX + box.width / 2;
    return box;
}

}  // namespace lum
