// TCheckBox and TRadioButton: a caption with a state, shown by a widget
// peer. Every change of the state fires OnClick once, whether the user
// clicked or code set it; a radio button checked turns its siblings off.
#pragma once

#include "framework/controls/win_control.h"

namespace lum {

LUM_ENUM(TCheckBoxState, cbUnchecked, cbChecked, cbGrayed)

class TCustomCheckBox : public TWinControl {
    LUM_OBJECT(TCustomCheckBox, TWinControl)
public:
    explicit TCustomCheckBox(TComponent* owner);

    // Which side the caption is on: taRightJustify (the box on the left) or
    // taLeftJustify.
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v);
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool v);
    bool Checked() const { return state_ == cbChecked; }
    void SetChecked(bool v) { SetState(v ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return state_; }
    void SetState(TCheckBoxState v);
    // The next state of a click: unchecked, grayed (when allowed), checked.
    void Toggle();

    bool DialogChar(QChar c) override;
    void UserClicked() { Toggle(); }

    bool IsStateStored() const { return state_ == cbGrayed; }

private:
    TAlignment alignment_ = taRightJustify;
    bool allowGrayed_ = false;
    TCheckBoxState state_ = cbUnchecked;
};

class TCheckBox : public TCustomCheckBox {
    LUM_OBJECT(TCheckBox, TCustomCheckBox)
public:
    using TCustomCheckBox::TCustomCheckBox;
};

class TRadioButton : public TWinControl {
    LUM_OBJECT(TRadioButton, TWinControl)
public:
    explicit TRadioButton(TComponent* owner);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v);
    bool Checked() const { return checked_; }
    // Checking turns off every other radio button of the same parent and
    // fires OnClick; unchecking fires nothing.
    void SetChecked(bool v);

    bool DialogChar(QChar c) override;
    void UserClicked() { SetChecked(true); }

private:
    TAlignment alignment_ = taRightJustify;
    bool checked_ = false;
};

}  // namespace lum
