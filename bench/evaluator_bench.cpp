// Expression evaluation: a prepared five-operator expression over one data
// field, computed a million times, as a detail band does per record.
#include "engine/expr/evaluator.h"
#include "framework/data/session.h"
#include "framework/data/table.h"
#include "bench/bench_support.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace lum;

// Times one prepared expression read through a table field. A named SQLite connection first
// creates a file with one Orders row where Qty is 7, then closes and removes that connection. A
// TTable opens the file by path and is handed to the evaluator as its data set list. Each
// iteration takes Value() and adds up the result. After the loop the result is checked against the
// expected number and items processed are recorded.
void BM_EvaluateFiveOperatorsOverAField(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ev-bench"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TABLE Orders (Qty INTEGER)"));
        q.exec(QStringLiteral("INSERT INTO Orders VALUES (7)"));
        db.close();
    }
    // The connection is removed only after the block above has released its QSqlDatabase handle.
    QSqlDatabase::removeDatabase(QStringLiteral("ev-bench"));
    {
        TOwned<TTable> orders(new TTable(nullptr));
        orders->SetName(QStringLiteral("Orders"));
        orders->SetDatabaseName(path);
        orders->SetTableName(QStringLiteral("Orders"));
        orders->Open();
        TQRDataSetList list{orders.Get()};
        TQREvaluator evaluator;
        evaluator.SetDataSets(&list);
        // With Qty = 7 this is (7 * 2 + 1) * 3 - 4 / 5 = 45 - 0.8 = 44.2, so the check below
        // expects floating-point division.
        evaluator.Prepare(QStringLiteral("(Orders.Qty * 2 + 1) * 3 - 4 / 5"));
        double sum = 0;
        for (auto _ : state) {
            const TQREvValue v = evaluator.Value();
            sum += v.dblResult;
            benchmark::DoNotOptimize(sum);
        }
        // A tolerance of 1e-9 allows for binary rounding of 44.2.
        if (std::abs(evaluator.Value().dblResult - 44.2) > 1e-9)
            state.SkipWithError("wrong value");
        state.SetItemsProcessed(state.iterations());
    }
    // The database is closed only after the inner scope has destroyed the table and the evaluator.
    Session()->CloseDatabase(path);
}
// A fixed count of one million iterations, reported in nanoseconds per evaluation.
BENCHMARK(BM_EvaluateFiveOperatorsOverAField)->Iterations(1000000)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!lum::bench::RunBenchmarks(argc, argv))
        return 1;
    return 0;
}
