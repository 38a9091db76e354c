// The PDF filter on its own: a long listing (10,000 and 100,000 rows of five
// fields, 50 rows a page, so 200 and 2,000 pages), written to a file page
// by page; and one page with 20 distinct pictures, each encoded as JPEG.
// The whole-report runs against the text export are in render-bench.sh.
#include "bench/bench_support.h"
#include "engine/printables/printable.h"
#include "export/ks_export_settings.h"
#include "export/ks_pdf_filter.h"
#include "framework/core/properties.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/graphic.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace lum;

// Five text fields a row, the first left-aligned and the other four right-aligned.
constexpr int kFields = 5;
// The page counters divide rows by this, so 10,000 rows count as 200 pages.
constexpr int kRowsPerPage = 50;

// Each page runs NewPage, its TextOut calls, then EndPage. The EndPage right after Start comes
// before the first NewPage, in the same order as the picture benchmark below.
void Listing(TQRExportFilter& filter, int rows)
{
    TFont base;
    base.SetName(QStringLiteral("Arial"));
    base.SetSize(10);
    filter.Start(2100, 2970, &base);
    filter.EndPage();
    for (int row = 0; row < rows; ++row) {
        const int onPage = row % kRowsPerPage;
        if (onPage == 0)
            filter.NewPage();
        // For row 123, onPage is 23 and y is 100 + 23 * 45 = 1135. The lowest row on a page sits
        // at 2305, inside the 2970 height given to Start.
        const double y = 100 + onPage * 45.0;
        for (int f = 0; f < kFields; ++f) {
            const QString text =
                f == 0 ? QStringLiteral("Customer (%1) & sons").arg(row) : QString::number(row * 1.25 + f, 'f', 2);
            // The fields start at x = 100, 480, 860, 1240 and 1620. Field 2 of row 4 reads 4 *
            // 1.25 + 2 = "7.00".
            filter.TextOut(100 + f * 380, y, &base, clWhite, f == 0 ? taLeftJustify : taRightJustify, text);
        }
        // This closes a page after its 50th row or after the last row. With 125 rows, the third
        // page closes at row 124 holding 25 rows.
        if (onPage == kRowsPerPage - 1 || row == rows - 1)
            filter.EndPage();
    }
    filter.Finish();
}

void BM_PdfListing(benchmark::State& state)
{
    // Each iteration overwrites the same file. The size read at the end is the last file's, taken
    // before the directory is removed on return.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("listing.pdf"));
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TKsQRPDFFilter filter(path);
        Listing(filter, rows);
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["pages/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * rows / kRowsPerPage, benchmark::Counter::kIsRate);
    state.counters["file MB"] = static_cast<double>(QFileInfo(path).size()) / 1e6;
}
BENCHMARK(BM_PdfListing)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A printable showing a photograph-like picture of its own.
class TBenchPicture : public TQRPrintable {
    LUM_OBJECT(TBenchPicture, TQRPrintable)
public:
    explicit TBenchPicture(TComponent* owner) : TQRPrintable(owner) {}
    TQRExportPicture PictureToExport() const override { return {&picture, true, false}; }
    TPicture picture;
};
LUM_REGISTER(TBenchPicture)

void BM_PdfPageOf20Pictures(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pictures.pdf"));
    std::vector<std::unique_ptr<TBenchPicture>> pictures;
    for (int i = 0; i < 20; ++i) {
        QImage image(200, 150, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb((x * 7 + i * 13) % 256, (y * 5 + i * 29) % 256, (x * y + i) % 256));
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetImage(image);
        auto p = std::make_unique<TBenchPicture>(nullptr);
        p->picture.SetGraphic(std::move(bitmap));
        p->SetBounds(0, 0, 200, 150);
        // The pictures form a grid of four columns by five rows. Lefts run 100 to 1540 and tops
        // run 100 to 2340, so the last picture ends at 1990 x 2680, within the 2100 x 2970 page.
        p->Size()->SetNative(TQRPrintableSize::kLeft, 100 + (i % 4) * 480);
        p->Size()->SetNative(TQRPrintableSize::kTop, 100 + (i / 4) * 560);
        p->Size()->SetNative(TQRPrintableSize::kWidth, 450);
        p->Size()->SetNative(TQRPrintableSize::kHeight, 340);
        pictures.push_back(std::move(p));
    }
    TFont base;
    for (auto _ : state) {
        TKsQRPDFFilter filter(path);
        filter.Start(2100, 2970, &base);
        filter.EndPage();
        filter.NewPage();
        for (auto& p : pictures)
            filter.AfterImagePrintable(p.get(), 0, 0);
        filter.EndPage();
        filter.Finish();
    }
    // One item is one picture, 20 per page.
    state.SetItemsProcessed(state.iterations() * 20);
    state.counters["file MB"] = static_cast<double>(QFileInfo(path).size()) / 1e6;
}
BENCHMARK(BM_PdfPageOf20Pictures)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    lum::bench::DefaultToOffscreen();
    QGuiApplication app(argc, argv);
    // The exit status is 1 only when RunBenchmarks reports failure.
    return lum::bench::RunBenchmarks(argc, argv) ? 0 : 1;
}
