// The SQLite library the Qt driver loaded, called directly where the driver
// offers no way: describing a statement without running it, the read-only
// authorizer, and stepping a report's rows without a variant per cell.
#pragma once

#include <cstdint>

class QSqlDatabase;
class QVariant;

namespace lum {

struct TSqliteApi {
    // The library's codes and column kinds.
    static constexpr int kOk = 0;
    static constexpr int kError = 1;
    static constexpr int kConstraint = 19;
    static constexpr int kRow = 100;
    static constexpr int kDone = 101;
    enum : int { kInteger = 1, kFloat = 2, kText = 3, kBlob = 4, kNull = 5 };

    using Prepare = int (*)(void*, const char*, int, void**, const char**);
    using ColumnCount = int (*)(void*);
    using ColumnText = const char* (*)(void*, int);
    using Finalize = int (*)(void*);
    using ErrMsg = const char* (*)(void*);
    using Authorizer = int (*)(void*, int, const char*, const char*, const char*, const char*);
    using SetAuthorizer = int (*)(void*, Authorizer, void*);
    using Step = int (*)(void*);
    using DbHandle = void* (*)(void*);
    using ColumnInt = int (*)(void*, int);
    using ColumnInt64 = int64_t (*)(void*, int);
    using ColumnDouble = double (*)(void*, int);
    using ColumnData = const void* (*)(void*, int);
    using ColumnValue = void* (*)(void*, int);
    using ValueInt = int (*)(void*);
    using ValueInt64 = int64_t (*)(void*);
    using ValueDouble = double (*)(void*);
    using ValueData = const void* (*)(void*);
    Prepare prepare = nullptr;
    ColumnCount columnCount = nullptr;
    ColumnText columnName = nullptr;
    ColumnText columnDecltype = nullptr;
    Finalize finalize = nullptr;
    ErrMsg errmsg = nullptr;
    SetAuthorizer setAuthorizer = nullptr;
    bool ok = false;
    // Stepping a statement and reading its row.
    Step step = nullptr;
    Step reset = nullptr;
    DbHandle dbHandle = nullptr;
    ColumnInt columnType = nullptr;
    ColumnInt columnBytes = nullptr;
    ColumnInt columnBytes16 = nullptr;
    ColumnInt64 columnInt64 = nullptr;
    ColumnDouble columnDouble = nullptr;
    ColumnData columnText = nullptr;
    ColumnData columnText16 = nullptr;
    ColumnData columnBlob = nullptr;
    // A cell as the statement holds it, read without a second look-up.
    ColumnValue columnValue = nullptr;
    ValueInt valueType = nullptr;
    ValueInt valueBytes = nullptr;
    ValueInt64 valueInt64 = nullptr;
    ValueDouble valueDouble = nullptr;
    ValueData valueText = nullptr;
    bool rowsOk = false;
};

const TSqliteApi& SqliteApi();
// The connection's sqlite3 handle; nullptr for another driver.
void* SqliteHandle(const QSqlDatabase& db);
// A statement handle the driver holds for a query's result; nullptr for
// another driver.
void* SqliteStatementHandle(const QVariant& handle);

}  // namespace lum
