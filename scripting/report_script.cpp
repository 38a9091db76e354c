#include "scripting/report_script.h"

#include "document/lum_memo.h"
#include "document/report_hooks.h"
#include "engine/generate/generator.h"
#include "engine/model/report.h"
#include "engine/pages/printer.h"
#include "framework/format/rounding.h"
#include "scripting/msg_handlers.h"
#include "scripting/qr_script.h"
#include "scripting/vcl2_dispatch.h"

#include <QCoreApplication>

namespace lum {

namespace {

// While a routine runs, the window's events are let through now and then,
// so a Cancel click reaches the progress window.
constexpr qint64 kPumpEveryMs = 100;

// The host's interrupt: the time limit, and a cancelled run.
class TRunWatch {
public:
    explicit TRunWatch(TQRScript* host, TQReport* report) : host_(host), report_(report) {}

    bool operator()()
    {
        TQRScript* host = host_.Get();
        TQReport* report = report_.Get();
        if (!host)
            return false;
        const qint64 ms = host->CallMilliseconds();
        const int limit = ReportScriptSettings().timeLimitMs;
        if (limit > 0 && ms > limit)
            return true;
        if (!report)
            return false;
        if (ms - lastPump_ >= kPumpEveryMs || ms < lastPump_) {
            lastPump_ = ms;
            report->Generator().ProcessMessages();
        }
        if (report->Generator().Cancelled())
            return true;
        TQRPrinter* printer = report->QRPrinter();
        return printer && printer->Cancelled();
    }

private:
    TWeak<TQRScript> host_;
    TWeak<TQReport> report_;
    qint64 lastPump_ = 0;
};

TLumMemo* FormScriptMemo(TComponent* form)
{
    if (!form)
        return nullptr;
    return dynamic_cast<TLumMemo*>(form->FindComponent(QLatin1String(kScriptMemoName)));
}

}  // namespace

TReportScriptSettings& ReportScriptSettings()
{
    static TReportScriptSettings settings;
    return settings;
}

std::optional<int> ParseScriptTimeLimit(const QString& seconds)
{
    bool ok = false;
    const double value = seconds.trimmed().toDouble(&ok);
    if (!ok || !(value >= 0) || value > 86400)
        return std::nullopt;
    if (value == 0)
        return 0;
    return std::max(1, RoundClamped(value * 1000));
}

TQRScript* ReportScriptHost(const TQReport* report)
{
    if (!report)
        return nullptr;
    return dynamic_cast<TQRScript*>(report->FindComponent(QLatin1String(kReportScriptName)));
}

bool StartReportScript(TQReport* report)
{
    if (!report || !ScriptingAvailable())
        return true;
    TComponent* form = report->Owner();
    TLumMemo* memo = FormScriptMemo(form);
    if (!memo || memo->Memo()->Count() < 1)
        return true;
    // A run already under way keeps its host.
    if (ReportScriptHost(report))
        return false;

    auto* host = new TQRScript(report);
    host->SetName(QLatin1String(kReportScriptName));
    host->SetScript(memo->Memo()->Text());
    host->SetInterruptCallback(TRunWatch(host, report));
    const TVbsValue owner = TQRVcl2Dispatch::Wrap(form);
    host->AddDispatch(QStringLiteral("Owner"), owner.AsObject(), true);

    const TWeak<TQRScript> alive(host);
    CreateMsgHandler(report, host);
    // The bands, in child order; a routine may free one of them.
    std::vector<TWeak<TComponent>> children;
    for (int i = 0; i < report->ControlCount(); ++i)
        children.emplace_back(report->Controls(i));
    for (const TWeak<TComponent>& child : children)
        if (TComponent* control = child.Get(); control && alive)
            CreateMsgHandler(control, host);
    if (!alive)
        return true;

    TVbsValue result;
    host->CallScript(QStringLiteral("InitializeReport"), TVbsValue(), result);
    if (result.Type() == TVbsType::Boolean && !result.AsBoolean()) {
        StopReportScript(report);
        return false;
    }
    return true;
}

bool StopReportScript(TQReport* report)
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    if (TQRScript* host = ReportScriptHost(report)) {
        // What the script wrote goes back before anything can save the
        // report; the handlers put the events back as the host goes.
        host->RestoreJournal();
        host->Free();
        // The bands stand where their stored lengths put them, not where
        // lengths put back through pixels did.
        report->LayoutBands();
    }
    return true;
}

void InstallReportScriptHooks()
{
    ReportStartHook() = &StartReportScript;
    ReportStopHook() = [](TQReport* report) { StopReportScript(report); };
}

}  // namespace lum
