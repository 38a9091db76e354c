// Report files: saving and loading a form of many data sets and sources in
// both forms, header and atomic replacement included.
#include "document/report_file.h"
#include "document/report_form.h"
#include "framework/core/application.h"
#include "framework/data/data_source.h"
#include "framework/data/table.h"
#include "startup/start_up.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace lum;

// Times saving and loading a report form that holds one script line and a given number of table
// and data-source pairs, once for each file extension the registered benchmarks pass. Setup runs
// StartUpCore once per process through a static flag. SaveBench builds one form and saves it again
// on every iteration to a file in a temporary folder. LoadBench saves a freshly built form once,
// frees the application, then loads into a new form on each iteration and frees that form outside
// the timed part. Items processed count two components per pair.
TLumReportForm* BuildForm(int pairs)
{
    auto* form = new TLumReportForm(Application());
    form->EnsureScriptMemo()->Memo()->Add(
        QStringLiteral("Function InitializeReport : InitializeReport = True : End Function"));
    for (int i = 0; i < pairs; ++i) {
        auto* table = new TTable(form);
        table->SetName(QStringLiteral("Table%1").arg(i));
        table->SetTableName(QStringLiteral("orders_%1").arg(i));
        auto* source = new TDataSource(form);
        source->SetName(QStringLiteral("Source%1").arg(i));
        // Each source points at the table created just before it.
        source->SetDataSet(table);
    }
    return form;
}

void Setup()
{
    // Later calls return at once, so the core starts a single time no matter how many benchmarks
    // run.
    static bool done = false;
    if (done)
        return;
    done = true;
    StartUpCore();
}

void SaveBench(benchmark::State& state, const char* ext)
{
    Setup();
    QTemporaryDir dir;
    TLumReportForm* form = BuildForm(static_cast<int>(state.range(0)));
    const QString file = dir.path() + QStringLiteral("/bench.") + QLatin1String(ext);
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveReportToFile(form, file));
    // With Arg(500), each iteration counts 1,000 components.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
    FreeApplication();
}

void LoadBench(benchmark::State& state, const char* ext)
{
    Setup();
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/bench.") + QLatin1String(ext);
    // The built form is not kept; it only produces the file that the loop reads.
    SaveReportToFile(BuildForm(static_cast<int>(state.range(0))), file);
    FreeApplication();
    for (auto _ : state) {
        auto* form = new TLumReportForm(Application());
        benchmark::DoNotOptimize(LoadReportFromFile(form, file));
        // Freeing the loaded form is excluded from the timing, so only LoadReportFromFile and the
        // form's creation are measured.
        state.PauseTiming();
        form->Free();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
    FreeApplication();
}

void BM_SaveBinary(benchmark::State& s) { SaveBench(s, "LMR"); }
void BM_SaveText(benchmark::State& s) { SaveBench(s, "LMT"); }
void BM_LoadBinary(benchmark::State& s) { LoadBench(s, "LMR"); }
void BM_LoadText(benchmark::State& s) { LoadBench(s, "LMT"); }

BENCHMARK(BM_SaveBinary)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveText)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBinary)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadText)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
