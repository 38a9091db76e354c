// The databases the data-set tests run against: the small fixture loaded into
// a temporary SQLite file, and into a PostgreSQL database on a test server
// (the one scripts/pg-test-server started, or one started here).
#pragma once

#include "framework/core/component.h"
#include "framework/data/query.h"
#include "framework/data/table.h"

#include <QString>

#include <gtest/gtest.h>

namespace lum::test {

struct TBackend {
    QString name;          // "SQLite" or "PostgreSQL"
    QString databaseName;  // what a data set's DatabaseName is set to
    bool sqlite = false;
    QString skipReason;  // empty when usable
};

enum class TBackendKind { SQLite, PostgreSQL };

// Built on first use, once per process.
const TBackend& Backend(TBackendKind kind);

// The backend a test's parameter names: the kind itself, or the `backend` of
// a case that applies to one backend.
inline TBackendKind BackendOf(TBackendKind kind) { return kind; }
template <class TParam>
requires requires(const TParam& p) { p.backend; }
TBackendKind BackendOf(const TParam& param) { return param.backend; }

// A test run once per backend (or per case and the backend it applies to),
// skipped where the backend is missing, with data sets made on a form of its
// own.
template <class TParam>
class BackendTestOf : public ::testing::TestWithParam<TParam> {
protected:
    TBackendKind Kind() const { return BackendOf(this->GetParam()); }

    void SetUp() override
    {
        const TBackend& b = Backend(Kind());
        if (!b.skipReason.isEmpty())
            GTEST_SKIP() << b.name.toStdString() << " tests skipped: " << b.skipReason.toStdString();
        database_ = b.databaseName;
        sqlite_ = b.sqlite;
        form_.Reset(new TComponent(nullptr));
    }

    TTable* Table(const QString& tableName)
    {
        auto* t = new TTable(form_.Get());
        t->SetDatabaseName(database_);
        t->SetTableName(tableName);
        return t;
    }
    TQuery* Query(const QString& sql)
    {
        auto* q = new TQuery(form_.Get());
        q->SetDatabaseName(database_);
        q->SQL()->SetText(sql);
        return q;
    }
    TDataSource* SourceOf(TDataSet* dataSet)
    {
        auto* s = new TDataSource(form_.Get());
        s->SetDataSet(dataSet);
        return s;
    }
    // Every row's value of one field, from the first row on.
    static QStringList Column(TDataSet* ds, const QString& field)
    {
        QStringList out;
        for (ds->First(); !ds->Eof(); ds->Next())
            out << ds->FieldByName(field)->AsString();
        return out;
    }

    QString database_;
    bool sqlite_ = false;
    TOwned<TComponent> form_;
};
using BackendTest = BackendTestOf<TBackendKind>;

// The test name suffix of a backend: "SQLite" or "PostgreSQL".
inline std::string BackendName(const ::testing::TestParamInfo<TBackendKind>& info)
{
    return info.param == TBackendKind::SQLite ? "SQLite" : "PostgreSQL";
}

// Runs statements on the backend with a connection of its own (not the session's).
void ExecOn(TBackendKind kind, const QString& sql);

// The rows of a query run the same way, each row's values joined with "|".
QStringList QueryOn(TBackendKind kind, const QString& sql);

// What the database holds, to show that nothing changed: for SQLite a checksum
// of the file and the names of the files beside it, for PostgreSQL the tables
// with their row counts, the number of large objects and the sequences' values.
QString Fingerprint(TBackendKind kind);

}  // namespace lum::test
