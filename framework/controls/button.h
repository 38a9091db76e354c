// TButton: a push button shown by a widget peer. Default and Cancel make it
// answer Enter and Escape anywhere on its form; a click hands its
// ModalResult to the form, which ends a modal run.
#pragma once

#include "framework/controls/form.h"

namespace lum {

class TButton : public TWinControl {
    LUM_OBJECT(TButton, TWinControl)
public:
    explicit TButton(TComponent* owner);

    bool Default() const { return default_; }
    void SetDefault(bool v);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool v) { cancel_ = v; }
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult v) { modalResult_ = v; }

    void Click() override;
    // Enter presses the focused button, else the default one while the focus
    // is on no other button; Escape presses the cancel button.
    bool DialogKey(uint16_t key, TShiftState shift) override;
    bool DialogChar(QChar c) override;
    // The peer's way in: the user pressed the button.
    void UserClicked() { Click(); }

private:
    bool default_ = false;
    bool cancel_ = false;
    TModalResult modalResult_ = mrNone;
};

// A dialog's button: named, owned by owner, shown on parent, 75 x 25 at
// its top left, handing result to its form when pressed.
TButton* NewButton(TComponent* owner, TWinControl* parent, const char* name, TModalResult result = mrNone);

}  // namespace lum
