// TfrmLumOkCancel: the dialog scripts build their own questions on. It
// brings an OK and a Cancel button in a strip along its bottom (OK ends it
// with mrOk, Enter too; Cancel and Escape with mrCancel), captioned in the
// language in force; a script puts its controls on the rest and shows it
// with showmodal.
#pragma once

#include "framework/controls/form.h"

namespace lum {

class TButton;
class TLanguage;
class TPanel;

class TfrmLumOkCancel : public TForm {
    LUM_OBJECT(TfrmLumOkCancel, TForm)
public:
    explicit TfrmLumOkCancel(TComponent* owner);

    TButton* OkButton() const { return ok_; }
    TButton* CancelButton() const { return cancel_; }
    TPanel* ButtonPanel() const { return buttons_; }
    TLanguage* Language() const { return language_; }
    // Before it shows: in the middle of the screen unless a script placed it.
    void PlaceOnScreen();
    // Before it shows modally: placed on the screen, the button strip last
    // in the tab order and, unless the script chose one, the first control
    // of the script's that takes the focus active, so the dialog opens on
    // the first question (Enter still answers OK, Escape Cancel).
    void PrepareShowModal();

protected:
    void BoundsChanged() override;
    void SetBounds(int left, int top, int width, int height) override;

private:
    // The buttons keep to the strip's right end.
    void PlaceButtons();
    void LanguageInit(TObject* sender);

    TPanel* buttons_ = nullptr;
    TButton* ok_ = nullptr;
    TButton* cancel_ = nullptr;
    TLanguage* language_ = nullptr;
    bool placed_ = false;
};

}  // namespace lum
