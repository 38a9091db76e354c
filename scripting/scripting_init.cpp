/*
 * Sets up the script layer once at program start. It pairs each listed class with its adapter type
 * in the invoke registry and lists the extra control classes scripts may create. It then publishes
 * one owned global object in the program dispatch list under "QRGLOBAL" and installs the
 * report-run hooks. Only after all of that does it mark scripting available.
 */
#include "scripting/scripting_init.h"

#include "engine/model/report.h"
#include "framework/controls/standard_controls.h"
#include "framework/core/strings.h"
#include "framework/data/data_set.h"
#include "framework/data/params.h"
#include "scripting/control_invoke.h"
#include "scripting/data_invoke.h"
#include "scripting/dispatch_list.h"
#include "scripting/lum_global.h"
#include "scripting/ok_cancel_form.h"
#include "scripting/qr_script.h"
#include "scripting/report_script.h"
#include "scripting/vcl2_dispatch.h"

namespace lum {

void RegisterScripting()
{
    // A function-local flag, so any call after the first returns before anything is registered a
    // second time.
    static bool registered = false;
    if (registered)
        return;
    registered = true;

    TInvokeRegistry& adapters = InvokeRegistry();
    // The base adapter type TInvoke is paired with TPersistent, and each later line pairs one
    // class with its own adapter type.
    adapters.Register<TInvoke>(TPersistent::StaticClass());
    adapters.Register<TQReportInvoke>(TQReport::StaticClass());
    adapters.Register<TDataSetInvoke>(TDataSet::StaticClass());
    adapters.Register<TParamsInvoke>(TParams::StaticClass());
    adapters.Register<TStringsInvoke>(TStrings::StaticClass());
    adapters.Register<TControlInvoke>(TControl::StaticClass());
    adapters.Register<TWinControlInvoke>(TWinControl::StaticClass());
    adapters.Register<TLumGlobalInvoke>(TLumGlobal::StaticClass());
    adapters.Register<TfrmLumOkCancelInvoke>(TfrmLumOkCancel::StaticClass());

    // What scripts may create besides the listed classes.
    RegisterClasses({TfrmLumOkCancel::StaticClass(), TEdit::StaticClass(), TCheckBox::StaticClass(),
                     TLabel::StaticClass(), TRadioGroup::StaticClass(), TButton::StaticClass()});

    // The wrapper owns the global object: it lives as long as the list.
    const TVbsValue global = TQRVcl2Dispatch::WrapOwned(new TLumGlobal(nullptr));
    ProgramDispatchList().Add(QStringLiteral("QRGLOBAL"), global.AsObject(), true);

    // Every run of a report from now on runs its script.
    InstallReportScriptHooks();
    // This is set last, once the adapters, the global object and the hooks are all in place, so
    // scripting is never reported available before a script could run.
    SetScriptingAvailable(true);
}

}  // namespace lum
