// Barcodes and rotated labels: laying out a 500-character Code 39 and a
// 500-digit Interleaved 2 of 5 across a wide box, drawing an EAN-13 with its
// digits on an image, and drawing and auto-sizing a rotated caption of
// 10,000 characters. Counters: symbols/s, labels/s.
#include "bench/bench_support.h"
#include "engine/printables/barcode.h"
#include "engine/printables/barcode_layout.h"
#include "engine/printables/rotated_label.h"
#include "framework/graphics/painter_canvas.h"
#include "startup/start_up.h"

#include <QGuiApplication>

#include <algorithm>

#include <benchmark/benchmark.h>

namespace {

using namespace lum;

void BM_LayOutLongSymbol(benchmark::State& state)
{
    // The argument picks both the symbology and a character it can encode. 0 gives Code 39 over
    // 500 'A's, and 1 gives Interleaved 2 of 5 over 500 '7's, because that symbology encodes
    // digits only.
    const TBarCodeType type = state.range(0) ? Interleaved2Of5 : Code39;
    const QString text(500, state.range(0) ? QLatin1Char('7') : QLatin1Char('A'));
    size_t bars = 0;
    for (auto _ : state) {
        // A new layout is computed on every pass, so the timing covers the whole layout. The very
        // wide box leaves room for a 500-character symbol.
        const TBarcodeLayout layout = QRBarcodeLayout(type, text, Rect(0, 0, 100000, 200), 600, 600, true);
        // Bars are summed over all passes so that an average per pass can be reported after the
        // loop.
        bars += layout.bars.size();
        benchmark::DoNotOptimize(layout);
    }
    state.counters["symbols/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The max guards the division when no iterations ran. Integer division truncates, so 2,001
    // bars over 2 passes reports 1000.
    state.counters["bars"] = static_cast<double>(bars / std::max<size_t>(1, state.iterations()));
}
BENCHMARK(BM_LayOutLongSymbol)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DrawEan13(benchmark::State& state)
{
    // The symbol is set up once, outside the loop, so only Paint is timed.
    TQRBarcode barcode(nullptr);
    barcode.SetBounds(0, 0, 1130, 400);
    barcode.SetBarCodeType(EAN13);
    barcode.SetText(QStringLiteral("400638133393"));
    TImageCanvas canvas(1130, 400);
    for (auto _ : state)
        barcode.Paint(canvas);
    state.counters["symbols/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawEan13)->Unit(benchmark::kMicrosecond);

void BM_RotatedHugeCaption(benchmark::State& state)
{
    TQrRLabel label(nullptr);
    label.SetCaption(QString(10000, QLatin1Char('w')));
    // Auto-size is switched on before each draw and back off after it, so every pass starts from
    // the same off state. Each DrawCaption then runs with auto-size freshly on.
    label.SetAngle(45);
    TImageCanvas canvas(800, 800);
    for (auto _ : state) {
        label.SetAutoSize(true);
        label.DrawCaption(canvas, 400, 400, 100);
        label.SetAutoSize(false);
    }
    state.counters["labels/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RotatedHugeCaption)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The platform variable has to be set before the QGuiApplication is constructed, because the
    // platform plugin is chosen at construction.
    lum::bench::DefaultToOffscreen();
    QGuiApplication app(argc, argv);
    // The core start-up runs after the application object exists and before any benchmark.
    lum::StartUpCore();
    // Exits with 1 when the command line has an argument the benchmark library does not know.
    return lum::bench::RunBenchmarks(argc, argv) ? 0 : 1;
}
