#include "document/report_run.h"

#include "document/data_module.h"
#include "document/dataset_adapters.h"
#include "document/file_kinds.h"
#include "document/lum_reader.h"
#include "document/report_file.h"
#include "document/report_form.h"
#include "document/run_data_sets.h"
#include "engine/expr/evaluator.h"
#include "engine/expr/value.h"
#include "engine/generate/generator.h"
#include "engine/model/bands.h"
#include "engine/model/report.h"
#include "framework/controls/control.h"
#include "framework/core/application.h"
#include "framework/core/scoped_override.h"
#include "framework/data/data_set.h"
#include "framework/system/top_most.h"
#include "framework/system/ui_services.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <deque>

namespace lum {

namespace {

// A print condition: a Boolean result decides, anything else leaves the
// band to print as it would without one.
void BandHintBeforePrint(TQRCustomBand* band, bool& printBand)
{
    const QString condition = band->Hint();
    if (condition.isEmpty())
        return;
    TQREvaluator evaluator;
    if (TCustomQReport* report = band->ParentReport())
        evaluator.SetDataSets(&report->Generator().DataSets());
    const TQREvValue value = evaluator.Calculate(condition);
    if (value.kind == resBool)
        printBand = value.booResult;
}

// Expressions of the report reach the data sets of its form and of the
// modules the form links.
void RepBeforePrint(TCustomQReport* report)
{
    TComponent* form = report->Owner();
    if (!form)
        return;
    std::vector<TDataSet*>& all = report->Generator().DataSets();
    for (TDataSet* dataSet : FormDataSets(form))
        if (std::find(all.begin(), all.end(), dataSet) == all.end())
            all.push_back(dataSet);
}

// The form out of design state with the run's handlers on, for the span of
// one run; the destructor brings it back however the run ended, vetoed or
// failed: each control's Enabled and each report's and band's BeforePrint
// handler as they were before, so nothing of a run reaches the next save.
class TRunHooks {
public:
    explicit TRunHooks(TComponent* form) : form_(form), tag_(form->Tag())
    {
        for (TComponent* c : form->ComponentList()) {
            if (auto* report = dynamic_cast<TQReport*>(c)) {
                reports_.emplace_back(
                    report, report->BeforePrint,
                    TQRReportBeforePrintEvent::FromFunction([report](TObject*, bool&) { RepBeforePrint(report); }));
            }
            if (auto* control = dynamic_cast<TControl*>(c)) {
                if (control->IsDesigning()) {
                    control->SetDesigning(false);
                    designing_.emplace_back(c);
                }
                enabled_.push_back({control, control->Enabled()});
                control->SetEnabled(true);
            }
            if (auto* band = dynamic_cast<TQRCustomBand*>(c); band && !band->Hint().isEmpty()) {
                // The band's own handler gives way to its condition.
                if (band->BeforePrint)
                    Ui().Beep();
                bands_.emplace_back(band, band->BeforePrint,
                                    TQRBandBeforePrintEvent::FromFunction(
                                        [band](TObject*, bool& printBand) { BandHintBeforePrint(band, printBand); }));
            }
        }
    }
    ~TRunHooks()
    {
        // A script or a condition may have disabled some during the run.
        for (const auto& [control, enabled] : enabled_)
            if (TControl* c = control.Get())
                c->SetEnabled(enabled);
        for (TScopedOverride<TQRReportBeforePrintEvent>& handler : reports_)
            handler.Restore();
        for (TScopedOverride<TQRBandBeforePrintEvent>& handler : bands_)
            handler.Restore();
        for (const TWeak<TComponent>& weak : designing_)
            if (TComponent* c = weak.Get())
                c->SetDesigning(true);
        // The ask-parameters bit is the run's, not the design's: a form
        // saved after a run keeps the Tag it had.
        if (TComponent* form = form_.Get())
            form->SetTag(tag_);
    }
    TRunHooks(const TRunHooks&) = delete;
    TRunHooks& operator=(const TRunHooks&) = delete;

private:
    TWeak<TComponent> form_;
    int tag_;
    std::vector<std::pair<TWeak<TControl>, bool>> enabled_;
    std::deque<TScopedOverride<TQRReportBeforePrintEvent>> reports_;
    std::deque<TScopedOverride<TQRBandBeforePrintEvent>> bands_;
    std::vector<TWeak<TComponent>> designing_;
};

// The host's update lock for a scope, given back however the scope is left.
class TUpdateLock {
public:
    explicit TUpdateLock(TRunFormHost* host) : host_(host)
    {
        if (host_)
            host_->IncLockCount();
    }
    ~TUpdateLock()
    {
        if (host_)
            host_->DecLockCount();
    }
    TUpdateLock(const TUpdateLock&) = delete;
    TUpdateLock& operator=(const TUpdateLock&) = delete;

private:
    TRunFormHost* host_;
};

// From the moment the start hook allowed the run: the stop hook, the form's
// parameters cleared and its data sets closed, whatever happens after.
class TRunReset {
public:
    TRunReset(TComponent* form, TQReport* report, TRunFormHost* host) : form_(form), report_(report), host_(host) {}
    ~TRunReset()
    {
        // The run's own error, if any, is the one the caller hears of.
        Quietly([this] {
            if (ReportStopHook() && report_.Get())
                ReportStopHook()(report_.Get());
        });
        // The host is the form or lives with it.
        if (host_ && form_.Get()) {
            Quietly([this] { host_->ClearParams(); });
            Quietly([this] { host_->CloseDataSets(); });
        } else if (TComponent* form = form_.Get()) {
            CloseAllDataSets(form);
        }
    }
    TRunReset(const TRunReset&) = delete;
    TRunReset& operator=(const TRunReset&) = delete;

private:
    template <class F>
    static void Quietly(const F& step)
    {
        try {
            step();
        } catch (...) {
        }
    }

