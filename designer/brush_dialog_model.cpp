#include "designer/brush_dialog_model.h"

#include "framework/system/ui_services.h"

namespace lum {

QStringList TBrushDialogModel::StyleNames() { return LumTypeInfo(static_cast<TBrushStyle*>(nullptr))->names; }

bool TBrushDialogModel::Open(TBrush* brush)
{
    brush_ = brush;
    if (!brush)
        return false;
    sample_.Assign(brush);
    return true;
}

void TBrushDialogModel::SetStyleIndex(int index)
{
    if (index >= 0 && index < StyleNames().size())
        sample_.SetStyle(static_cast<TBrushStyle>(index));
}

void TBrushDialogModel::SetColor(TColor color)
{
    // A colour on a clear brush would make it solid; the sample keeps the
    // style the list shows.
    const TBrushStyle style = sample_.Style();
    sample_.SetColor(color);
    sample_.SetStyle(style);
}

bool TBrushDialogModel::ChooseColor()
{
    TColor color = sample_.Color();
    if (!Ui().ColorDialog(color))
        return false;
    SetColor(color);
    return true;
}

bool TBrushDialogModel::Finish(bool ok)
{
    if (!ok || !brush_)
        return false;
    // Assign copies both as they are (setting a colour alone would make a
    // clear brush solid).
    brush_->Assign(&sample_);
    return true;
}

}  // namespace lum
