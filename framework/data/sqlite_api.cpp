/*
 * Finds SQLite C functions by name in the SQLite library already loaded into the process and keeps
 * them in one table, built on first use. Callers read the ok flag before describing statements and
 * the rowsOk flag before stepping rows; setAuthorizer is in neither flag and needs its own null
 * check. The handle helpers unwrap the pointer that a Qt driver handle variant carries, but only
 * when its type name marks it as an SQLite connection or statement.
 */
#include "framework/data/sqlite_api.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <dlfcn.h>

namespace lum {

namespace {

// dlsym yields null for a missing symbol, so that pointer stays null and the flags below come out
// false.
template <class F>
void Bind(void* lib, F& fn, const char* name)
{
    fn = reinterpret_cast<F>(dlsym(lib, name));
}

// A driver's handle is a variant holding a pointer; the type-name check rejects other drivers'
// handles, which then give nullptr.
void* HandleOfType(const QVariant& h, const char* typeName)
{
    if (!h.isValid() || qstrcmp(h.typeName(), typeName) != 0)
        return nullptr;
    return *static_cast<void* const*>(h.constData());
}

}  // namespace

const TSqliteApi& SqliteApi()
{
    // A function-local static, so the lookup happens once, and C++ makes its initialisation
    // thread-safe.
    static const TSqliteApi api = [] {
        TSqliteApi a;
        // Only the library the SQL driver itself loaded: a driver with a
        // copy of its own hands out handles another copy must not touch.
        void* lib = dlopen("libsqlite3.so.0", RTLD_LAZY | RTLD_NOLOAD);
        // When the library is not loaded, every pointer stays null and both flags are false.
        if (!lib)
            return a;
        Bind(lib, a.prepare, "sqlite3_prepare_v2");
        Bind(lib, a.columnCount, "sqlite3_column_count");
        Bind(lib, a.columnName, "sqlite3_column_name");
        Bind(lib, a.columnDecltype, "sqlite3_column_decltype");
        Bind(lib, a.finalize, "sqlite3_finalize");
        Bind(lib, a.errmsg, "sqlite3_errmsg");
        Bind(lib, a.setAuthorizer, "sqlite3_set_authorizer");
        // ok covers only describing a prepared statement; setAuthorizer is left out and must be
        // checked on its own.
        a.ok = a.prepare && a.columnCount && a.columnName && a.columnDecltype && a.finalize && a.errmsg;
        Bind(lib, a.step, "sqlite3_step");
        Bind(lib, a.reset, "sqlite3_reset");
        Bind(lib, a.dbHandle, "sqlite3_db_handle");
        Bind(lib, a.columnType, "sqlite3_column_type");
        Bind(lib, a.columnBytes, "sqlite3_column_bytes");
        Bind(lib, a.columnBytes16, "sqlite3_column_bytes16");
        Bind(lib, a.columnInt64, "sqlite3_column_int64");
        Bind(lib, a.columnDouble, "sqlite3_column_double");
        Bind(lib, a.columnText, "sqlite3_column_text");
        Bind(lib, a.columnText16, "sqlite3_column_text16");
        Bind(lib, a.columnBlob, "sqlite3_column_blob");
        Bind(lib, a.columnValue, "sqlite3_column_value");
        Bind(lib, a.valueType, "sqlite3_value_type");
        Bind(lib, a.valueBytes, "sqlite3_value_bytes");
        Bind(lib, a.valueInt64, "sqlite3_value_int64");
        Bind(lib, a.valueDouble, "sqlite3_value_double");
        Bind(lib, a.valueText, "sqlite3_value_text");
        // rowsOk is separate from ok, so statements can be described even where row reading is
        // unavailable.
        a.rowsOk = a.errmsg && a.step && a.reset && a.dbHandle && a.columnType && a.columnBytes && a.columnBytes16 &&
            a.columnInt64 && a.columnDouble && a.columnText && a.columnText16 && a.columnBlob && a.columnValue &&
            a.valueType && a.valueBytes && a.valueInt64 && a.valueDouble && a.valueText;
        return a;
    }();
    return api;
}

void* SqliteHandle(const QSqlDatabase& db) { return HandleOfType(db.driver()->handle(), "sqlite3*"); }

void* SqliteStatementHandle(const QVariant& handle) { return HandleOfType(handle, "sqlite3_stmt*"); }

}  // namespace lum
