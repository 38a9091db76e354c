// Generating the large-table list report in-process, as the render tool
// does: load, open, run into saved pages or the text export; and the same
// report with a script whose detail routine reads one field and writes one
// label's caption on every row. Rows per second and pages per second are
// reported as counters.
#include "bench/bench_support.h"
#include "document/lum_memo.h"
#include "document/report_file.h"
#include "document/report_form.h"
#include "engine/model/bands.h"
#include "engine/printables/text_controls.h"
#include "framework/core/application.h"
#include "tools/render_job.h"
#include "tools/render_options.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

const char* kReport = LUM_SOURCE_DIR_FOR_BENCH "/samples/big_table_list.LMT";

// The list report with a label on its detail band that the script fills
// from the row's name, saved into dir.
QString ScriptedReport(const QTemporaryDir& dir)
{
    lum::InitializeRenderTool();
    auto* form = new lum::TLumReportForm(nullptr);
    QString file;
    if (lum::LoadReportFromFile(form, QString::fromUtf8(kReport))) {
        if (auto* detail = dynamic_cast<lum::TQRCustomBand*>(form->FindComponent(QStringLiteral("DetailBand1")))) {
            auto* note = new lum::TQRLabel(form);
            note->SetName(QStringLiteral("RowNote"));
            note->SetParent(detail);
            note->SetLeft(600);
            form->EnsureScriptMemo()->Memo()->SetText(QStringLiteral("Sub DetailBand1_BeforePrint\n"
                                                                     "  RowNote.Caption = BigRows.field(\"name\")\n"
                                                                     "End Sub"));
            file = dir.filePath(QStringLiteral("scripted.LMT"));
            if (!lum::SaveReportToFile(form, file))
                file.clear();
        }
    }
    form->Free();
    return file;
}

void RenderList(benchmark::State& state, lum::TRenderOutput output, const char* ext, bool scripted = false)
{
    QTemporaryDir dir;
    lum::TRenderOptions options;
    options.report = scripted ? ScriptedReport(dir) : QString::fromUtf8(kReport);
    if (options.report.isEmpty()) {
        state.SkipWithError("the scripted report could not be made");
        return;
    }
    options.params.push_back({QStringLiteral("rows"), QString::number(state.range(0))});
    options.output = output;
    options.outputFile = dir.filePath(QStringLiteral("out.") + QLatin1String(ext));
    lum::TRenderStats stats;
    for (auto _ : state) {
        try {
            stats = lum::RunRender(options);
        } catch (const lum::Exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(stats.detailRecords) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["pages/s"] =
        benchmark::Counter(static_cast<double>(stats.pages) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["pages"] = stats.pages;
    state.counters["peak MiB"] = static_cast<double>(lum::PeakMemoryKB()) / 1024.0;
}

void BM_ListToSavedPages(benchmark::State& state) { RenderList(state, lum::TRenderOutput::Qrp, "QRP"); }
void BM_ListToText(benchmark::State& state) { RenderList(state, lum::TRenderOutput::Export, "TXT"); }
void BM_ScriptedListToText(benchmark::State& state) { RenderList(state, lum::TRenderOutput::Export, "TXT", true); }

BENCHMARK(BM_ListToSavedPages)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ListToText)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ScriptedListToText)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    lum::bench::DefaultToOffscreen();
    QGuiApplication app(argc, argv);
    if (!lum::bench::RunBenchmarks(argc, argv))
        return 1;
    lum::FreeApplication();
    return 0;
}
