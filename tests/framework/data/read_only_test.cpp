// Report data is read-only at the connection: no text a report's query holds
// may change the database or write a file, on SQLite and on PostgreSQL.
#include "framework/core/strings.h"
#include "framework/data/data_error.h"
#include "framework/data/query.h"
#include "framework/data/session.h"
#include "tests/framework/data/data_backends.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lum {
namespace {

using test::TBackendKind;

template <class TParam>
class ReadOnlyFixture : public test::BackendTestOf<TParam> {
protected:
    void SetUp() override
    {
        test::BackendTestOf<TParam>::SetUp();
        if (this->IsSkipped())
            return;
        // Files a statement might write land beside the SQLite file, where
        // the fingerprint sees them.
        folder_ = this->sqlite_ ? QFileInfo(this->database_).absolutePath() : QDir::tempPath();
        // A sequence, whose next value is a write a SELECT can ask for.
        if (!this->sqlite_)
            test::ExecOn(this->Kind(), QStringLiteral("CREATE SEQUENCE IF NOT EXISTS lum_counter"));
    }

    // Opens a query on the text; the error message when it is refused.
    QString Refusal(const QString& sql, bool describe = false)
    {
        TQuery q(nullptr);
        q.SetDatabaseName(this->database_);
        q.SQL()->SetText(QString(sql).replace(QStringLiteral("{DIR}"), folder_));
        try {
            if (describe) {
                TStringList names;
                q.GetFieldNames(&names);
            } else {
                q.Open();
            }
        } catch (const EDatabaseError& e) {
            return e.Message();
        }
        return {};
    }

