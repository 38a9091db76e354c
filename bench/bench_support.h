// Helpers shared by the benchmark programs.
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace lum::bench {

// Painting needs no display: offscreen unless the caller chose a platform.
inline void DefaultToOffscreen()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

// Runs the benchmarks the command line selects; false for an unknown argument.
inline bool RunBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return true;
}

// A new SQLite file at path with table (Id INTEGER, Name VARCHAR(30),
// Amount FLOAT) of rows rows: Id i, Name "<namePrefix> i", Amount i * 1.25.
// The path, or empty when the file cannot be made.
inline QString MakeListTable(const QString& path, const QString& table, const QString& namePrefix, int rows)
{
    const QString connection = QStringLiteral("bench-list-table");
    bool made = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            made = q.exec(QStringLiteral("CREATE TABLE %1 (Id INTEGER, Name VARCHAR(30), Amount FLOAT)").arg(table));
            db.transaction();
            q.prepare(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?)").arg(table));
            for (int i = 1; made && i <= rows; ++i) {
                q.addBindValue(i);
                q.addBindValue(QStringLiteral("%1 %2").arg(namePrefix).arg(i));
                q.addBindValue(i * 1.25);
                made = q.exec();
            }
            db.commit();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return made ? path : QString();
}

}  // namespace lum::bench
