/*
 * Script adapters for controls. Each constructor takes over the control's events through swap
 * members, so a fired event runs the script routine whose name the matching property holds. Each
 * destructor hands the events back in reverse order. Members not handled here fall through
 * HasMember and Invoke to the base adapter, so published properties and the common members still
 * answer. Changes a script makes to the bounds or the parent are journaled with the active host
 * before they happen.
 */
#include "scripting/control_invoke.h"

#include "framework/controls/form.h"
#include "framework/core/properties.h"
#include "framework/system/ui_services.h"
#include "scripting/ok_cancel_form.h"
#include "scripting/qr_script.h"
#include "scripting/script_values.h"
#include "vbscript/conversions.h"
#include "vbscript/errors.h"

namespace lum {

// clang-format off
LUM_REGISTER(TControlInvoke,
    // name               getter / setter
    Prop("Parent",          &Self::Parent, &Self::SetParent),
    Prop("OnClickEvent",    &Self::OnClickEvent, &Self::SetOnClickEvent),
    Prop("OnDblClickEvent", &Self::OnDblClickEvent, &Self::SetOnDblClickEvent))
LUM_REGISTER(TWinControlInvoke,
    Prop("OnEnterEvent",    &Self::OnEnterEvent, &Self::SetOnEnterEvent),
    Prop("OnExitEvent",     &Self::OnExitEvent, &Self::SetOnExitEvent))
LUM_REGISTER(TfrmLumOkCancelInvoke)
// clang-format on

namespace {

// Only these numeric variant types count. A string, Boolean, date or empty argument is not a
// number here, so SetBounds keeps the current value in its place.
bool IsNumber(const TVbsValue& v)
{
    switch (v.Type()) {
    case TVbsType::Byte:
    case TVbsType::Integer:
    case TVbsType::Long:
    case TVbsType::Single:
    case TVbsType::Double:
    case TVbsType::Currency: return true;
    default: return false;
    }
}

// Records the property's current value with the active host, if there is one, so that it can be
// put back. A name the object does not publish records nothing.
void JournalProperty(TObject* object, const char* name)
{
    if (TQRScript* host = TQRScript::Active())
        if (const TPropInfo* prop = GetPropInfo(object, QLatin1String(name)))
            host->Journal().RecordProperty(object, *prop);
}

}  // namespace

// ---- controls

TControlInvoke::TControlInvoke(TObject* object) : TInvoke(object)
{
    // An object that is not a control gets no handlers, and both swaps stay idle.
    if (auto* control = dynamic_cast<TControl*>(object)) {
        click_.Install(control, control->OnClick, TNotifyEvent(this, &TControlInvoke::DoClick));
        dblClick_.Install(control, control->OnDblClick, TNotifyEvent(this, &TControlInvoke::DoDblClick));
    }
}

TControlInvoke::~TControlInvoke()
{
    dblClick_.Restore();
    click_.Restore();
}

TControl* TControlInvoke::Control() const { return static_cast<TControl*>(Object()); }

TWinControl* TControlInvoke::Parent() const { return Control()->Parent(); }

void TControlInvoke::SetParent(TWinControl* parent)
{
    TControl* control = Control();
    if (TQRScript* host = TQRScript::Active()) {
        // The old parent is held weakly, so an undo that runs after that parent is gone does not
        // reach a freed object.
        const TWeak<TWinControl> old(control->Parent());
        host->Journal().Record(control, QStringLiteral("Parent"),
                               [old](TObject* o) { static_cast<TControl*>(o)->SetParent(old.Get()); });
    }
    control->SetParent(parent);
}

bool TControlInvoke::HasMember(const QString& name) const
{
    return name == QLatin1String("setbounds") || TInvoke::HasMember(name);
}

bool TControlInvoke::Invoke(TInvokeKind kind, const QString& name, std::span<const TVbsValue> args, TVbsValue& result)
{
    // A write to setbounds is not handled here and falls to the base adapter.
    if (name == QLatin1String("setbounds") && kind != TInvokeKind::Put) {
        SetBounds(args);
        return true;
    }
    return TInvoke::Invoke(kind, name, args, result);
}

void TControlInvoke::SetBounds(std::span<const TVbsValue> args)
{
    // Fewer than four arguments are allowed: setbounds(10, 20) moves the control to 10, 20 and
    // keeps its width and height.
    if (args.size() > 4)
        ThrowVbs(kVbsWrongArguments, QStringLiteral("setbounds"));
    TControl* control = Control();
    int bounds[4] = {control->Left(), control->Top(), control->Width(), control->Height()};
    for (size_t i = 0; i < args.size(); ++i)
        if (IsNumber(args[i]))
            bounds[i] = static_cast<int>(ScriptToClampedInteger(args[i], INT32_MIN, INT32_MAX));
    // All four properties are journaled before the single SetBounds call, whichever arguments were
    // given.
    for (const char* prop : {"Left", "Top", "Width", "Height"})
        JournalProperty(control, prop);
    control->SetBounds(bounds[0], bounds[1], bounds[2], bounds[3]);
}

void TControlInvoke::RunEvent(QString routine)
{
    // An unset event property is an empty name, so nothing runs.
    if (routine.isEmpty())
        return;
    try {
        TQRScript* host = Script();
        if (!host)
            throw Exception(QStringLiteral("No Script SET"));
        // The routine may drop the last wrapper of the control, and this
        // adapter with it: nothing of this object is used after the call.
        TVbsValue ignored;
        // The routine is called with no argument, and what it returns is dropped.
        host->CallScript(routine, TVbsValue(), ignored);
    } catch (...) {
        ShowCurrentException();
    }
}

void TControlInvoke::DoClick(TObject*) { RunEvent(onClick_); }
void TControlInvoke::DoDblClick(TObject*) { RunEvent(onDblClick_); }

// ---- windowed controls

TWinControlInvoke::TWinControlInvoke(TObject* object) : TControlInvoke(object)
{
    if (auto* control = dynamic_cast<TWinControl*>(object)) {
        enter_.Install(control, control->OnEnter, TNotifyEvent(this, &TWinControlInvoke::DoEnter));
        exit_.Install(control, control->OnExit, TNotifyEvent(this, &TWinControlInvoke::DoExit));
    }
}

TWinControlInvoke::~TWinControlInvoke()
{
    exit_.Restore();
    enter_.Restore();
}

void TWinControlInvoke::DoEnter(TObject*) { RunEvent(onEnter_); }
void TWinControlInvoke::DoExit(TObject*) { RunEvent(onExit_); }

// ---- the OK/Cancel form

bool TfrmLumOkCancelInvoke::HasMember(const QString& name) const
{
    return name == QLatin1String("showmodal") || TWinControlInvoke::HasMember(name);
}

bool TfrmLumOkCancelInvoke::Invoke(TInvokeKind kind, const QString& name, std::span<const TVbsValue> args,
                                   TVbsValue& result)
{
    if (name == QLatin1String("showmodal") && kind != TInvokeKind::Put) {
        // showmodal takes no arguments. The form is prepared before the dialog runs, and the
        // dialog's result is returned as a Long.
        if (!args.empty())
            ThrowVbs(kVbsWrongArguments, name);
        auto* form = static_cast<TfrmLumOkCancel*>(Object());
        form->PrepareShowModal();
        result = TVbsValue::Long(Ui().RunDialog(*form));
        return true;
    }
    return TWinControlInvoke::Invoke(kind, name, args, result);
}

}  // namespace lum
