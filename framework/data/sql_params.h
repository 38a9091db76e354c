// Reads SQL text without touching a database: finds the ":name" parameters
// and splits the text into statements. String literals, quoted identifiers,
// comments, dollar quotes and "::" casts are skipped, so a PostgreSQL cast, a
// time literal or a ";" inside a string is never taken for SQL.
#pragma once

#include <QString>
#include <QStringList>

namespace lum {

struct TSqlParamScan {
    QString positionalSql;  // the text with each parameter replaced by "?"
    QStringList names;      // in order of occurrence, repeats included
    QStringList pieces;     // the text around the parameters: names.size() + 1 pieces
};

TSqlParamScan ScanSqlParams(const QString& sql);

// The distinct names, first occurrence first, compared without regard to case.
QStringList SqlParamNames(const QString& sql);

// The statements of the text, split at each ";" outside quotes and comments,
// without the ";" and trimmed; pieces that hold only blanks and comments are
// left out.
QStringList SplitSqlStatements(const QString& sql);

// The first key word of a statement in upper case ("SELECT", "WITH"), past
// blanks, comments and opening parentheses; empty when there is none.
QString LeadingSqlKeyword(const QString& statement);

// The one statement of a report query, without its closing ";". Report data
// is read-only: a text with more than one statement, or whose statement is
// not a query (SELECT, WITH, VALUES, TABLE), is refused with EDatabaseError.
QString ReadingStatement(const QString& sql);

}  // namespace lum
