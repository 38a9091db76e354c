#include "engine/printables/text_box.h"

#include "engine/model/frame.h"
#include "engine/model/units.h"
#include "engine/printables/printable.h"

#include <algorithm>

namespace lum {

double QRFrameTextOffset(const TQRPrintable& control)
{
    return std::max(0, QRRound(control.Frame()->Width() / 72.0 * 254));
}

TQRTextBox QRTextBox(const TQRPrintable& control, double ofsX, double ofsY, TAlignment alignment, double growth)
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
