/*
 * Registers the graphic-control, custom-control and panel classes with their streamed properties,
 * and paints the panel. A panel fills its client rectangle, draws its outer then inner bevel with
 * Frame3D on one shrinking rectangle, and places its caption in what remains. Each panel setter
 * stores only a changed value and calls Invalidate.
 */
#include "framework/controls/custom_controls.h"

#include "framework/graphics/canvas.h"

#include <algorithm>

namespace lum {

LUM_REGISTER(TGraphicControl)
LUM_REGISTER(TCustomControl)

LUM_REGISTER(TCustomPanel,
    Prop("Align", &Self::Align, &Self::SetAlign).Default(alNone),
    Prop("Alignment", &Self::Alignment, &Self::SetAlignment).Default(taCenter),
    Prop("BevelInner", &Self::BevelInner, &Self::SetBevelInner).Default(bvNone),
    Prop("BevelOuter", &Self::BevelOuter, &Self::SetBevelOuter).Default(bvRaised),
    Prop("BevelWidth", &Self::BevelWidth, &Self::SetBevelWidth).Default(1),
    Prop("Caption", &Self::Caption, &Self::SetCaption),
    Prop("Color", &Self::Color, &Self::SetColor).Type(TColorTypeInfo()).Stored(&Self::IsColorStored),
    Prop("Enabled", &Self::Enabled, &Self::SetEnabled).Default(true),
    Prop("Font", &Self::Font, &Self::SetFont).Stored(&Self::IsFontStored),
    Prop("ParentColor", &Self::ParentColor, &Self::SetParentColor).Default(false),
    Prop("ParentFont", &Self::ParentFont, &Self::SetParentFont).Default(true),
    Prop("Visible", &Self::Visible, &Self::SetVisible).Default(true),
    Prop("OnClick", &Self::GetOnClick, &Self::SetOnClick),
    Prop("OnDblClick", &Self::GetOnDblClick, &Self::SetOnDblClick),
    Prop("OnDragDrop", &Self::GetOnDragDrop, &Self::SetOnDragDrop),
    Prop("OnDragOver", &Self::GetOnDragOver, &Self::SetOnDragOver),
    Prop("OnMouseDown", &Self::GetOnMouseDown, &Self::SetOnMouseDown),
    Prop("OnMouseMove", &Self::GetOnMouseMove, &Self::SetOnMouseMove),
    Prop("OnMouseUp", &Self::GetOnMouseUp, &Self::SetOnMouseUp))

LUM_REGISTER(TPanel)

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {}

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) {}

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner)
{
    // The inherited style is kept, gaining csAcceptsControls and losing csSetCaption.
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls} - TControlStyle{csSetCaption});
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
}

void TCustomPanel::SetAlignment(TAlignment v)
{
    if (v != alignment_) {
        alignment_ = v;
        Invalidate();
    }
}

void TCustomPanel::SetBevelInner(TBevelCut v)
{
    if (v != bevelInner_) {
        bevelInner_ = v;
        Invalidate();
    }
}

void TCustomPanel::SetBevelOuter(TBevelCut v)
{
    if (v != bevelOuter_) {
        bevelOuter_ = v;
        Invalidate();
    }
}

void TCustomPanel::SetBevelWidth(int v)
{
    // A width below 1 becomes 1, so 0 or -3 store 1; bvNone is the way to draw no ring.
    v = std::max(v, 1);
    if (v != bevelWidth_) {
        bevelWidth_ = v;
        Invalidate();
    }
}

void Frame3D(TCanvas& canvas, TRect& r, TBevelCut cut, int w)
{
    if (cut == bvNone)
        return;
    // bvSpace, or any cut other than raised or lowered, draws both sides in clBtnFace: a flat ring
    // that still uses up width.
    const TColor topLeft = cut == bvLowered ? clBtnShadow : cut == bvRaised ? clBtnHighlight : clBtnFace;
    const TColor bottomRight = cut == bvLowered ? clBtnHighlight : cut == bvRaised ? clBtnShadow : clBtnFace;
    // Each pass draws a one-pixel ring and steps inward, stopping once r is empty: w = 5 on a
    // rectangle 6 wide stops after 3 passes.
    for (int i = 0; i < w && !r.IsEmpty(); ++i) {
        canvas.Brush()->SetColor(topLeft);
        canvas.FillRect(Rect(r.Left, r.Top, r.Right, r.Top + 1));
        canvas.FillRect(Rect(r.Left, r.Top, r.Left + 1, r.Bottom));
        canvas.Brush()->SetColor(bottomRight);
        // The dark edges are drawn last, so the top-right and bottom-left corner pixels take the
        // bottom-right colour.
        canvas.FillRect(Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom));
        canvas.FillRect(Rect(r.Right - 1, r.Top, r.Right, r.Bottom));
        r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    }
}

// Both Frame3D calls shrink the same r, so the inner ring sits inside the outer one and the
// caption is placed inside both.
void TCustomPanel::Paint(TCanvas& canvas)
{
    TRect r = ClientRect();
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(Color());
    canvas.FillRect(r);
    Frame3D(canvas, r, bevelOuter_, bevelWidth_);
    Frame3D(canvas, r, bevelInner_, bevelWidth_);
    if (Caption().isEmpty())
        return;
    canvas.SetFont(Font());
    // A clear brush, so the caption is not drawn on a filled box.
    canvas.Brush()->SetStyle(bsClear);
    const int textWidth = canvas.TextWidth(Caption());
    const int textHeight = canvas.TextHeight(Caption());
    // With r from 10 to 110 and a caption 40 wide, left gives x = 10, right 70, centre 10 + 30 =
    // 40; y is centred the same way.
    int x = r.Left;
    if (alignment_ == taRightJustify)
        x = r.Right - textWidth;
    else if (alignment_ == taCenter)
        x = r.Left + (r.Width() - textWidth) / 2;
    canvas.TextRect(r, x, r.Top + (r.Height() - textHeight) / 2, Caption());
}

}  // namespace lum
