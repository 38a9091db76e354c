// Opening and stepping through the 1,000,000 rows of big_table: rows per
// second and the process's peak memory, on the sample database (SQLite) and,
// when a PostgreSQL test server is given (LUM_TEST_PGHOST..., as
// scripts/pg-test-server prints them), on the same table loaded there. Data
// sets read in blocks, so the peak stays flat whatever the row count.
#include "bench/bench_support.h"
#include "framework/data/query.h"
#include "framework/data/session.h"
#include "framework/data/table.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>

namespace {

// Path of the SQLite database: the built sample database, or a file made by MakeBigTable in main.
QString gSqlite;
QString gPostgres;  // the database name of the loaded server, empty without one

// ru_maxrss is the highest resident size so far, not the current one. It never falls during a run,
// so each benchmark's figure includes the peaks of the benchmarks before it.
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
        q.exec(
            QStringLiteral("CREATE TABLE big_table (id INTEGER PRIMARY KEY, name VARCHAR(30) NOT NULL, amount FLOAT, "
                           "quantity INTEGER, created DATETIME, flag BOOLEAN)"));
        // The recursive CTE counts i from 1 to 1,000,000 and inserts one row per i. The name takes
        // five letters from position i % 26 + 1, so i = 3 gives "Row 3 defgh" and i = 25 gives
        // only "Row 25 z". Amount is NULL on every 101st row and otherwise a value from 0 to
        // 999.99. Flag alternates 1 and 0.
        q.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
            "INSERT INTO big_table SELECT i, 'Row ' || i || ' ' || substr('abcdefghijklmnopqrstuvwxyz', i % 26 + 1, "
            "5), "
            "CASE WHEN i % 101 = 0 THEN NULL ELSE (i * 7919 % 100000) / 100.0 END, i * 31 % 1000, "
            "datetime('2020-01-01', '+' || (i % 1461) || ' days', '+' || (i % 86400) || ' seconds'), i % 2 FROM n"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-make"));
    return path;
}

// The PostgreSQL test server's connection for database (its first one without).
QSqlDatabase PgAdmin(const QString& connection, const QString& database)
{
    // The host comes from LUM_TEST_PGHOST. Port, user and database fall back to 5432, "lumeno" and
    // "postgres" when their variables are unset.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
    db.setHostName(qEnvironmentVariable("LUM_TEST_PGHOST"));
    db.setPort(qEnvironmentVariable("LUM_TEST_PGPORT", QStringLiteral("5432")).toInt());
    db.setUserName(qEnvironmentVariable("LUM_TEST_PGUSER", QStringLiteral("lumeno")));
    db.setDatabaseName(database.isEmpty() ? qEnvironmentVariable("LUM_TEST_PGDATABASE", QStringLiteral("postgres"))
                                          : database);
    return db;
}

// The same table on the PostgreSQL test server, in a database of its own.
QString LoadPostgres()
{
    // Without a host there is no PostgreSQL run, and the empty result makes the PostgreSQL
    // benchmarks skip.
    if (qEnvironmentVariableIsEmpty("LUM_TEST_PGHOST"))
        return {};
    // The process id goes into the name so that runs at the same time do not share a database, for
    // example "lum_bench_4242".
    const QString name = QStringLiteral("lum_bench_%1").arg(QCoreApplication::applicationPid());
    bool loaded = false;
    {
        QSqlDatabase admin = PgAdmin(QStringLiteral("bench-pg-admin"), {});
        // The database is created over the admin connection. Because of the short-circuit, a
        // failure here stops every later step.
        loaded = admin.open() && QSqlQuery(admin).exec(QStringLiteral("CREATE DATABASE %1").arg(name));
        QSqlDatabase db = PgAdmin(QStringLiteral("bench-pg"), name);
        QSqlQuery q(db);
        // Same rows as the SQLite table, with generate_series in place of the recursive CTE. The
        // bigint cast keeps i * 7919 from overflowing a 32-bit integer (7,919,000,000 at the last
        // row). Flag becomes a boolean through i % 2 = 1. ANALYZE gives the planner statistics for
        // the new table.
        loaded = loaded && db.open() &&
            q.exec(QStringLiteral("CREATE TABLE big_table (id INTEGER PRIMARY KEY, name VARCHAR(30) NOT NULL, "
                                  "amount DOUBLE PRECISION, quantity INTEGER, created TIMESTAMP, flag BOOLEAN)")) &&
            q.exec(QStringLiteral(
                "INSERT INTO big_table SELECT i, 'Row ' || i || ' ' || substr('abcdefghijklmnopqrstuvwxyz', i % 26 + "
                "1, 5), "
                "CASE WHEN i % 101 = 0 THEN NULL ELSE (i::bigint * 7919 % 100000) / 100.0 END, i * 31 % 1000, "
                "timestamp '2020-01-01' + (i % 1461) * interval '1 day' + (i % 86400) * interval '1 second', i % 2 = 1 "
                "FROM generate_series(1, 1000000) i")) &&
            q.exec(QStringLiteral("ANALYZE big_table"));
        if (!loaded)
            std::fprintf(stderr, "PostgreSQL not loaded: %s\n",
                         qPrintable(q.lastError().text() + admin.lastError().text()));
        db.close();
        admin.close();
    }
    // Both connections are removed after the block, once their handles are gone.
    QSqlDatabase::removeDatabase(QStringLiteral("bench-pg"));
    QSqlDatabase::removeDatabase(QStringLiteral("bench-pg-admin"));
    if (!loaded)
        return {};
    // Registers the database under the alias "BenchPg" with the same host, port and user as
    // PgAdmin. The PostgreSQL benchmarks pass this alias as their database name.
    lum::Session()->AddAlias({QStringLiteral("BenchPg"), QStringLiteral("QPSQL"), name,
                              qEnvironmentVariable("LUM_TEST_PGHOST"),
                              qEnvironmentVariable("LUM_TEST_PGPORT", QStringLiteral("5432")).toInt(),
                              qEnvironmentVariable("LUM_TEST_PGUSER", QStringLiteral("lumeno"))});
    return name;
}

