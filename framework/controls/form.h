// TCustomForm and TForm: a top-level window of controls. It owns the
// components on it, streams them, carries the designer hook, previews keys,
// and asks before it closes. Its window comes from a host factory the widget
// library installs; without one a form works headless.
#pragma once

#include "framework/controls/win_control.h"

namespace lum {

LUM_ENUM(TCloseAction, caNone, caHide, caFree, caMinimize)
LUM_ENUM(TFormStyle, fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop)
LUM_ENUM(TFormBorderStyle, bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin)

using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
                       mrNo = 7, mrAll = 8;

using TCloseEvent = TEvent<void(TObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = TEvent<void(TObject* sender, bool& canClose)>;

class TCustomForm;
// Makes the window of a form; the widget library installs one.
using TFormHostFactory = IControlHost* (*)(TCustomForm* form);
void SetFormHostFactory(TFormHostFactory factory);
TFormHostFactory FormHostFactory();

class TCustomForm : public TWinControl {
    LUM_OBJECT(TCustomForm, TWinControl)
public:
    explicit TCustomForm(TComponent* owner);
    ~TCustomForm() override;

    // The window, made on first need through the factory (nullptr headless).
    IControlHost* EnsureHost();

    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult v) { modalResult_ = v; }
    // Shows the window and runs until ModalResult is set or the window
    // closes; mrCancel when it closed otherwise. EInvalidOperation headless
    // or when the form is already showing.
    TModalResult ShowModal();
    bool Modal() const { return modal_; }

    // Visible, and brought to the front.
    void ShowForm();
    // Asks OnCloseQuery, then OnClose decides: hide (the default), free
    // (released after the current message), minimise or nothing.
    void Close();
    virtual bool CloseQuery();
    // Frees the form once the current message is handled.
    void Release();

    // The window's title: the caption unless a form adds to it.
    virtual QString WindowCaption() const { return Caption(); }

    bool Active() const { return active_; }
    // Called by the host when the window gains or loses activation.
    void SetActive(bool active);
    TWinControl* ActiveControl() const { return activeControl_.Get(); }
    // Moves the focus: OnExit of the old control and of its parents up to
    // the one both share, then OnEnter down to the new one; the window
    // follows.
    void SetActiveControl(TWinControl* control);

    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool v) { keyPreview_ = v; }
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle v);
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle v) { borderStyle_ = v; }

    TDesignHook* Designer() const override { return designer_; }
    // The hook is not owned; clear it before it goes.
    void SetDesigner(TDesignHook* hook) { designer_ = hook; }
    // The hook when it is a form designer, which then hears of renames,
    // inserts and removes among the form's components.
    IQRDesigner2* FormDesigner() const { return dynamic_cast<IQRDesigner2*>(designer_); }
    // The help topic of the window.
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int v) { helpContext_ = v; }
    bool PreviewsKeys() const override { return keyPreview_; }
    TWinControl* FocusedControl() const override { return activeControl_.Get(); }
    void SetFocusedControl(TWinControl* control) override { SetActiveControl(control); }
    void FocusedControlRemoved() override;
    // Tab and Shift+Tab walk the tab order; the other keys go to the
    // controls (default and cancel buttons).
    bool DialogKey(uint16_t key, TShiftState shift) override;

    void Notification(TComponent* component, TOperation operation) override;

    // Streaming: the controls on the form, then its components without a parent.
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;

    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;

    const TNotifyEvent& GetOnActivate() const { return OnActivate; }
    void SetOnActivate(const TNotifyEvent& e) { OnActivate = e; }
    const TNotifyEvent& GetOnDeactivate() const { return OnDeactivate; }
    void SetOnDeactivate(const TNotifyEvent& e) { OnDeactivate = e; }
    const TCloseEvent& GetOnClose() const { return OnClose; }
    void SetOnClose(const TCloseEvent& e) { OnClose = e; }
    const TCloseQueryEvent& GetOnCloseQuery() const { return OnCloseQuery; }
    void SetOnCloseQuery(const TCloseQueryEvent& e) { OnCloseQuery = e; }
    const TNotifyEvent& GetOnShow() const { return OnShow; }
    void SetOnShow(const TNotifyEvent& e) { OnShow = e; }
    const TNotifyEvent& GetOnHide() const { return OnHide; }
    void SetOnHide(const TNotifyEvent& e) { OnHide = e; }

protected:
    void ValidateRename(TComponent* component, const QString& currentName, const QString& newName) override;
    virtual void Activate();
    virtual void Deactivate();
    void BoundsChanged() override;
    void TextChanged() override;
    void VisibleChanged() override;

private:
    void SyncWindow();

    TModalResult modalResult_ = mrNone;
    bool modal_ = false;
    bool active_ = false;
    bool keyPreview_ = false;
    TFormStyle formStyle_ = fsNormal;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TWeak<TWinControl> activeControl_;
    int focusMoves_ = 0;  // a handler that moves the focus again ends the older move
    TDesignHook* designer_ = nullptr;
    int helpContext_ = 0;
};

class TForm : public TCustomForm {
    LUM_OBJECT(TForm, TCustomForm)
public:
    using TCustomForm::TCustomForm;
};

// The form a control sits on (the top of its parents when that is a form).
TCustomForm* GetParentForm(const TControl* control);

}  // namespace lum
