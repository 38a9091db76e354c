/*
 * Builds the two databases the data-set tests run against, once per process and only on first
 * request, and removes them after the last test. Backend() creates a TBackends object on first
 * call and registers it as a gtest global environment. MakeSqlite loads the fixture into a file in
 * a temporary directory. MakePostgres finds or starts a server, creates a database with its own
 * name, loads the fixture and appends an alias so the data layer can open it by name. When a
 * database cannot be opened or the server cannot be reached, the backend gets a skipReason, and
 * tests then skip it. ExecOn, QueryOn and Fingerprint each open a short-lived connection that is
 * separate from the session's.
 */
#include "tests/framework/data/data_backends.h"

#include "framework/data/session.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace lum::test {

namespace {

// How to reach the PostgreSQL server. startedHere marks a server that this process started, which
// TearDown then stops; dir is the argument the stop command receives.
struct TPgServer {
    QString host, port, user, adminDatabase, dir;
    bool startedHere = false;
};

// Reads the fixture and first replaces the type placeholders with each engine's spelling, then
// splits the text into statements. For example, `{X:0a}` becomes `X'0a'` on SQLite and
// `'\x0a'::bytea` on PostgreSQL.
QStringList FixtureStatements(bool sqlite)
{
    QString sql = QString::fromUtf8(ReadFileBytes(FixturePath(QStringLiteral("small.sql"))));
    sql.replace(QStringLiteral("{BLOB}"), sqlite ? QStringLiteral("BLOB") : QStringLiteral("BYTEA"));
    sql.replace(QStringLiteral("{MEMO}"), sqlite ? QStringLiteral("CLOB") : QStringLiteral("TEXT"));
    // The leading space is removed too, so on SQLite the column is left with no type at all.
    sql.replace(QStringLiteral(" {UNTYPED}"), sqlite ? QString() : QStringLiteral(" TEXT"));
    static const QRegularExpression hex(QStringLiteral(R"(\{X:([0-9a-f]*)\})"));
    sql.replace(hex, sqlite ? QStringLiteral("X'\\1'") : QStringLiteral("'\\x\\1'::bytea"));
    QStringList out;
    QString current;
    for (const QString& line : sql.split(QLatin1Char('\n'))) {
        // Comment and blank lines are dropped only between statements; inside a statement they
        // stay part of its text.
        if (current.isEmpty() && (line.trimmed().startsWith(QLatin1String("--")) || line.trimmed().isEmpty()))
            continue;
        current += line + QLatin1Char('\n');
        // A statement ends only at a line whose trimmed text ends in ';'. Any text after the last
        // such line is never returned.
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            // chopped(1) drops the closing ';' after the text is trimmed.
            out << current.trimmed().chopped(1);
            current.clear();
        }
    }
    return out;
}

// Each statement runs in a query of its own. The first failure throws with the statement and the
// driver's text, and the statements before it stay applied.
void ExecAll(QSqlDatabase& db, const QStringList& statements)
{
    for (const QString& s : statements) {
        QSqlQuery q(db);
        if (!q.exec(s))
            throw std::runtime_error(("fixture statement failed: " + s + "\n" + q.lastError().text()).toStdString());
    }
}

// The ready flags record that a backend was attempted, not that it worked. A backend is usable
// when its skipReason is empty.
class TBackends : public ::testing::Environment {
public:
    TBackend sqlite;
    TBackend pg;
    bool sqliteReady = false;
    bool pgReady = false;
    QString pgDatabase;
    TPgServer server;
    // Kept alive for the whole run, because QTemporaryDir deletes its directory when it is
    // destroyed.
    std::unique_ptr<QTemporaryDir> dir;

