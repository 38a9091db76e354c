// Placeholder bodies of the design form's editing operations so the designer
// links; the designer-input branch replaces this file with the real ones
// (selection rules, keyboard moves and sizes, delete, zoom, the update lock,
// the edit state and the move gesture).
#include "designer/design_form.h"

namespace lum {

void TCustomLumDesignForm::SelectControl(TControl* control)
{
    selList_.Clear();
    if (control)
        selList_.Add(control);
}

void TCustomLumDesignForm::ResizeSelectionBy(int, int) {}
void TCustomLumDesignForm::MoveSelectionBy(int, int) {}

void TCustomLumDesignForm::IncLockCount()
{
    ++lockCount_;
}

void TCustomLumDesignForm::DecLockCount()
{
    if (lockCount_ > 0)
        --lockCount_;
}

void TCustomLumDesignForm::DeleteSelection() {}
void TCustomLumDesignForm::Zoom(bool) {}

int TCustomLumDesignForm::GetEditState() const
{
    return selList_.Count() == 0 ? kEditStateNone : kEditStateSelection;
}

bool TCustomLumDesignForm::StartMove(int, int)
{
    return false;
}

void TCustomLumDesignForm::DragMove(int, int) {}
void TCustomLumDesignForm::Drop(int, int) {}

void TCustomLumDesignForm::PaintOverlay(TCanvas& canvas, const TWinControl* root) const
{
    selList_.PaintOverlay(canvas, root);
}

}  // namespace lum
