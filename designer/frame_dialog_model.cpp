/*
 * Keeps a working copy of a frame's sides and width. Open reads them from the frame, Press and
 * SetWidth change only the copy, and Finish writes the copy back to the frame given to Open, so
 * Open must come first.
 */
#include "designer/frame_dialog_model.h"

#include "engine/model/frame.h"

#include <algorithm>

namespace lum {

const std::array<TFrameDialogModel::TButton, 6>& TFrameDialogModel::Buttons()
{
    static const std::array<TButton, 6> buttons = {{
        {"Frame1", kAllSides, 33420},
        {"Frame2", 1, 33421},
        {"Frame3", 2, 33422},
        {"Frame4", 4, 33424},
        {"Frame5", 8, 33423},
        {"Frame10", 0, 33429},
    }};
    return buttons;
}

bool TFrameDialogModel::Open(TQRFrame* frame)
{
    frame_ = frame;
    widthChanged_ = false;
    if (!frame)
        return false;
    flags_ = (frame->DrawTop() ? 1 : 0) | (frame->DrawBottom() ? 2 : 0) | (frame->DrawLeft() ? 4 : 0) |
        (frame->DrawRight() ? 8 : 0);
    width_ = std::clamp(frame->Width(), kMinWidth, kMaxWidth);
    return true;
}

// Tag 0 clears every side. Any other tag flips its bits, masked to the four sides, so flags 5
// pressed with 1 become 4.
void TFrameDialogModel::Press(int tag) { flags_ = tag == 0 ? 0 : (flags_ ^ tag) & kAllSides; }

void TFrameDialogModel::SetWidth(int width)
{
    width_ = std::clamp(width, kMinWidth, kMaxWidth);
    widthChanged_ = true;
}

bool TFrameDialogModel::Finish(bool ok)
{
    // A cancel after a width change still writes the sides as they stand.
    if (!frame_ || !(ok || widthChanged_))
        return false;
    frame_->SetDrawTop(flags_ & 1);
    frame_->SetDrawBottom(flags_ & 2);
    frame_->SetDrawLeft(flags_ & 4);
    frame_->SetDrawRight(flags_ & 8);
    frame_->SetWidth(width_);
    return true;
}

}  // namespace lum