    void TearDown() override
    {
        // The session's connections go before their databases do.
        for (const TBackend* b : {&sqlite, &pg})
            if (!b->databaseName.isEmpty() && Session()->FindDatabase(b->databaseName))
                Session()->CloseDatabase(b->databaseName);
        // pgDatabase is cleared on every path that failed to create the database, so only a
        // database made here is dropped. FORCE ends connections that are still open to it.
        if (pgReady && !pgDatabase.isEmpty()) {
            {
                // The handle must go out of scope before removeDatabase, or Qt reports the
                // connection as still in use.
                QSqlDatabase db = AdminConnection();
                if (db.open())
                    QSqlQuery(db).exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgDatabase));
            }
            QSqlDatabase::removeDatabase(QStringLiteral("lum-test-admin"));
        }
        if (server.startedHere)
            QProcess::execute(QStringLiteral(LUM_SOURCE_DIR "/scripts/pg-test-server"),
                              {QStringLiteral("stop"), server.dir});
    }

    // Uses two named connections: one to the server's admin database for CREATE and DROP, and one
    // to a given database for loading the fixture. An existing connection is reused without being
    // opened, and its settings are applied again.
    QSqlDatabase AdminConnection(const QString& database = QString())
    {
        const QString name = database.isEmpty() ? QStringLiteral("lum-test-admin") : QStringLiteral("lum-test-fixture");
        QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                       : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(server.host);
        db.setPort(server.port.toInt());
        db.setUserName(server.user);
        db.setDatabaseName(database.isEmpty() ? server.adminDatabase : database);
        return db;
    }

    // sqliteReady is set first, so a failed attempt is not repeated. databaseName is set even
    // after an open failure, but skipReason then keeps tests away.
    void MakeSqlite()
    {
        sqliteReady = true;
        sqlite.name = QStringLiteral("SQLite");
        sqlite.sqlite = true;
        dir = std::make_unique<QTemporaryDir>();
        const QString path = dir->filePath(QStringLiteral("small.db"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lum-test-sqlite"));
            db.setDatabaseName(path);
            if (!db.open()) {
                sqlite.skipReason = db.lastError().text();
            } else {
                ExecAll(db, FixtureStatements(true));
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("lum-test-sqlite"));
        sqlite.databaseName = path;  // a file path opens as SQLite without an alias
    }

    // A host in LUM_TEST_PGHOST takes precedence, and the other settings have defaults. Otherwise
    // the start script runs with a limit of 120000 ms, and its `export KEY=value` lines fill in
    // the server. The error text is cut to 300 characters.
    bool FindServer(QString& why)
    {
        if (!qEnvironmentVariableIsEmpty("LUM_TEST_PGHOST")) {
            server.host = qEnvironmentVariable("LUM_TEST_PGHOST");
            server.port = qEnvironmentVariable("LUM_TEST_PGPORT", QStringLiteral("5432"));
            server.user = qEnvironmentVariable("LUM_TEST_PGUSER", QStringLiteral("lumeno"));
            server.adminDatabase = qEnvironmentVariable("LUM_TEST_PGDATABASE", QStringLiteral("postgres"));
            return true;
        }
        // No server given: try to start one for this process.
        QProcess p;
        p.start(QStringLiteral(LUM_SOURCE_DIR "/scripts/pg-test-server"), {QStringLiteral("start")});
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            why = QStringLiteral("no PostgreSQL test server could be started (%1)")
                      .arg(QString::fromUtf8(p.readAllStandardError()).trimmed().left(300));
            return false;
        }
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        // The dot does not match a newline, so each value runs to the end of its own line.
        static const QRegularExpression line(QStringLiteral(R"(export (\w+)=(.*))"));
        for (auto it = line.globalMatch(out); it.hasNext();) {
            const auto m = it.next();
            const QString k = m.captured(1), v = m.captured(2).trimmed();
            if (k == QLatin1String("LUM_TEST_PGHOST"))
                server.host = v;
            if (k == QLatin1String("LUM_TEST_PGPORT"))
                server.port = v;
            if (k == QLatin1String("LUM_TEST_PGUSER"))
                server.user = v;
            if (k == QLatin1String("LUM_TEST_PGDATABASE"))
                server.adminDatabase = v;
            if (k == QLatin1String("LUM_TEST_PGDIR"))
                server.dir = v;
        }
        // Set even when no host was parsed, so TearDown still stops the server.
        server.startedHere = true;
        return !server.host.isEmpty();
    }

    // pg.databaseName is the alias name that the data layer resolves, not the server-side
    // database.
    void MakePostgres()
    {
        pgReady = true;
        pg.name = QStringLiteral("PostgreSQL");
        pg.databaseName = QStringLiteral("LumTestPg");
        QString why;
        if (!FindServer(why)) {
            pg.skipReason = why;
            return;
        }
        // Built from the process id and a random number below 1000000, for example
        // lum_test_4242_17, so concurrent test processes don't collide.
        pgDatabase = QStringLiteral("lum_test_%1_%2")
                         .arg(QCoreApplication::applicationPid())
                         .arg(QRandomGenerator::global()->bounded(1000000));
        {
            QSqlDatabase admin = AdminConnection();
            if (!admin.open()) {
                pg.skipReason =
                    QStringLiteral("the PostgreSQL test server does not answer: ") + admin.lastError().text();
                pgDatabase.clear();
                return;
            }
            QSqlQuery q(admin);
            // template0 is needed because PostgreSQL refuses a new encoding that differs from
            // template1's.
            if (!q.exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(pgDatabase))) {
                pg.skipReason = q.lastError().text();
                pgDatabase.clear();
                return;
            }
        }
        {
            QSqlDatabase db = AdminConnection(pgDatabase);
            // Once the database exists, failures throw instead of skipping.
            if (!db.open())
                throw std::runtime_error(db.lastError().text().toStdString());
            ExecAll(db, FixtureStatements(false));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("lum-test-fixture"));
        // The data layer finds the database by name through the user's alias file.
        const QString configDir = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/QReportLumeno");
        QDir().mkpath(configDir);
        QFile f(configDir + QStringLiteral("/aliases.ini"));
        // Opened for appending, so every successful MakePostgres adds one more [LumTestPg]
        // section.
        if (!f.open(QIODevice::Append))
            throw std::runtime_error("cannot write the alias file");
        f.write(QStringLiteral("\n[LumTestPg]\nDriver=QPSQL\nDatabase=%1\nHost=%2\nPort=%3\nUser=%4\n")
                    .arg(pgDatabase, server.host, server.port, server.user)
                    .toUtf8());
    }
};

