// The handlers that tie a report's and its bands' events to routines of the
// report's script. One handler per hooked control, owned by the script host:
// Hook (made by CreateMsgHandler) puts its own handlers on the events whose
// routine the script has, each through a scoped override; Unhook (when the
// host frees it) puts the previous ones back on a control that still lives.
//
// Routine names: the report's "BeforePrint", "AfterPrint", "OnNeedData"
// ("OnStartPage" and "OnEndPage" are looked up and never called); a band's
// "<band name>_BeforePrint" and "_AfterPrint"; a sub-detail's also
// "_OnNeedData". A hooked event runs the previous handler first; the routine
// then runs (BeforePrint only while the flag is still true) and a Boolean
// result becomes the flag; any other result leaves it. Errors are shown by
// the host and the run goes on.
#pragma once

#include "engine/model/bands.h"
#include "engine/model/report.h"
#include "framework/core/component.h"
#include "framework/core/per_class_registry.h"
#include "framework/core/scoped_override.h"
#include "vbscript/value.h"

#include <QString>

#include <vector>

namespace lum {

class TQRScript;
class TQRSubDetail;

class TMsgHandler : public TComponent {
    LUM_OBJECT(TMsgHandler, TComponent)
public:
    // Owned by the host. Nothing is hooked until Hook.
    TMsgHandler(TComponent* control, TQRScript* host);
    ~TMsgHandler() override;

    virtual void Hook() {}
    virtual void Unhook() {}

    // Null once the control or the host is freed.
    TComponent* Control() const { return control_.Get(); }
    TQRScript* Host() const;
    bool Hooked() const { return hooked_; }

protected:
    // Unhooks while the handler is still whole.
    void BeforeDestruction() override;
    // Whether the script has the routine (the engine started).
    bool Exists(const QString& routine) const;
    // Calls the routine; its result, Empty when the host is gone.
    TVbsValue Call(const QString& routine, const TVbsValue& args = TVbsValue()) const;
    // A Boolean result written to the flag; anything else leaves it.
    static void TakeFlag(const TVbsValue& result, bool& flag);
    void SetHooked() { hooked_ = true; }

private:
    TWeak<TComponent> control_;
    bool hooked_ = false;
};

class TReportMsgHandler : public TMsgHandler {
    LUM_OBJECT(TReportMsgHandler, TMsgHandler)
public:
    TReportMsgHandler(TComponent* control, TQRScript* host);
    void Hook() override;
    void Unhook() override;

private:
    TCustomQReport* Report() const;
    void DoBeforePrint(TObject* sender, bool& printReport);
    void DoAfterPrint(TObject* sender);
    void DoNeedData(TObject* sender, bool& moreData);

    TScopedOverride<TQRReportBeforePrintEvent> beforePrint_;
    TScopedOverride<TNotifyEvent> afterPrint_;
    TScopedOverride<TQRNeedDataEvent> needData_;
};

class TBandMsgHandler : public TMsgHandler {
    LUM_OBJECT(TBandMsgHandler, TMsgHandler)
public:
    TBandMsgHandler(TComponent* control, TQRScript* host);
    void Hook() override;
    void Unhook() override;

    const QString& BeforePrintName() const { return beforeName_; }
    const QString& AfterPrintName() const { return afterName_; }

protected:
    TQRCustomBand* Band() const;

private:
    void DoBeforePrint(TObject* sender, bool& printBand);
    void DoAfterPrint(TObject* sender, bool bandPrinted);

    // Taken from the band's name when hooked: a band renamed during the run
    // keeps its routines.
    QString beforeName_;
    QString afterName_;
    TScopedOverride<TQRBandBeforePrintEvent> beforePrint_;
    TScopedOverride<TQRBandAfterPrintEvent> afterPrint_;
};

class TSubBandMsgHandler : public TBandMsgHandler {
    LUM_OBJECT(TSubBandMsgHandler, TBandMsgHandler)
public:
    TSubBandMsgHandler(TComponent* control, TQRScript* host);
    void Hook() override;
    void Unhook() override;

private:
    TQRSubDetail* SubDetail() const;
    void DoNeedData(TObject* sender, bool& moreData);

    QString needDataName_;
    TScopedOverride<TQRNeedDataEvent> needData_;
};

using TMsgHandlerFactory = TMsgHandler* (*)(TComponent* control, TQRScript* host);

struct TMsgHandlerRegistration {
    const TMetaClass* objectClass;
    const TMetaClass* handlerClass;
    TMsgHandlerFactory factory;
};

// The (control class, handler class) pairs, each class before its listed
// ancestors, as the adapters are kept.
class TMsgHandlerRegistry {
public:
    void Register(const TMetaClass* objectClass, const TMetaClass* handlerClass, TMsgHandlerFactory factory);
    template <class Handler>
    void Register(const TMetaClass* objectClass)
    {
        Register(objectClass, Handler::StaticClass(),
                 [](TComponent* control, TQRScript* host) -> TMsgHandler* { return new Handler(control, host); });
    }
    // The first pair whose class the control is an instance of.
    const TMsgHandlerRegistration* Find(const TObject* control) const;
    const std::vector<TMsgHandlerRegistration>& Entries() const { return entries_.Entries(); }

private:
    TPerClassRegistry<TMsgHandlerRegistration> entries_;
};

// The program's registry, with the three handlers of the report, the bands
// and the sub-detail bands.
TMsgHandlerRegistry& MsgHandlerRegistry();
// A hooked handler for the control, owned by the host; null for a control
// of a class without one.
TMsgHandler* CreateMsgHandler(TComponent* control, TQRScript* host);

}  // namespace lum