void DropPostgres(const QString& name)
{
    // The session's own connection is closed before the drop. WITH (FORCE) ends any connections
    // still open to the database.
    lum::Session()->CloseDatabase(QStringLiteral("BenchPg"));
    {
        QSqlDatabase admin = PgAdmin(QStringLiteral("bench-pg-admin"), {});
        if (admin.open())
            QSqlQuery(admin).exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        admin.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-pg-admin"));
}

// Each pass opens the data set, fetches the four fields after Open, reads every row and closes it
// again. Rows count across all passes, so the rate is total rows over total time. The sum goes to
// DoNotOptimize so the field reads cannot be dropped.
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
    // A process-wide peak, as PeakRssMiB explains.
    state.counters["peak_MiB"] = PeakRssMiB();
}

void TableOpenAndStep(benchmark::State& state, const QString& database)
{
    // Skipping marks only this benchmark as failed. RunBenchmarks still returns true, so a missing
    // server does not fail the run.
    if (database.isEmpty()) {
        state.SkipWithError("no such database");
        return;
    }
    // The table reads every column, while the query below reads the four the loop uses, in id
    // order.
    lum::TTable t(nullptr);
    t.SetDatabaseName(database);
    t.SetTableName(QStringLiteral("big_table"));
    StepAll(state, t);
}

void QueryOpenAndStep(benchmark::State& state, const QString& database)
{
    if (database.isEmpty()) {
        state.SkipWithError("no such database");
        return;
    }
    lum::TQuery q(nullptr);
    q.SetDatabaseName(database);
    q.SQL()->SetText(QStringLiteral("SELECT id, name, amount, created FROM big_table ORDER BY id"));
    StepAll(state, q);
}

void BM_TableOpenAndStep1M(benchmark::State& state) { TableOpenAndStep(state, gSqlite); }
BENCHMARK(BM_TableOpenAndStep1M)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QueryOpenAndStep1M(benchmark::State& state) { QueryOpenAndStep(state, gSqlite); }
BENCHMARK(BM_QueryOpenAndStep1M)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PgTableOpenAndStep1M(benchmark::State& state)
{
    // Passes the alias rather than the database name, or an empty name so the run skips.
    TableOpenAndStep(state, gPostgres.isEmpty() ? QString() : QStringLiteral("BenchPg"));
}
BENCHMARK(BM_PgTableOpenAndStep1M)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PgQueryOpenAndStep1M(benchmark::State& state)
{
    QueryOpenAndStep(state, gPostgres.isEmpty() ? QString() : QStringLiteral("BenchPg"));
}
BENCHMARK(BM_PgQueryOpenAndStep1M)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    // Empty when no sample database was built. The temporary directory lives until main returns,
    // so a made file lasts the whole run.
    gSqlite = lum::TSession::SampleDatabasePath();
    if (gSqlite.isEmpty())
        gSqlite = MakeBigTable(tmp.path());
    if (gSqlite.isEmpty()) {
        std::fprintf(stderr, "no database for the benchmark\n");
        return 1;
    }
    // The PostgreSQL copy is loaded once, before any benchmark runs.
    gPostgres = LoadPostgres();
    const bool ran = lum::bench::RunBenchmarks(argc, argv);
    // The database is dropped whenever it was loaded, even if the run stopped on an unknown
    // argument.
    if (!gPostgres.isEmpty())
        DropPostgres(gPostgres);
    return ran ? 0 : 1;
}
