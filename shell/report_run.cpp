#include "shell/report_run.h"

#include "document/data_module.h"
#include "document/file_kinds.h"
#include "document/lum_reader.h"
#include "document/report_file.h"
#include "document/report_form.h"
#include "engine/expr/evaluator.h"
#include "engine/expr/value.h"
#include "engine/model/bands.h"
#include "engine/generate/generator.h"
#include "engine/model/quick_report.h"
#include "framework/controls/control.h"
#include "framework/core/application.h"
#include "framework/data/data_set.h"
#include "framework/system/ui_services.h"
#include "shell/open_report.h"

#include <QFileInfo>

#include <algorithm>
#include <set>

namespace lum {

namespace {

// The application's display of an error that is shown, not raised.
void ShowError(const QString& message)
{
    Ui().MessageBox(message, QString(), MB_OK | MB_ICONERROR);
}

// Each module once, so modules that link each other end.
void CollectModuleDataSets(TLumDataModule* module, std::vector<TDataSet*>& out, std::set<TComponent*>& modules)
{
    if (!module || !modules.insert(module).second)
        return;
    for (TComponent* c : module->ComponentList()) {
        if (auto* dataSet = dynamic_cast<TDataSet*>(c))
            out.push_back(dataSet);
        else if (auto* link = dynamic_cast<TLumDataModuleLink*>(c))
            CollectModuleDataSets(link->DataModule(), out, modules);
    }
}

// What the form owns directly: data sets in order, and a link's module in
// its place.
std::vector<TDataSet*> RunDataSets(TComponent* form)
{
    std::vector<TDataSet*> out;
    std::set<TComponent*> modules;
    for (TComponent* c : form->ComponentList()) {
        if (auto* dataSet = dynamic_cast<TDataSet*>(c))
            out.push_back(dataSet);
        else if (auto* link = dynamic_cast<TLumDataModuleLink*>(c))
            CollectModuleDataSets(link->DataModule(), out, modules);
    }
    return out;
}

// How many masters stand above the data set (a chain that turns back on
// itself counts as far as it goes once round).
int MasterDepth(const TDataSet* dataSet)
{
    std::set<const TDataSet*> seen;
    int depth = 0;
    for (const TDataSet* d = dataSet->Master(); d && seen.insert(d).second; d = d->Master())
        ++depth;
    return depth;
}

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
    for (TDataSet* dataSet : RunDataSets(form))
        if (std::find(all.begin(), all.end(), dataSet) == all.end())
            all.push_back(dataSet);
}

// The form out of design state with the run's handlers on, for the span of
// one run; the destructor brings it back however the run ended.
class TRunHooks {
public:
    explicit TRunHooks(TComponent* form) : form_(form)
    {
        for (TComponent* c : form->ComponentList()) {
            if (auto* report = dynamic_cast<TQReport*>(c)) {
                report->BeforePrint = TQRReportBeforePrintEvent::FromFunction(
                    [report](TObject*, bool&) { RepBeforePrint(report); });
                hooked_.emplace_back(c);
            }
            if (auto* control = dynamic_cast<TControl*>(c)) {
                if (control->IsDesigning()) {
                    control->SetDesigning(false);
                    designing_.emplace_back(c);
                }
                control->SetEnabled(true);
            }
            if (auto* band = dynamic_cast<TQRCustomBand*>(c); band && !band->Hint().isEmpty()) {
                // The band's own handler gives way to its condition.
                if (band->BeforePrint)
                    Ui().Beep();
                band->BeforePrint = TQRBandBeforePrintEvent::FromFunction(
                    [band](TObject*, bool& printBand) { BandHintBeforePrint(band, printBand); });
                hooked_.emplace_back(c);
            }
        }
    }
    ~TRunHooks()
    {
        for (const TWeak<TComponent>& weak : hooked_) {
            if (auto* report = dynamic_cast<TQReport*>(weak.Get()))
                report->BeforePrint.Clear();
            else if (auto* band = dynamic_cast<TQRCustomBand*>(weak.Get()))
                band->BeforePrint.Clear();
        }
        // A script or a condition may have disabled some during the run.
        if (TComponent* form = form_.Get()) {
            for (TComponent* c : form->ComponentList())
                if (auto* control = dynamic_cast<TControl*>(c))
                    control->SetEnabled(true);
        }
        for (const TWeak<TComponent>& weak : designing_)
            if (TComponent* c = weak.Get())
                c->SetDesigning(true);
    }
    TRunHooks(const TRunHooks&) = delete;
    TRunHooks& operator=(const TRunHooks&) = delete;

private:
    TWeak<TComponent> form_;
    std::vector<TWeak<TComponent>> hooked_;
    std::vector<TWeak<TComponent>> designing_;
};

// The form's data sets are closed when the run is over, also after a failure.
class TOpenDataSets {
public:
    explicit TOpenDataSets(TComponent* form) : form_(form) { OpenFormDataSets(form); }
    ~TOpenDataSets()
    {
        if (TComponent* form = form_.Get())
            CloseFormDataSets(form);
    }
    TOpenDataSets(const TOpenDataSets&) = delete;
    TOpenDataSets& operator=(const TOpenDataSets&) = delete;

private:
    TWeak<TComponent> form_;
};

// A run's own form, freed with everything it owns; the data modules it
// loaded stay with the application for later runs.
class TRunForm {
public:
    TRunForm() : form_(new TLumReportForm(Application())) {}
    ~TRunForm()
    {
        if (TLumReportForm* form = form_.Get())
            form->Free();
    }
    TRunForm(const TRunForm&) = delete;
    TRunForm& operator=(const TRunForm&) = delete;

