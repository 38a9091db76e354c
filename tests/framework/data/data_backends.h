// The databases the data-set tests run against: the small fixture loaded into
// a temporary SQLite file, and into a PostgreSQL database on a test server
// (the one scripts/pg-test-server started, or one started here).
#pragma once

#include <QString>

namespace lum::test {

struct TBackend {
    QString name;          // "SQLite" or "PostgreSQL"
    QString databaseName;  // what a data set's DatabaseName is set to
    bool sqlite = false;
    QString skipReason;    // empty when usable
};

enum class TBackendKind { SQLite, PostgreSQL };

// Built on first use, once per process.
const TBackend& Backend(TBackendKind kind);

// Runs statements on the backend with a connection of its own (not the session's).
void ExecOn(TBackendKind kind, const QString& sql);

// The rows of a query run the same way, each row's values joined with "|".
QStringList QueryOn(TBackendKind kind, const QString& sql);

// What the database holds, to show that nothing changed: for SQLite a checksum
// of the file and the names of the files beside it, for PostgreSQL the tables
// with their row counts, the number of large objects and the sequences' values.
QString Fingerprint(TBackendKind kind);

}  // namespace lum::test
