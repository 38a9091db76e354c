#include "framework/data/sql_params.h"

#include <algorithm>

namespace lum {

namespace {

bool IsNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// The end of a dollar-quoted string that starts at i ("$$" or "$tag$"), or -1
// when the "$" there does not open one.
int DollarQuoteEnd(const QString& sql, int i)
{
    int j = i + 1;
    while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
        ++j;
    if (j >= sql.size() || sql[j] != QLatin1Char('$'))
        return -1;
    if (j > i + 1 && sql[i + 1].isDigit())
        return -1;  // "$1" is a positional parameter, not a quote
    const QString tag = sql.mid(i, j - i + 1);
    const int close = sql.indexOf(tag, j + 1);
    return close < 0 ? sql.size() : close + tag.size();
}

}  // namespace

TSqlParamScan ScanSqlParams(const QString& sql)
{
    TSqlParamScan out;
    out.positionalSql.reserve(sql.size());
    const int n = static_cast<int>(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        int skipTo = -1;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            // A doubled quote stays inside; E'..' strings also escape with "\".
            const bool backslash = c == QLatin1Char('\'') && i > 0 && (sql[i - 1] == QLatin1Char('E') || sql[i - 1] == QLatin1Char('e'))
                                   && (i < 2 || !IsNameChar(sql[i - 2]));
            int j = i + 1;
            while (j < n) {
                if (backslash && sql[j] == QLatin1Char('\\')) {
                    j += 2;
                    continue;
                }
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            skipTo = std::min(j + 1, n);
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            const int eol = sql.indexOf(QLatin1Char('\n'), i);
            skipTo = eol < 0 ? n : eol;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const int end = sql.indexOf(QLatin1String("*/"), i + 2);
            skipTo = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('$')) {
            skipTo = DollarQuoteEnd(sql, i);
        } else if (c == QLatin1Char(':')) {
            if (next == QLatin1Char(':')) {
                // A cast: both colons and the type name after them stay as they are.
                skipTo = i + 2;
            } else if (i > 0 && IsNameChar(sql[i - 1]) && !sql[i - 1].isSpace() && sql[i - 1].isDigit()) {
                skipTo = i + 1;  // "12:30" inside an unquoted time is no parameter
            } else if (next == QLatin1Char('"')) {
                const int close = sql.indexOf(QLatin1Char('"'), i + 2);
                if (close > i + 2) {
                    out.names << sql.mid(i + 2, close - i - 2);
                    out.positionalSql += QLatin1Char('?');
                    i = close + 1;
                    continue;
                }
                skipTo = i + 1;
            } else if (!next.isNull() && IsNameChar(next)) {
                int j = i + 1;
                while (j < n && IsNameChar(sql[j]))
                    ++j;
                out.names << sql.mid(i + 1, j - i - 1);
                out.positionalSql += QLatin1Char('?');
                i = j;
                continue;
            } else {
                skipTo = i + 1;
            }
        }
        if (skipTo > i) {
            out.positionalSql += QStringView(sql).mid(i, skipTo - i);
            i = skipTo;
        } else {
            out.positionalSql += c;
            ++i;
        }
    }
    return out;
}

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

}  // namespace lum
