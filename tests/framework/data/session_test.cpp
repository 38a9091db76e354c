/*
 * Tests how the session turns database names into connections: names read from an ini alias file
 * under XDG_DATA_HOME, names added at run time that override the file, one shared connection per
 * name matched without regard to case, and the messages given for unknown names and unreachable
 * servers. The SessionAliases tests write the alias file themselves, and TearDown removes it and
 * closes the databases they opened, so no definition or connection carries into the next test. The
 * catalogue tests run against both SQLite and PostgreSQL and read table names, column definitions
 * and indexes, and the columns of a query that has not run.
 */
#include "framework/core/strings.h"
#include "framework/data/data_error.h"
#include "framework/data/query.h"
#include "framework/data/session.h"
#include "framework/data/table.h"
#include "tests/framework/data/data_backends.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace lum {
namespace {

using test::Backend;
using test::TBackendKind;

// The parent folder is made first and an existing file is truncated; the ASSERT_TRUE returns only
// from WriteFile, so the calling test goes on and fails later.
void WriteFile(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

QString DataAliasFile()
{
    // A relative database in this file is resolved against its folder, as
    // NamesComeFromTheAliasFiles checks.
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/qrlumeno/qrlumeno.aliases.ini");
}

// Alias files are read at each request; each test writes the data-folder file
// and leaves the user's file to the PostgreSQL backend.
class SessionAliases : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Closing every name the tests open keeps a later test from finding a database still
        // connected under an old definition.
        QFile::remove(DataAliasFile());
        for (const char* n : {"Shop", "Other", "Nowhere", "RunTimeShop"})
            Session()->CloseDatabase(QString::fromLatin1(n));
    }
};

TEST_F(SessionAliases, NamesComeFromTheAliasFiles)
{
    const QString sqlite = Backend(TBackendKind::SQLite).databaseName;
    // The text holds a ';' comment line, Shop with a driver and the SQLite test file, Other with
    // no Driver key, and Bad with a driver not available here.
    WriteFile(DataAliasFile(),
              QStringLiteral("; shared names\n[Shop]\nDriver=QSQLITE\nDatabase=%1\n\n[Other]\nDatabase=other.db\n"
                             "[Bad]\nDriver=QODBC\n")
                  .arg(sqlite));
    TStringList names;
    Session()->GetDatabaseNames(&names);
    EXPECT_GE(names.IndexOf(QStringLiteral("Shop")), 0);
    EXPECT_GE(names.IndexOf(QStringLiteral("Other")), 0);
    EXPECT_LT(names.IndexOf(QStringLiteral("Bad")), 0) << "a driver this build does not speak";

    TAlias other;
    // The lookup ignores case: "other" finds the section [Other].
    ASSERT_TRUE(Session()->FindAlias(QStringLiteral("other"), other));
    // Other names no driver, yet its alias reports QSQLITE.
    EXPECT_EQ(other.driver, QStringLiteral("QSQLITE"));
    // A relative file is found beside the alias file.
    EXPECT_EQ(other.database, QFileInfo(DataAliasFile()).absolutePath() + QStringLiteral("/other.db"));

    TTable t(nullptr);
    // "SHOP" reaches the alias Shop, whose customers table holds three rows.
    t.SetDatabaseName(QStringLiteral("SHOP"));
    t.SetTableName(QStringLiteral("customers"));
    t.Open();
    EXPECT_EQ(t.RecordCount(), 3);
}

TEST_F(SessionAliases, NamesAddedAtRunTimeOverrideTheFilesAndRepointAnOpenDatabase)
{
    const QString sqlite = Backend(TBackendKind::SQLite).databaseName;
    // The file points at a path that does not exist, so opening succeeds only if the run-time
    // alias wins.
    WriteFile(DataAliasFile(), QStringLiteral("[RunTimeShop]\nDatabase=/no/such/folder/shop.db\n"));
    Session()->AddAlias({QStringLiteral("RunTimeShop"), QStringLiteral("QSQLITE"), sqlite, {}, 0, {}});
    TAlias found;
    ASSERT_TRUE(Session()->FindAlias(QStringLiteral("runtimeshop"), found));
    EXPECT_EQ(found.database, sqlite);

    TTable t(nullptr);
    t.SetDatabaseName(QStringLiteral("RunTimeShop"));
    t.SetTableName(QStringLiteral("customers"));
    t.Open();
    EXPECT_EQ(t.RecordCount(), 3);
    // The table is closed, but the database stays open under the name; the next AddAlias must
    // repoint it.
    t.Close();

    // A new definition reaches the database already opened under the name.
    Session()->AddAlias(
        {QStringLiteral("RUNTIMESHOP"), QStringLiteral("QSQLITE"), QStringLiteral("/no/such/folder/x.db"), {}, 0, {}});
    // The repointed database names a missing file, so opening now fails.
    EXPECT_THROW(t.Open(), EDatabaseError);
    // A name of blanks is refused.
    EXPECT_THROW(Session()->AddAlias({QStringLiteral(" "), QStringLiteral("QSQLITE"), sqlite, {}, 0, {}}),
                 EDatabaseError);
}

