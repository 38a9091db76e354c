// Readers of report rows and the read-only transaction they share. SQLite
// steps one forward statement; a statement may stay open while others run on
// the same connection. PostgreSQL declares a server-side cursor inside a
// read-only transaction and fetches it a block at a time; each block is taken
// whole, so other statements (a detail's query) may run between two blocks.
// The transaction ends with a rollback once the last cursor closes.
#include "framework/data/row_reader.h"

#include "framework/data/data_error.h"
#include "framework/data/session.h"
#include "framework/data/sqlite_api.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlResult>

#include <algorithm>
#include <vector>

namespace lum {

// ---- TRowReader

TRowReader::TRowReader(TDatabase* database) : database_(database) { database_->readers_.push_back(this); }

TRowReader::~TRowReader()
{
    if (database_) {
        auto& list = database_->readers_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

TDatabase* TRowReader::Database() const
{
    if (!database_)
        throw EDatabaseError(QStringLiteral("The connection was closed while its rows were being read"));
    return database_;
}

int64_t TRowReader::Skip(int64_t rows)
{
    int64_t passed = 0;
    while (passed < rows && Next())
        ++passed;
    return passed;
}

namespace {

[[noreturn]] void ReturnsNoRows() { throw EDatabaseError(QStringLiteral("The SQL statement returns no rows")); }

}  // namespace

// ---- SQLite: one forward statement

// The driver runs the statement and gives the first row; from then on the
// statement is stepped and its cells read directly, as the driver would have
// read them but without a variant per cell.
class TSqliteRowReader final : public TRowReader {
public:
    TSqliteRowReader(TDatabase* database, const TSqlStatement& statement) : TRowReader(database), api_(SqliteApi())
    {
        query_ = QSqlQuery(database->Connection());
        query_.setForwardOnly(true);
        bool ok = false;
        if (statement.values.isEmpty()) {
            ok = query_.exec(statement.pieces.front());
        } else {
            ok = query_.prepare(statement.TextWithMarkers());
            if (ok) {
                for (const QVariant& v : statement.values)
                    query_.addBindValue(v);
                ok = query_.exec();
            }
        }
        if (!ok)
            TDatabase::RaiseError(query_.lastError());
        if (!query_.isSelect())
            ReturnsNoRows();
        record_ = query_.record();
        // The declared types tell dates, money and sizes apart where the
        // driver knows only a few storage classes.
        if (void* stmt = api_.ok ? SqliteStatementHandle(query_.result()->handle()) : nullptr) {
            for (int i = 0; i < record_.count(); ++i) {
                const char* decl = api_.columnDecltype(stmt, i);
                declared_.push_back(decl ? SqliteFieldTypeFromDeclared(QString::fromUtf8(decl)) : TDeclaredType{});
            }
        }
    }

    QSqlRecord Record() const override { return record_; }

    TDeclaredType DeclaredType(int column) const override
    {
        return column >= 0 && column < static_cast<int>(declared_.size()) ? declared_[column] : TDeclaredType{};
    }

    bool Next() override
    {
        Database();
        if (done_)
            return false;
        if (stmt_)
            return Step();
        if (query_.next()) {
            // The statement stands on the row the driver just gave.
            if (api_.rowsOk)
                stmt_ = SqliteStatementHandle(query_.result()->handle());
            return true;
        }
        done_ = true;
        if (query_.lastError().isValid())
            TDatabase::RaiseError(query_.lastError());
        query_.finish();  // the statement ends its read at once
        return false;
    }

    // The driver's variants: a whole number, a double, a text, bytes, and a
    // null text for Null.
    QVariant Value(int column) const override
    {
        if (!stmt_)
            return query_.value(column);
        switch (api_.columnType(stmt_, column)) {
        case TSqliteApi::kInteger: return QVariant(static_cast<qlonglong>(api_.columnInt64(stmt_, column)));
        case TSqliteApi::kFloat: return QVariant(api_.columnDouble(stmt_, column));
        case TSqliteApi::kNull: return QVariant(QMetaType::fromType<QString>());
        case TSqliteApi::kBlob: {
            const char* data = static_cast<const char*>(api_.columnBlob(stmt_, column));
            return QByteArray(data, api_.columnBytes(stmt_, column));
        }
        default: return Text16(column);
        }
    }

    // The cell as the statement holds it, read once. The statement's own
    // value may be read directly as one thread alone uses the connection
    // (the library asks for no lock unless threads share it).
    TCell Cell(int column) const override
    {
        TCell cell;
        if (!stmt_)
            return cell;
        void* value = api_.columnValue(stmt_, column);
        switch (api_.valueType(value)) {
        case TSqliteApi::kInteger:
            cell.kind = TCellKind::Integer;
            cell.integer = api_.valueInt64(value);
            break;
        case TSqliteApi::kFloat:
            cell.kind = TCellKind::Float;
            cell.real = api_.valueDouble(value);
            break;
        case TSqliteApi::kText:
            cell.text = static_cast<const char*>(api_.valueText(value));
            cell.size = api_.valueBytes(value);
            if (cell.text)  // else out of memory: Value tells
                cell.kind = TCellKind::Text;
            break;
        case TSqliteApi::kNull: cell.kind = TCellKind::Null; break;
        default: break;
        }
        return cell;
    }

    QString CellText(int column) const override { return Text16(column); }

protected:
    void Release() override
    {
        stmt_ = nullptr;
        query_ = QSqlQuery();
    }

private:
    QString Text16(int column) const
    {
        const auto* data = static_cast<const QChar*>(api_.columnText16(stmt_, column));
        return QString(data, api_.columnBytes16(stmt_, column) / static_cast<int>(sizeof(QChar)));
    }

    bool Step()
    {
        const int rc = api_.step(stmt_);
        if (rc == TSqliteApi::kRow)
            return true;
        done_ = true;
        void* stmt = stmt_;
        stmt_ = nullptr;
        if (rc == TSqliteApi::kDone) {
            query_.finish();
            return false;
        }
        // The error as the driver reports it: a generic one is told by the reset.
        void* db = api_.dbHandle(stmt);
        int code = rc;
        QString text;
        if (rc == TSqliteApi::kError || rc == TSqliteApi::kConstraint) {
            code = api_.reset(stmt);
            text = QString::fromUtf8(api_.errmsg(db));
        } else {
            text = QString::fromUtf8(api_.errmsg(db));
            api_.reset(stmt);
        }
        query_.finish();
        TDatabase::RaiseError(
            QSqlError(QStringLiteral("Unable to fetch row"), text, QSqlError::ConnectionError, QString::number(code)));
    }

    const TSqliteApi& api_;
    QSqlQuery query_;
    QSqlRecord record_;
    std::vector<TDeclaredType> declared_;
    void* stmt_ = nullptr;  // once the first row is read
    bool done_ = false;
};

// ---- PostgreSQL: a server-side cursor in the read-only transaction

class TCursorRowReader final : public TRowReader {
public:
    TCursorRowReader(TDatabase* database, const TSqlStatement& statement, int blockRows)
        : TRowReader(database), blockRows_(std::max(blockRows, 1))
    {
        name_ = QStringLiteral("lum_rows_%1").arg(++database->cursorSerial_);
        const QString sql =
            QStringLiteral("DECLARE %1 NO SCROLL CURSOR FOR %2").arg(name_, database->InlineStatement(statement));
        // The first block is fetched under the same guard: most errors of a
        // query show there, and must not take other readers' rows with them.
        database->RunGuarded(
            [&] {
                QSqlQuery q(database->Connection());
                if (!q.exec(sql))
                    TDatabase::RaiseError(q.lastError());
                ++database->openCursors_;
                open_ = true;
                try {
                    FetchBlock();
                } catch (...) {
                    --database->openCursors_;
                    open_ = false;
                    throw;
                }
            },
            true);
        // The columns are known even without rows.
        record_ = block_.record();
    }

    ~TCursorRowReader() override
    {
        try {
            CloseCursor();
        } catch (const Exception&) {
            // closing what is gone changes nothing
        }
    }

    QSqlRecord Record() const override { return record_; }

    bool Next() override
    {
        CheckAlive();
        while (true) {
            if (block_.next())
                return true;
            if (blockCount_ < blockRows_) {
                CloseCursor();  // the last block: the server may let go now
                return false;
            }
            Fetch();
        }
    }

    QVariant Value(int column) const override { return block_.value(column); }

    int64_t Skip(int64_t rows) override
    {
        CheckAlive();
        // The rows already fetched first; then the server moves without sending any.
        int64_t passed = 0;
        while (passed < rows && block_.next())
            ++passed;
        if (passed == rows || blockCount_ < blockRows_)
            return passed;
        QSqlQuery q;
        Guarded([&] {
            q = QSqlQuery(Database()->Connection());
            if (!q.exec(QStringLiteral("MOVE FORWARD %1 IN %2").arg(rows - passed).arg(name_)))
                TDatabase::RaiseError(q.lastError());
        });
        const int64_t moved = std::max(q.numRowsAffected(), 0);
        if (moved < rows - passed)
            blockCount_ = 0;  // past the end: the next step ends the rows
        return passed + moved;
    }

protected:
    void Release() override
    {
        block_ = QSqlQuery();
        open_ = false;
        lost_ = true;
    }

private:
    void CheckAlive() const
    {
        Database();
        if (lost_)
            throw EDatabaseError(QStringLiteral("The rows are no longer available after an error in another query"));
    }

    void FetchBlock()
    {
        // Not forward-only: the driver takes the whole block before the next statement runs.
        block_ = QSqlQuery(Database()->Connection());
        if (!block_.exec(QStringLiteral("FETCH FORWARD %1 FROM %2").arg(blockRows_).arg(name_)))
            TDatabase::RaiseError(block_.lastError());
        blockCount_ = std::max(block_.size(), 0);
    }

    // The next block, fetched so that a failure (a division by zero in row
    // 5000) leaves the other cursors of the transaction readable.
    void Fetch()
    {
        Guarded([&] { FetchBlock(); });
    }

    // Runs a statement on the cursor. With other cursors open it runs in a
    // savepoint; alone, a failure just ends the transaction.
    template <class F>
    void Guarded(F step)
    {
        TDatabase* database = Database();
        if (database->openCursors_ > 1) {
            database->RunGuarded(step, false);
            return;
        }
        try {
            step();
        } catch (...) {
            database->TransactionLost();
            throw;
        }
    }

    void CloseCursor()
    {
        if (!open_)
            return;
        open_ = false;
        TDatabase* database = Database();
        QSqlQuery q(database->Connection());
        const bool ok = q.exec(QStringLiteral("CLOSE %1").arg(name_));
        if (!ok) {
            database->TransactionLost();
            return;
        }
        --database->openCursors_;
        database->EndTransactionWhenIdle();
    }

    QString name_;
    int blockRows_;
    QSqlQuery block_;
    int blockCount_ = 0;
    QSqlRecord record_;
    bool open_ = false;
    bool lost_ = false;
};

// ---- TDatabase: the reading road

std::unique_ptr<TRowReader> TDatabase::OpenReader(const TSqlStatement& statement, int blockRows)
{
    Open();
    if (IsSQLite())
        return std::make_unique<TSqliteRowReader>(this, statement);
    return std::make_unique<TCursorRowReader>(this, statement, blockRows);
}

int64_t TDatabase::CountRows(const TSqlStatement& statement)
{
    TSqlStatement count = statement;
    count.pieces.front().prepend(QStringLiteral("SELECT COUNT(*) FROM ("));
    count.pieces.back().append(QStringLiteral(") lum_count"));
    QSqlQuery q(Connection());
    RunGuarded(
        [&] {
            bool ok = false;
            if (IsSQLite() && !count.values.isEmpty()) {
                ok = q.prepare(count.TextWithMarkers());
                if (ok) {
                    for (const QVariant& v : count.values)
                        q.addBindValue(v);
                    ok = q.exec();
                }
            } else {
                ok = q.exec(IsSQLite() ? count.pieces.front() : InlineStatement(count));
            }
            if (!ok)
                RaiseError(q.lastError());
        },
        true);
    if (!q.next())
        ReturnsNoRows();
    return q.value(0).toLongLong();
}

QString TDatabase::InlineStatement(const TSqlStatement& statement)
{
    const QSqlDriver* driver = Connection().driver();
    // The same literals the driver itself writes for bound values.
    return statement.Text([&](int i) {
        const QVariant& v = statement.values[i];
        QSqlField field(QString(), v.metaType());
        if (v.isNull())
            field.clear();
        else
            field.setValue(v);
        return driver->formatValue(field);
    });
}

void TDatabase::Control(const QString& sql)
{
    QSqlQuery q(Connection());
    if (!q.exec(sql))
        RaiseError(q.lastError());
}

void TDatabase::RunGuarded(const std::function<void()>& fn, bool needTransaction)
{
    if (IsSQLite() || (!inTransaction_ && !needTransaction)) {
        fn();
        return;
    }
    if (!inTransaction_) {
        Control(QStringLiteral("START TRANSACTION READ ONLY"));
        inTransaction_ = true;
        try {
            fn();
        } catch (...) {
            if (openCursors_ == 0)
                TransactionLost();
            throw;
        }
        EndTransactionWhenIdle();
        return;
    }
    Control(QStringLiteral("SAVEPOINT lum_guard"));
    try {
        fn();
    } catch (...) {
        try {
            Control(QStringLiteral("ROLLBACK TO SAVEPOINT lum_guard"));
            Control(QStringLiteral("RELEASE SAVEPOINT lum_guard"));
        } catch (const Exception&) {
            TransactionLost();
        }
        throw;
    }
    Control(QStringLiteral("RELEASE SAVEPOINT lum_guard"));
}

void TDatabase::EndTransactionWhenIdle()
{
    if (!inTransaction_ || openCursors_ > 0)
        return;
    // Nothing a report query did may persist: the transaction is rolled back.
    inTransaction_ = false;
    Control(QStringLiteral("ROLLBACK"));
}

void TDatabase::TransactionLost()
{
    const bool wasOpen = inTransaction_;
    inTransaction_ = false;
    openCursors_ = 0;
    for (TRowReader* reader : readers_)
        if (dynamic_cast<TCursorRowReader*>(reader))
            reader->Release();
    if (wasOpen && Connected()) {
        QSqlQuery q(Connection());
        q.exec(QStringLiteral("ROLLBACK"));
    }
}

void TDatabase::ReleaseReaders()
{
    for (TRowReader* reader : readers_) {
        reader->Release();
        reader->database_ = nullptr;
    }
    readers_.clear();
    openCursors_ = 0;
    inTransaction_ = false;
}

}  // namespace lum
