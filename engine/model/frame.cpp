/*
 * Holds a border's colour, pen style, width and the four sides to draw, and paints the chosen
 * sides as filled strips inside a rectangle. Every setter and Assign call Changed, which
 * invalidates the parent control so the new frame is repainted. Thickness turns the width into
 * pixels with a separate scale for each axis.
 */
#include "engine/model/frame.h"

#include "engine/model/units.h"
#include "framework/controls/control.h"
#include "framework/graphics/canvas.h"

namespace lum {

LUM_REGISTER(TQRFrame,
    Prop("Color", &Self::Color, &Self::SetColor).Type(TColorTypeInfo()).Default(clBlack),
    PropIndexed("DrawTop", 0, &Self::Draw, &Self::SetDraw).Default(false),
    PropIndexed("DrawBottom", 1, &Self::Draw, &Self::SetDraw).Default(false),
    PropIndexed("DrawLeft", 2, &Self::Draw, &Self::SetDraw).Default(false),
    PropIndexed("DrawRight", 3, &Self::Draw, &Self::SetDraw).Default(false),
    Prop("Style", &Self::Style, &Self::SetStyle).Default(psSolid),
    Prop("Width", &Self::Width, &Self::SetWidth).Default(1))

TQRFrame::TQRFrame(TControl* parent) : parent_(parent) {}

// Without a parent the change only updates the fields.
void TQRFrame::Changed()
{
    if (parent_)
        parent_->Invalidate();
}

void TQRFrame::SetColor(TColor v)
{
    color_ = v;
    Changed();
}

void TQRFrame::SetDraw(int side, bool v)
{
    // Only indices 0 to 3 exist; any other index is ignored and causes no repaint.
    if (side < 0 || side > 3)
        return;
    sides_[side] = v;
    Changed();
}

void TQRFrame::SetStyle(TPenStyle v)
{
    style_ = v;
    Changed();
}

void TQRFrame::SetWidth(int v)
{
    width_ = v;
    Changed();
}

int TQRFrame::Thickness(double pixelsPerNative) const
{
    // A width below -1 is not a frame; -1 is the thinnest line the device has.
    if (width_ < -1)
        return 0;
    if (width_ == -1)
        return 1;
    // The width is in points: it is converted to natives at 254 per inch, then to pixels. For
    // example, at about 0.378 pixels per native, width 1 gives about 1.33 pixels and width 3 about
    // 4.
    const int t = RoundClamped(pixelsPerNative / 72 * 254 * width_);
    // A positive width never disappears, e.g. width 1 at zoom 25 gives about 0.33, which becomes
    // 1.
    if (t <= 0 && width_ > 0)
        return 1;
    return t;
}

void TQRFrame::PaintIt(TCanvas& canvas, const TRect& rect, double fx, double fy) const
{
    if (!AnyFrame())
        return;
    // Top and bottom lines are measured down, so they take the vertical factor; the side lines
    // take the horizontal one.
    const int horizontal = Thickness(fy);  // top and bottom lines
    const int vertical = Thickness(fx);    // left and right lines
    canvas.Pen()->SetWidth(1);
    canvas.Pen()->SetStyle(style_);
    canvas.Pen()->SetColor(color_);
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(color_);
    const TRect& r = rect;
    // Each side is filled inside the rectangle, so where two sides meet at a corner their strips
    // overlap.
    if (sides_[kTop] && horizontal > 0)
        canvas.FillRect(Rect(r.Left, r.Top, r.Right, r.Top + horizontal));
    if (sides_[kBottom] && horizontal > 0)
        canvas.FillRect(Rect(r.Left, r.Bottom - horizontal, r.Right, r.Bottom));
    if (sides_[kLeft] && vertical > 0)
        canvas.FillRect(Rect(r.Left, r.Top, r.Left + vertical, r.Bottom));
    if (sides_[kRight] && vertical > 0)
        canvas.FillRect(Rect(r.Right - vertical, r.Top, r.Right, r.Bottom));
    // The brush is left clear, so drawing that follows does not fill with the frame colour.
    canvas.Brush()->SetStyle(bsClear);
}

void TQRFrame::Assign(const TPersistent* source)
{
    // All fields are copied and the parent is told once; any other source type goes to the base
    // Assign.
    if (auto* other = dynamic_cast<const TQRFrame*>(source)) {
        color_ = other->color_;
        for (int i = 0; i < 4; ++i)
            sides_[i] = other->sides_[i];
        style_ = other->style_;
        width_ = other->width_;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

// The parent control, which may be null, is reported as owner.
TPersistent* TQRFrame::GetOwner() const { return parent_; }

}  // namespace lum