TBackends* gBackends = nullptr;

// Creates the environment on first call. The registration must happen before RUN_ALL_TESTS, which
// is why kRegistered calls it at static initialisation.
TBackends& Backends()
{
    if (!gBackends) {
        gBackends = new TBackends;
        ::testing::AddGlobalTestEnvironment(gBackends);  // gtest owns it from here
    }
    return *gBackends;
}

// Registered before the tests run, so TearDown cleans up after the last one.
const bool kRegistered = (Backends(), true);

}  // namespace

// Builds only the kind that is asked for; the other backend stays unbuilt.
const TBackend& Backend(TBackendKind kind)
{
    TBackends& b = Backends();
    if (kind == TBackendKind::SQLite) {
        if (!b.sqliteReady)
            b.MakeSqlite();
        return b.sqlite;
    }
    if (!b.pgReady)
        b.MakePostgres();
    return b.pg;
}

namespace {

// Runs fn with a connection of the test's own to the backend's database.
void WithConnection(TBackendKind kind, const std::function<void(QSqlDatabase&)>& fn)
{
    // For a skipped backend fn never runs, so ExecOn does nothing and QueryOn returns no rows. The
    // connection name is fixed and removed after each use, so these calls must not nest.
    const TBackend& backend = Backend(kind);
    if (!backend.skipReason.isEmpty())
        return;
    TBackends& b = Backends();
    const QString name = QStringLiteral("lum-test-exec");
    {
        // For PostgreSQL an invalid handle stands in until the QPSQL connection replaces it.
        QSqlDatabase db =
            kind == TBackendKind::SQLite ? QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name) : QSqlDatabase();
        if (kind == TBackendKind::SQLite) {
            db.setDatabaseName(backend.databaseName);
        } else {
            db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setHostName(b.server.host);
            db.setPort(b.server.port.toInt());
            db.setUserName(b.server.user);
            db.setDatabaseName(b.pgDatabase);
        }
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
        fn(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

}  // namespace

void ExecOn(TBackendKind kind, const QString& sql)
{
    WithConnection(kind, [&](QSqlDatabase& db) { ExecAll(db, {sql}); });
}

QStringList QueryOn(TBackendKind kind, const QString& sql)
{
    QStringList rows;
    WithConnection(kind, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        if (!q.exec(sql))
            throw std::runtime_error(("query failed: " + sql + "\n" + q.lastError().text()).toStdString());
        // Each row becomes its values joined with '|'; a NULL value becomes an empty string. For
        // example, the row (10, NULL) gives "10|".
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString();
            rows << values.join(QLatin1Char('|'));
        }
    });
    return rows;
}

QString Fingerprint(TBackendKind kind)
{
    const TBackend& backend = Backend(kind);
    if (!backend.skipReason.isEmpty())
        return {};
    // SHA-256 of the file, followed by the sorted names of every file in its directory, hidden
    // ones included, so a journal file left beside it changes the result.
    if (kind == TBackendKind::SQLite) {
        const QFileInfo file(backend.databaseName);
        const QByteArray sum =
            QCryptographicHash::hash(ReadFileBytes(file.absoluteFilePath()), QCryptographicHash::Sha256);
        return QString::fromLatin1(sum.toHex()) + QLatin1Char(' ') +
            file.absoluteDir().entryList(QDir::Files | QDir::Hidden, QDir::Name).join(QLatin1Char(','));
    }
    // One "table=count" entry per public table, in name order, such as "customers=3". Each count
    // query returns a single one-column row, so joining it yields just the number.
    QStringList out;
    for (const QString& table : QueryOn(kind,
                                        QStringLiteral("SELECT table_name FROM information_schema.tables "
                                                       "WHERE table_schema = 'public' ORDER BY 1")))
        out << table + QLatin1Char('=') +
                QueryOn(kind, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).join(QString());
    out << QStringLiteral("large objects=") +
            QueryOn(kind, QStringLiteral("SELECT count(*) FROM pg_largeobject_metadata")).join(QString());
    // last_value is NULL for a sequence that was never used, which shows as "unused".
    out << QueryOn(
        kind,
        QStringLiteral("SELECT sequencename || '=' || coalesce(last_value::text, 'unused') FROM pg_sequences "
                       "WHERE schemaname = 'public' ORDER BY 1"));
    return out.join(QLatin1Char(' '));
}

}  // namespace lum::test
