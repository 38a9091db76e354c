// The session: database names ("aliases") from the alias files, one open
// connection per name, and what the catalogue says about tables, columns and
// indexes. A name that is not configured but names an existing file opens it
// as SQLite.
#pragma once

#include "framework/core/component.h"

#include <QSqlDatabase>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QSqlError;

namespace lum {

class TFieldDefs;
class TIndexDefs;
class TRowReader;
class TStrings;
struct TSqlStatement;

// One configured database name: a section of an alias file.
struct TAlias {
    QString name;
    QString driver;    // QSQLITE or QPSQL
    QString database;  // file path for SQLite, database name for PostgreSQL
    QString host;
    int port = 0;
    QString user;
};

// One connection, and it only reads: SQLite opens the file read-only, in
// query-only mode and with an authorizer that denies whatever would write;
// on PostgreSQL every transaction is read-only, report queries run inside one
// that is always rolled back, so nothing they do persists.
class TDatabase : public TComponent {
    LUM_OBJECT(TDatabase, TComponent)
public:
    explicit TDatabase(TComponent* owner);
    ~TDatabase() override;

    const QString& DatabaseName() const { return alias_.name; }
    const TAlias& Alias() const { return alias_; }
    void SetAlias(const TAlias& alias);  // closes first
    bool IsSQLite() const { return alias_.driver.compare(QLatin1String("QSQLITE"), Qt::CaseInsensitive) == 0; }

    bool Connected() const;
    void Open();  // EDBEngineError with the driver's text when the connection fails
    void Close();
    QSqlDatabase Connection();  // opens on first use

    // Catalogue. System tables are the engine's own (sqlite_*, pg_catalog).
    QStringList TableNames(bool systemTables);
    // Columns with declared types, sizes and "required"; EDBEngineError for a
    // table that does not exist.
    void GetFieldDefs(const QString& tableName, TFieldDefs* defs);
    // Indexes with their fields in order; the primary index first.
    void GetIndexDefs(const QString& tableName, TIndexDefs* defs);
    // The columns a SELECT gives, without running it (SQLite); other engines
    // run it with no rows.
    void DescribeQuery(const TSqlStatement& statement, TFieldDefs* defs);

    // ---- reading rows (row_reader.cpp)

    // A forward reader over the rows of a report query, reading ahead in
    // blocks of blockRows; errors of the statement show here.
    std::unique_ptr<TRowReader> OpenReader(const TSqlStatement& statement, int blockRows);
    // The number of rows the statement gives, counted by the database.
    int64_t CountRows(const TSqlStatement& statement);
    // Runs fn where its failure cannot disturb the readers already open: on
    // PostgreSQL inside a savepoint of the open read-only transaction. With
    // needTransaction (report text), fn always runs inside that transaction,
    // begun for it when none is open and rolled back once no reader needs it.
    void RunGuarded(const std::function<void()>& fn, bool needTransaction);
    // The statement with its values written in as literals of the engine.
    QString InlineStatement(const TSqlStatement& statement);

    // The driver's text of an error, as an exception.
    [[noreturn]] static void RaiseError(const QSqlError& error, const QString& context = QString());

private:
    friend class TRowReader;
    friend class TCursorRowReader;
    // Statements of the read-only transaction; errors are raised.
    void Control(const QString& sql);
    void EndTransactionWhenIdle();
    // A cursor failed and took the transaction with it: every reader of the
    // transaction is gone.
    void TransactionLost();
    // The connection closes: readers let go of their queries.
    void ReleaseReaders();

    QString connectionName_;
    TAlias alias_;
    std::vector<TRowReader*> readers_;
    int openCursors_ = 0;  // PostgreSQL cursors in the read-only transaction
    bool inTransaction_ = false;
    int cursorSerial_ = 0;
};

class TSession : public TComponent {
    LUM_OBJECT(TSession, TComponent)
public:
    explicit TSession(TComponent* owner = nullptr);
    ~TSession() override;

    // The alias files in the order they are read; a later file overrides an
    // earlier one name by name.
    static QStringList AliasFiles();
    std::vector<TAlias> Aliases() const;
    bool FindAlias(const QString& name, TAlias& alias) const;
    // A database name for this process only, taking precedence over the
    // configured ones; a database already opened under that name is closed
    // and follows the new definition when it opens again.
    void AddAlias(const TAlias& alias);

    void GetDatabaseNames(TStrings* list) const;
    // Table names of a database; pattern as "*.*" or "cust*" (without regard to
    // case); extensions mean nothing here and are accepted for the callers.
    void GetTableNames(const QString& databaseName, const QString& pattern, bool extensions, bool systemTables,
                       TStrings* list);

    TDatabase* FindDatabase(const QString& name) const;  // an open or opened-before database; nullptr when none
    TDatabase* OpenDatabase(const QString& name);        // EDatabaseError "Unknown database: %s"
    void CloseDatabase(const QString& name);

    // Where the sample database is looked for, first match wins.
    static QString SampleDatabasePath();

    void Notification(TComponent* component, TOperation operation) override;

private:
    std::vector<TDatabase*> databases_;
    std::vector<TAlias> added_;
};

// The default session, made on first use and freed when the application ends.
TSession* Session();

}  // namespace lum
