// TQRScript: the script host. It holds one script text and, from its first
// use on, one engine with the program-wide items and its own items added
// and the text parsed; it asks whether a routine exists, calls routines
// with arguments and a result, and shows each error of the script once.
//
// States:
//   no engine  - after creation, and after every change of the text or of
//                its own items (the engine is dropped, the next use builds
//                it again: items, then the text);
//   engine     - StartEngine succeeded; CallScript moves it to started
//                (the script-level statements run once);
//   running    - depth_ > 0 while CallScript is inside the engine. An
//                engine dropped now is closed and kept in retired_ until
//                the outermost call returns; errors of inner calls reach
//                the site when the outermost call ends, so they are shown
//                once, by the outermost RaiseScriptError.
// After a shown error the text is empty: later calls do nothing until a
// new text is set.
//
// While a host runs script code it is the active host (Active()): the
// dispatch layer journals property writes into it and records the
// components scripts create, so that RestoreJournal puts the old values
// back and freeing the host frees what the script made.
#pragma once

#include "framework/core/component.h"
#include "scripting/dispatch_list.h"
#include "scripting/script_errors.h"
#include "scripting/script_journal.h"
#include "vbscript/interpreter.h"
#include "vbscript/value.h"

#include <QElapsedTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lum {

class TQRActiveScriptSite;
class TVbsEngine;

class TQRScript : public TComponent {
    LUM_OBJECT(TQRScript, TComponent)
public:
    explicit TQRScript(TComponent* owner);
    ~TQRScript() override;

    // Clears the own items, drops the engine and adds "Script", the host
    // itself with its global members off.
    virtual void Reset();
    // With an error stored: shows it as EQrScriptError through the
    // application's exception display, forgets it and empties the text.
    // The caller goes on.
    virtual void RaiseScriptError();
    // EQRDuplicateDispatch when the name is taken; drops the engine.
    virtual void AddDispatch(const QString& name, IVbsDispatch* dispatch, bool globalMembers);
    // The program-wide list first, then the own one;
    // EQRDispatchObjectNotFound when neither has the name.
    virtual const TQRDispatchObj& GetDispatch(const QString& name) const;
    // Empty when the text is empty; else CallScript without arguments.
    virtual void RunFunction(const QString& name, TVbsValue& result);
    virtual void RunProcedure(const QString& name);

    const QString& Script() const { return script_; }
    // A different text drops the engine.
    void SetScript(const QString& text);
    // True when an engine exists or was built and the text parsed; a text
    // that does not parse shows its error and resets the host.
    bool StartEngine();
    // Without regard to case; false when the engine cannot start.
    bool ProcedureExists(const QString& name);
    // Calls a routine: no arguments for Empty or Null, an array's elements
    // in order, any other value as the one argument. An unknown routine is
    // no error. Errors are shown, never raised.
    void CallScript(const QString& name, const TVbsValue& args, TVbsValue& result);

    // Polled while script code runs: true stops it with the runtime error
    // "Script stopped" (a Cancel, a time limit). Kept for every engine the
    // host builds, as are the limits.
    void SetInterruptCallback(std::function<bool()> callback) { interrupt_ = std::move(callback); }
    TVbsLimits& Limits() { return limits_; }

    const TQRDispatchList& Items() const { return items_; }
    const TQRScriptError* LastError() const { return error_ ? &*error_ : nullptr; }
    bool HasEngine() const { return engine_ != nullptr; }
    bool Running() const { return depth_ > 0; }
    // How long the outermost call that is running has run, in milliseconds;
    // 0 when none is.
    qint64 CallMilliseconds() const { return depth_ > 0 ? callClock_.elapsed() : 0; }

    // Called by the site: stores the error (replacing one stored before)
    // and tells OnError.
    void StoreError(const TQRScriptError& error);
    TNotifyEvent OnError;

    // The innermost host running script code; null when none is.
    static TQRScript* Active();
    TScriptJournal& Journal() { return journal_; }
    // Puts back every property written through the dispatch layer since the
    // last restore, newest first.
    void RestoreJournal() { journal_.Restore(); }
    // A component a script created with an owner: freed with the host.
    void RecordCreated(TComponent* component);

protected:
    void BeforeDestruction() override;

private:
    class TActiveScope;
    void DropEngine();
    void FreeRetired();
    void FreeCreated();

    TQRDispatchList items_;
    QString script_;
    std::unique_ptr<TVbsEngine> engine_;
    std::unique_ptr<TQRActiveScriptSite> site_;
    // Engines dropped while running, with their sites, closed and freed once
    // the outermost call returns.
    std::vector<std::pair<std::unique_ptr<TVbsEngine>, std::unique_ptr<TQRActiveScriptSite>>> retired_;
    std::optional<TQRScriptError> error_;
    int depth_ = 0;
    QElapsedTimer callClock_;
    std::function<bool()> interrupt_;
    TVbsLimits limits_;
    TScriptJournal journal_;
    std::vector<TWeak<TComponent>> created_;
};

// Set at start-up; the report hooks run scripts only when it is.
bool ScriptingAvailable();
void SetScriptingAvailable(bool available);

}  // namespace lum
