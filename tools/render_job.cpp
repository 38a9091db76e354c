#include "tools/render_job.h"

#include "document/form_export.h"
#include "document/report_file.h"
#include "document/report_form.h"
#include "document/report_run.h"
#include "document/run_data_sets.h"
#include "document/run_inputs.h"
#include "framework/core/application.h"
#include "framework/core/atomic_file.h"
#include "framework/core/scoped_override.h"
#include "framework/data/data_set.h"
#include "framework/system/ui_services.h"
#include "scripting/report_script.h"
#include "startup/start_up.h"
#include "tools/render_data.h"
#include "tools/render_export_options.h"
#include "tools/render_generate.h"
#include "tools/render_png.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <sys/resource.h>

#include <memory>
#include <optional>
#include <vector>

namespace lum {

namespace {

// Nothing has been written when an output is one of the run's inputs.
void CheckOutputIsNoInput(const QString& output, const std::vector<TRunInput>& inputs)
{
    if (const QString refusal = OutputIsInputRefusal(output, inputs); !refusal.isEmpty())
        throw ERenderError(refusal);
}

// Nobody can answer a box here: the texts are kept for the caller, the
// report script's errors apart, and the box gives the answer a closed box
// gives.
class TRecordingUiServices : public THeadlessUiServices {
public:
    int MessageBox(const QString& text, const QString& caption, int flags) override
    {
        if (IsScriptErrorBox(text, flags))
            scriptErrors.push_back(text);
        else
            messages.push_back(text);
        return THeadlessUiServices::MessageBox(text, caption, flags);
    }
    QStringList messages;
    QStringList scriptErrors;

private:
    // The script host shows its errors as error boxes whose text begins
    // with the line "Script Error".
    static bool IsScriptErrorBox(const QString& text, int flags)
    {
        return (flags & MB_ICONERROR) == MB_ICONERROR && text.startsWith(QLatin1String("Script Error\r\n"));
    }
};

// The script's side of the run: left out when asked, else its routines
// stopped after the time limit.
class TScriptScope {
public:
    explicit TScriptScope(const TRenderOptions& options)
        : limit_(ReportScriptSettings(), TReportScriptSettings{options.scriptTimeLimitMs})
    {
        if (options.noScript) {
            start_.emplace(ReportStartHook(), &DefaultReportStart);
            stop_.emplace(ReportStopHook(), &DefaultReportStop);
        }
    }

private:
    TScopedOverride<TReportScriptSettings> limit_;
    std::optional<TScopedOverride<TReportStartHook>> start_;
    std::optional<TScopedOverride<TReportStopHook>> stop_;
};

// The report loaded for the run. The loaders tell of a refused data module
// in a box; a run without its data would print something else than asked.
std::unique_ptr<TRunReportFile> LoadReport(const QString& fileName, TRecordingUiServices& ui)
{
    const qsizetype before = ui.messages.size();
    auto file = std::make_unique<TRunReportFile>(fileName);
    if (ui.messages.size() > before)
        throw ERenderError(QStringLiteral("%1: %2").arg(fileName, ui.messages.mid(before).join(QStringLiteral("; "))));
    // What the reader left out goes to standard error with the notes.
    if (!file->SkippedMessage().isEmpty())
        ui.messages << file->SkippedMessage();
    return file;
}

}  // namespace

void InitializeRenderTool() { StartUpCore(); }

int64_t PeakMemoryKB()
{
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    return usage.ru_maxrss;  // KiB on Linux
}

QString FormatRenderStats(const TRenderStats& stats)
{
    const double seconds = stats.wallSeconds > 0 ? stats.wallSeconds : 1e-9;
    return QStringLiteral("pages %1, detail records %2, wall %3 s (%4 pages/s, %5 records/s), peak memory %6 MiB")
        .arg(stats.pages)
        .arg(stats.detailRecords)
        .arg(stats.wallSeconds, 0, 'f', 3)
        .arg(stats.pages / seconds, 0, 'f', 1)
        .arg(static_cast<double>(stats.detailRecords) / seconds, 0, 'f', 0)
        .arg(static_cast<double>(stats.peakMemoryKB) / 1024.0, 0, 'f', 1);
}

QString OneLineScriptError(const QString& text)
{
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" / "));
    line.replace(QLatin1Char('\r'), QLatin1String(" / "));
    line.replace(QLatin1Char('\n'), QLatin1String(" / "));
    return QStringLiteral("script error: ") + line;
}

