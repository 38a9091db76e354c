/*
 * Gives forms their window life. A program-wide factory supplies a host to a parentless form when
 * it shows or runs modally, and bounds, caption, visibility and style changes reach that host
 * through SyncWindow. ShowModal runs the host's modal loop and returns what Close or code left in
 * modalResult_. SetActiveControl calls DoExit and DoEnter along the parent chains, counting moves
 * so a newer move stops an older one.
 */
#include "framework/controls/form.h"

#include "framework/controls/posted_messages.h"
#include "framework/controls/virtual_keys.h"

namespace lum {

LUM_REGISTER(TCustomForm)

LUM_REGISTER(TForm,
    Prop("BorderStyle", &Self::BorderStyle, &Self::SetBorderStyle).Default(bsSizeable),
    Prop("Caption", &Self::Caption, &Self::SetCaption),
    Prop("ClientHeight", &Self::ClientHeight, &Self::SetClientHeight).Stored(false),
    Prop("ClientWidth", &Self::ClientWidth, &Self::SetClientWidth).Stored(false),
    Prop("Color", &Self::Color, &Self::SetColor).Type(TColorTypeInfo()).Default(clBtnFace),
    Prop("Font", &Self::Font, &Self::SetFont),
    Prop("FormStyle", &Self::FormStyle, &Self::SetFormStyle).Default(fsNormal),
    Prop("HelpContext", &Self::HelpContext, &Self::SetHelpContext).Default(0),
    Prop("KeyPreview", &Self::KeyPreview, &Self::SetKeyPreview).Default(false),
    Prop("ShowHint", &Self::ShowHint, &Self::SetShowHint).Default(false),
    Prop("Visible", &Self::Visible, &Self::SetVisible).Default(false),
    Prop("OnActivate", &Self::GetOnActivate, &Self::SetOnActivate),
    Prop("OnClose", &Self::GetOnClose, &Self::SetOnClose),
    Prop("OnCloseQuery", &Self::GetOnCloseQuery, &Self::SetOnCloseQuery),
    Prop("OnDeactivate", &Self::GetOnDeactivate, &Self::SetOnDeactivate),
    Prop("OnHide", &Self::GetOnHide, &Self::SetOnHide),
    Prop("OnKeyDown", &Self::GetOnKeyDown, &Self::SetOnKeyDown),
    Prop("OnKeyPress", &Self::GetOnKeyPress, &Self::SetOnKeyPress),
    Prop("OnKeyUp", &Self::GetOnKeyUp, &Self::SetOnKeyUp),
    Prop("OnShow", &Self::GetOnShow, &Self::SetOnShow))

namespace {
// While null, EnsureHost makes no host and ShowModal throws.
TFormHostFactory gFactory = nullptr;
}

void SetFormHostFactory(TFormHostFactory factory)
{
    gFactory = factory;
}

TFormHostFactory FormHostFactory()
{
    return gFactory;
}

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner)
{
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
    SetVisible(false);
    SetBounds(0, 0, 320, 240);
    SetColor(clBtnFace);
}

TCustomForm::~TCustomForm() = default;

IControlHost* TCustomForm::EnsureHost()
{
    // Only a form with no host, no parent and not being destroyed gets one here.
    if (!RootHost() && gFactory && !Parent() && !IsDestroying())
        SetHost(gFactory(this));
    return RootHost();
}

void TCustomForm::SyncWindow()
{
    if (IControlHost* host = RootHost())
        host->SyncWindow();
}

void TCustomForm::BoundsChanged()
{
    TWinControl::BoundsChanged();
    SyncWindow();
}

void TCustomForm::TextChanged()
{
    TWinControl::TextChanged();
    SyncWindow();
}

void TCustomForm::VisibleChanged()
{
    // The host exists before the base class acts on the new visibility, so a first show has a
    // window to sync.
    if (Visible())
        EnsureHost();
    TWinControl::VisibleChanged();
    SyncWindow();
    // A form shows with the focus on its first tab stop unless one was chosen.
    if (Visible() && !ActiveControl() && !IsDesigning() && !IsLoading())
        if (TWinControl* first = FindNextControl(nullptr, true, true, false))
            first->SetFocus();
    if (Visible()) {
        if (OnShow)
            OnShow(this);
    } else {
        // Hiding deactivates first, so OnDeactivate runs before OnHide.
        if (active_)
            SetActive(false);
        if (OnHide)
            OnHide(this);
    }
}

void TCustomForm::SetFormStyle(TFormStyle v)
{
    if (v == formStyle_)
        return;
    formStyle_ = v;
    SyncWindow();
}

void TCustomForm::ShowForm()
{
    SetVisible(true);
    if (IControlHost* host = RootHost())
        host->FocusWindow();
}

TModalResult TCustomForm::ShowModal()
{
    // modal_ also refuses calling ShowModal again from inside its own loop.
    if (Visible() || modal_)
        throw EInvalidOperation(QStringLiteral("Cannot make a visible window modal"));
    IControlHost* host = EnsureHost();
    if (!host)
        throw EInvalidOperation(QStringLiteral("Cannot show a modal window without a display"));
    modalResult_ = mrNone;
    modal_ = true;
    // A handler may free the form during the loop; every later step touches fields only while it
    // still lives.
    TWeak<TCustomForm> self(this);
    int result = mrCancel;
    try {
        result = host->ExecModal();
    } catch (...) {
        if (self)
            modal_ = false;
        throw;
    }
    if (self) {
        modal_ = false;
        // A result set by Close or code wins; the loop's value is used only while modalResult_ is
        // mrNone, and is returned as is if the form was freed.
        if (modalResult_ == mrNone)
            modalResult_ = result;
        result = modalResult_;
        SetVisible(false);
    }
    return result;
}

