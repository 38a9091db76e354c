// TBevel: a painted box, frame or line that looks lowered or raised; it
// separates parts of a form.
#pragma once

#include "framework/controls/custom_controls.h"

namespace lum {

LUM_ENUM(TBevelShape, bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer)
LUM_ENUM(TBevelStyle, bsLowered, bsRaised)

class TBevel : public TGraphicControl {
    LUM_OBJECT(TBevel, TGraphicControl)
public:
    explicit TBevel(TComponent* owner);

    TBevelShape Shape() const { return shape_; }
    void SetShape(TBevelShape v);
    TBevelStyle Style() const { return style_; }
    void SetStyle(TBevelStyle v);

    void Paint(TCanvas& canvas) override;

private:
    TBevelShape shape_ = bsBox;
    TBevelStyle style_ = bsLowered;
};

}  // namespace lum
