// The control families the report model builds on: graphic controls (no
// children), custom controls (parents that paint themselves) and the panel.
#pragma once

#include "framework/controls/win_control.h"

namespace lum {

// A control that only paints; it never parents others. Transparent unless
// it sets csOpaque.
class TGraphicControl : public TControl {
    LUM_OBJECT(TGraphicControl, TControl)
public:
    explicit TGraphicControl(TComponent* owner);
};

// A parent that paints its own client area.
class TCustomControl : public TWinControl {
    LUM_OBJECT(TCustomControl, TWinControl)
public:
    explicit TCustomControl(TComponent* owner);
};

LUM_ENUM(TBevelCut, bvNone, bvLowered, bvRaised, bvSpace)

// One bevel ring of width w around r (r shrinks by it): light top-left and
// dark bottom-right for a raised cut, the other way round for a lowered one.
// Leaves the brush solid.
void Frame3D(TCanvas& canvas, TRect& r, TBevelCut cut, int width);

class TCustomPanel : public TCustomControl {
    LUM_OBJECT(TCustomPanel, TCustomControl)
public:
    explicit TCustomPanel(TComponent* owner);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v);
    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut v);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut v);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int v);

    // Background, bevels, and the caption centred vertically.
    void Paint(TCanvas& canvas) override;

private:
    TAlignment alignment_ = taCenter;
    TBevelCut bevelInner_ = bvNone;
    TBevelCut bevelOuter_ = bvRaised;
    int bevelWidth_ = 1;
};

class TPanel : public TCustomPanel {
    LUM_OBJECT(TPanel, TCustomPanel)
public:
    using TCustomPanel::TCustomPanel;
};

}  // namespace lum
