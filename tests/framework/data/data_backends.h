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

}  // namespace lum::test
