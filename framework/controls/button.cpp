/*
 * Registers TButton's properties and handles every way it is pressed: the peer's click, Enter,
 * Escape and its accelerator all end in Click, which first hands ModalResult to the parent form
 * and then fires the inherited click.
 */
#include "framework/controls/button.h"

#include "framework/controls/accelerators.h"
#include "framework/controls/standard_props.h"
#include "framework/controls/virtual_keys.h"

namespace lum {

LUM_REGISTER(TButton, Prop("Cancel", &Self::Cancel, &Self::SetCancel).Default(false),
             Prop("Caption", &Self::Caption, &Self::SetCaption),
             Prop("Default", &Self::Default, &Self::SetDefault).Default(false),
             Prop("ModalResult", &Self::ModalResult, &Self::SetModalResult).Default(mrNone), LUM_PROPS_TAB_ORDER,
             LUM_PROPS_TAB_STOP(true), LUM_PROPS_FONT_HINT_VISIBLE, LUM_PROPS_CLICK, LUM_PROPS_MOUSE_EVENTS,
             LUM_PROPS_FOCUS_EVENTS)

TButton::TButton(TComponent* owner) : TWinControl(owner)
{
    // Clicks come from the button itself (mouse, Space, Enter), not from
    // every mouse release.
    SetControlStyle(ControlStyle() - TControlStyle{csClickEvents});
    SetBounds(0, 0, 75, 25);
    SetTabStop(true);
    SetColor(clBtnFace);
    SetParentColor(true);
}

TButton* NewButton(TComponent* owner, TWinControl* parent, const char* name, TModalResult result)
{
    auto* button = new TButton(owner);
    button->SetName(QLatin1String(name));
    button->SetParent(parent);
    button->SetModalResult(result);
    return button;
}

void TButton::SetDefault(bool v)
{
    if (v == default_)
        return;
    default_ = v;
    Changed();
}

void TButton::Click()
{
    // The weak pointer lets the inherited click be skipped if setting the form's result has
    // destroyed the button.
    TWeak<TButton> self(this);
    if (TCustomForm* form = GetParentForm(this))
        form->SetModalResult(modalResult_);
    if (self)
        TWinControl::Click();
}

bool TButton::DialogKey(uint16_t key, TShiftState shift)
{
    // Keys with Alt or Ctrl, a button that cannot take the focus and design time are left for
    // other controls.
    if (shift.Contains(ssAlt) || shift.Contains(ssCtrl) || !CanFocus() || IsDesigning())
        return false;
    bool pressed = false;
    if (key == VK_RETURN) {
        const TCustomForm* form = GetParentForm(this);
        TWinControl* focused = form ? form->ActiveControl() : nullptr;
        // With the focus on an edit, Enter presses the default button; with the focus on another
        // button, that button is the one pressed.
        pressed = focused == this || (default_ && !dynamic_cast<TButton*>(focused));
    } else if (key == VK_ESCAPE) {
        pressed = cancel_;
    }
    if (pressed)
        Click();
    return pressed;
}

bool TButton::DialogChar(QChar c)
{
    // Unlike check boxes, the accelerator clicks the button without moving the focus to it.
    if (!IsAccel(c, Caption()) || !CanFocus() || IsDesigning())
        return false;
    Click();
    return true;
}

}  // namespace lum
