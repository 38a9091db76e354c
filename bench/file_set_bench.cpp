// The cost per file of a set of files written as one (the pages of an
// export), from 100 to 20,000 files in one folder: the road alone (small
// files, one folder scan, one sync, the renames) and the HTML page filter
// over a listing of 50 rows a page. Flat per-file cost is the target. Wall
// time counts: the one sync of the set is the file system's, so other
// writers' data on it makes the small sets dearer.
#include "bench/export_listing.h"
#include "export/ks_export_settings.h"
#include "export/ks_html_filter.h"
#include "framework/core/atomic_file_set.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace lum;

void PerFile(benchmark::State& state, double files)
{
    state.counters["s/file"] = benchmark::Counter(static_cast<double>(state.iterations()) * files,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Old files are present from the first iteration on, as for a run that is
// repeated into the same folder.
void BM_FileSet(benchmark::State& state)
{
    QTemporaryDir dir;
    const int files = static_cast<int>(state.range(0));
    const QByteArray page(4096, 'x');
    for (auto _ : state) {
        TAtomicFileSet set(dir.filePath(QStringLiteral("o.htm")));
        for (int n = 1; n <= files; ++n)
            set.Write(dir.filePath(QStringLiteral("o%1.htm").arg(n, 4, 10, QLatin1Char('0'))), page);
        set.Commit();
    }
    PerFile(state, files);
}
BENCHMARK(BM_FileSet)->Arg(100)->Arg(1000)->Arg(5000)->Arg(20000)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_HtmlPageFiles(benchmark::State& state)
{
    QTemporaryDir dir;
    const int pages = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TKsQRHTMLFilter filter(dir.filePath(QStringLiteral("listing.htm")));
        bench::ExportListing(filter, pages * bench::kListingRowsPerPage);
    }
    PerFile(state, pages);
}
BENCHMARK(BM_HtmlPageFiles)->Arg(100)->Arg(1000)->Arg(5000)->Arg(20000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
