/*
 * Implements the script host. It builds the engine on demand from the program-wide items, its own
 * items and the parsed text, then looks up routines, calls them and shows errors. A stack of
 * active hosts and a per-host depth counter track nested calls. An engine dropped during a call is
 * closed and parked in retired_ until the outermost call ends, and CallScript frees it then.
 * Teardown, through Free or the destructor, drops the engine, frees retired engines, clears the
 * items and frees the components scripts created.
 */
#include "scripting/qr_script.h"

#include "framework/core/properties.h"
#include "framework/system/ui_services.h"
#include "scripting/script_site.h"
#include "scripting/vcl2_dispatch.h"
#include "vbscript/engine.h"

#include <QtGlobal>

namespace lum {

LUM_REGISTER(TQRScript)

namespace {

// Hosts in the order their calls began. The entries are weak, so a host freed mid-call leaves a
// null entry, and Active returns null for it.
std::vector<TWeak<TQRScript>>& ActiveHosts()
{
    static std::vector<TWeak<TQRScript>> hosts;
    return hosts;
}

bool& ScriptingFlag()
{
    static bool available = false;
    return available;
}

}  // namespace

bool ScriptingAvailable() { return ScriptingFlag(); }
void SetScriptingAvailable(bool available) { ScriptingFlag() = available; }

// Marks the host as running script code for a scope.
class TQRScript::TActiveScope {
public:
    explicit TActiveScope(TQRScript* host) : host_(host)
    {
        ActiveHosts().emplace_back(host);
        // Only the outermost call starts the clock. Going from depth 0 to 1 starts it; going from
        // 1 to 2 leaves it running, so CallMilliseconds counts from the outermost call.
        if (host->depth_++ == 0)
            host->callClock_.start();
    }
    ~TActiveScope()
    {
        std::vector<TWeak<TQRScript>>& hosts = ActiveHosts();
        Q_ASSERT(!hosts.empty());
        // Scopes nest strictly, so the last entry is the one this scope pushed. If the host is
        // gone, depth is not touched.
        hosts.pop_back();
        if (TQRScript* host = host_.Get())
            --host->depth_;
    }
    TActiveScope(const TActiveScope&) = delete;
    TActiveScope& operator=(const TActiveScope&) = delete;

private:
    TWeak<TQRScript> host_;
};

TQRScript* TQRScript::Active()
{
    const std::vector<TWeak<TQRScript>>& hosts = ActiveHosts();
    return hosts.empty() ? nullptr : hosts.back().Get();
}

TQRScript::TQRScript(TComponent* owner) : TComponent(owner) { Reset(); }

TQRScript::~TQRScript()
{
    // A host freed without Free (by its owner's destructor) still lets go
    // of what it holds.
    DropEngine();
    // Same steps as BeforeDestruction. Each step leaves nothing behind for a second run to free.
    FreeRetired();
    items_.Clear();
    FreeCreated();
}

void TQRScript::BeforeDestruction()
{
    DropEngine();
    FreeRetired();
    items_.Clear();
    FreeCreated();
    TComponent::BeforeDestruction();
}

void TQRScript::Reset()
{
    items_.Clear();
    DropEngine();
    const TVbsRef<IVbsDispatch> self = TVbsRef<IVbsDispatch>::Adopt(new TQRVcl2Dispatch(this, false));
    // Added straight to items_ rather than through AddDispatch, so the engine just dropped is not
    // dropped again.
    items_.Add(QStringLiteral("Script"), self.Get(), false);
}

void TQRScript::DropEngine()
{
    if (!engine_)
        return;
    if (depth_ > 0) {
        // Script code of this engine is on the stack: it closes when the
        // outermost call returns and is freed then.
        engine_->Close();
        retired_.emplace_back(std::move(engine_), std::move(site_));
        return;
    }
    // With no call in progress, the engine is set back to uninitialised and freed at once,
    // together with its site.
    engine_->SetScriptState(SCRIPTSTATE_UNINITIALIZED);
    engine_.reset();
    site_.reset();
}

void TQRScript::FreeRetired()
{
    // Nothing is freed while a call runs. The outermost CallScript frees the list once depth is
    // back to 0.
    if (depth_ > 0)
        return;
    // Freeing an engine releases the script's variables, which may free
    // objects and so run code that retires another engine.
    while (!retired_.empty()) {
        // Each entry is moved out and popped before it is reset. An engine retired during a reset
        // lands in the vector, and the loop frees it too.
        auto last = std::move(retired_.back());
        retired_.pop_back();
        last.first.reset();
        last.second.reset();
    }
}

void TQRScript::FreeCreated()
{
    // Moved out first, so components recorded while freeing do not join the list being walked. The
    // list is freed newest first, and components already gone are skipped.
    std::vector<TWeak<TComponent>> created = std::move(created_);
    created_.clear();
    for (auto it = created.rbegin(); it != created.rend(); ++it)
        if (TComponent* c = it->Get())
            c->Free();
}

void TQRScript::RecordCreated(TComponent* component)
{
    if (component)
        created_.emplace_back(component);
}

void TQRScript::SetScript(const QString& text)
{
    // An unchanged text keeps the engine and its started state.
    if (text == script_)
        return;
    DropEngine();
    script_ = text;
}

void TQRScript::AddDispatch(const QString& name, IVbsDispatch* dispatch, bool globalMembers)
{
    items_.Add(name, dispatch, globalMembers);
    DropEngine();
}

const TQRDispatchObj& TQRScript::GetDispatch(const QString& name) const
{
    if (const TQRDispatchObj* item = ProgramDispatchList().Find(name))
        return *item;
    if (const TQRDispatchObj* item = items_.Find(name))
        return *item;
    throw EQRDispatchObjectNotFound(DispatchNotFoundMessage(name));
}

bool TQRScript::StartEngine()
{
    if (engine_)
        return true;
    engine_ = std::make_unique<TVbsEngine>();
    site_ = std::make_unique<TQRActiveScriptSite>(this);
    engine_->SetScriptSite(site_.get());
    engine_->Limits() = limits_;
    if (interrupt_)
        engine_->SetInterruptCallback([this] { return interrupt_ && interrupt_(); });

    const auto addItems = [this](const TQRDispatchList& list) {
        for (int i = 0; i < list.Count(); ++i) {
            TVbsRef<IVbsDispatch> object;
            site_->GetItemInfo(list.Name(i), SCRIPTINFO_IUNKNOWN, &object, nullptr);
            const int flags = SCRIPTITEM_ISVISIBLE | SCRIPTITEM_ISSOURCE |
                (list.Item(i).globalMembers ? SCRIPTITEM_GLOBALMEMBERS : 0);
            // A name both lists hold is the program-wide item, added once.
            engine_->AddNamedItem(list.Name(i), object.Get(), flags);
        }
    };
    addItems(ProgramDispatchList());
    addItems(items_);

    const bool parsed = engine_->ParseScriptText(script_, 0) == S_OK;
    RaiseScriptError();
    if (!parsed) {
        Reset();
        return false;
    }
    // RaiseScriptError may have emptied the text, and SetScript then dropped the engine. That is
    // why engine_ is checked again instead of returning true.
    return engine_ != nullptr;
}

bool TQRScript::ProcedureExists(const QString& name)
{
    if (!StartEngine())
        return false;
    const TVbsRef<IVbsDispatch> dispatch = engine_->GetScriptDispatch();
    // DISPID_UNKNOWN marks a name the script does not define.
    return dispatch->GetIDsOfNames(name) != DISPID_UNKNOWN;
}

void TQRScript::CallScript(const QString& name, const TVbsValue& args, TVbsValue& result)
{
    result.Clear();
    // Detects a host freed by script code during the call. Nothing more of the host is touched
    // after that.
    const TWeak<TQRScript> self(this);
    if (StartEngine()) {
        TActiveScope active(this);
        TVbsEngine* engine = engine_.get();
        // The first call runs the script-level statements; when they fail,
        // that error is the one to show.
        engine->SetScriptState(SCRIPTSTATE_STARTED);
        const TVbsRef<IVbsDispatch> dispatch = engine->GetScriptDispatch();
        const TVbsDispId id = error_ ? DISPID_UNKNOWN : dispatch->GetIDsOfNames(name);
        if (id != DISPID_UNKNOWN) {
            std::vector<TVbsValue> values;
            // An array of "a" and 2 becomes two arguments. An array can never be passed as a
            // single argument.
            if (args.IsArray()) {
                values = args.AsArray()->Items();
            } else if (!args.IsEmpty() && !args.IsNull()) {
                values.push_back(args);
            }
            TVbsExcepInfo excep;
            dispatch->Invoke(id, DISPATCH_METHOD, values, result, excep);
        }
    }
    if (!self)
        return;
    // Reached after the active scope has closed, so at the outermost level depth is 0 and the
    // retired engines are freed here.
    FreeRetired();
    RaiseScriptError();
}

void TQRScript::RunFunction(const QString& name, TVbsValue& result)
{
    result.Clear();
    // An empty text, including the text left after a shown error, returns Empty without building
    // an engine.
    if (script_.isEmpty())
        return;
    CallScript(name, TVbsValue(), result);
}

void TQRScript::RunProcedure(const QString& name)
{
    TVbsValue ignored;
    RunFunction(name, ignored);
}

void TQRScript::StoreError(const TQRScriptError& error)
{
    error_ = error;
    if (OnError)
        OnError(this);
}

void TQRScript::RaiseScriptError()
{
    if (!error_)
        return;
    const EQrScriptError exception(ScriptErrorMessage(*error_));
    // The error is forgotten and the text emptied before the display, so the same error is never
    // shown twice.
    error_.reset();
    SetScript(QString());
    ShowException(exception);
}

}  // namespace lum
