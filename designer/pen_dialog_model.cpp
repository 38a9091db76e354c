/*
 * Edits a copy of the pen. Open copies the pen into sample_, the setters change only the sample,
 * and Finish copies the sample back into the pen on OK. Style and mode indices are checked against
 * the enum name lists from LumTypeInfo, and an accepted index becomes the enum value at that
 * position.
 */
#include "designer/pen_dialog_model.h"

#include "framework/system/ui_services.h"

namespace lum {

QStringList TPenDialogModel::StyleNames() { return LumTypeInfo(static_cast<TPenStyle*>(nullptr))->names; }

QStringList TPenDialogModel::ModeNames() { return LumTypeInfo(static_cast<TPenMode*>(nullptr))->names; }

bool TPenDialogModel::Open(TPen* pen)
{
    // pen_ is stored even when null, so a later Finish does nothing.
    pen_ = pen;
    if (!pen)
        return false;
    sample_.Assign(pen);
    return true;
}

void TPenDialogModel::SetStyleIndex(int index)
{
    if (index >= 0 && index < StyleNames().size())
        sample_.SetStyle(static_cast<TPenStyle>(index));
}

void TPenDialogModel::SetModeIndex(int index)
{
    if (index >= 0 && index < ModeNames().size())
        sample_.SetMode(static_cast<TPenMode>(index));
}

void TPenDialogModel::SetWidth(int width) { sample_.SetWidth(width); }

void TPenDialogModel::SetColor(TColor color) { sample_.SetColor(color); }

bool TPenDialogModel::ChooseColor()
{
    TColor color = sample_.Color();
    // A cancelled colour dialog leaves the sample unchanged.
    if (!Ui().ColorDialog(color))
        return false;
    SetColor(color);
    return true;
}

bool TPenDialogModel::Finish(bool ok)
{
    if (!ok || !pen_)
        return false;
    pen_->Assign(&sample_);
    return true;
}

}  // namespace lum