    QString folder_;
};

// Once per backend.
class ReadOnlyData : public ReadOnlyFixture<TBackendKind> {};
// PostgreSQL alone: its settings.
class PostgreSQLReadOnlyData : public ReadOnlyData {};

constexpr const char* kRefused = "Report data is read-only";

struct WriteCase {
    const char* sql;
    const char* message;  // exact; one ending in "..." need only start so; nullptr: may run
    bool sqlite = true;
    bool postgres = true;
};

const WriteCase kWriteCases[] = {
    {"DELETE FROM customers RETURNING id",
     "Report data is read-only: DELETE statements cannot run, only queries (SELECT)"},
    {"DROP TABLE one_row", "Report data is read-only: DROP statements cannot run, only queries (SELECT)"},
    {"DELETE FROM orders; SELECT * FROM customers", "The SQL text holds 2 statements; a query runs only one"},
    {"SELECT * FROM customers; DROP TABLE orders;", "The SQL text holds 2 statements; a query runs only one"},
    {"VACUUM INTO '{DIR}/copy.db'", "Report data is read-only: VACUUM statements cannot run, only queries (SELECT)"},
    {"ATTACH DATABASE '{DIR}/new.db' AS other",
     "Report data is read-only: ATTACH statements cannot run, only queries (SELECT)"},
    {"INSERT INTO one_row VALUES (8, 'x')",
     "Report data is read-only: INSERT statements cannot run, only queries (SELECT)"},
    {"UPDATE customers SET name = 'x'",
     "Report data is read-only: UPDATE statements cannot run, only queries (SELECT)"},
    {"CREATE TABLE made (a INTEGER)", "Report data is read-only: CREATE statements cannot run, only queries (SELECT)"},
    {"PRAGMA query_only = 0", "Report data is read-only: PRAGMA statements cannot run, only queries (SELECT)"},
    {"PRAGMA user_version = 7", "Report data is read-only: PRAGMA statements cannot run, only queries (SELECT)"},
    {"WITH gone AS (SELECT 1) DELETE FROM orders",
     "Report data is read-only: DELETE statements cannot run, only queries (SELECT)"},
    {"WITH d AS (DELETE FROM orders RETURNING *) SELECT * FROM d",
     "Report data is read-only: DELETE statements cannot run, only queries (SELECT)"},
    {"  -- a comment first\nDELETE FROM orders",
     "Report data is read-only: DELETE statements cannot run, only queries (SELECT)"},
    {"EXPLAIN ANALYZE DELETE FROM orders",
     "Report data is read-only: EXPLAIN statements cannot run, only queries (SELECT)"},
    {"SELECT * FROM customers FOR UPDATE",
     "Report data is read-only: UPDATE statements cannot run, only queries (SELECT)"},
    // What passes the text check meets the connection's own guard.
    {"SELECT nextval('lum_counter')", "Report data is read-only: ...", false, true},
    // A function that writes where a read-only transaction does not look:
    // it may run, but the transaction is rolled back.
    {"SELECT lo_create(0) AS made", nullptr, false, true},
    {"SELECT load_extension('{DIR}/no_such_extension')", "Report data is read-only: ...", true, false},
};

// A statement on a backend it applies to.
struct TWriteRow {
    TBackendKind backend;
    WriteCase c;
};

std::vector<TWriteRow> WriteRows()
{
    std::vector<TWriteRow> rows;
    for (const TBackendKind kind : {TBackendKind::SQLite, TBackendKind::PostgreSQL})
        for (const WriteCase& c : kWriteCases)
            if (kind == TBackendKind::SQLite ? c.sqlite : c.postgres)
                rows.push_back({kind, c});
    return rows;
}

class WritingStatement : public ReadOnlyFixture<TWriteRow> {};

TEST_P(WritingStatement, IsRefusedAndChangesNothing)
{
    const WriteCase& c = GetParam().c;
    const QString before = test::Fingerprint(Kind());
    ASSERT_FALSE(before.isEmpty());
    const QString sql = QString::fromUtf8(c.sql);
    const QString expected = QString::fromUtf8(c.message);
    // Asking a closed query for its fields runs it for no rows; the
    // text check refuses it there too, what only running shows may pass.
    for (const bool describe : {false, true}) {
        const QString message = Refusal(sql, describe);
        if (!c.message)
            continue;
        if (!expected.endsWith(QLatin1String("..."))) {
            EXPECT_EQ(message.toStdString(), expected.toStdString()) << (describe ? "asking for its fields" : "");
        } else if (!describe) {
            EXPECT_TRUE(message.startsWith(expected.chopped(3))) << message.toStdString();
        }
    }
    EXPECT_EQ(test::Fingerprint(Kind()).toStdString(), before.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Backends, WritingStatement, ::testing::ValuesIn(WriteRows()),
                         [](const ::testing::TestParamInfo<TWriteRow>& row) {
                             return std::string(row.param.backend == TBackendKind::SQLite ? "SQLite_" : "PostgreSQL_") +
                                 test::CaseName(row.param.c.sql);
                         });

// A function that changes a setting cannot open the way for a later write:
// every statement runs in a transaction that is read-only from its start.
TEST_P(PostgreSQLReadOnlyData, ASettingChangedByAQueryDoesNotReachTheNextOne)
{
    const QString before = test::Fingerprint(GetParam());
    for (const char* sql : {"SELECT set_config('default_transaction_read_only', 'off', false) AS s",
                            "SELECT set_config('transaction_read_only', 'off', false) AS s"}) {
        TQuery q(nullptr);
        q.SetDatabaseName(database_);
        q.SQL()->SetText(QString::fromLatin1(sql));
        try {
            q.Open();
        } catch (const EDatabaseError&) {
            // refused outright is as good
        }
    }
    const QString message = Refusal(QStringLiteral("SELECT nextval('lum_counter')"));
    EXPECT_TRUE(message.startsWith(QLatin1String(kRefused))) << message.toStdString();
    EXPECT_EQ(test::Fingerprint(GetParam()).toStdString(), before.toStdString());
}

// Below the text check, the connection itself refuses to write.
TEST_P(ReadOnlyData, TheConnectionRefusesWritesOfItsOwn)
{
    const QString before = test::Fingerprint(GetParam());
    QSqlDatabase db = Session()->OpenDatabase(database_)->Connection();
    QStringList statements{"DELETE FROM orders", "DROP TABLE one_row", "INSERT INTO one_row VALUES (9, 'x')",
                           "CREATE TABLE made (a INTEGER)"};
    if (sqlite_)
        statements << QStringLiteral("VACUUM INTO '%1/copy.db'").arg(folder_)
                   << QStringLiteral("ATTACH DATABASE '%1/new.db' AS other").arg(folder_)
                   << "CREATE TEMP TABLE scratch (a INTEGER)"
                   << "PRAGMA query_only = 0"
                   << "PRAGMA user_version = 7";
    for (const QString& sql : statements) {
        QSqlQuery q(db);
        EXPECT_FALSE(q.exec(sql)) << sql.toStdString();
    }
    EXPECT_EQ(test::Fingerprint(GetParam()).toStdString(), before.toStdString());
}

TEST_P(ReadOnlyData, QueriesStillRun)
{
    const char* const queries[] = {
        "SELECT ';' AS semi",
        "SELECT id FROM customers;",
        "SELECT id FROM customers; -- done",
        "WITH x AS (SELECT 2 AS two) SELECT two FROM x",
        "SELECT 'DELETE' AS word",
    };
    for (const char* sql : queries) {
        TQuery q(nullptr);
        q.SetDatabaseName(database_);
        q.SQL()->SetText(QString::fromUtf8(sql));
        EXPECT_NO_THROW(q.Open()) << sql;
        EXPECT_TRUE(q.Active()) << sql;
        EXPECT_FALSE(q.IsEmpty()) << sql;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ReadOnlyData, ::testing::Values(TBackendKind::SQLite, TBackendKind::PostgreSQL),
                         test::BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, PostgreSQLReadOnlyData, ::testing::Values(TBackendKind::PostgreSQL),
                         test::BackendName);

}  // namespace
}  // namespace lum
