#include "tools/render_job.h"

#include "document/document_init.h"
#include "document/file_kinds.h"
#include "document/lum_reader.h"
#include "document/report_file.h"
#include "document/report_form.h"
#include "engine/printables/text_controls.h"
#include "engine/model/report_helpers.h"
#include "engine/model/quick_report.h"
#include "export/register_text_filters.h"
#include "framework/core/application.h"
#include "framework/data/data_set.h"
#include "framework/data/data_source.h"
#include "framework/system/ui_services.h"
#include "tools/render_data.h"
#include "tools/render_generate.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <sys/resource.h>

#include <memory>
#include <vector>

namespace lum {

namespace {

// Nobody can answer a box here: the texts are kept for the caller, and the
// box gives the answer a closed box gives.
class TRecordingUiServices : public THeadlessUiServices {
public:
    int MessageBox(const QString& text, const QString& caption, int flags) override
    {
        messages.push_back(text);
        return THeadlessUiServices::MessageBox(text, caption, flags);
    }
    QStringList messages;
};

// The report form of one run, freed with everything it owns; its data
// modules stay with the application, as they do in the program.
class TFormHolder {
public:
    TFormHolder() : form_(new TLumReportForm(Application())) {}
    ~TFormHolder()
    {
        // Details before their masters.
        for (auto it = opened_.rbegin(); it != opened_.rend(); ++it)
            if (TDataSet* dataSet = it->Get())
                dataSet->Close();
        form_->Free();
    }
    TFormHolder(const TFormHolder&) = delete;
    TFormHolder& operator=(const TFormHolder&) = delete;

    TLumReportForm* Form() const { return form_; }
    void Opened(TDataSet* dataSet) { opened_.push_back(dataSet); }

private:
    TLumReportForm* form_;
    std::vector<TWeak<TDataSet>> opened_;
};

// The first report of the form, in component order.
void CheckReportKind(const QString& fileName)
{
    switch (FileKindOfName(fileName)) {
    case fkReportText:
    case fkReportBinary:
    case fkQrEditor:
    case fkFormFile:
        return;
    case fkPreview:
        throw ERenderError(QStringLiteral("%1 is a saved report: its pages are already made").arg(fileName));
    case fkDataModule:
        throw ERenderError(QStringLiteral("%1 is a data module, not a report").arg(fileName));
    default:
        throw ERenderError(QStringLiteral("%1 is not a report file (LMT or LMR)").arg(fileName));
    }
}

void LoadForm(TLumReportForm* form, const QString& fileName, TRecordingUiServices& ui)
{
    CheckReportKind(fileName);
    if (!QFileInfo(fileName).isFile())
        throw ERenderError(QStringLiteral("%1: no such file").arg(fileName));
    const qsizetype before = ui.messages.size();
    // A module file that is not found leaves an empty module in its place,
    // without a word; the run would print nothing from it.
    QStringList missingModules;
    const TDataModuleLoader previous = DataModuleLoaderHook;
    DataModuleLoaderHook = [&](TComponent* owner, const QString& directory, TLumDataModule*& module,
                               const QString& moduleFile) {
        const bool loaded = previous && previous(owner, directory, module, moduleFile);
        if (!loaded)
            missingModules << moduleFile;
        return loaded;
    };
    TSkippedOnLoad skipped;
    try {
        const bool loaded = LoadReportFromFile(form, fileName);
        DataModuleLoaderHook = previous;
        if (!loaded)
            throw ERenderError(QStringLiteral("%1 could not be read").arg(fileName));
    } catch (const ERenderError&) {
        DataModuleLoaderHook = previous;
        throw;
    } catch (const Exception& e) {
        DataModuleLoaderHook = previous;
        throw ERenderError(QStringLiteral("%1: %2").arg(fileName, e.Message()));
    }
    if (!missingModules.isEmpty())
        throw ERenderError(QStringLiteral("%1: data module file not found: %2")
                               .arg(fileName, missingModules.join(QStringLiteral(", "))));
    // The loaders tell of a missing or refused data module in a box; a run
    // without its data would print something else than asked.
    if (ui.messages.size() > before)
        throw ERenderError(QStringLiteral("%1: %2").arg(fileName, ui.messages.mid(before).join(QStringLiteral("; "))));
    // What the reader skipped goes to standard error with the notes.
    if (!skipped.IsEmpty())
        ui.messages << skipped.Message(fileName);
}

}  // namespace

void InitializeRenderTool()
{
    static const bool done = [] {
        InitializeDocuments();
        RegisterQRClasses();
        RegisterQRTextClasses();
        RegisterClasses({TDataSource::StaticClass()});
        RegisterTextExportFilters();
        return true;
    }();
    (void)done;
}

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

TRenderStats RunRender(const TRenderOptions& options, QStringList* messages)
{
    QElapsedTimer clock;
    clock.start();
    InitializeRenderTool();
    auto ownUi = std::make_unique<TRecordingUiServices>();
    TRecordingUiServices& ui = *ownUi;
    TUiScope scope(std::move(ownUi));
    TRenderStats stats;
    try {
        TFormHolder holder;
        TLumReportForm* form = holder.Form();
        LoadForm(form, options.report, ui);

        if (options.output == TRenderOutput::Save) {
            if (!SaveReportToFile(form, options.outputFile))
                throw ERenderError(QStringLiteral("%1 could not be written").arg(options.outputFile));
        } else {
            TQReport* report = FindFormReport(form);
            if (!report)
                throw ERenderError(QStringLiteral("%1 holds no report").arg(options.report));
            const std::vector<TDataSet*> dataSets = ReportDataSets(form);
            for (const auto& [name, path] : options.databases)
                RegisterDatabaseName(dataSets, name, path);
            for (const auto& [name, value] : options.params)
                SetQueryParam(dataSets, name, value);
            for (TDataSet* dataSet : dataSets) {
                const bool wasActive = dataSet->Active();
                OpenMastersFirst(dataSet);
                if (!wasActive)
                    holder.Opened(dataSet);
            }
            try {
                if (options.output == TRenderOutput::Qrp)
                    GenerateQrp(report, options.outputFile, stats);
                else
                    GenerateExport(report, options, stats);
            } catch (const ERenderError&) {
                throw;
            } catch (const Exception& e) {
                throw ERenderError(QStringLiteral("%1: %2").arg(options.report, e.Message()));
            }
        }
    } catch (...) {
        if (messages)
            *messages = ui.messages;
        throw;
    }
    if (messages)
        *messages = ui.messages;
    stats.wallSeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    stats.peakMemoryKB = PeakMemoryKB();
    return stats;
}

}  // namespace lum
