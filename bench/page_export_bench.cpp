// The HTML page, RTF and page-picture filters on their own: a listing of
// 10,000 rows of five fields (50 rows a page, 200 pages) as HTML page files
// and as RTF (whose body spills to a temporary file past 8 MB); one stored
// A4 page at 96 dpi as GIF, JPEG and BMP; and the GIF code stream alone.
#include "bench/bench_support.h"
#include "bench/export_listing.h"
#include "engine/pages/printer.h"
#include "export/ks_export_settings.h"
#include "export/ks_html_filter.h"
#include "export/ks_image_filters.h"
#include "export/ks_rtf_filter.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/gif_codec.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

namespace {

using namespace lum;

constexpr int kRowsPerPage = bench::kListingRowsPerPage;

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

template <class Filter>
void BM_Listing(benchmark::State& state, const char* name)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(name));
    const int rows = static_cast<int>(state.range(0));
    int files = 0;
    for (auto _ : state) {
        Filter filter(path);
        bench::ExportListing(filter, rows);
        files = KsQRExportSettings()->PageFileCount();
    }
    const double pages = static_cast<double>(state.iterations()) * rows / kRowsPerPage;
    state.counters["pages/s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
    state.counters["files/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * files, benchmark::Counter::kIsRate);
    state.counters["peak MB"] = PeakMegabytes();
}

void BM_HtmlListing(benchmark::State& state) { BM_Listing<TKsQRHTMLFilter>(state, "listing.htm"); }
BENCHMARK(BM_HtmlListing)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RtfListing(benchmark::State& state) { BM_Listing<TKsQRRTFFilter>(state, "listing.rtf"); }
BENCHMARK(BM_RtfListing)->Arg(10000)->Unit(benchmark::kMillisecond);

// One stored page with boxes and text, drawn and encoded per iteration.
template <class Filter>
void BM_PagePicture(benchmark::State& state, const char* name)
{
    TQRPrinter stored;
    stored.SetDestination(qrdMetafile);
    stored.BeginDoc();
    stored.NewPage();
    TCanvas& canvas = *stored.Canvas();
    for (int row = 0; row < 50; ++row) {
        canvas.Brush()->SetColor(row % 2 ? clSilver : clWhite);
        canvas.FillRect(Rect(30, 40 + row * 20, 760, 58 + row * 20));
        canvas.TextOut(40, 42 + row * 20, QStringLiteral("Customer %1 and sons, 1234.56").arg(row));
    }
    stored.EndDoc();
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(name));
    TFont font;
    for (auto _ : state) {
        Filter filter(path);
        filter.SetOriginalQRPrinter(&stored);
        filter.Start(2100, 2970, &font);
        filter.EndPage();
        filter.NewPage();
        filter.EndPage();
        filter.Finish();
    }
    state.counters["pages/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_GifPage(benchmark::State& state) { BM_PagePicture<TKsQRGIFFilter>(state, "page.gif"); }
BENCHMARK(BM_GifPage)->Unit(benchmark::kMillisecond);
void BM_JpegPage(benchmark::State& state) { BM_PagePicture<TKsQRJPEGFilter>(state, "page.jpg"); }
BENCHMARK(BM_JpegPage)->Unit(benchmark::kMillisecond);
void BM_BmpPage(benchmark::State& state) { BM_PagePicture<TKsQRBMPFilter>(state, "page.bmp"); }
BENCHMARK(BM_BmpPage)->Unit(benchmark::kMillisecond);

// The LZW code stream of a page-like picture: long runs and some noise.
void BM_GifLzw(benchmark::State& state)
{
    std::vector<uint8_t> indices(794 * 1123);
    uint32_t seed = 1;
    for (size_t i = 0; i < indices.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        indices[i] = (i / 794) % 20 < 2 && (seed >> 20) % 4 == 0 ? static_cast<uint8_t>(seed >> 24) : 0;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(GifLzwEncode(indices.data(), indices.size(), 8));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(indices.size()));
}
BENCHMARK(BM_GifLzw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    lum::bench::DefaultToOffscreen();
    QGuiApplication app(argc, argv);
    return lum::bench::RunBenchmarks(argc, argv) ? 0 : 1;
}
