// Opening and stepping through the 1,000,000 rows of the sample database's
// big_table: rows per second and the process's peak memory.
#include "framework/data/query.h"
#include "framework/data/session.h"
#include "framework/data/table.h"
#include "bench/bench_support.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>

namespace {

QString gDatabase;

double PeakRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

// Without a built sample database, make the same table in a temporary file.
QString MakeBigTable(const QString& dir)
{
    const QString path = dir + QStringLiteral("/big.db");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-make"));
        db.setDatabaseName(path);
        if (!db.open())
            return {};
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TABLE big_table (id INTEGER PRIMARY KEY, name VARCHAR(30) NOT NULL, amount FLOAT, "
                              "quantity INTEGER, created DATETIME, flag BOOLEAN)"));
        q.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
            "INSERT INTO big_table SELECT i, 'Row ' || i || ' ' || substr('abcdefghijklmnopqrstuvwxyz', i % 26 + 1, 5), "
            "CASE WHEN i % 101 = 0 THEN NULL ELSE (i * 7919 % 100000) / 100.0 END, i * 31 % 1000, "
            "datetime('2020-01-01', '+' || (i % 1461) || ' days', '+' || (i % 86400) || ' seconds'), i % 2 FROM n"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-make"));
    return path;
}

template <class DataSet>
void StepAll(benchmark::State& state, DataSet& ds)
{
    int64_t rows = 0;
    double sum = 0;
    for (auto _ : state) {
        ds.Open();
        lum::TField* id = ds.FieldByName(QStringLiteral("id"));
        lum::TField* name = ds.FieldByName(QStringLiteral("name"));
        lum::TField* amount = ds.FieldByName(QStringLiteral("amount"));
        lum::TField* created = ds.FieldByName(QStringLiteral("created"));
        for (ds.First(); !ds.Eof(); ds.Next()) {
            sum += id->AsInteger() + amount->AsFloat() + created->AsDateTime() + name->AsString().size();
            ++rows;
        }
        ds.Close();
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(rows);
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
    state.counters["peak_MiB"] = PeakRssMiB();
}

void BM_TableOpenAndStep1M(benchmark::State& state)
{
    lum::TTable t(nullptr);
    t.SetDatabaseName(gDatabase);
    t.SetTableName(QStringLiteral("big_table"));
    StepAll(state, t);
}
BENCHMARK(BM_TableOpenAndStep1M)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QueryOpenAndStep1M(benchmark::State& state)
{
    lum::TQuery q(nullptr);
    q.SetDatabaseName(gDatabase);
    q.SQL()->SetText(QStringLiteral("SELECT id, name, amount, created FROM big_table ORDER BY id"));
    StepAll(state, q);
}
BENCHMARK(BM_QueryOpenAndStep1M)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    gDatabase = lum::TSession::SampleDatabasePath();
    if (gDatabase.isEmpty())
        gDatabase = MakeBigTable(tmp.path());
    if (gDatabase.isEmpty()) {
        std::fprintf(stderr, "no database for the benchmark\n");
        return 1;
    }
    if (!lum::bench::RunBenchmarks(argc, argv))
        return 1;
    return 0;
}
