/*
 * Connects a report and its bands to routines of the host's script. CreateMsgHandler finds the
 * control's class in the registry, builds the matching handler and calls Hook. Hook takes over an
 * event only when the script defines its routine, and keeps the event's old handler in a scoped
 * override. Each taken-over event calls the saved handler first and then the routine through Call.
 * Unhook, run from BeforeDestruction, puts the saved handlers back.
 */
#include "scripting/msg_handlers.h"

#include "engine/model/controller_bands.h"
#include "framework/core/properties.h"
#include "framework/system/ui_services.h"
#include "scripting/qr_script.h"

namespace lum {

LUM_REGISTER(TMsgHandler)
LUM_REGISTER(TReportMsgHandler)
LUM_REGISTER(TBandMsgHandler)
LUM_REGISTER(TSubBandMsgHandler)

// ---- base

TMsgHandler::TMsgHandler(TComponent* control, TQRScript* host) : TComponent(host), control_(control) {}

TMsgHandler::~TMsgHandler() = default;

void TMsgHandler::BeforeDestruction()
{
    // hooked_ is cleared before Unhook runs, so a second BeforeDestruction finds it false and does
    // not restore again.
    if (hooked_) {
        hooked_ = false;
        Unhook();
    }
    TComponent::BeforeDestruction();
}

// Null when the owner is not a TQRScript; Exists then answers false and Call returns Empty.
TQRScript* TMsgHandler::Host() const { return dynamic_cast<TQRScript*>(Owner()); }

bool TMsgHandler::Exists(const QString& routine) const
{
    TQRScript* host = Host();
    // ProcedureExists starts the engine. The first lookup therefore parses the whole script and
    // may show its parse error.
    return host && host->ProcedureExists(routine);
}

TVbsValue TMsgHandler::Call(const QString& routine, const TVbsValue& args) const
{
    TVbsValue result;
    TQRScript* host = Host();
    if (!host)
        return result;
    try {
        host->CallScript(routine, args, result);
    } catch (...) {
        // The host shows the script's own errors; anything else is shown
        // here, and the report goes on.
        result.Clear();
        ShowCurrentException();
    }
    return result;
}

void TMsgHandler::TakeFlag(const TVbsValue& result, bool& flag)
{
    // A routine that returns the Integer 0 does not cancel printing. Only the Boolean False does.
    if (result.Type() == TVbsType::Boolean)
        flag = result.AsBoolean();
}

// ---- report

namespace {

const QString kBeforePrint = QStringLiteral("BeforePrint");
const QString kAfterPrint = QStringLiteral("AfterPrint");
const QString kOnNeedData = QStringLiteral("OnNeedData");
const QString kOnStartPage = QStringLiteral("OnStartPage");
const QString kOnEndPage = QStringLiteral("OnEndPage");

}  // namespace

TReportMsgHandler::TReportMsgHandler(TComponent* control, TQRScript* host) : TMsgHandler(control, host) {}

TCustomQReport* TReportMsgHandler::Report() const { return dynamic_cast<TCustomQReport*>(Control()); }

void TReportMsgHandler::Hook()
{
    TCustomQReport* report = Report();
    if (!report)
        return;
    // Marked hooked as soon as the control is a report, even if none of the routines below exists.
    SetHooked();
    // An event whose routine the script lacks keeps the report's own handler untouched.
    if (Exists(kBeforePrint))
        beforePrint_.Install(report, report->BeforePrint,
                             TQRReportBeforePrintEvent(this, &TReportMsgHandler::DoBeforePrint));
    if (Exists(kAfterPrint))
        afterPrint_.Install(report, report->AfterPrint, TNotifyEvent(this, &TReportMsgHandler::DoAfterPrint));
    if (Exists(kOnNeedData))
        needData_.Install(report, report->OnNeedData, TQRNeedDataEvent(this, &TReportMsgHandler::DoNeedData));
    // Looked up, and left to the report's own handlers: reports written
    // for the page events never had them called.
    Exists(kOnStartPage);
    Exists(kOnEndPage);
}

void TReportMsgHandler::Unhook()
{
    beforePrint_.Restore();
    afterPrint_.Restore();
    needData_.Restore();
}

void TReportMsgHandler::DoBeforePrint(TObject* sender, bool& printReport)
{
    if (beforePrint_.Previous())
        beforePrint_.Previous()(sender, printReport);
    // The previous handler may already have vetoed printing. The script is asked only while
    // printReport is still true, so it can never turn false back to true.
    if (printReport)
        TakeFlag(Call(kBeforePrint), printReport);
}

void TReportMsgHandler::DoAfterPrint(TObject* sender)
{
    if (afterPrint_.Previous())
        afterPrint_.Previous()(sender);
    // The routine's result is ignored here.
    Call(kAfterPrint);
}

void TReportMsgHandler::DoNeedData(TObject* sender, bool& moreData)
{
    if (needData_.Previous())
        needData_.Previous()(sender, moreData);
    // Unlike BeforePrint, the routine runs whatever the previous handler set, and a Boolean result
    // replaces moreData either way.
    TakeFlag(Call(kOnNeedData), moreData);
}

// ---- band

TBandMsgHandler::TBandMsgHandler(TComponent* control, TQRScript* host) : TMsgHandler(control, host) {}

TQRCustomBand* TBandMsgHandler::Band() const { return dynamic_cast<TQRCustomBand*>(Control()); }

void TBandMsgHandler::Hook()
{
    TQRCustomBand* band = Band();
    if (!band)
        return;
    // The names are built before the empty-name check. A band named Detail1 gets
    // Detail1_BeforePrint and Detail1_AfterPrint. A nameless band gets _BeforePrint and
    // _AfterPrint, which are never looked up.
    beforeName_ = band->Name() + QStringLiteral("_BeforePrint");
    afterName_ = band->Name() + QStringLiteral("_AfterPrint");
    SetHooked();
    // A band without a name has no routines of its own.
    if (band->Name().isEmpty())
        return;
    if (Exists(beforeName_))
        beforePrint_.Install(band, band->BeforePrint, TQRBandBeforePrintEvent(this, &TBandMsgHandler::DoBeforePrint));
    if (Exists(afterName_))
        afterPrint_.Install(band, band->AfterPrint, TQRBandAfterPrintEvent(this, &TBandMsgHandler::DoAfterPrint));
}

void TBandMsgHandler::Unhook()
{
    beforePrint_.Restore();
    afterPrint_.Restore();
}

void TBandMsgHandler::DoBeforePrint(TObject* sender, bool& printBand)
{
    if (beforePrint_.Previous())
        beforePrint_.Previous()(sender, printBand);
    if (printBand)
        TakeFlag(Call(beforeName_), printBand);
}

void TBandMsgHandler::DoAfterPrint(TObject* sender, bool bandPrinted)
{
    if (afterPrint_.Previous())
        afterPrint_.Previous()(sender, bandPrinted);
    // bandPrinted reaches the routine as its single argument, because CallScript passes any
    // non-array value as one argument.
    Call(afterName_, TVbsValue::Boolean(bandPrinted));
}

// ---- sub-detail band

TSubBandMsgHandler::TSubBandMsgHandler(TComponent* control, TQRScript* host) : TBandMsgHandler(control, host) {}

TQRSubDetail* TSubBandMsgHandler::SubDetail() const { return dynamic_cast<TQRSubDetail*>(Control()); }

void TSubBandMsgHandler::Hook()
{
    // The band events are hooked first. The sub-detail then adds only OnNeedData, again skipped
    // for an unnamed band.
    TBandMsgHandler::Hook();
    TQRSubDetail* band = SubDetail();
    if (!band || band->Name().isEmpty())
        return;
    needDataName_ = band->Name() + QStringLiteral("_OnNeedData");
    if (Exists(needDataName_))
        needData_.Install(band, band->OnNeedData, TQRNeedDataEvent(this, &TSubBandMsgHandler::DoNeedData));
}

void TSubBandMsgHandler::Unhook()
{
    // Undone in the reverse of Hook's order: the sub-detail's event first, then the band's two.
    needData_.Restore();
    TBandMsgHandler::Unhook();
}

void TSubBandMsgHandler::DoNeedData(TObject* sender, bool& moreData)
{
    if (needData_.Previous())
        needData_.Previous()(sender, moreData);
    TakeFlag(Call(needDataName_), moreData);
}

// ---- registry

void TMsgHandlerRegistry::Register(const TMetaClass* objectClass, const TMetaClass* handlerClass,
                                   TMsgHandlerFactory factory)
{
    entries_.Add(TMsgHandlerRegistration{objectClass, handlerClass, factory});
}

const TMsgHandlerRegistration* TMsgHandlerRegistry::Find(const TObject* control) const
{
    return entries_.Find(control);
}

TMsgHandlerRegistry& MsgHandlerRegistry()
{
    static TMsgHandlerRegistry registry = [] {
        // Registered report first: the insertion rule puts each band class
        // ahead of it and the sub-detail ahead of the bands.
        TMsgHandlerRegistry r;
        r.Register<TReportMsgHandler>(TCustomQReport::StaticClass());
        r.Register<TBandMsgHandler>(TQRCustomBand::StaticClass());
        r.Register<TSubBandMsgHandler>(TQRSubDetail::StaticClass());
        return r;
    }();
    return registry;
}

TMsgHandler* CreateMsgHandler(TComponent* control, TQRScript* host)
{
    const TMsgHandlerRegistration* entry = MsgHandlerRegistry().Find(control);
    // Without a host there is nothing to own the handler, so none is made.
    if (!entry || !host)
        return nullptr;
    // The factory built by Register<Handler> creates the handler with the host as its owner, so
    // the caller does not free it.
    TMsgHandler* handler = entry->factory(control, host);
    handler->Hook();
    return handler;
}

}  // namespace lum
