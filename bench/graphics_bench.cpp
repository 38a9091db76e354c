// Graphics hot paths: recording text runs into an enhanced metafile (every
// generated page) and playing a full text page onto an A4 image at 96 dpi
// (preview, image export).
#include "framework/graphics/metafile.h"
#include "framework/graphics/metafile_canvas.h"
#include "framework/graphics/painter_canvas.h"
#include "bench/bench_support.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace lum;

// Times three graphics paths. The first records text runs into a metafile canvas whose Finish
// returns the bytes. The second plays a prepared 66-line page onto an A4 image canvas. The third
// loads that page's bytes into a TMetafile. TextRuns varies font name, size and style by the run
// index. TextPage builds its page once per benchmark, outside the timed loop. main selects the
// offscreen platform by default, creates a QGuiApplication and returns 1 when RunBenchmarks fails.
constexpr int kA4Width = 794;   // 210 mm at 96 dpi
constexpr int kA4Height = 1123;  // 297 mm at 96 dpi

void TextRuns(TCanvas& c, int runs)
{
    const QString words[] = {"Invoice", "Customer 10482", "Quantity", "12.50", "Total due", "Haldorn Street 7"};
    for (int i = 0; i < runs; ++i) {
        // The periods 7, 5 and 11 differ, so the font name, size and bold style shift in and out
        // of step from run to run.
        c.Font()->SetName(i % 7 == 0 ? "Times New Roman" : "Arial");
        c.Font()->SetSize(i % 5 == 0 ? 12 : 10);
        c.Font()->SetStyle(i % 11 == 0 ? TFontStyles{fsBold} : TFontStyles{});
        // x runs through six columns from 20 to 620. y advances every six runs and wraps after 420
        // runs, so it stays between 20 and 20 + 69 * 15 = 1055, inside the page height.
        c.TextOut(20 + (i % 6) * 120, 20 + (i / 6) % 70 * 15, words[i % 6]);
    }
}

// A page of 66 lines of 90 characters, as a text report prints it.
QByteArray TextPage()
{
    TMetafileCanvas c(kA4Width, kA4Height);
    c.Brush()->SetStyle(bsClear);
    c.Font()->SetName("Courier New");
    c.Font()->SetSize(9);
    const QString line = QStringLiteral("%1  Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor 1234.56");
    for (int i = 0; i < 66; ++i)
        c.TextOut(40, 40 + i * 16, line.arg(i + 1, 3));
    return c.Finish();
}

void BM_RecordTextRuns(benchmark::State& state)
{
    const int runs = static_cast<int>(state.range(0));
    qsizetype bytes = 0;
    for (auto _ : state) {
        TMetafileCanvas c(kA4Width, kA4Height);
        TextRuns(c, runs);
        const QByteArray emf = c.Finish();
        // Only the size from the last iteration is reported in emf_bytes.
        bytes = emf.size();
        benchmark::DoNotOptimize(emf.constData());
    }
    state.counters["emf_bytes"] = static_cast<double>(bytes);
    state.counters["runs_per_s"] = benchmark::Counter(static_cast<double>(runs) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecordTextRuns)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PlayTextPageOntoA4(benchmark::State& state)
{
    const QByteArray page = TextPage();
    TImageCanvas image(kA4Width, kA4Height, 96);
    for (auto _ : state) {
        // The image is refilled with white on every iteration, so each play starts from a blank
        // page.
        image.Brush()->SetColor(clWhite);
        image.FillRect(Rect(0, 0, kA4Width, kA4Height));
        PlayEnhMetafile(page, image, Rect(0, 0, kA4Width, kA4Height));
    }
    state.counters["page_bytes"] = static_cast<double>(page.size());
}
BENCHMARK(BM_PlayTextPageOntoA4)->Unit(benchmark::kMillisecond);

void BM_ReadRecordsOfTextPage(benchmark::State& state)
{
    const QByteArray page = TextPage();
    for (auto _ : state) {
        TMetafile m;
        m.LoadFromBytes(page);
        benchmark::DoNotOptimize(m.Width());
    }
}
BENCHMARK(BM_ReadRecordsOfTextPage)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    lum::bench::DefaultToOffscreen();
    QGuiApplication app(argc, argv);
    if (!lum::bench::RunBenchmarks(argc, argv))
        return 1;
    return 0;
}