    TWeak<TComponent> form_;
    TWeak<TQReport> report_;
    TRunFormHost* host_;
};

void CheckRunnable(const QString& fileName)
{
    switch (FileKindOfName(fileName)) {
    case fkReportText:
    case fkReportBinary:
    case fkQrEditor:
    case fkFormFile: return;
    case fkPreview: throw ERunError(QStringLiteral("%1 is a saved report: its pages are already made").arg(fileName));
    case fkDataModule: throw ERunError(QStringLiteral("%1 is a data module, not a report").arg(fileName));
    default: throw ERunError(QStringLiteral("%1 is not a report file (LMT or LMR)").arg(fileName));
    }
}

}  // namespace

TRunFormHost::~TRunFormHost() = default;

TReportParamsPrompt& ReportParamsPrompt()
{
    static TReportParamsPrompt prompt;
    return prompt;
}

TReportDataSetView& ReportDataSetView()
{
    static TReportDataSetView view;
    return view;
}

TReportLabelRun& ReportLabelRun()
{
    static TReportLabelRun run;
    return run;
}

TRunOutcome RunFormReport(TComponent* form, TQReport* report, bool preview, const TReportGenerate& generate,
                          TRunFormHost* host)
{
    if (!form || !report)
        return TRunOutcome::Cancelled;
    TRunHooks hooks(form);
    form->SetTag(form->Tag() | kTagAskParams);
    if (ReportStartHook() && !ReportStartHook()(report))
        return TRunOutcome::Vetoed;
    TRunReset reset(form, report, host);

    const TReportRunSettings& settings = ReportRunSettings();
    if ((preview && settings.setUpPreview) || (!preview && settings.setupPrint)) {
        if (!report->PrinterSetup())
            return TRunOutcome::Cancelled;
    }
    if (ReportParamsPrompt() && !ReportParamsPrompt()(form))
        return TRunOutcome::Cancelled;
    if (host)
        host->OpenDataSets();
    else
        OpenAllDataSets(form, settings.stopOnDataError ? TDataSetErrorSink(&RaiseDataSetError) : TDataSetErrorSink());
    if (TDataSet* main = report->DataSet();
        main && ShowDataSetBeforeRun(main) && ReportDataSetView() && !ReportDataSetView()(main))
        return TRunOutcome::Cancelled;

    const auto run = [&] {
        if (generate) {
            generate(report);
        } else if (preview) {
            TTopMostsLowered lowered;
            report->Preview();
        } else {
            TUpdateLock lock(host);
            report->Print();
        }
    };
    if ((report->Tag() & kTagLabelReport) && ReportLabelRun())
        ReportLabelRun()(report, run);
    else
        run();
    return TRunOutcome::Done;
}

// ---- a report file of its own

struct TRunReportFile::TState {
    QString fileName;
    TWeak<TLumReportForm> form;
    QString skipped;
};

TRunReportFile::TRunReportFile(const QString& fileName) : state_(std::make_unique<TState>())
{
    state_->fileName = fileName;
    CheckRunnable(fileName);
    const QFileInfo info(fileName);
    if (!info.exists())
        throw ERunError(QStringLiteral("%1: no such file").arg(fileName));
    if (!info.isFile())
        throw ERunError(QStringLiteral("%1 is not a regular file").arg(fileName));
    auto* form = new TLumReportForm(Application());
    state_->form = form;
    // A module file that is not found would leave the report without its
    // data: it would print empty fields as if all were well.
    QStringList missing;
    const TDataModuleLoader previous = DataModuleLoaderHook;
    TSkippedOnLoad skipped;
    try {
        TScopedOverride<TDataModuleLoader> loader(
            DataModuleLoaderHook,
            [&missing, previous](TComponent* owner, const QString& directory, TLumDataModule*& module,
                                 const QString& moduleFile) {
                const bool loaded = previous && previous(owner, directory, module, moduleFile);
                if (!loaded)
                    missing << moduleFile;
                return loaded;
            });
        try {
            if (!LoadReportFromFile(form, fileName))
                throw ERunError(QStringLiteral("%1 could not be read").arg(fileName));
        } catch (const ERunError&) {
            throw;
        } catch (const Exception& e) {
            throw ERunError(QStringLiteral("%1: %2").arg(fileName, e.Message()));
        }
        if (!missing.isEmpty())
            throw ERunError(
                QStringLiteral("%1: data module file not found: %2").arg(fileName, missing.join(QStringLiteral(", "))));
    } catch (...) {
        // The destructor does not run for a constructor that raised.
        if (TLumReportForm* made = state_->form.Get())
            made->Free();
        throw;
    }
    if (!skipped.IsEmpty())
        state_->skipped = skipped.Message(fileName);
}

TRunReportFile::~TRunReportFile()
{
    if (TLumReportForm* form = state_->form.Get())
        form->Free();
}

TLumReportForm* TRunReportFile::Form() const { return state_->form.Get(); }

const QString& TRunReportFile::SkippedMessage() const { return state_->skipped; }

TQReport* TRunReportFile::Report() const
{
    TQReport* report = FindFormReport(Form());
    if (!report)
        throw ERunError(QStringLiteral("%1 holds no report").arg(state_->fileName));
    return report;
}

TRunOutcome RunReportFile(const QString& fileName, bool preview, const TReportGenerate& generate)
{
    TRunReportFile file(fileName);
    if (!file.SkippedMessage().isEmpty())
        Ui().ShowMessage(file.SkippedMessage());
    return RunFormReport(file.Form(), file.Report(), preview, generate);
}

}  // namespace lum