    TLumReportForm* Get() const { return form_.Get(); }

private:
    TWeak<TLumReportForm> form_;
};

void CheckRunnable(const QString& fileName)
{
    switch (FileKindOfName(fileName)) {
    case fkReportText:
    case fkReportBinary:
    case fkQrEditor:
    case fkFormFile:
        return;
    case fkDataModule:
        throw EShellError(QStringLiteral("%1 is a data module, not a report").arg(fileName));
    default:
        throw EShellError(QStringLiteral("%1 is not a report file").arg(fileName));
    }
}

}  // namespace

TReportRunSettings& ReportRunSettings()
{
    static TReportRunSettings settings;
    return settings;
}

TReportParamsPrompt& ReportParamsPrompt()
{
    static TReportParamsPrompt prompt;
    return prompt;
}

bool OpenDataSetMastersFirst(TDataSet* dataSet)
{
    if (!dataSet)
        return false;
    try {
        for (TDataSet* d : ClosedMasterChain(dataSet))
            d->Open();
    } catch (const Exception& e) {
        ShowError(e.Message());
        return false;
    } catch (const std::exception& e) {
        ShowError(QString::fromLocal8Bit(e.what()));
        return false;
    }
    return true;
}

bool OpenFormDataSets(TComponent* form)
{
    if (!form)
        return false;
    bool all = true;
    for (TDataSet* dataSet : RunDataSets(form))
        all = OpenDataSetMastersFirst(dataSet) && all;
    return all;
}

void CloseFormDataSets(TComponent* form)
{
    if (!form)
        return;
    std::vector<TWeak<TDataSet>> active;
    for (TComponent* c : form->ComponentList())
        if (auto* dataSet = dynamic_cast<TDataSet*>(c); dataSet && dataSet->Active())
            active.emplace_back(dataSet);
    // A detail closed before its master does not follow the master's closing.
    std::stable_sort(active.begin(), active.end(), [](const TWeak<TDataSet>& a, const TWeak<TDataSet>& b) {
        return MasterDepth(a.Get()) > MasterDepth(b.Get());
    });
    for (const TWeak<TDataSet>& weak : active) {
        TDataSet* dataSet = weak.Get();
        if (!dataSet)
            continue;
        try {
            dataSet->Close();
        } catch (...) {
            Ui().Beep();
        }
    }
}

void RunFormReport(TComponent* form, TQReport* report, bool preview)
{
    if (!form || !report)
        return;
    TRunHooks hooks(form);
    form->SetTag(form->Tag() | kTagAskParams);
    const TReportRunSettings& settings = ReportRunSettings();
    if ((preview && settings.setUpPreview) || (!preview && settings.setupPrint)) {
        if (!report->PrinterSetup())
            return;
    }
    if (ReportParamsPrompt() && !ReportParamsPrompt()(form))
        return;
    TOpenDataSets dataSets(form);
    if (preview)
        report->Preview();
    else
        report->Print();
}

void RunReportFile(const QString& fileName, bool preview)
{
    CheckRunnable(fileName);
    if (!QFileInfo(fileName).isFile())
        throw EShellError(QStringLiteral("%1: no such file").arg(fileName));
    TRunForm form;
    TSkippedOnLoad skipped;
    if (!LoadReportFromFile(form.Get(), fileName))
        throw EShellError(QStringLiteral("%1 could not be read").arg(fileName));
    if (!skipped.IsEmpty())
        Ui().ShowMessage(skipped.Message(fileName));
    TQReport* report = FindFormReport(form.Get());
    if (!report)
        throw EShellError(QStringLiteral("%1 holds no report").arg(fileName));
    RunFormReport(form.Get(), report, preview);
}

void InstallReportFileRunner()
{
    ReportFileRunner() = &RunReportFile;
}

}  // namespace lum
