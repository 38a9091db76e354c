/*
 * Puts the engine side of the host protocol in place: a state machine in `state_`, with one error
 * and one state change that can be held back. Every entry into script code goes through Run. Run
 * counts nesting in the interpreter, brackets the body with the site's enter and leave
 * notifications, and turns exceptions into a TVbsScriptError. AfterEntry then reports the first
 * recorded error, and applies a deferred Close or reset, only once the outermost entry ends.
 * TVbsScriptDispatch forwards lookups and calls to RoutineId and CallRoutine until Detach cuts it
 * off.
 */
#include "vbscript/engine.h"

#include "vbscript/binder.h"
#include "vbscript/parser.h"

#include <QtGlobal>

#include <exception>

namespace lum {

// The script's routines as one object of the protocol. The engine owns one
// and cuts it loose when it goes, so a host that keeps it only gets errors.
class TVbsScriptDispatch : public TVbsDispatchBase {
public:
    // The pointer is not counted: the engine's destructor calls Detach before it goes, and after
    // that each call sees null.
    explicit TVbsScriptDispatch(TVbsEngine* engine) : engine_(engine) {}
    void Detach() { engine_ = nullptr; }

    TVbsDispId GetIDsOfNames(const QString& name) override
    {
        return engine_ ? engine_->RoutineId(name) : DISPID_UNKNOWN;
    }
    TVbsResult Invoke(TVbsDispId id, int flags, std::span<const TVbsValue> args, TVbsValue& result,
                      TVbsExcepInfo& excep) override
    {
        return engine_ ? engine_->CallRoutine(id, flags, args, result, excep) : E_UNEXPECTED;
    }

private:
    TVbsEngine* engine_;
};

namespace {

// A line below 0 means the error carries no position, so the entry's position is used instead.
// CallRoutine passes the routine's declaration line and ParseScriptText passes `startLine`.
// Character follows the same test, so line and character always come from one source.
TVbsScriptError FromError(const TVbsError& e, int fallbackLine, int fallbackCharacter)
{
    TVbsScriptError s;
    s.code = e.code;
    s.number = e.Number();
    s.source = e.source;
    s.description = e.description;
    s.line = e.line >= 0 ? e.line : fallbackLine;
    s.character = e.line >= 0 ? e.character : fallbackCharacter;
    return s;
}

}  // namespace

// The dispatch starts with the single reference that TVbsDispatchBase gives its creator; the
// engine holds it.
TVbsEngine::TVbsEngine() : dispatch_(new TVbsScriptDispatch(this)) {}

TVbsEngine::~TVbsEngine()
{
    Q_ASSERT(!Running());
    // Detach runs before Release, so a host still holding a reference gets E_UNEXPECTED or
    // DISPID_UNKNOWN instead of reaching a destroyed engine. The object itself is deleted only
    // when the host's references are gone too.
    dispatch_->Detach();
    dispatch_->Release();
    in_.Clear();
}

TVbsResult TVbsEngine::SetScriptSite(IVbsSite* site)
{
    if (!site || state_ == SCRIPTSTATE_CLOSED)
        return E_UNEXPECTED;
    if (site_)
        return E_UNEXPECTED;  // a site is set once
    site_ = site;
    in_.SetSite(site);
    state_ = SCRIPTSTATE_INITIALIZED;
    return S_OK;
}

// Items need a site first. AddItem refusing, for example for a duplicate name, becomes
// E_INVALIDARG.
TVbsResult TVbsEngine::AddNamedItem(const QString& name, IVbsDispatch* object, int flags)
{
    if (state_ == SCRIPTSTATE_UNINITIALIZED || state_ == SCRIPTSTATE_CLOSED)
        return E_UNEXPECTED;
    if (name.isEmpty() || !object)
        return E_INVALIDARG;
    return in_.AddItem(name, object, flags) ? S_OK : E_INVALIDARG;
}

void TVbsEngine::Record(const TVbsScriptError& error)
{
    if (!pending_)
        pending_ = error;  // the first error of an entry is the one reported
}

void TVbsEngine::AfterEntry()
{
    // Nested entries return here, so the report and any deferred Close wait for the host's
    // outermost call to end.
    if (in_.Entries() > 0)
        return;
    if (pending_) {
        // The error is copied and cleared before OnScriptError, so a call back into the engine
        // from that callback starts with no pending error.
        const TVbsScriptError error = *pending_;
        pending_.reset();
        if (site_)
            site_->OnScriptError(error);
    }
    // The reset comes after the report because Reset clears `site_`, and the site must receive the
    // error first.
    if (pendingState_) {
        const TVbsScriptState next = *pendingState_;
        pendingState_.reset();
        Reset(next);
    }
}

template <class F>
TVbsResult TVbsEngine::Run(F&& body, int fallbackLine, int fallbackCharacter, TVbsExcepInfo* excep)
{
    // Enter comes before OnEnterScript and Leave after OnLeaveScript, so Running() is true during
    // both notifications.
    in_.Enter();
    if (site_)
        site_->OnEnterScript();
    std::optional<TVbsScriptError> failure;
    try {
        body();
    } catch (const TVbsError& e) {
        failure = FromError(e, fallbackLine, fallbackCharacter);
    } catch (const std::bad_alloc&) {
        failure = FromError(VbsRuntimeError(kVbsOutOfMemory), fallbackLine, fallbackCharacter);
    } catch (const std::exception& e) {
        TVbsError x = VbsRuntimeError(kVbsInvalidCall);
        x.description = QString::fromUtf8(e.what());
        failure = FromError(x, fallbackLine, fallbackCharacter);
    }
    if (site_)
        site_->OnLeaveScript();
    in_.Leave();
    // This is read after Leave: 0 entries means this Run was the host's top-level call.
    const bool outermost = in_.Entries() == 0;
    if (failure) {
        Record(*failure);
        if (excep) {
            excep->code = failure->code;
            excep->source = failure->source;
            excep->description = failure->description;
        }
    }
    AfterEntry();
    if (!failure)
        return S_OK;
    // An outermost failure was already reported to the site, hence SCRIPT_E_REPORTED. A nested one
    // returns DISP_E_EXCEPTION with `excep` filled, so a VbsInvoke waiting further out rebuilds
    // the same error from it.
    return outermost ? SCRIPT_E_REPORTED : DISP_E_EXCEPTION;
}

TVbsResult TVbsEngine::ParseScriptText(const QString& text, int startLine)
{
    // Parsing is refused while a Close or reset is waiting.
    if (state_ == SCRIPTSTATE_UNINITIALIZED || state_ == SCRIPTSTATE_CLOSED || pendingState_)
        return E_UNEXPECTED;
    // Only the array-size limit carries over from the interpreter's limits to the parser.
    TVbsParseLimits limits;
    limits.maxArrayElements = in_.Limits().maxArrayElements;
    TVbsParsed parsed;
    TVbsSyntaxError error;
    // A compile error is recorded and passed to AfterEntry. With nothing running it is reported at
    // once; if the parse happens inside a running call, the report waits for that call to end.
    if (!VbsParse(text, startLine, limits, parsed, error)) {
        TVbsScriptError e;
        e.code = VbsErrorCode(error.number);
        e.number = error.number;
        e.source = kVbsCompilationSource;
        e.description = error.detail.isEmpty() ? VbsErrorText(error.number) : error.detail;
        e.line = error.line;
        e.character = error.character;
        Record(e);
        AfterEntry();
        return SCRIPT_E_REPORTED;
    }
    // A bound unit joins the interpreter even before Start; SetScriptState runs it later.
    TVbsUnit& unit = VbsBind(in_, parsed);
    if (state_ != SCRIPTSTATE_STARTED)
        return S_OK;
    return Run([&] { in_.RunUnit(unit); }, startLine, 0, nullptr);
}

TVbsResult TVbsEngine::SetScriptState(TVbsScriptState state)
{
    if (state_ == SCRIPTSTATE_CLOSED)
        return E_UNEXPECTED;
    switch (state) {
    case SCRIPTSTATE_STARTED: {
        if (state_ == SCRIPTSTATE_UNINITIALIZED || pendingState_)
            return E_UNEXPECTED;
        state_ = SCRIPTSTATE_STARTED;
        TVbsResult result = S_OK;
        // Units parsed while a unit runs join the list; index, not iterator.
        for (size_t i = 0; i < in_.Units().size() && state_ == SCRIPTSTATE_STARTED; ++i) {
            TVbsUnit* unit = in_.Units()[i].get();
            // Units already marked as run are skipped, so starting again after returning to
            // Initialized runs only texts not yet run.
            if (unit->ran)
                continue;
            // If a unit asked for Close or reset, the AfterEntry inside Run applies it. `state_`
            // then leaves Started, and the loop condition stops the remaining units.
            const TVbsResult r = Run([&] { in_.RunUnit(*unit); }, 0, 0, nullptr);
            // A failure does not stop the loop; the last failing code is the one returned.
            if (VbsFailed(r))
                result = r;
        }
        return result;
    }
    case SCRIPTSTATE_INITIALIZED:
        if (state_ == SCRIPTSTATE_UNINITIALIZED)
            return E_UNEXPECTED;
        state_ = SCRIPTSTATE_INITIALIZED;
        return S_OK;
    case SCRIPTSTATE_UNINITIALIZED:
    case SCRIPTSTATE_CLOSED:
        // During a call the change is only recorded, yet S_OK is returned at once; AfterEntry
        // applies it later.
        if (Running()) {
            pendingState_ = state;
            return S_OK;
        }
        Reset(state);
        return S_OK;
    }
    return E_INVALIDARG;
}

TVbsResult TVbsEngine::Close() { return SetScriptState(SCRIPTSTATE_CLOSED); }

void TVbsEngine::Reset(TVbsScriptState next)
{
    // `dispatch_` survives the reset, so a host's reference stays valid and keeps working once the
    // engine is started again.
    in_.Clear();
    pending_.reset();
    site_ = nullptr;
    in_.SetSite(nullptr);
    state_ = next;
}

TVbsRef<IVbsDispatch> TVbsEngine::GetScriptDispatch() { return TVbsRef<IVbsDispatch>(dispatch_); }

TVbsDispId TVbsEngine::RoutineId(const QString& name)
{
    if (state_ == SCRIPTSTATE_UNINITIALIZED || state_ == SCRIPTSTATE_CLOSED)
        return DISPID_UNKNOWN;
    // Routines are looked up by the lower-cased name, which makes lookup case-blind.
    const TVbsRoutineSlot* slot = in_.FindRoutine(name.toLower());
    return slot ? slot->id : DISPID_UNKNOWN;
}

TVbsResult TVbsEngine::CallRoutine(TVbsDispId id, int flags, std::span<const TVbsValue> args, TVbsValue& result,
                                   TVbsExcepInfo& excep)
{
    if (state_ != SCRIPTSTATE_STARTED || pendingState_)
        return E_UNEXPECTED;
    // The id is an index into the interpreter's routine list, so it is range-checked before use.
    if (id < 0 || static_cast<size_t>(id) >= in_.Routines().size())
        return DISP_E_MEMBERNOTFOUND;
    // Routines can only be called or read; a put of either kind finds no member.
    if (!(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)))
        return DISP_E_MEMBERNOTFOUND;
    const TVbsRoutine* routine = in_.Routines()[static_cast<size_t>(id)].routine;
    TVbsValue value;
    const TVbsResult r =
        Run([&] { value = in_.CallRoutine(*routine, args); }, routine->line, routine->character, &excep);
    // The result is set only on success, so after a failure the caller's `result` stays as it came
    // in.
    if (r == S_OK)
        result = std::move(value);
    return r;
}

}  // namespace lum
