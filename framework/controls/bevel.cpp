/*
 * Registers TBevel's stored properties and paints it from two settings: the shape picks what is
 * drawn and the style picks which of the button shadow and highlight colours comes first. Both
 * setters repaint only on a real change.
 */
#include "framework/controls/bevel.h"

#include "framework/controls/standard_props.h"
#include "framework/graphics/canvas.h"

namespace lum {

LUM_REGISTER(TBevel, LUM_PROPS_ALIGN,
             Prop("ParentShowHint", &Self::ParentShowHint, &Self::SetParentShowHint).Default(true),
             Prop("Shape", &Self::Shape, &Self::SetShape).Default(bsBox),
             Prop("ShowHint", &Self::ShowHint, &Self::SetShowHint).Stored(&Self::IsShowHintStored),
             Prop("Style", &Self::Style, &Self::SetStyle).Default(bsLowered),
             Prop("Visible", &Self::Visible, &Self::SetVisible).Default(true))

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner)
{
    SetControlStyle(ControlStyle() - TControlStyle{csSetCaption});
    SetBounds(0, 0, 50, 50);
}

void TBevel::SetShape(TBevelShape v)
{
    if (v == shape_)
        return;
    shape_ = v;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle v)
{
    if (v == style_)
        return;
    style_ = v;
    Invalidate();
}

void TBevel::Paint(TCanvas& canvas)
{
    const TColor dark = clBtnShadow;
    const TColor light = clBtnHighlight;
    // Lowered puts the shadow on the outer or top-left line and the highlight after it; raised
    // swaps the two.
    const TColor first = style_ == bsLowered ? dark : light;
    const TColor second = style_ == bsLowered ? light : dark;
    const int w = Width();
    const int h = Height();
    auto line = [&](TColor color, int x1, int y1, int x2, int y2) {
        canvas.Pen()->SetColor(color);
        canvas.MoveTo(x1, y1);
        canvas.LineTo(x2, y2);
    };
    switch (shape_) {
    case bsBox: {
        TRect r = ClientRect();
        // The box uses the shared 3D frame, one pixel wide, in the bevel's direction.
        Frame3D(canvas, r, style_ == bsLowered ? bvLowered : bvRaised, 1);
        break;
    }
    case bsFrame:
        // Two rings offset by a pixel give the etched look.
        canvas.Brush()->SetStyle(bsClear);
        canvas.Pen()->SetColor(first);
        canvas.Rectangle(Rect(0, 0, w - 1, h - 1));
        canvas.Pen()->SetColor(second);
        canvas.Rectangle(Rect(1, 1, w, h));
        break;
    case bsTopLine:
        line(first, 0, 0, w, 0);
        line(second, 0, 1, w, 1);
        break;
    case bsBottomLine:
        // For a 50-high bevel the two lines sit at y 48 and 49, the last two rows.
        line(first, 0, h - 2, w, h - 2);
        line(second, 0, h - 1, w, h - 1);
        break;
    case bsLeftLine:
        line(first, 0, 0, 0, h);
        line(second, 1, 0, 1, h);
        break;
    case bsRightLine:
        // For a 50-wide bevel the two lines sit at x 48 and 49, the last two columns.
        line(first, w - 2, 0, w - 2, h);
        line(second, w - 1, 0, w - 1, h);
        break;
    // A spacer takes room on the form but draws nothing.
    case bsSpacer: break;
    }
}

}  // namespace lum
