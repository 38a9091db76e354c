// The script engine as its host sees it, in the shape of the platform's
// scripting interfaces so that the script host maps onto it one to one:
// a site for errors and dialogs, named items (optionally lending their
// members as global names), script texts parsed into the engine, states,
// and a dispatch through which the host finds routines by name and calls
// them with arguments and a result.
//
// States: Uninitialized (no site) -> Initialized (SetScriptSite; texts may
// be parsed and items added; nothing runs) -> Started (SetScriptState:
// the script-level statements of every text parsed so far run once, in
// order; a text parsed later runs when it is parsed; routines may be
// called) -> Closed (Close; nothing more). SetScriptState(Uninitialized)
// drops site, items and texts so that the engine can be set up again.
//
// Errors: a compile error stops ParseScriptText; a runtime error no On
// Error Resume Next catches ends the call. Either is reported once to the
// site's OnScriptError. When the host calls a routine while another runs
// (a dialog's button while the script shows the dialog), an error of the
// inner call is returned to its caller as a dispatch exception and
// reported when the outermost call returns, once. Close during a call
// takes effect when the outermost call returns.
#pragma once

#include "vbscript/dispatch.h"
#include "vbscript/interpreter.h"
#include "vbscript/site.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace lum {

enum TVbsScriptState {
    SCRIPTSTATE_UNINITIALIZED = 0,
    SCRIPTSTATE_STARTED = 1,
    SCRIPTSTATE_CLOSED = 4,
    SCRIPTSTATE_INITIALIZED = 5,
};

class TVbsScriptDispatch;

class TVbsEngine {
public:
    TVbsEngine();
    ~TVbsEngine();
    TVbsEngine(const TVbsEngine&) = delete;
    TVbsEngine& operator=(const TVbsEngine&) = delete;

    TVbsResult SetScriptSite(IVbsSite* site);
    IVbsSite* ScriptSite() const { return site_; }

    // Flags: SCRIPTITEM_ISVISIBLE (the script reaches the item by its
    // name), SCRIPTITEM_ISSOURCE, SCRIPTITEM_GLOBALMEMBERS (its members are
    // names of their own, looked up after the script's own names and in the
    // order the items were added). A name added twice gives E_INVALIDARG.
    TVbsResult AddNamedItem(const QString& name, IVbsDispatch* object, int flags);

    // S_OK, or SCRIPT_E_REPORTED after a compile error (or, when started, a
    // runtime error of the text's statements) went to the site. Lines of
    // the text count from `startLine`.
    TVbsResult ParseScriptText(const QString& text, int startLine = 0);

    TVbsResult SetScriptState(TVbsScriptState state);
    TVbsScriptState GetScriptState() const { return state_; }

    // The routines of the script: GetIDsOfNames(name) finds one without
    // regard to case (DISPID_UNKNOWN when there is none); Invoke(id,
    // DISPATCH_METHOD, args in order, result) calls it once started.
    TVbsRef<IVbsDispatch> GetScriptDispatch();

    TVbsResult Close();

    // Polled on loop back-edges and calls; returning true ends the running
    // script with the runtime error "Script stopped".
    void SetInterruptCallback(std::function<bool()> callback) { in_.SetInterrupt(std::move(callback)); }
    TVbsLimits& Limits() { return in_.Limits(); }
    // True while script code runs.
    bool Running() const { return in_.Entries() > 0; }

private:
    friend class TVbsScriptDispatch;

    TVbsDispId RoutineId(const QString& name);
    TVbsResult CallRoutine(TVbsDispId id, int flags, std::span<const TVbsValue> args, TVbsValue& result,
                           TVbsExcepInfo& excep);
    // Runs script code as one entry from the host; the result is S_OK or
    // the failure to hand back.
    template <class F>
    TVbsResult Run(F&& body, int fallbackLine, int fallbackCharacter, TVbsExcepInfo* excep);
    void Record(const TVbsScriptError& error);
    void AfterEntry();
    void Reset(TVbsScriptState next);

    TVbsInterp in_;
    IVbsSite* site_ = nullptr;
    TVbsScriptState state_ = SCRIPTSTATE_UNINITIALIZED;
    TVbsScriptDispatch* dispatch_ = nullptr;
    std::optional<TVbsScriptError> pending_;
    std::optional<TVbsScriptState> pendingState_;  // a Close or reset asked for during a call
};

}  // namespace lum
