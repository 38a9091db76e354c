/*
 * Scrolls a box of child controls. Each TScrollBox owns one TControlScrollBar per direction. A
 * bar's range is its stored Range or, with AutoScroll, the extent of the box's unaligned visible
 * children, and its position is kept between 0 and the range minus the client size. Changes to a
 * bar, to AutoScroll or to the box's size are reported to the box's host through ScrollChanged.
 * ScrollInView moves both positions so that a child lies inside the client area.
 */
#include "framework/controls/scroll_box.h"

#include <algorithm>

namespace lum {

LUM_REGISTER(TControlScrollBar,
    Prop("Increment", &Self::Increment, &Self::SetIncrement).Default(8),
    Prop("Position", &Self::Position, &Self::SetPosition).Default(0),
    Prop("Range", &Self::Range, &Self::SetRange).Default(0),
    Prop("Visible", &Self::Visible, &Self::SetVisible).Default(true))

LUM_REGISTER(TScrollBox,
    Prop("Align", &Self::Align, &Self::SetAlign).Default(alNone),
    Prop("AutoScroll", &Self::AutoScroll, &Self::SetAutoScroll).Default(true),
    Prop("Color", &Self::Color, &Self::SetColor).Type(TColorTypeInfo()).Stored(&Self::IsColorStored),
    Prop("Enabled", &Self::Enabled, &Self::SetEnabled).Default(true),
    Prop("Font", &Self::Font, &Self::SetFont).Stored(&Self::IsFontStored),
    Prop("HorzScrollBar", &Self::HorzScrollBar, &Self::SetHorzScrollBar),
    Prop("ParentColor", &Self::ParentColor, &Self::SetParentColor).Default(true),
    Prop("ParentFont", &Self::ParentFont, &Self::SetParentFont).Default(true),
    Prop("VertScrollBar", &Self::VertScrollBar, &Self::SetVertScrollBar),
    Prop("Visible", &Self::Visible, &Self::SetVisible).Default(true),
    Prop("OnDragDrop", &Self::GetOnDragDrop, &Self::SetOnDragDrop),
    Prop("OnDragOver", &Self::GetOnDragOver, &Self::SetOnDragOver))

// ---- TControlScrollBar

TControlScrollBar::TControlScrollBar(TScrollBox* control, TScrollBarKind kind) : control_(control), kind_(kind) {}

TPersistent* TControlScrollBar::GetOwner() const
{
    return control_;
}

int TControlScrollBar::Range() const
{
    // With AutoScroll the stored range_ is ignored: children reaching x = 300 give a horizontal
    // range of 300.
    if (control_ && control_->AutoScroll()) {
        const TPoint extent = control_->ContentExtent();
        return kind_ == sbHorizontal ? extent.X : extent.Y;
    }
    return range_;
}

void TControlScrollBar::SetRange(int v)
{
    // A negative range becomes 0. The position is then clamped again against the new range.
    range_ = std::max(v, 0);
    SetPosition(position_);
    if (control_)
        control_->ScrollChanged();
}

int TControlScrollBar::MaxPosition() const
{
    // Example: range 300 and client width 185 give 115; range 100 gives 0. A hidden bar always
    // gives 0.
    if (!control_ || !visible_)
        return 0;
    const int client = kind_ == sbHorizontal ? control_->ClientWidth() : control_->ClientHeight();
    return std::max(Range() - client, 0);
}

void TControlScrollBar::SetPosition(int v)
{
    // While loading the children are not all there: keep what was read.
    if (!control_ || !control_->IsLoading())
        v = std::clamp(v, 0, MaxPosition());
    if (v == position_)
        return;
    position_ = v;
    if (control_) {
        // The box is repainted so its children show at the new offset.
        control_->Invalidate();
        control_->ScrollChanged();
    }
}

void TControlScrollBar::SetIncrement(int v)
{
    v = std::max(v, 1);
    if (v == increment_)
        return;
    increment_ = v;
    if (control_)
        control_->ScrollChanged();
}

void TControlScrollBar::SetVisible(bool v)
{
    if (v == visible_)
        return;
    visible_ = v;
    // Hiding the bar brings MaxPosition to 0, so the position clamps to 0.
    SetPosition(position_);
    if (control_)
        control_->ScrollChanged();
}

void TControlScrollBar::Assign(const TPersistent* source)
{
    if (const auto* other = dynamic_cast<const TControlScrollBar*>(source)) {
        // Fields are copied directly, but the position goes through SetPosition, so it is clamped
        // to this bar's box.
        increment_ = other->increment_;
        range_ = other->range_;
        visible_ = other->visible_;
        SetPosition(other->position_);
        if (control_)
            control_->ScrollChanged();
        return;
    }
    TPersistent::Assign(source);
}

// ---- TScrollBox

TScrollBox::TScrollBox(TComponent* owner)
    : TWinControl(owner),
      horz_(std::make_unique<TControlScrollBar>(this, sbHorizontal)),
      vert_(std::make_unique<TControlScrollBar>(this, sbVertical))
{
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls} - TControlStyle{csSetCaption});
    SetBounds(0, 0, 185, 41);
}

TScrollBox::~TScrollBox() = default;

void TScrollBox::SetAutoScroll(bool v)
{
    if (v == autoScroll_)
        return;
    autoScroll_ = v;
    ScrollChanged();
}

TPoint TScrollBox::ContentExtent() const
{
    TPoint extent;
    for (TControl* c : ControlList()) {
        // Aligned and hidden children do not count. A child at Left 150 with Width 100 pushes X to
        // 250.
        if (!c->Visible() || c->Align() != alNone)
            continue;
        extent.X = std::max(extent.X, c->Left() + c->Width());
        extent.Y = std::max(extent.Y, c->Top() + c->Height());
    }
    return extent;
}

TPoint TScrollBox::ScrollOffset() const
{
    return {horz_->Position(), vert_->Position()};
}

void TScrollBox::ScrollInView(TControl* control)
{
    if (!control || !ContainsControl(control) || control == this)
        return;
    // The shown position is already shifted by the scroll, so adding the offset gives content
    // coordinates.
    const TPoint p = control->ClientToParent({0, 0}, this);  // visible coordinates
    const TPoint pos = ScrollOffset();
    const int left = p.X + pos.X;
    const int top = p.Y + pos.Y;
    int x = pos.X;
    int y = pos.Y;
    // Example: client width 185, offset 0, child left 250 and width 100 gives x = min(250, 165) =
    // 165, so its right edge meets the client's right edge. For a child wider than the client, min
    // keeps its left edge in view instead.
    if (left < x)
        x = left;
    else if (left + control->Width() > x + ClientWidth())
        x = std::min(left, left + control->Width() - ClientWidth());
    if (top < y)
        y = top;
    else if (top + control->Height() > y + ClientHeight())
        y = std::min(top, top + control->Height() - ClientHeight());
    // SetPosition clamps whatever was worked out above.
    horz_->SetPosition(x);
    vert_->SetPosition(y);
}

void TScrollBox::BoundsChanged()
{
    TWinControl::BoundsChanged();
    // A new size changes MaxPosition, so both positions are clamped again, and ScrollChanged is
    // reported even if neither moved.
    horz_->SetPosition(horz_->Position());
    vert_->SetPosition(vert_->Position());
    ScrollChanged();
}

void TScrollBox::ScrollChanged()
{
    // Without a host the change goes unreported.
    if (IControlHost* host = Host())
        host->ScrollChanged(this);
}

}  // namespace lum