TEST_F(SessionAliases, OneConnectionPerName)
{
    WriteFile(DataAliasFile(), QStringLiteral("[Shop]\nDatabase=%1\n").arg(Backend(TBackendKind::SQLite).databaseName));
    // Both calls give the same TDatabase because names match without regard to case; FindDatabase
    // then returns it by a third spelling. This Shop names no Driver, yet it connects to the
    // SQLite file.
    TDatabase* a = Session()->OpenDatabase(QStringLiteral("Shop"));
    TDatabase* b = Session()->OpenDatabase(QStringLiteral("shop"));
    EXPECT_EQ(a, b);
    EXPECT_TRUE(a->Connected());
    EXPECT_EQ(Session()->FindDatabase(QStringLiteral("SHOP")), a);
}

TEST_F(SessionAliases, UnknownNamesAndUnreachableServersFailWithAMessage)
{
    try {
        Session()->OpenDatabase(QStringLiteral("NoSuchDatabase"));
        // Reached only when no exception was thrown; ADD_FAILURE marks the test failed and goes
        // on.
        ADD_FAILURE();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unknown database: NoSuchDatabase"));
    }
    TQuery q(nullptr);
    // A database name that is a path to a missing file fails to open as well.
    q.SetDatabaseName(QStringLiteral("/no/such/file.db"));
    q.SQL()->SetText(QStringLiteral("SELECT 1"));
    EXPECT_THROW(q.Open(), EDatabaseError);

    // A Host starting with '/' is taken by libpq as a Unix socket folder, here one that does not
    // exist.
    WriteFile(DataAliasFile(),
              QStringLiteral(
                  "[Nowhere]\nDriver=QPSQL\nDatabase=x\nHost=/nonexistent-lumeno-socket\nPort=5999\nUser=nobody\n"));
    try {
        Session()->OpenDatabase(QStringLiteral("Nowhere"));
        ADD_FAILURE() << "connected to nowhere";
    } catch (const EDBEngineError& e) {
        // The driver's own text names the socket it could not reach.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("nonexistent-lumeno-socket"))) << e.Message().toStdString();
    }
}

TEST(SampleDatabase, LumenoDemoPointsAtTheBuiltSample)
{
    // An empty sample path means the sample was not built, and the test is skipped rather than
    // failed.
    if (TSession::SampleDatabasePath().isEmpty())
        GTEST_SKIP() << "the sample database has not been built (samples/ target)";
    TStringList names;
    Session()->GetDatabaseNames(&names);
    EXPECT_GE(names.IndexOf(QStringLiteral("LumenoDemo")), 0);
    TTable customers(nullptr);
    customers.SetDatabaseName(QStringLiteral("LumenoDemo"));
    customers.SetTableName(QStringLiteral("customers"));
    customers.Open();
    EXPECT_GT(customers.RecordCount(), 50);
    // The employees' notes are declared TEXT: a string field reports can name.
    TTable employees(nullptr);
    employees.SetDatabaseName(QStringLiteral("LumenoDemo"));
    employees.SetTableName(QStringLiteral("employees"));
    employees.Open();
    EXPECT_EQ(employees.FieldByName(QStringLiteral("notes"))->ClassName(), QStringLiteral("TStringField"));
}

// ---- catalogue, on both engines

class Catalogue : public test::BackendTest {};

TEST_P(Catalogue, TableNamesWithAndWithoutSystemTables)
{
    TStringList list;
    // The last flag leaves out the engine's system tables; the names come back sorted.
    Session()->GetTableNames(database_, QStringLiteral("*.*"), false, false, &list);
    EXPECT_EQ(list.ToStringList(),
              (QStringList{"categories", "customers", "empty_table", "items", "kinds", "many", "many_groups", "moments",
                           "notes", "one_row", "orders"}));
    // "C*" matches lower-case names, so the pattern ignores case, and the list is refilled rather
    // than added to.
    Session()->GetTableNames(database_, QStringLiteral("C*"), false, false, &list);
    EXPECT_EQ(list.ToStringList(), (QStringList{"categories", "customers"}));
    // With system tables included, the engine's catalogue table appears beside the user tables.
    Session()->GetTableNames(database_, QStringLiteral("*"), false, true, &list);
    EXPECT_GE(list.IndexOf(sqlite_ ? QStringLiteral("sqlite_master") : QStringLiteral("pg_class")), 0);
    EXPECT_GE(list.IndexOf(QStringLiteral("orders")), 0);
}

