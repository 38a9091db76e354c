// TCheckBox and TRadioButton: a caption with a state, shown by a widget
// peer. Every change of the state fires OnClick once, whether the user
// clicked or code set it; a radio button checked turns its siblings off.
#pragma once

#include "framework/controls/win_control.h"

namespace lum {

LUM_ENUM(TCheckBoxState, cbUnchecked, cbChecked, cbGrayed)

// What check boxes and radio buttons share: a caption beside the mark, on
// either side, and an accelerator that focuses the control and presses it.
class TButtonControl : public TWinControl {
    LUM_OBJECT(TButtonControl, TWinControl)
public:
    explicit TButtonControl(TComponent* owner);

    // Which side the caption is on: taRightJustify (the mark on the left)
    // or taLeftJustify.
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v);

    bool DialogChar(QChar c) override;
    // A press by the user (a click on the widget, or the accelerator once
    // the control has the focus): a check box takes its next state, a radio
    // button is checked.
    virtual void UserClicked() = 0;

private:
    TAlignment alignment_ = taRightJustify;
};

class TCustomCheckBox : public TButtonControl {
    LUM_OBJECT(TCustomCheckBox, TButtonControl)
public:
    explicit TCustomCheckBox(TComponent* owner);

    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool v);
    bool Checked() const { return state_ == cbChecked; }
    void SetChecked(bool v) { SetState(v ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return state_; }
    void SetState(TCheckBoxState v);
    // The next state of a click: unchecked, grayed (when allowed), checked.
    void Toggle();

    void UserClicked() override { Toggle(); }

    bool IsStateStored() const { return state_ == cbGrayed; }

private:
    bool allowGrayed_ = false;
    TCheckBoxState state_ = cbUnchecked;
};

class TCheckBox : public TCustomCheckBox {
    LUM_OBJECT(TCheckBox, TCustomCheckBox)
public:
    using TCustomCheckBox::TCustomCheckBox;
};

class TRadioButton : public TButtonControl {
    LUM_OBJECT(TRadioButton, TButtonControl)
public:
    explicit TRadioButton(TComponent* owner);

    bool Checked() const { return checked_; }
    // Checking turns off every other radio button of the same parent and
    // fires OnClick; unchecking fires nothing.
    void SetChecked(bool v);

    void UserClicked() override { SetChecked(true); }

private:
    bool checked_ = false;
};

}  // namespace lum
