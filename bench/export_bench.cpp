// The text export filters on a long listing: 10,000 rows of five fields.
// The HTML filter gets the whole report as one page, so its numbering runs
// over every text at once; CSV and plain text get pages of 50 rows.
#include "export/ascii_export_filter.h"
#include "export/csv_filter.h"
#include "export/html_document_filter.h"
#include "framework/streams/stream.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace lum;

// Drives three text export filters through the same 10,000-row listing through Listing. Listing
// starts the filter on a page of 2100 by 2970 with a base font and ends a page straight away. It
// then opens a page at every multiple of rowsPerPage, writes five texts per row, and closes the
// page on its last row or on the final row before finishing. The CSV and text filters write to a
// file in a temporary folder on each iteration. The HTML filter gets an empty name, and the size
// of its memory stream is kept.
constexpr int kRows = 10000;
constexpr int kFields = 5;

void Listing(TQRExportFilter& filter, int rowsPerPage)
{
    TFont base;
    base.SetSize(10);
    TFont red;
    red.SetSize(10);
    red.SetColor(clRed);
    filter.Start(2100, 2970, &base);
    filter.EndPage();
    for (int row = 0; row < kRows; ++row) {
        const int onPage = row % rowsPerPage;
        if (onPage == 0)
            filter.NewPage();
        // The row's place on its page sets y; with 50 rows a page, row 51 is onPage 1 and gets y =
        // 145.
        const double y = 100 + onPage * 45.0;
        for (int f = 0; f < kFields; ++f) {
            // Field 0 contains quote and ampersand characters. The others carry row * 1.25 + f
            // with two decimals, so row 2, field 3 gives "5.50".
            const QString text = f == 0 ? QStringLiteral("Customer \"%1\" & sons").arg(row) : QString::number(row * 1.25 + f, 'f', 2);
            // Columns begin at x = 100, 480, and so on up to 1620. The last field of every ninth
            // row (rows 0, 9, 18, ...) uses the red font, and only field 0 is left-aligned.
            filter.TextOut(100 + f * 380, y, f == 4 && row % 9 == 0 ? &red : &base, clWhite,
                           f == 0 ? taLeftJustify : taRightJustify, text);
        }
        // Closing on the final row covers a last page that is only partly filled.
        if (onPage == rowsPerPage - 1 || row == kRows - 1)
            filter.EndPage();
    }
    filter.Finish();
}

void BM_CsvListing(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("listing.csv"));
    for (auto _ : state) {
        TQRCommaSeparatedFilter filter(path);
        Listing(filter, 50);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_CsvListing)->Unit(benchmark::kMillisecond);

void BM_HtmlListingAsOnePage(benchmark::State& state)
{
    for (auto _ : state) {
        TQRHTMLDocumentFilter filter(QString{});
        // With rowsPerPage equal to kRows, NewPage happens only at row 0 and EndPage only at row
        // 9,999.
        Listing(filter, kRows);
        benchmark::DoNotOptimize(filter.MemoryStream()->Size());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_HtmlListingAsOnePage)->Unit(benchmark::kMillisecond);

void BM_TextListing(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("listing.txt"));
    for (auto _ : state) {
        TQRAsciiExportFilter filter(path);
        Listing(filter, 50);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_TextListing)->Unit(benchmark::kMillisecond);

}  // namespace