TEST_P(Catalogue, ColumnDefinitionsCarryDeclaredTypesSizesAndKeys)
{
    struct Col {
        const char* name;
        TFieldType type;
        int size;
        bool required;
    };
    // Columns in table order; required marks the columns that must hold a value, and credit, a BCD
    // column, reports a size of 2.
    const Col expected[] = {{"id", ftInteger, 0, true},  {"name", ftString, 40, true}, {"city", ftString, 30, false},
                            {"since", ftDate, 0, false}, {"credit", ftBCD, 2, false},  {"active", ftBoolean, 0, false}};
    TTable t(nullptr);
    t.SetDatabaseName(database_);
    t.SetTableName(QStringLiteral("customers"));
    // The definitions are read from the catalogue without opening the table.
    t.FieldDefs()->Update();
    ASSERT_EQ(t.FieldDefs()->Count(), 6);
    for (int i = 0; i < 6; ++i) {
        const TFieldDef* d = t.FieldDefs()->Items(i);
        EXPECT_EQ(d->Name(), QString::fromLatin1(expected[i].name));
        EXPECT_EQ(d->DataType(), expected[i].type) << expected[i].name;
        EXPECT_EQ(d->Size(), expected[i].size) << expected[i].name;
        EXPECT_EQ(d->Required(), expected[i].required) << expected[i].name;
        EXPECT_FALSE(d->DeclaredType().isEmpty());
    }
}

TEST_P(Catalogue, IndexesListThePrimaryIndexFirst)
{
    struct Ix {
        const char* table;
        QStringList fields;  // per index, primary first, then by name
        QStringList secondaryNames;
    };
    // An index over several fields lists them joined by ';' in index order.
    const Ix cases[] = {
        {"customers", {"id", "city;name", "name"}, {"customers_by_city", "customers_by_name"}},
        {"items", {"order_id;line"}, {}},
        {"orders", {"id", "customer_id;order_date"}, {"orders_by_customer"}},
        {"empty_table", {"id"}, {}},
    };
    for (const Ix& c : cases) {
        TTable t(nullptr);
        t.SetDatabaseName(database_);
        t.SetTableName(QString::fromLatin1(c.table));
        t.IndexDefs()->Update();
        ASSERT_EQ(t.IndexDefs()->Count(), c.fields.size()) << c.table;
        EXPECT_TRUE(t.IndexDefs()->Items(0)->Options().Contains(ixPrimary)) << c.table;
        QStringList fields, names;
        for (int i = 0; i < t.IndexDefs()->Count(); ++i) {
            fields << t.IndexDefs()->Items(i)->Fields();
            // The primary index's name is not compared, only the names of the indexes after it.
            if (i > 0) {
                names << t.IndexDefs()->Items(i)->Name();
                EXPECT_FALSE(t.IndexDefs()->Items(i)->Options().Contains(ixPrimary));
            }
        }
        EXPECT_EQ(fields, c.fields) << c.table;
        EXPECT_EQ(names, c.secondaryNames) << c.table;
        TStringList indexNames;
        t.GetIndexNames(&indexNames);
        EXPECT_EQ(indexNames.Count(), c.fields.size());
    }
}

TEST_P(Catalogue, MissingTablesFailWithTheEnginesText)
{
    TTable t(nullptr);
    t.SetDatabaseName(database_);
    t.SetTableName(QStringLiteral("ghosts"));
    try {
        // Reading the definitions of a table that does not exist must raise the engine's error,
        // naming the table.
        t.FieldDefs()->Update();
        ADD_FAILURE();
    } catch (const EDBEngineError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("ghosts"))) << e.Message().toStdString();
    }
}

TEST_P(Catalogue, AClosedQueryKnowsItsColumnsWithoutRunning)
{
    // The last column overflows as soon as a row is computed.
    TQuery q(nullptr);
    q.SetDatabaseName(database_);
    // For a row with id 1, (1 - 9223372036854775807) - 2 is the smallest 64-bit integer, whose
    // absolute value has no 64-bit form, so running fails while describing does not, even with
    // :low unset.
    q.SQL()->SetText(
        QStringLiteral("SELECT id, name, abs(id - 9223372036854775807 - 2) AS boom FROM customers WHERE id > :low"));
    TStringList names;
    q.GetFieldNames(&names);
    EXPECT_EQ(names.ToStringList(), (QStringList{"id", "name", "boom"}));
    EXPECT_FALSE(q.Active());
    // The column types and sizes are checked only on SQLite.
    if (sqlite_) {
        EXPECT_EQ(q.FieldDefs()->Items(0)->DataType(), ftInteger);
        EXPECT_EQ(q.FieldDefs()->Items(1)->DataType(), ftString);
        EXPECT_EQ(q.FieldDefs()->Items(1)->Size(), 40);
    }
    // With the parameter set, Open runs the statement and meets the overflow as an engine error.
    q.ParamByName(QStringLiteral("low"))->SetAsInteger(0);
    EXPECT_THROW(q.Open(), EDBEngineError);
}

INSTANTIATE_TEST_SUITE_P(Backends, Catalogue, ::testing::Values(TBackendKind::SQLite, TBackendKind::PostgreSQL),
                         test::BackendName);

}  // namespace
}  // namespace lum
