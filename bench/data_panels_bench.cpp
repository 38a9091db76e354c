// The data viewer on the 1,000,000 rows of big_table: the time from making
// the viewer to its first painted rows, and the memory the viewer takes
// above what the open data set holds itself. The grid reads rows as the
// view scrolls, so neither grows with the row count.
#include "bench/bench_support.h"
#include "designer/ui/data_panels/data_set_model.h"
#include "designer/ui/data_panels/show_data_dialog.h"
#include "framework/data/session.h"
#include "framework/data/table.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>

namespace {

QString gDatabase;
QString gTable;

// The resident memory of the process now, in MiB.
double RssMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

void BM_ShowDataFirstPaintedRows1M(benchmark::State& state)
{
    lum::TTable table(nullptr);
    table.SetDatabaseName(gDatabase);
    table.SetTableName(gTable);
    table.Open();
    table.First();
    double above = 0;
    int rows = 0;
    for (auto _ : state) {
        const double before = RssMiB();
        lum::TfrmShowData dialog(&table);
        dialog.show();
        // The view asks for its first rows once its layout runs.
        for (int i = 0; i < 100 && dialog.ModelOf(0)->rowCount() == 0; ++i)
            QApplication::processEvents();
        QTableView* grid = dialog.Grids().back();
        const QPixmap painted = grid->grab();
        benchmark::DoNotOptimize(painted.cacheKey());
        rows = dialog.ModelOf(0)->rowCount();
        above = std::max(above, RssMiB() - before);
    }
    state.counters["MiB_above_data_set"] = above;
    state.counters["rows_known"] = rows;
    table.Close();
}
BENCHMARK(BM_ShowDataFirstPaintedRows1M)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    lum::bench::DefaultToOffscreen();
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    gDatabase = lum::TSession::SampleDatabasePath();
    gTable = QStringLiteral("big_table");
    if (gDatabase.isEmpty()) {
        gTable = QStringLiteral("Big");
        gDatabase =
            lum::bench::MakeListTable(tmp.path() + QStringLiteral("/big.db"), gTable, QStringLiteral("Row"), 1000000);
    }
    if (gDatabase.isEmpty()) {
        std::fprintf(stderr, "no database for the benchmark\n");
        return 1;
    }
    return lum::bench::RunBenchmarks(argc, argv) ? 0 : 1;
}