TRenderStats RunRender(const TRenderOptions& options, QStringList* messages, QStringList* scriptErrors)
{
    QElapsedTimer clock;
    clock.start();
    InitializeRenderTool();
    ApplyExportOptions(options.exportOptions);
    auto ownUi = std::make_unique<TRecordingUiServices>();
    TRecordingUiServices& ui = *ownUi;
    TUiScope scope(std::move(ownUi));
    // The program's batch road: no printer dialog, and no run without its data.
    TScopedOverride settings(ReportRunSettings(), TReportRunSettings{false, false, true});
    const TScriptScope script(options);
    TRenderStats stats;
    try {
        const std::unique_ptr<TRunReportFile> file = LoadReport(options.report, ui);
        TLumReportForm* form = file->Form();
        if (options.output == TRenderOutput::Save) {
            // A form file is written under its corrected name, with its unit beside it.
            QStringList written{options.outputFile};
            if (QFileInfo(options.outputFile).suffix().compare(QLatin1String("DFM"), Qt::CaseInsensitive) == 0) {
                const TFormExportNames names = FormExportNames(options.outputFile);
                written = {names.formFile, names.unitFile};
            }
            const std::vector<TRunInput> inputs = RunInputs(form, options.report);
            for (const QString& name : written)
                CheckOutputIsNoInput(name, inputs);
            if (!SaveReportToFile(form, options.outputFile))
                throw ERenderError(QStringLiteral("%1 could not be written").arg(options.outputFile));
            stats.files << written;
        } else {
            TQReport* report = file->Report();
            for (const auto& [name, path] : options.databases)
                RegisterDatabaseName(FormDataSets(form), name, path);
            // Every file the run writes (page files, picture folders, --png
            // pages) is refused when it is one the run reads.
            const std::vector<TRunInput> inputs = RunInputs(form, options.report);
            CheckOutputIsNoInput(options.output == TRenderOutput::Png ? PageImageFileName(options.outputFile, 1)
                                                                      : options.outputFile,
                                 inputs);
            const TOutputCheckScope outputs([&inputs](const QString& name) { CheckOutputIsNoInput(name, inputs); });
            // The values the command line gives take the place of the prompt.
            TScopedOverride prompt(ReportParamsPrompt(), [&options](TComponent* asking) {
                const std::vector<TDataSet*> dataSets = FormDataSets(asking);
                for (const auto& [name, value] : options.params)
                    SetQueryParam(dataSets, name, value);
                return true;
            });
            TRunOutcome outcome;
            try {
                outcome = RunFormReport(form, report, false, [&](TQReport* run) {
                    if (options.output == TRenderOutput::Qrp)
                        GenerateQrp(run, options.outputFile, stats);
                    else if (options.output == TRenderOutput::Png)
                        GeneratePng(run, options, stats);
                    else if (options.output == TRenderOutput::Print)
                        GeneratePrint(run, options.outputFile, stats);
                    else
                        GenerateExport(run, options, stats);
                });
            } catch (const ERenderError&) {
                throw;
            } catch (const ERunError&) {
                throw;
            } catch (const Exception& e) {
                throw ERenderError(QStringLiteral("%1: %2").arg(options.report, e.Message()));
            }
            if (outcome == TRunOutcome::Vetoed)
                throw ERenderError(QStringLiteral("%1: the report's script cancelled the run; nothing was written")
                                       .arg(options.report));
            if (outcome == TRunOutcome::Cancelled)
                throw ERenderError(
                    QStringLiteral("%1: the run was cancelled; nothing was written").arg(options.report));
        }
    } catch (...) {
        if (messages)
            *messages = ui.messages;
        if (scriptErrors)
            *scriptErrors = ui.scriptErrors;
        throw;
    }
    if (messages)
        *messages = ui.messages;
    if (scriptErrors)
        *scriptErrors = ui.scriptErrors;
    stats.wallSeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    stats.peakMemoryKB = PeakMemoryKB();
    return stats;
}

}  // namespace lum
