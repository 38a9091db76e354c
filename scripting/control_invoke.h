// The adapters of controls and of the OK/Cancel form: bounds in one call,
// the parent, and click, double-click, enter and exit bound to routines of
// the script. An adapter takes the control's handlers when it is made and
// puts them back when it goes.
#pragma once

#include "framework/core/scoped_override.h"
#include "scripting/invoke.h"

namespace lum {

class TControl;
class TWinControl;

// setbounds(left, top, width, height): each of the up to four arguments
// that is a number (rounded) replaces the current value. Parent,
// OnClickEvent, OnDblClickEvent (names of routines) are published.
class TControlInvoke : public TInvoke {
    LUM_OBJECT(TControlInvoke, TInvoke)
public:
    explicit TControlInvoke(TObject* object);
    ~TControlInvoke() override;

    bool HasMember(const QString& name) const override;
    bool Invoke(TInvokeKind kind, const QString& name, std::span<const TVbsValue> args, TVbsValue& result) override;

    TWinControl* Parent() const;
    void SetParent(TWinControl* parent);
    const QString& OnClickEvent() const { return onClick_; }
    void SetOnClickEvent(const QString& routine) { onClick_ = routine; }
    const QString& OnDblClickEvent() const { return onDblClick_; }
    void SetOnDblClickEvent(const QString& routine) { onDblClick_ = routine; }

protected:
    TControl* Control() const;
    // Calls the routine when one is named: the script must have been given
    // ("No Script SET"). Errors are shown, never raised into the control.
    void RunEvent(QString routine);

private:
    void DoClick(TObject* sender);
    void DoDblClick(TObject* sender);
    void SetBounds(std::span<const TVbsValue> args);

    QString onClick_;
    QString onDblClick_;
    TScopedOverride<TNotifyEvent> click_;
    TScopedOverride<TNotifyEvent> dblClick_;
};

// OnEnterEvent, OnExitEvent: routines run when the control gets or loses
// the focus.
class TWinControlInvoke : public TControlInvoke {
    LUM_OBJECT(TWinControlInvoke, TControlInvoke)
public:
    explicit TWinControlInvoke(TObject* object);
    ~TWinControlInvoke() override;

    const QString& OnEnterEvent() const { return onEnter_; }
    void SetOnEnterEvent(const QString& routine) { onEnter_ = routine; }
    const QString& OnExitEvent() const { return onExit_; }
    void SetOnExitEvent(const QString& routine) { onExit_ = routine; }

private:
    void DoEnter(TObject* sender);
    void DoExit(TObject* sender);

    QString onEnter_;
    QString onExit_;
    TScopedOverride<TNotifyEvent> enter_;
    TScopedOverride<TNotifyEvent> exit_;
};

// showmodal: shows the form modally through the user-interaction services
// and gives its modal result (Cancel without a user to answer).
class TfrmLumOkCancelInvoke : public TWinControlInvoke {
    LUM_OBJECT(TfrmLumOkCancelInvoke, TWinControlInvoke)
public:
    using TWinControlInvoke::TWinControlInvoke;
    bool HasMember(const QString& name) const override;
    bool Invoke(TInvokeKind kind, const QString& name, std::span<const TVbsValue> args, TVbsValue& result) override;
};

}  // namespace lum
