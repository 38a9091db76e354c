/*
 * Scans SQL text one character at a time. OpaqueEnd is the shared skipper: string literals, quoted
 * identifiers, backquoted names, line and block comments and dollar quotes are passed over whole,
 * so only bare text is examined. ScanSqlParams rewrites each ":name" or ":"name"" as "?" and
 * records the names and the text between them; SqlParamNames drops repeats from that list.
 * SplitSqlStatements cuts the text at bare ";" and drops pieces that hold only blanks or comments.
 * ReadingStatement combines it with LeadingSqlKeyword and WritingWord to accept a single query and
 * throw EDatabaseError for anything else.
 */
#include "framework/data/sql_params.h"

#include "framework/data/data_error.h"

#include <algorithm>

namespace lum {

namespace {

// Letters and digits in the Unicode sense plus "_"; shared by parameter names, key words and the
// E-prefix test.
bool IsNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// The end of a dollar-quoted string that starts at i ("$$" or "$tag$"), or -1
// when the "$" there does not open one.
int DollarQuoteEnd(const QString& sql, int i)
{
    // The tag after "$" is letters, digits and "_". For "$body$ x $body$" at i=0, j stops at 5,
    // the tag is "$body$", the close is found at 9 and the result is 15.
    int j = i + 1;
    while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
        ++j;
    if (j >= sql.size() || sql[j] != QLatin1Char('$'))
        return -1;
    // A tag that begins with a digit, as in "$1$", is refused as well.
    if (j > i + 1 && sql[i + 1].isDigit())
        return -1;  // "$1" is a positional parameter, not a quote
    const QString tag = sql.mid(i, j - i + 1);
    const int close = sql.indexOf(tag, j + 1);
    // Without a closing tag the quote runs to the end of the text.
    return close < 0 ? sql.size() : close + tag.size();
}

// The end of the literal, quoted identifier or comment that starts at i, or
// -1 when none starts there. What is unterminated runs to the end.
int OpaqueEnd(const QString& sql, int i)
{
    const int n = static_cast<int>(sql.size());
    const QChar c = sql[i];
    const QChar next = i + 1 < n ? sql[i + 1] : QChar();
    // The backslash rule applies only when the E before the quote is a word of its own: in
    // WHERE'x' the R before the E makes it a plain literal.
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
        // A doubled quote stays inside; E'..' strings also escape with "\".
        const bool backslash = c == QLatin1Char('\'') && i > 0 &&
            (sql[i - 1] == QLatin1Char('E') || sql[i - 1] == QLatin1Char('e')) && (i < 2 || !IsNameChar(sql[i - 2]));
        int j = i + 1;
        while (j < n) {
            // In an E string a backslash skips the next character, so E'it\'s' stays one literal.
            if (backslash && sql[j] == QLatin1Char('\\')) {
                j += 2;
                continue;
            }
            if (sql[j] == c) {
                // A doubled quote such as 'it''s' continues the literal.
                if (j + 1 < n && sql[j + 1] == c) {
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        // j + 1 steps past the closing quote. The min keeps the result at n when the literal is
        // unterminated or a trailing backslash pushed j past the end.
        return std::min(j + 1, n);
    }
    if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
        // The newline is not part of the comment, so it stays in the surrounding text.
        const int eol = sql.indexOf(QLatin1Char('\n'), i);
        return eol < 0 ? n : eol;
    }
    if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
        const int end = sql.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? n : end + 2;
    }
    if (c == QLatin1Char('$'))
        return DollarQuoteEnd(sql, i);
    return -1;
}

bool IsComment(const QString& sql, int i)
{
    return i + 1 < sql.size() &&
        ((sql[i] == QLatin1Char('-') && sql[i + 1] == QLatin1Char('-')) ||
         (sql[i] == QLatin1Char('/') && sql[i + 1] == QLatin1Char('*')));
}

// Whether the text holds anything but blanks and comments.
bool HasSql(const QString& sql)
{
    // Blanks are skipped and comments are jumped over with OpaqueEnd; the first other character
    // means there is SQL.
    for (int i = 0; i < sql.size();) {
        if (sql[i].isSpace()) {
            ++i;
            continue;
        }
        if (!IsComment(sql, i))
            return true;
        i = OpaqueEnd(sql, i);
    }
    return false;
}

// The first bare word of the statement that changes data wherever it stands
// (a data-modifying WITH, "SELECT ... FOR UPDATE"); empty when none.
QString WritingWord(const QString& statement)
{
    // Every bare word is checked, not only the first, so "WITH d AS (DELETE ...) SELECT" yields
    // DELETE. Words inside literals or comments, such as 'DELETE', are never seen because
    // OpaqueEnd skips them.
    static const QStringList kWriting{QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
                                      QStringLiteral("MERGE")};
    const int n = static_cast<int>(statement.size());
    int i = 0;
    while (i < n) {
        // OpaqueEnd returns either -1 or a position past i, so end > i means a literal, comment or
        // quote starts here.
        if (const int end = OpaqueEnd(statement, i); end > i) {
            i = end;
            continue;
        }
        if (!IsNameChar(statement[i])) {
            ++i;
            continue;
        }
        int j = i;
        while (j < n && IsNameChar(statement[j]))
            ++j;
        // Upper-cased, so "Update" and "update" both match.
        const QString word = statement.mid(i, j - i).toUpper();
        if (kWriting.contains(word))
            return word;
        i = j;
    }
    return {};
}

}  // namespace

// "piece" gathers the text since the last parameter; addParam closes it. For "a=:x and b=:y" the
// result is "a=? and b=?" with names [x, y] and pieces ["a=", " and b=", ""].
TSqlParamScan ScanSqlParams(const QString& sql)
{
    TSqlParamScan out;
    out.positionalSql.reserve(sql.size());
    QString piece;
    const auto addParam = [&](const QString& name) {
        out.names << name;
        out.positionalSql += QLatin1Char('?');
        out.pieces << piece;
        piece.clear();
    };
    const auto keep = [&](QStringView text) {
        out.positionalSql += text;
        piece += text;
    };
    const int n = static_cast<int>(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        int skipTo = OpaqueEnd(sql, i);
        // A colon is considered only outside literals, comments and dollar quotes.
        if (skipTo < 0 && c == QLatin1Char(':')) {
            // The type name after "::" is plain text and does not begin with ":", so the loop
            // keeps it unchanged.
            if (next == QLatin1Char(':')) {
                // A cast: both colons and the type name after them stay as they are.
                skipTo = i + 2;
            } else if (i > 0 && sql[i - 1].isDigit()) {
                // The colon is kept as text, so "12:30" gives no parameter "30".
                skipTo = i + 1;  // "12:30" inside an unquoted time is no parameter
            } else if (next == QLatin1Char('"')) {
                const int close = sql.indexOf(QLatin1Char('"'), i + 2);
                // Only a non-empty, closed name counts. For ":"" or an unclosed quote the colon is
                // kept, and the next pass reads the quote as an identifier.
                if (close > i + 2) {
                    addParam(sql.mid(i + 2, close - i - 2));
                    i = close + 1;
                    continue;
                }
                skipTo = i + 1;
            } else if (!next.isNull() && IsNameChar(next)) {
                int j = i + 1;
                while (j < n && IsNameChar(sql[j]))
                    ++j;
                addParam(sql.mid(i + 1, j - i - 1));
                i = j;
                continue;
            } else {
                // A lone colon or ":=" stays in the text.
                skipTo = i + 1;
            }
        }
        if (skipTo > i) {
            keep(QStringView(sql).mid(i, skipTo - i));
            i = skipTo;
        } else {
            keep(QStringView(&sql.constData()[i], 1));
            ++i;
        }
    }
    // The text after the last parameter closes the list, so there is always one more piece than
    // names.
    out.pieces << piece;
    return out;
}

// Quadratic de-duplication without regard to case that keeps the first spelling: ":Id ... :ID"
// gives ["Id"].
QStringList SqlParamNames(const QString& sql)
{
    QStringList out;
    for (const QString& name : ScanSqlParams(sql).names) {
        bool seen = false;
        for (const QString& s : out)
            if (s.compare(name, Qt::CaseInsensitive) == 0)
                seen = true;
        if (!seen)
            out << name;
    }
    return out;
}

// A ";" inside a literal or comment never splits, because OpaqueEnd jumps over it. "SELECT 1; ; --
// x" gives ["SELECT 1"].
QStringList SplitSqlStatements(const QString& sql)
{
    QStringList out;
    const auto add = [&](const QString& statement) {
        if (HasSql(statement))
            out << statement.trimmed();
    };
    const int n = static_cast<int>(sql.size());
    int start = 0;
    int i = 0;
    while (i < n) {
        if (const int end = OpaqueEnd(sql, i); end > i) {
            i = end;
            continue;
        }
        if (sql[i] == QLatin1Char(';')) {
            add(sql.mid(start, i - start));
            start = i + 1;
        }
        ++i;
    }
    // The text after the last ";" is added too, so input without any ";" gives one statement.
    add(sql.mid(start));
    return out;
}

// Leading "(" is skipped, so "(SELECT ...) UNION ..." gives SELECT. When the first other character
// is not a name character, such as a quote, the result is empty.
QString LeadingSqlKeyword(const QString& statement)
{
    const int n = static_cast<int>(statement.size());
    int i = 0;
    while (i < n) {
        if (statement[i].isSpace() || statement[i] == QLatin1Char('(')) {
            ++i;
        } else if (IsComment(statement, i)) {
            i = OpaqueEnd(statement, i);
        } else {
            break;
        }
    }
    int j = i;
    while (j < n && IsNameChar(statement[j]))
        ++j;
    return statement.mid(i, j - i).toUpper();
}

// The checks run in a fixed order: at least one statement, exactly one, a reading key word first,
// then no writing word anywhere in it.
QString ReadingStatement(const QString& sql)
{
    const QStringList statements = SplitSqlStatements(sql);
    if (statements.isEmpty())
        throw EDatabaseError(QStringLiteral("No SQL statement available"));
    if (statements.size() > 1)
        throw EDatabaseError(
            QStringLiteral("The SQL text holds %1 statements; a query runs only one").arg(statements.size()));
    const QString keyword = LeadingSqlKeyword(statements.front());
    static const QStringList kReading{QStringLiteral("SELECT"), QStringLiteral("WITH"), QStringLiteral("VALUES"),
                                      QStringLiteral("TABLE")};
    if (keyword.isEmpty())
        throw EDatabaseError(QStringLiteral("Report data is read-only: only queries (SELECT) can run"));
    if (!kReading.contains(keyword))
        throw EDatabaseError(
            QStringLiteral("Report data is read-only: %1 statements cannot run, only queries (SELECT)").arg(keyword));
    if (const QString word = WritingWord(statements.front()); !word.isEmpty())
        throw EDatabaseError(
            QStringLiteral("Report data is read-only: %1 statements cannot run, only queries (SELECT)").arg(word));
    // The statement is returned trimmed and without its ";", as SplitSqlStatements produced it.
    return statements.front();
}

}  // namespace lum
