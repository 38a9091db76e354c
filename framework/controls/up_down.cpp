/*
 * Keeps an integer position between two bounds, steps it on clicks on two painted halves, and
 * mirrors it as text in a sibling associate whose right edge the arrows follow. SetAssociate
 * registers a bounds watcher so WatchedBoundsChanged re-places the arrows; the destructor
 * unregisters it. Clamping and showing wait while loading; Loaded orders the bounds, clamps and
 * shows.
 */
#include "framework/controls/up_down.h"

#include "framework/controls/edit.h"
#include "framework/controls/standard_props.h"
#include "framework/graphics/canvas.h"

#include <algorithm>

namespace lum {

// TabStop defaults to false, so the arrows stay out of the tab order unless it is set.
LUM_REGISTER(TUpDown, Prop("Associate", &Self::Associate, &Self::SetAssociate),
             Prop("Min", &Self::Min, &Self::SetMin).Default(0), Prop("Max", &Self::Max, &Self::SetMax).Default(100),
             Prop("Increment", &Self::Increment, &Self::SetIncrement).Default(1),
             Prop("Position", &Self::Position, &Self::SetPosition).Default(0), LUM_PROPS_TAB_ORDER,
             LUM_PROPS_TAB_STOP(false), Prop("Wrap", &Self::Wrap, &Self::SetWrap).Default(false),
             LUM_PROPS_FONT_HINT_VISIBLE, Prop("OnClick", &Self::GetOnClick, &Self::SetOnClick), LUM_PROPS_FOCUS_EVENTS)

TUpDown::TUpDown(TComponent* owner) : TCustomControl(owner)
{
    SetControlStyle(ControlStyle() - TControlStyle{csSetCaption, csDoubleClicks});
    SetBounds(0, 0, 15, 21);
    SetColor(clBtnFace);
    SetParentColor(true);
}

TUpDown::~TUpDown()
{
    if (TWinControl* a = associate_.Get())
        a->RemoveBoundsWatcher(this);
}

void TUpDown::SetAssociate(TWinControl* v)
{
    // An up-down cannot be its own associate; passing itself clears the associate.
    if (v == this)
        v = nullptr;
    TWinControl* old = associate_.Get();
    if (v == old)
        return;
    if (old)
        old->RemoveBoundsWatcher(this);
    associate_ = v;
    if (!v)
        return;
    v->AddBoundsWatcher(this);
    // A stream holds both sizes already; only a new pairing makes room.
    if (!IsLoading() && !v->IsLoading() && v->Parent() == Parent()) {
        // placing_ keeps the associate's own bounds change from re-placing the arrows mid-way; an
        // edit 121 wide next to arrows 15 wide shrinks to 106, and Attach puts the arrows from
        // Left+106 to Left+121.
        placing_ = true;
        v->SetWidth(std::max(v->Width() - Width(), 0));
        placing_ = false;
        Attach();
    }
    ShowPosition();
}

void TUpDown::Attach()
{
    TWinControl* a = associate_.Get();
    // Only siblings share coordinates, so an associate in another parent leaves the arrows where
    // they are; the arrows take the associate's height.
    if (!a || a->Parent() != Parent())
        return;
    SetBounds(a->Left() + a->Width(), a->Top(), Width(), a->Height());
}

void TUpDown::WatchedBoundsChanged(TControl* watched)
{
    if (watched == associate_.Get() && !placing_ && !IsLoading())
        Attach();
}

void TUpDown::SetMin(int v)
{
    if (v == min_)
        return;
    min_ = v;
    ClampPosition();
    Changed();
}

void TUpDown::SetMax(int v)
{
    if (v == max_)
        return;
    max_ = v;
    ClampPosition();
    Changed();
}

void TUpDown::SetPosition(int v)
{
    position_ = v;
    ClampPosition();
    ShowPosition();
    Changed();
}

void TUpDown::ClampPosition()
{
    if (IsLoading())
        return;  // Min and Max may still come
    // Min above Max is allowed: the smaller is the low end, so Min 10 with Max 0 keeps Position in
    // 0..10.
    position_ = std::clamp(position_, std::min(min_, max_), std::max(min_, max_));
}

void TUpDown::ShowPosition()
{
    if (IsLoading())
        return;
    if (auto* edit = dynamic_cast<TCustomEdit*>(associate_.Get()))
        edit->SetText(QString::number(position_));
    else if (TWinControl* a = associate_.Get())
        a->SetText(QString::number(position_));
}

void TUpDown::Loaded()
{
    TCustomControl::Loaded();
    if (min_ > max_)
        std::swap(min_, max_);
    ClampPosition();
    ShowPosition();
}

void TUpDown::Step(TUDBtnType button)
{
    // A number typed into the associate is where the step starts.
    if (TWinControl* a = associate_.Get()) {
        bool ok = false;
        const int typed = a->Text().trimmed().toInt(&ok);
        if (ok)
            position_ = typed;
    }
    const int lo = std::min(min_, max_);
    const int hi = std::max(min_, max_);
    // Summed in 64 bits so a large Increment cannot overflow; position 98, increment 5, Max 100
    // gives 103, which becomes 100, or the low end with Wrap.
    const int64_t next = int64_t(position_) + (button == btNext ? increment_ : -int64_t(increment_));
    int result;
    if (next > hi)
        result = wrap_ ? lo : hi;
    else if (next < lo)
        result = wrap_ ? hi : lo;
    else
        result = static_cast<int>(next);
    // OnClick fires only if the handlers run by SetPosition did not free the up-down.
    TWeak<TUpDown> self(this);
    SetPosition(result);
    if (self && OnClick)
        OnClick(this, button);
}

void TUpDown::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != mbLeft || !Enabled())
        return;
    // The upper half steps up; a click exactly at the middle counts as the lower half.
    pressed_ = y < Height() / 2 ? btNext : btPrev;
    Invalidate();
    TWeak<TUpDown> self(this);
    Step(static_cast<TUDBtnType>(pressed_));
    if (self)
        Invalidate();
}

void TUpDown::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    pressed_ = -1;
    Invalidate();
    TCustomControl::MouseUp(button, shift, x, y);
}

// Each half is filled, framed lowered while held and raised otherwise, and gets a triangle of size
// s, a quarter of its smaller side but at least 1; a 15 by 10 half gets s = 2.
void TUpDown::Paint(TCanvas& canvas)
{
    const int half = Height() / 2;
    const TColor arrow = Enabled() ? clBtnText : clGrayText;
    for (int part = 0; part < 2; ++part) {
        const TRect r = part == 0 ? Rect(0, 0, Width(), half) : Rect(0, half, Width(), Height());
        const bool down = pressed_ == part;
        canvas.Brush()->SetStyle(bsSolid);
        canvas.Brush()->SetColor(clBtnFace);
        canvas.FillRect(r);
        TRect edge = r;
        Frame3D(canvas, edge, down ? bvLowered : bvRaised, 1);
        // A small triangle pointing up or down in the middle.
        const int cx = r.Left + r.Width() / 2;
        const int cy = r.Top + r.Height() / 2;
        const int s = std::max(1, std::min(r.Width(), r.Height()) / 4);
        canvas.Brush()->SetColor(arrow);
        canvas.Pen()->SetColor(arrow);
        if (part == 0)
            canvas.Polygon({{cx - s, cy + s / 2}, {cx + s, cy + s / 2}, {cx, cy - s / 2 - 1}});
        else
            canvas.Polygon({{cx - s, cy - s / 2}, {cx + s, cy - s / 2}, {cx, cy + s / 2 + 1}});
    }
}

}  // namespace lum
