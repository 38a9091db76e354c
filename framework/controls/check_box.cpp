/*
 * Registers check box and radio button properties and keeps their state. Each state setter
 * compares, stores, calls Changed and then fires Click unless the control is loading, so OnClick
 * follows every real change. User presses arrive through UserClicked, from the peer or from
 * DialogChar once the accelerator has moved the focus. Checking a radio button unchecks the other
 * radio buttons of its parent.
 */
#include "framework/controls/check_box.h"

#include "framework/controls/accelerators.h"
#include "framework/controls/standard_props.h"

namespace lum {

LUM_REGISTER(TButtonControl)
LUM_REGISTER(TCustomCheckBox)

LUM_REGISTER(TCheckBox, Prop("Alignment", &Self::Alignment, &Self::SetAlignment).Default(taRightJustify),
             Prop("AllowGrayed", &Self::AllowGrayed, &Self::SetAllowGrayed).Default(false),
             Prop("Caption", &Self::Caption, &Self::SetCaption),
             Prop("Checked", &Self::Checked, &Self::SetChecked).Default(false), LUM_PROPS_COLOR(clBtnFace, true),
             Prop("State", &Self::State, &Self::SetState).Stored(&Self::IsStateStored), LUM_PROPS_TAB_ORDER,
             LUM_PROPS_TAB_STOP(true), LUM_PROPS_FONT_HINT_VISIBLE, LUM_PROPS_CLICK, LUM_PROPS_MOUSE_EVENTS,
             LUM_PROPS_FOCUS_EVENTS)

LUM_REGISTER(TRadioButton, Prop("Alignment", &Self::Alignment, &Self::SetAlignment).Default(taRightJustify),
             Prop("Caption", &Self::Caption, &Self::SetCaption),
             Prop("Checked", &Self::Checked, &Self::SetChecked).Default(false), LUM_PROPS_COLOR(clBtnFace, true),
             LUM_PROPS_TAB_ORDER, LUM_PROPS_TAB_STOP(true), LUM_PROPS_FONT_HINT_VISIBLE, LUM_PROPS_CLICK,
             LUM_PROPS_MOUSE_EVENTS, LUM_PROPS_FOCUS_EVENTS)

TButtonControl::TButtonControl(TComponent* owner) : TWinControl(owner)
{
    // A click is a change of the state.
    SetControlStyle(ControlStyle() - TControlStyle{csClickEvents});
    SetTabStop(true);
    SetColor(clBtnFace);
    SetParentColor(true);
}

void TButtonControl::SetAlignment(TAlignment v)
{
    // The caption sits left or right of the mark; centred is no place for it.
    if (v == taCenter)
        throw EPropertyConvertError(QStringLiteral("Invalid property value: the caption goes left or right"));
    if (v == alignment_)
        return;
    alignment_ = v;
    Changed();
}

bool TButtonControl::DialogChar(QChar c)
{
    if (!IsAccel(c, Caption()) || !CanFocus() || IsDesigning())
        return false;
    TWeak<TButtonControl> self(this);
    // The press runs only if the control still exists and kept the focus after SetFocus; the key
    // counts as handled either way.
    SetFocus();
    if (self && Focused())
        UserClicked();
    return true;
}

TCustomCheckBox::TCustomCheckBox(TComponent* owner) : TButtonControl(owner) { SetBounds(0, 0, 97, 17); }

void TCustomCheckBox::SetAllowGrayed(bool v)
{
    if (v == allowGrayed_)
        return;
    allowGrayed_ = v;
    Changed();
}

void TCustomCheckBox::SetState(TCheckBoxState v)
{
    if (v == state_)
        return;
    state_ = v;
    Changed();
    // While loading, the state is set without firing OnClick.
    if (!IsLoading())
        Click();
}

void TCustomCheckBox::Toggle()
{
    switch (state_) {
    // With AllowGrayed the cycle is unchecked, grayed, checked; without it unchecked and checked
    // alternate, and a grayed box still goes to checked.
    case cbUnchecked: SetState(allowGrayed_ ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
    }
}

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner) { SetBounds(0, 0, 113, 17); }

void TRadioButton::SetChecked(bool v)
{
    if (v == checked_)
        return;
    checked_ = v;
    Changed();
    // Unchecking stops here: no siblings are touched and no OnClick fires.
    if (!v)
        return;
    TWeak<TRadioButton> self(this);
    if (TWinControl* parent = Parent()) {
        // The loop walks a copy of the parent's list; each sibling's SetChecked(false) returns
        // early, so there is no recursion.
        const std::vector<TControl*> siblings = parent->ControlList();
        for (TControl* c : siblings)
            if (auto* other = dynamic_cast<TRadioButton*>(c); other && other != this)
                other->SetChecked(false);
    }
    // The weak pointer skips the click if a sibling's change handlers destroyed this button.
    if (self && !IsLoading())
        Click();
}

}  // namespace lum