bool TCustomForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Close()
{
    if (!CloseQuery())
        return;
    TCloseAction action = caHide;
    if (OnClose)
        OnClose(this, action);
    switch (action) {
    case caHide:
    case caMinimize:  // no minimised state without a window manager to ask: hide
        // Closing a modal form without a result makes ShowModal return mrCancel.
        if (modal_ && modalResult_ == mrNone)
            modalResult_ = mrCancel;
        SetVisible(false);
        break;
    case caFree:
        if (modal_ && modalResult_ == mrNone)
            modalResult_ = mrCancel;
        SetVisible(false);
        // Freeing goes through PostRelease instead of deleting here.
        Release();
        break;
    case caNone:
        break;
    }
}

void TCustomForm::Release()
{
    PostRelease(this);
}

void TCustomForm::SetActive(bool active)
{
    if (active == active_)
        return;
    active_ = active;
    if (active)
        Activate();
    else
        Deactivate();
}

void TCustomForm::Activate()
{
    if (OnActivate)
        OnActivate(this);
}

void TCustomForm::Deactivate()
{
    if (OnDeactivate)
        OnDeactivate(this);
}

void TCustomForm::SetActiveControl(TWinControl* control)
{
    // Only a control inside this form can be active; the form itself or an outside control becomes
    // null, clearing the focus.
    if (control && (control == this || !ContainsControl(control)))
        control = nullptr;
    TWinControl* old = activeControl_.Get();
    if (old == control) {
        if (IControlHost* host = RootHost())
            host->ActiveControlChanged();  // the window may have lost it meanwhile
        return;
    }
    activeControl_ = control;
    // A DoExit or DoEnter handler that moves the focus again bumps the count, and this older move
    // stops.
    const int move = ++focusMoves_;
    TWeak<TCustomForm> self(this);
    if (!IsDestroying() && !IsLoading()) {
        // The parents both share keep the focus; those in between are left
        // and entered too.
        std::vector<TWeak<TWinControl>> leaving;
        // Climbs from the old control to the first parent holding the new one: old in panel A, new
        // in panel B, both on the form, leaves old then A.
        for (TWinControl* c = old; c && c != this && !(control && c->ContainsControl(control)); c = c->Parent())
            leaving.emplace_back(c);
        std::vector<TWeak<TWinControl>> entering;
        // Inserted at the front so parents are entered first: B, then new, in the example above.
        for (TWinControl* c = control; c && c != this && !(old && c->ContainsControl(old)); c = c->Parent())
            entering.emplace(entering.begin(), c);
        for (const auto& w : leaving) {
            if (!self || focusMoves_ != move)
                return;
            if (TWinControl* c = w.Get(); c && !c->IsDestroying())
                c->DoExit();
        }
        for (const auto& w : entering) {
            if (!self || focusMoves_ != move)
                return;
            if (TWinControl* c = w.Get(); c && !c->IsDestroying())
                c->DoEnter();
        }
    }
    // The host hears only of the move still current.
    if (self && focusMoves_ == move)
        if (IControlHost* host = RootHost())
            host->ActiveControlChanged();
}

void TCustomForm::Notification(TComponent* component, TOperation operation)
{
    TWinControl::Notification(component, operation);
    // Only news of the form's own components concerns its designer; a free
    // notification of some other component does not.
    if (IQRDesigner2* designer = FormDesigner(); designer && component && component->Owner() == this)
        designer->Notification(component, operation);
}

void TCustomForm::ValidateRename(TComponent* component, const QString& currentName, const QString& newName)
{
    TWinControl::ValidateRename(component, currentName, newName);
    if (IQRDesigner2* designer = FormDesigner())
        designer->ValidateRename(component, currentName, newName);
}

void TCustomForm::FocusedControlRemoved()
{
    // Bumping the count also stops a focus move still calling handlers.
    activeControl_.Reset();
    ++focusMoves_;
    if (IControlHost* host = RootHost())
        host->ActiveControlChanged();
}

bool TCustomForm::DialogKey(uint16_t key, TShiftState shift)
{
    // Tab or Shift+Tab moves the focus here; with Ctrl or Alt held the key goes to the base class.
    if (key == VK_TAB && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt)) {
        SelectNext(ActiveControl(), !shift.Contains(ssShift), true);
        return true;
    }
    return TWinControl::DialogKey(key, shift);
}

void TCustomForm::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root)
{
    TWinControl::GetChildren(proc, root);
    // Only when the form itself is streamed are its owned components without a parent added, after
    // the base class's children.
    if (root != this)
        return;
    const std::vector<TComponent*> owned = ComponentList();
    for (TComponent* c : owned)
        if (!c->HasParent())
            proc(c);
}

TCustomForm* GetParentForm(const TControl* control)
{
    // The root of the control's parent chain if it is a form; null for a null control or a root
    // that is not a form.
    return control ? dynamic_cast<TCustomForm*>(control->Root()) : nullptr;
}

}  // namespace lum
