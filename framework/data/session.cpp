/*
 * Gives the data layer its database names, its read-only connections and its catalogue queries. A
 * TSession builds its alias list from the sample database, the alias files and AddAlias calls, in
 * that order, with a later entry replacing an earlier one of the same name. It makes one owned
 * TDatabase per name and opens it on request. A TDatabase opens with read-only settings: SQLite
 * gets read-only mode, query_only and an authorizer, and PostgreSQL gets read-only session
 * transactions. Its catalogue methods send their own statements through Run, which goes through
 * RunGuarded, and turn driver errors into EDBEngineError through RaiseError.
 */
#include "framework/data/session.h"

#include "framework/core/strings.h"
#include "framework/data/data_error.h"
#include "framework/data/field_defs.h"
#include "framework/data/row_reader.h"
#include "framework/data/sql_params.h"
#include "framework/data/sqlite_api.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <map>

namespace lum {

LUM_REGISTER(TDatabase)
LUM_REGISTER(TSession)

namespace {

// ---- alias files

QString EnvDir(const char* name, const QString& fallbackBelowHome)
{
    // An empty variable counts as unset, so the folder below the home directory is used.
    const QString v = qEnvironmentVariable(name);
    if (!v.isEmpty())
        return v;
    return QDir::homePath() + QLatin1Char('/') + fallbackBelowHome;
}

// applicationDirPath needs an application object, so without one the executable's folder is simply
// left out.
QString ExecutableDir() { return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString(); }

QStringList DataFolders()
{
    // The search order is the executable's folder, then the user data folder, then the install
    // folder when one was built in. Callers take the first existing file (sample database) or let
    // later alias files override earlier ones.
    QStringList out;
    if (const QString exe = ExecutableDir(); !exe.isEmpty())
        out << exe;
    out << EnvDir("XDG_DATA_HOME", QStringLiteral(".local/share")) + QStringLiteral("/qrlumeno");
#ifdef LUM_INSTALL_DATADIR
    out << QStringLiteral(LUM_INSTALL_DATADIR);
#endif
    return out;
}

// Sections of an INI file: name -> (key -> value), keys in lower case. Lines
// that are not "key=value" are skipped, so a damaged file gives what it can.
std::vector<std::pair<QString, std::map<QString, QString>>> ReadIni(const QString& path)
{
    // A key before any section header is dropped, because it has no section to go into. A repeated
    // key keeps its last value. A repeated section becomes a second entry, which Aliases then lets
    // override the first.
    std::vector<std::pair<QString, std::map<QString, QString>>> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    // 1 << 20 is 1,048,576 bytes; anything past that is ignored.
    const QByteArray bytes = f.read(1 << 20);  // an alias file is small; never read a huge one
    for (const QString& raw : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            out.push_back({line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // eq <= 0 skips lines with no '=' and lines whose key would be empty, such as "=value".
        if (eq <= 0 || out.empty())
            continue;
        out.back().second[line.left(eq).trimmed().toLower()] = line.mid(eq + 1).trimmed();
    }
    return out;
}

QString Quote(const QSqlDatabase& db, const QString& identifier)
{
    return db.driver()->escapeIdentifier(identifier, QSqlDriver::TableName);
}

// A catalogue statement of our own. On PostgreSQL the whole result is taken
// at once, so the statements that guard the open transaction can follow it.
QSqlQuery Run(TDatabase* database, QSqlDatabase& db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery q(db);
    // SQLite results are read forward-only. On PostgreSQL the query is not forward-only.
    q.setForwardOnly(database->IsSQLite());
    // RunGuarded is called with needTransaction false: catalogue statements need no read-only
    // transaction of their own. A failing exec or prepare raises inside fn, so the error passes
    // through the guard.
    database->RunGuarded(
        [&] {
            bool ok = false;
            if (values.isEmpty()) {
                ok = q.exec(sql);
            } else {
                ok = q.prepare(sql);
                if (ok) {
                    for (const QVariant& v : values)
                        q.addBindValue(v);
                    ok = q.exec();
                }
            }
            if (!ok)
                TDatabase::RaiseError(q.lastError());
        },
        false);
    return q;
}

// ---- SQLite statement description and the read-only guard

// The engine's text of an error; a refusal to write says why in the data
// layer's own terms.
QString EngineErrorText(const QString& text, const QString& code)
{
    // & 0xff keeps the low byte, so an extended SQLite result code compares as its primary code. A
    // code that is not a number, such as a PostgreSQL SQLSTATE, leaves isNumber false.
    bool isNumber = false;
    const int sqliteCode = code.toInt(&isNumber) & 0xff;
    // Callers with no native code pass an empty string, as DescribeSqlite does. For them only the
    // "not authorized" prefix can pick the first message.
    if ((isNumber && sqliteCode == 23) || text.startsWith(QLatin1String("not authorized")))  // the read-only authorizer
        return QStringLiteral("Report data is read-only: the statement is not allowed (%1)").arg(text);
    if ((isNumber && sqliteCode == 8) || code == QLatin1String("25006"))  // SQLITE_READONLY, read-only transaction
        return QStringLiteral("Report data is read-only: %1").arg(text);
    return text;
}

// What a statement on report data may do: read tables, call functions,
// recurse, and ask the catalogue pragmas. Everything else, writes, ATTACH
// (which VACUUM INTO uses too), transactions, temporary objects and pragmas
// that change settings, is denied while the statement is prepared.
int ReadOnlyAuthorizer(void*, int action, const char* arg1, const char* arg2, const char*, const char*)
{
    enum : int { kOk = 0, kDeny = 1 };
    enum : int { kPragma = 19, kRead = 20, kSelect = 21, kFunction = 31, kRecursive = 33 };
    // The authorizer runs while a statement is prepared, so a denied action makes prepare fail and
    // the statement never runs. Any action not listed, such as inserts, ATTACH or transaction
    // control, falls to kDeny.
    switch (action) {
    case kRead:
    case kSelect:
    case kRecursive: return kOk;
    // Functions are allowed by name, except load_extension, which is refused without regard to
    // case.
    case kFunction: return arg2 && qstricmp(arg2, "load_extension") == 0 ? kDeny : kOk;
    case kPragma: {
        static const char* const kCatalogue[] = {"table_info", "table_xinfo", "index_list",
                                                 "index_info", "index_xinfo", "foreign_key_list"};
        for (const char* name : kCatalogue)
            if (arg1 && qstricmp(arg1, name) == 0)
                return kOk;
        return kDeny;
    }
    default: return kDeny;
    }
}

// The connection reads only: opened read-only, query-only mode on (no
// statement may write), and the authorizer above for what still writes
// without touching this database's file (VACUUM INTO, ATTACH).
void MakeSqliteReadOnly(QSqlDatabase& db, const QString& name)
{
    QSqlQuery q(db);
    // query_only is set by a plain statement before the authorizer is installed.
    if (!q.exec(QStringLiteral("PRAGMA query_only = 1")))
        TDatabase::RaiseError(q.lastError(), QStringLiteral("%1: ").arg(name));
    q.finish();
    const TSqliteApi& api = SqliteApi();
    void* handle = SqliteHandle(db);
    // If the authorizer cannot be installed, opening fails, and Open's catch then closes the
    // connection. A connection with only query_only on is therefore never handed out.
    if (!api.setAuthorizer || !handle || api.setAuthorizer(handle, &ReadOnlyAuthorizer, nullptr) != 0)
        throw EDBEngineError(QStringLiteral("%1: the database cannot be opened read-only").arg(name));
}

// Prepares the statement without stepping it, so nothing runs. Returns false when the SQLite API
// or handle is unavailable, and DescribeQuery then falls back to a no-row run. A prepare error,
// including a refusal by the authorizer, is thrown.
bool DescribeSqlite(const QSqlDatabase& db, const QString& sql, TFieldDefs* defs)
{
    const TSqliteApi& api = SqliteApi();
    void* handle = SqliteHandle(db);
    if (!api.ok || !handle)
        return false;
    const QByteArray text = sql.toUtf8();
    void* stmt = nullptr;
    if (api.prepare(handle, text.constData(), static_cast<int>(text.size()), &stmt, nullptr) != 0) {
        const QString message = QString::fromUtf8(api.errmsg(handle));
        if (stmt)
            api.finalize(stmt);
        throw EDBEngineError(EngineErrorText(message, QString()));
    }
    // A successful prepare that gives no statement means the text held only whitespace or
    // comments.
    if (!stmt)
        throw EDBEngineError(QStringLiteral("The SQL text holds no statement"));
    const int n = api.columnCount(stmt);
    for (int i = 0; i < n; ++i) {
        const char* decl = api.columnDecltype(stmt, i);
        const QString declared = decl ? QString::fromUtf8(decl) : QString();
        // An expression column has no declared type: the driver tells its kind at Open.
        const TDeclaredType t = decl ? SqliteFieldTypeFromDeclared(declared) : TDeclaredType{};
        TFieldDef* def = defs->AddFieldDef(QString::fromUtf8(api.columnName(stmt, i)), t.type, t.size);
        def->SetDeclaredType(declared);
    }
    // Finalizing releases the statement on the success path; the error paths above finalize or
    // have nothing to free.
    api.finalize(stmt);
    return true;
}

QString WildcardPattern(const QString& pattern)
{
    const QString p = pattern.trimmed();
    if (p.isEmpty() || p == QLatin1String("*") || p == QLatin1String("*.*"))
        return {};
    return QRegularExpression::wildcardToRegularExpression(p);
}

// The default session that Session() makes on first use and FreeSession frees.
TSession* gSession = nullptr;

void FreeSession()
{
    if (gSession) {
        TSession* s = gSession;
        // Cleared before Free, so that from then on Session() no longer returns the object being
        // freed.
        gSession = nullptr;
        s->Free();
    }
}

}  // namespace

// ---- TDatabase

TDatabase::TDatabase(TComponent* owner) : TComponent(owner)
{
    // Each TDatabase gets its own Qt connection name ("lumeno-db-1", "lumeno-db-2", ...), so
    // several databases can be open side by side.
    static int serial = 0;
    connectionName_ = QStringLiteral("lumeno-db-%1").arg(++serial);
}

TDatabase::~TDatabase()
{
    // Readers let go of their queries before the connection they use is closed.
    ReleaseReaders();
    if (QSqlDatabase::contains(connectionName_)) {
        {
            QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connectionName_);
    }
}

void TDatabase::SetAlias(const TAlias& alias)
{
    // Closing first makes the next Open apply the new alias settings.
    Close();
    alias_ = alias;
}

bool TDatabase::Connected() const
{
    return QSqlDatabase::contains(connectionName_) && QSqlDatabase::database(connectionName_, false).isOpen();
}

void TDatabase::Open()
{
    if (Connected())
        return;
    if (!QSqlDatabase::contains(connectionName_)) {
        // The Qt connection is registered once per TDatabase. An invalid driver removes the failed
        // registration again, so a later Open tries afresh.
        QSqlDatabase added = QSqlDatabase::addDatabase(alias_.driver, connectionName_);
        if (!added.isValid()) {
            QSqlDatabase::removeDatabase(connectionName_);
            throw EDBEngineError(QStringLiteral("Driver not loaded: %1").arg(alias_.driver));
        }
    }
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    db.setDatabaseName(alias_.database);
    if (IsSQLite()) {
        // The data layer only reads; a missing file must not be created.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
    } else {
        db.setHostName(alias_.host);
        if (alias_.port > 0)
            db.setPort(alias_.port);
        db.setUserName(alias_.user);
        // A PostgreSQL connection attempt gives up after connect_timeout=10 seconds.
        db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    }
    if (!db.open())
        RaiseError(db.lastError(), QStringLiteral("%1: ").arg(alias_.name));
    try {
        if (IsSQLite()) {
            MakeSqliteReadOnly(db, alias_.name);
        } else {
            // Every transaction of this connection is read-only, whatever the server's default.
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY")))
                RaiseError(q.lastError(), QStringLiteral("%1: ").arg(alias_.name));
        }
    } catch (...) {
        // The connection is closed if making it read-only fails, so it is not left open without
        // those settings, and the error is rethrown.
        db.close();
        throw;
    }
}

void TDatabase::Close()
{
    ReleaseReaders();
    if (QSqlDatabase::contains(connectionName_))
        QSqlDatabase::database(connectionName_, false).close();
}

QSqlDatabase TDatabase::Connection()
{
    // Opens on each call; Open returns at once when the connection is already open.
    Open();
    return QSqlDatabase::database(connectionName_, false);
}

void TDatabase::RaiseError(const QSqlError& error, const QString& context)
{
    // The database's text is preferred, then the driver's, then a fixed text. The context prefix,
    // such as "Name: ", goes in front, and EngineErrorText may reword a read-only refusal.
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("Unknown database error");
    throw EDBEngineError(context + EngineErrorText(text, error.nativeErrorCode()));
}

QStringList TDatabase::TableNames(bool systemTables)
{
    QSqlDatabase db = Connection();
    QStringList names;
    if (IsSQLite()) {
        // sqlite_master does not list itself, so it is added by hand when system tables are asked
        // for.
        QSqlQuery q = Run(this, db, QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view')"));
        while (q.next()) {
            const QString name = q.value(0).toString();
            // Without system tables, names beginning with "sqlite_" in any case are dropped.
            if (systemTables || !name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
                names << name;
        }
        if (systemTables)
            names << QStringLiteral("sqlite_master");
    } else {
        // The bound value is systemTables, so pg_catalog relations are added only when it is true.
        // The relkinds taken are ordinary and partitioned tables, views and materialized views.
        QSqlQuery q =
            Run(this, db,
                QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                               "WHERE c.relkind IN ('r', 'v', 'p', 'm') AND (n.nspname = current_schema() OR (? AND "
                               "n.nspname = 'pg_catalog'))"),
                {QVariant(systemTables)});
        while (q.next())
            names << q.value(0).toString();
    }
    // Sorting first places equal names next to each other. removeDuplicates also removes repeats
    // that are not adjacent.
    names.sort(Qt::CaseInsensitive);
    names.removeDuplicates();
    return names;
}

void TDatabase::GetFieldDefs(const QString& tableName, TFieldDefs* defs)
{
    QSqlDatabase db = Connection();
    // The engine's own "no such table" text when the table is missing.
    Run(this, db, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(Quote(db, tableName)));
    defs->BeginUpdate();
    defs->Clear();
    // EndUpdate is called on both paths, so an error cannot leave defs in the middle of an update.
    try {
        if (IsSQLite()) {
            QString createSql;
            {
                // The CREATE text is read only to look for AUTOINCREMENT. The name matches without
                // regard to case.
                QSqlQuery q =
                    Run(this, db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ? COLLATE NOCASE"),
                        {tableName});
                if (q.next())
                    createSql = q.value(0).toString();
            }
            // table_info gives, per column, its name (1), declared type (2), notnull flag (3) and
            // position in the primary key (5), which is 0 when the column is not in the key.
            QSqlQuery q = Run(this, db, QStringLiteral("PRAGMA table_info(%1)").arg(Quote(db, tableName)));
            int pkCount = 0;
            struct Row {
                QString name, declared;
                bool notNull;
                int pk;
            };
            std::vector<Row> rows;
            while (q.next()) {
                rows.push_back(
                    {q.value(1).toString(), q.value(2).toString(), q.value(3).toInt() != 0, q.value(5).toInt()});
                if (rows.back().pk > 0)
                    ++pkCount;
            }
            // AUTOINCREMENT is found by a plain text search anywhere in the CREATE statement.
            const bool autoIncrement = createSql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
            for (const Row& r : rows) {
                TDeclaredType t = SqliteFieldTypeFromDeclared(r.declared);
                // Only a single-column integer key becomes ftAutoInc. Example: "id INTEGER PRIMARY
                // KEY AUTOINCREMENT" gives pkCount 1 and pk 1, so id is ftAutoInc. In a two-column
                // key pkCount is 2, so neither column is.
                if (autoIncrement && pkCount == 1 && r.pk == 1 && t.type == ftInteger)
                    t.type = ftAutoInc;
                // Key columns count as required even when not declared NOT NULL.
                TFieldDef* def = defs->AddFieldDef(r.name, t.type, t.size, r.notNull || r.pk > 0);
                def->SetDeclaredType(r.declared);
            }
        } else {
            QSqlQuery q =
                Run(this, db,
                    QStringLiteral(
                        "SELECT a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, "
                        "       coalesce(pg_get_expr(d.adbin, d.adrelid), '') "
                        "FROM pg_attribute a LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
                        "WHERE a.attrelid = to_regclass(?) AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum"),
                    {Quote(db, tableName)});
            while (q.next()) {
                const QString declared = q.value(1).toString();
                TDeclaredType t = FieldTypeFromDeclared(declared);
                // A default that starts with "nextval(" marks a sequence-fed integer column, which
                // becomes ftAutoInc.
                if (q.value(3).toString().startsWith(QLatin1String("nextval(")) && t.type == ftInteger)
                    t.type = ftAutoInc;
                TFieldDef* def = defs->AddFieldDef(q.value(0).toString(), t.type, t.size, q.value(2).toBool());
                def->SetDeclaredType(declared);
            }
        }
    } catch (...) {
        defs->EndUpdate();
        throw;
    }
    defs->EndUpdate();
}

void TDatabase::GetIndexDefs(const QString& tableName, TIndexDefs* defs)
{
    QSqlDatabase db = Connection();
    // Same probe as in GetFieldDefs: a missing table fails here, before defs is touched.
    Run(this, db, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(Quote(db, tableName)));
    struct Index {
        QString name;
        QStringList fields;
        TIndexOptions options;
    };
    std::vector<Index> found;
    if (IsSQLite()) {
        // index_list gives each index's name (1), unique flag (2) and origin (3). The origin "pk"
        // marks the primary key's index.
        QSqlQuery list = Run(this, db, QStringLiteral("PRAGMA index_list(%1)").arg(Quote(db, tableName)));
        std::vector<Index> raw;
        while (list.next()) {
            Index ix;
            ix.name = list.value(1).toString();
            if (list.value(2).toInt() != 0)
                ix.options.Include(ixUnique);
            if (list.value(3).toString() == QLatin1String("pk"))
                ix.options.Include(ixPrimary);
            raw.push_back(ix);
        }
        // The index list is read completely first, and each index's columns are then asked with a
        // statement of its own.
        for (Index& ix : raw) {
            QSqlQuery info = Run(this, db, QStringLiteral("PRAGMA index_info(%1)").arg(Quote(db, ix.name)));
            std::vector<std::pair<int, QString>> cols;
            while (info.next()) {
                // A negative column number is taken as an expression key. Its name is empty and it
                // is left out of fields.
                if (info.value(1).toInt() < 0)
                    ix.options.Include(ixExpression);
                cols.push_back({info.value(0).toInt(), info.value(2).toString()});
            }
            // Sorting by the sequence number (column 0) puts the fields in key order.
            std::sort(cols.begin(), cols.end());
            for (const auto& c : cols)
                if (!c.second.isEmpty())
                    ix.fields << c.second;
            found.push_back(ix);
        }
        // A rowid key ("id INTEGER PRIMARY KEY") has no index of its own.
        const bool hasPrimary =
            std::any_of(found.begin(), found.end(), [](const Index& i) { return i.options.Contains(ixPrimary); });
        if (!hasPrimary) {
            // The key's columns come from table_info instead, sorted by their key position.
            // Example: "id INTEGER PRIMARY KEY" gives an index "PRIMARY" with fields "id", marked
            // primary and unique.
            QSqlQuery q = Run(this, db, QStringLiteral("PRAGMA table_info(%1)").arg(Quote(db, tableName)));
            std::vector<std::pair<int, QString>> pk;
            while (q.next())
                if (q.value(5).toInt() > 0)
                    pk.push_back({q.value(5).toInt(), q.value(1).toString()});
            std::sort(pk.begin(), pk.end());
            if (!pk.empty()) {
                Index ix{QStringLiteral("PRIMARY"), {}, TIndexOptions{ixPrimary, ixUnique}};
                for (const auto& p : pk)
                    ix.fields << p.second;
                found.push_back(ix);
            }
        }
    } else {
        QSqlQuery q = Run(
            this, db,
            QStringLiteral(
                "SELECT i.relname, ix.indisprimary, ix.indisunique, "
                "       array_to_string(ARRAY(SELECT a.attname FROM unnest(ix.indkey::int2[]) WITH ORDINALITY "
                "k(attnum, ord) "
                "                             JOIN pg_attribute a ON a.attrelid = ix.indrelid AND a.attnum = k.attnum "
                "                             ORDER BY k.ord), ';'), "
                "       ix.indexprs IS NOT NULL "
                "FROM pg_index ix JOIN pg_class i ON i.oid = ix.indexrelid "
                "WHERE ix.indrelid = to_regclass(?)"),
            {Quote(db, tableName)});
        while (q.next()) {
            Index ix;
            ix.name = q.value(0).toString();
            if (q.value(1).toBool())
                ix.options.Include(ixPrimary);
            if (q.value(2).toBool())
                ix.options.Include(ixUnique);
            if (q.value(4).toBool())
                ix.options.Include(ixExpression);
            ix.fields = q.value(3).toString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
            found.push_back(ix);
        }
    }
    // The primary index comes first, then the rest by name without regard to case. stable_sort
    // keeps the found order for names that compare equal.
    std::stable_sort(found.begin(), found.end(), [](const Index& a, const Index& b) {
        const bool pa = a.options.Contains(ixPrimary);
        const bool pb = b.options.Contains(ixPrimary);
        if (pa != pb)
            return pa;
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    defs->BeginUpdate();
    defs->Clear();
    for (const Index& ix : found)
        defs->AddIndexDef(ix.name, ix.fields.join(QLatin1Char(';')), ix.options);
    defs->EndUpdate();
}

void TDatabase::DescribeQuery(const TSqlStatement& statement, TFieldDefs* defs)
{
    QSqlDatabase db = Connection();
    defs->BeginUpdate();
    defs->Clear();
    try {
        // On SQLite the statement is prepared with "?" markers and never run. Other engines, and
        // SQLite when the API is unavailable, take the branch below.
        if (!(IsSQLite() && DescribeSqlite(db, statement.TextWithMarkers(), defs))) {
            // No way to ask without running: run it for no rows, without values.
            TSqlStatement empty = statement;
            for (QVariant& v : empty.values)
                v = QVariant();
            // The statement is wrapped as a subquery with LIMIT 0, so it runs but returns no rows,
            // and only its columns are read.
            const QString sql = QStringLiteral("SELECT * FROM (%1) lum_describe LIMIT 0").arg(InlineStatement(empty));
            QSqlQuery q(db);
            // needTransaction is true because this runs report text: on PostgreSQL it runs inside
            // the read-only transaction.
            RunGuarded(
                [&] {
                    if (!q.exec(sql))
                        RaiseError(q.lastError());
                },
                true);
            const QSqlRecord rec = q.record();
            for (int i = 0; i < rec.count(); ++i)
                defs->AddFieldDef(rec.fieldName(i), ftUnknown);
        }
    } catch (...) {
        defs->EndUpdate();
        throw;
    }
    defs->EndUpdate();
}

// ---- TSession

TSession::TSession(TComponent* owner) : TComponent(owner) {}

TSession::~TSession() = default;  // the databases go with the owned components

void TSession::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // Any component being removed is erased from databases_, which keeps FindDatabase from
    // returning a freed database.
    if (operation == opRemove)
        databases_.erase(std::remove(databases_.begin(), databases_.end(), component), databases_.end());
}

QStringList TSession::AliasFiles()
{
    QStringList out;
    // One qrlumeno.aliases.ini per data folder, then the user config file last, so the user's file
    // has the final say.
    for (const QString& dir : DataFolders())
        out << dir + QStringLiteral("/qrlumeno.aliases.ini");
    out << EnvDir("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/QReportLumeno/aliases.ini");
    return out;
}

QString TSession::SampleDatabasePath()
{
    const QString file = QStringLiteral("lumeno_demo.db");
    QStringList candidates;
    for (const QString& dir : DataFolders())
        candidates << dir + QLatin1Char('/') + file;
#ifdef LUM_SAMPLES_BUILD_DIR
    candidates << QStringLiteral(LUM_SAMPLES_BUILD_DIR "/") + file;
#endif
    // The first candidate that exists as a file wins, returned as an absolute path.
    for (const QString& c : candidates)
        if (QFileInfo(c).isFile())
            return QFileInfo(c).absoluteFilePath();
    return {};
}

std::vector<TAlias> TSession::Aliases() const
{
    std::vector<TAlias> out;
    // A name already present, in any case, is replaced where it stands, so order follows first
    // appearance and content follows the last definition.
    const auto put = [&](const TAlias& a) {
        for (TAlias& existing : out)
            if (existing.name.compare(a.name, Qt::CaseInsensitive) == 0) {
                existing = a;
                return;
            }
        out.push_back(a);
    };
    // The sample database is there out of the box; a file may point it elsewhere.
    if (const QString sample = SampleDatabasePath(); !sample.isEmpty())
        put({QStringLiteral("LumenoDemo"), QStringLiteral("QSQLITE"), sample, {}, 0, {}});
    for (const QString& path : AliasFiles()) {
        // Relative SQLite paths are resolved against the alias file's own folder. Example:
        // "data/x.db" in ~/.config/QReportLumeno/aliases.ini becomes
        // ~/.config/QReportLumeno/data/x.db.
        const QString dir = QFileInfo(path).absolutePath();
        for (const auto& section : ReadIni(path)) {
            const auto& name = section.first;
            const auto& values = section.second;
            if (name.isEmpty())
                continue;
            const auto get = [&](const char* key) {
                const auto it = values.find(QLatin1String(key));
                return it == values.end() ? QString() : it->second;
            };
            TAlias a;
            a.name = name;
            // The driver compares in upper case, and an alias without one is SQLite.
            a.driver = get("driver").toUpper();
            if (a.driver.isEmpty())
                a.driver = QStringLiteral("QSQLITE");
            if (a.driver != QLatin1String("QSQLITE") && a.driver != QLatin1String("QPSQL"))
                continue;  // only the engines this build speaks
            a.database = get("database");
            if (a.driver == QLatin1String("QSQLITE") && !a.database.isEmpty() && QFileInfo(a.database).isRelative())
                a.database = dir + QLatin1Char('/') + a.database;
            a.host = get("host");
            // A missing or non-numeric port gives 0, which Open leaves unset.
            a.port = get("port").toInt();
            a.user = get("user");
            put(a);
        }
    }
    // Aliases added in this process come last and override every file.
    for (const TAlias& a : added_)
        put(a);
    return out;
}

void TSession::AddAlias(const TAlias& alias)
{
    // Only the name is checked, after trimming.
    if (alias.name.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("A database name may not be empty"));
    const auto same = [&](const TAlias& a) { return a.name.compare(alias.name, Qt::CaseInsensitive) == 0; };
    if (auto it = std::find_if(added_.begin(), added_.end(), same); it != added_.end())
        *it = alias;
    else
        added_.push_back(alias);
    // A database already made under this name is closed by SetAlias and reopens with the new
    // settings on its next Open.
    if (TDatabase* db = FindDatabase(alias.name))
        db->SetAlias(alias);
}

bool TSession::FindAlias(const QString& name, TAlias& alias) const
{
    // Aliases() reads the files anew on each call, so a changed alias file is seen at the next
    // lookup.
    for (const TAlias& a : Aliases())
        if (a.name.compare(name, Qt::CaseInsensitive) == 0) {
            alias = a;
            return true;
        }
    return false;
}

void TSession::GetDatabaseNames(TStrings* list) const
{
    QStringList names;
    for (const TAlias& a : Aliases())
        names << a.name;
    names.sort(Qt::CaseInsensitive);
    list->BeginUpdate();
    list->Clear();
    for (const QString& n : names)
        list->Add(n);
    list->EndUpdate();
}

void TSession::GetTableNames(const QString& databaseName, const QString& pattern, bool, bool systemTables,
                             TStrings* list)
{
    // OpenDatabase opens the database and throws for an unknown name.
    const QStringList names = OpenDatabase(databaseName)->TableNames(systemTables);
    // An empty, "*" or "*.*" pattern gives an empty rx, which matches every name. Otherwise the
    // wildcard becomes an anchored expression, so "cust*" matches "Customers".
    const QString rx = WildcardPattern(pattern);
    const QRegularExpression re(rx, QRegularExpression::CaseInsensitiveOption);
    list->BeginUpdate();
    list->Clear();
    for (const QString& n : names)
        if (rx.isEmpty() || re.match(n).hasMatch())
            list->Add(n);
    list->EndUpdate();
}

TDatabase* TSession::FindDatabase(const QString& name) const
{
    for (TDatabase* d : databases_)
        if (d->DatabaseName().compare(name, Qt::CaseInsensitive) == 0)
            return d;
    return nullptr;
}

TDatabase* TSession::OpenDatabase(const QString& name)
{
    TDatabase* db = FindDatabase(name);
    if (!db) {
        TAlias alias;
        if (!FindAlias(name, alias)) {
            // Not configured: a path to an existing file opens as SQLite.
            if (name.isEmpty() || !QFileInfo(name).isFile())
                throw EDatabaseError(QStringLiteral("Unknown database: %1").arg(name));
            // The name as given stays the alias name, so later lookups with the same text find
            // this database. The path is stored absolute.
            alias = {name, QStringLiteral("QSQLITE"), QFileInfo(name).absoluteFilePath(), {}, 0, {}};
        }
        // The session owns the new database, so it is freed with the session.
        db = new TDatabase(this);
        db->SetAlias(alias);
        databases_.push_back(db);
    }
    db->Open();
    return db;
}

void TSession::CloseDatabase(const QString& name)
{
    TDatabase* db = FindDatabase(name);
    if (!db)
        return;
    // A later OpenDatabase for this name builds a new TDatabase from the aliases.
    db->Free();  // leaves databases_ through Notification
}

TSession* Session()
{
    if (!gSession) {
        gSession = new TSession(nullptr);
        gSession->SetName(QStringLiteral("Session"));
        // The post routine is registered only when an application object exists; without one the
        // session is not freed automatically.
        if (QCoreApplication::instance())
            qAddPostRoutine(&FreeSession);
    }
    return gSession;
}

}  // namespace lum
