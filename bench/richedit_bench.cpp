// Rich text and GIF pictures: reading a 1 MB RTF file, laying out and
// recording a 50-page rich text into enhanced-metafile pages, and decoding
// a 1000 x 1000 GIF (ImageMagick wrote it: a drawing in 64 colours).
#include "bench/bench_support.h"
#include "framework/graphics/gif_codec.h"
#include "framework/graphics/metafile_canvas.h"
#include "framework/richedit/rich_layout.h"
#include "framework/richedit/rtf_reader.h"

#include <QFile>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

using namespace lum;

// Paragraphs of formatted text as a word processor writes them, repeated up
// to size bytes.
QByteArray RtfOfSize(qsizetype size)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
                     "{\\colortbl;\\red0\\green0\\blue160;\\red160\\green0\\blue0;}\n";
    for (int i = 0; rtf.size() < size; ++i)
        rtf += "\\pard\\qj\\sa120\\li" + QByteArray::number(i % 4 * 180) + "{\\f0\\fs20 {\\b Item " +
            QByteArray::number(i) +
            ":} the quarterly figures of the {\\i northern} region were reviewed with "
            "{\\cf1 every} representative; caf\\'e9 sales rose by \\u8364? 1,200 and the {\\ul key accounts} "
            "were renewed for the coming year.}\\par\n";
    return rtf + "}";
}

void BM_ReadRtf(benchmark::State& state)
{
    const QByteArray rtf = RtfOfSize(1 << 20);
    int paragraphs = 0;
    for (auto _ : state) {
        const TRichDocument d = ReadRtf(rtf);
        paragraphs = static_cast<int>(d.Paragraphs().size());
        benchmark::DoNotOptimize(paragraphs);
    }
    state.SetBytesProcessed(static_cast<int64_t>(rtf.size()) * state.iterations());
    state.counters["paragraphs"] = paragraphs;
}
BENCHMARK(BM_ReadRtf)->Unit(benchmark::kMillisecond);

// A4 pages at 96 dpi with 20 mm margins: each range is laid out, drawn into
// a fresh page recording, and the next starts where it stopped.
void BM_RenderRichPages(benchmark::State& state)
{
    const int wanted = static_cast<int>(state.range(0));
    // About 19 paragraphs of three to four lines fill a page of 10-point text.
    const TRichDocument document = ReadRtf(RtfOfSize(wanted * 19 * 330));
    const TRect target = Rect(1134, 1134, 11906 - 1134, 16838 - 1134);  // twips
    const TRect page = Rect(0, 0, 11906, 16838);
    int pages = 0;
    for (auto _ : state) {
        pages = 0;
        int cp = 0;
        while (cp < document.Length()) {
            TMetafileCanvas canvas(794, 1123, 96);
            const int next = FormatRange(document, canvas, target, page, cp, true);
            benchmark::DoNotOptimize(canvas.Finish().size());
            if (next <= cp)
                break;
            cp = next;
            ++pages;
        }
    }
    state.counters["pages"] = pages;
    state.counters["pages_per_s"] =
        benchmark::Counter(static_cast<double>(pages) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderRichPages)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_DecodeGif(benchmark::State& state)
{
    QFile file(QStringLiteral(LUM_BENCH_FIXTURES "/gif_1000x1000.gif"));
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("gif_1000x1000.gif is missing");
        return;
    }
    const QByteArray bytes = file.readAll();
    for (auto _ : state) {
        const TGifFrame frame = DecodeGif(bytes);
        benchmark::DoNotOptimize(frame.image.constBits());
    }
    state.counters["megapixels_per_s"] = benchmark::Counter(1.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeGif)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    lum::bench::DefaultToOffscreen();
    QGuiApplication app(argc, argv);
    if (!lum::bench::RunBenchmarks(argc, argv))
        return 1;
    return 0;
}
