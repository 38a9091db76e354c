// Finds the ":name" parameters of an SQL text without touching a database:
// string literals, quoted identifiers, comments, dollar quotes and "::" casts
// are skipped, so a PostgreSQL cast or a time literal is never a parameter.
#pragma once

#include <QString>
#include <QStringList>

namespace lum {

struct TSqlParamScan {
    QString positionalSql;  // the text with each parameter replaced by "?"
    QStringList names;      // in order of occurrence, repeats included
};

TSqlParamScan ScanSqlParams(const QString& sql);

// The distinct names, first occurrence first, compared without regard to case.
QStringList SqlParamNames(const QString& sql);

}  // namespace lum
