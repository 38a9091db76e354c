// Generating the large-table list report in-process, as the render tool
// does: load, open, run into saved pages or the text export. Rows per second
// and pages per second are reported as counters.
#include "framework/core/application.h"
#include "tools/render_job.h"
#include "tools/render_options.h"
#include "bench/bench_support.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

const char* kReport = LUM_SOURCE_DIR_FOR_BENCH "/samples/big_table_list.LMT";

void RenderList(benchmark::State& state, lum::TRenderOutput output, const char* ext)
{
    QTemporaryDir dir;
    lum::TRenderOptions options;
    options.report = QString::fromUtf8(kReport);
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
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(stats.detailRecords) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(stats.pages) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
    state.counters["pages"] = stats.pages;
    state.counters["peak MiB"] = static_cast<double>(lum::PeakMemoryKB()) / 1024.0;
}

void BM_ListToSavedPages(benchmark::State& state) { RenderList(state, lum::TRenderOutput::Qrp, "QRP"); }
void BM_ListToText(benchmark::State& state) { RenderList(state, lum::TRenderOutput::Export, "TXT"); }

BENCHMARK(BM_ListToSavedPages)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ListToText)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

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
