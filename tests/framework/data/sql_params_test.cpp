/*
 * Tests the SQL text scanner: it finds :name parameters and rewrites each as ?, while skipping
 * literals, quoted names, comments, dollar quotes and casts. It also splits text into statements
 * at semicolons outside those same places, and ReadingStatement keeps a single query or refuses
 * writes and several statements with fixed messages. Each case table states the exact result
 * expected, so any change in trimming, ordering or message wording shows up.
 */
#include "framework/data/sql_params.h"
#include "tests/support/test_support.h"

#include "framework/data/data_error.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

// names lists every occurrence in order, repeats included, and positional is the text with each
// parameter replaced by ?.
struct ParamCase {
    const char* what;
    const char* sql;
    QStringList names;
    const char* positional;
};

class SqlParamScan : public ::testing::TestWithParam<ParamCase> {};

TEST_P(SqlParamScan, FindsOnlyRealParameters)
{
    const ParamCase& c = GetParam();
    const TSqlParamScan scan = ScanSqlParams(QString::fromUtf8(c.sql));
    EXPECT_EQ(scan.names, c.names) << c.what;
    EXPECT_EQ(scan.positionalSql, QString::fromUtf8(c.positional)) << c.what;
}

// The cases show ":p::text" giving p followed by "?::text", so a double colon after a name stays a
// cast; a backslash in an E'' string hides its quote; and an unclosed literal or comment hides
// every colon after it.
const ParamCase kParamCases[] = {
    {"a plain parameter", "SELECT * FROM t WHERE id = :id", {"id"}, "SELECT * FROM t WHERE id = ?"},
    {"two, with a repeat", "WHERE a = :x OR b = :y OR c = :x", {"x", "y", "x"}, "WHERE a = ? OR b = ? OR c = ?"},
    {"next to punctuation", "VALUES(:a,:b)", {"a", "b"}, "VALUES(?,?)"},
    {"inside a string literal", "WHERE s = ':no' AND t = :yes", {"yes"}, "WHERE s = ':no' AND t = ?"},
    {"doubled quote stays in the literal", "WHERE s = 'it''s :no' AND :yes", {"yes"}, "WHERE s = 'it''s :no' AND ?"},
    {"quoted identifier", "SELECT \":col\" FROM t WHERE x = :p", {"p"}, "SELECT \":col\" FROM t WHERE x = ?"},
    {"line comment", "SELECT 1 -- :hidden\nWHERE :shown", {"shown"}, "SELECT 1 -- :hidden\nWHERE ?"},
    {"block comment", "SELECT /* :hidden */ :shown", {"shown"}, "SELECT /* :hidden */ ?"},
    {"PostgreSQL cast", "SELECT x::int FROM t WHERE y = :p::text", {"p"}, "SELECT x::int FROM t WHERE y = ?::text"},
    {"time literal without quotes", "SELECT 12:30", {}, "SELECT 12:30"},
    {"dollar-quoted body", "SELECT $$ :no $$, :yes", {"yes"}, "SELECT $$ :no $$, ?"},
    {"tagged dollar quote", "SELECT $f$ a :no $f$ || :yes", {"yes"}, "SELECT $f$ a :no $f$ || ?"},
    {"escape string with backslash quote", "SELECT E'a\\':no' , :yes", {"yes"}, "SELECT E'a\\':no' , ?"},
    {"a lone colon", "SELECT a : b", {}, "SELECT a : b"},
    {"quoted parameter name", "WHERE n = :\"My Name\"", {"My Name"}, "WHERE n = ?"},
    {"non-ASCII name", "WHERE n = :Straße", {"Straße"}, "WHERE n = ?"},
    {"unterminated literal swallows the rest", "WHERE s = ':open", {}, "WHERE s = ':open"},
    {"unterminated comment", "SELECT /* :x", {}, "SELECT /* :x"},
};

// NamedBy makes each case's what field its test name.
INSTANTIATE_TEST_SUITE_P(Cases, SqlParamScan, ::testing::ValuesIn(kParamCases), test::NamedBy(&ParamCase::what));

TEST(SqlParamNames, DistinctWithoutRegardToCaseInFirstOrder)
{
    // Repeats are dropped without regard to case, keeping the first spelling and the order of
    // first appearance, so :ID after :Id adds nothing.
    EXPECT_EQ(SqlParamNames(QStringLiteral("WHERE a = :Id OR b = :other OR c = :ID")),
              (QStringList{QStringLiteral("Id"), QStringLiteral("other")}));
}

// ---- statements

struct SplitCase {
    const char* what;
    const char* sql;
    QStringList statements;
};

class SqlStatementSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SqlStatementSplit, SplitsOnlyAtRealSemicolons)
{
    const SplitCase& c = GetParam();
    EXPECT_EQ(SplitSqlStatements(QString::fromUtf8(c.sql)), c.statements) << c.what;
}

// The pieces come back trimmed, a piece of only blanks or only a comment after the last semicolon
// is dropped, and text of blanks and semicolons gives an empty list.
const SplitCase kSplitCases[] = {
    {"one statement", "SELECT 1", {"SELECT 1"}},
    {"a closing semicolon", "SELECT 1 ;  ", {"SELECT 1"}},
    {"two statements", "DELETE FROM t; SELECT 1", {"DELETE FROM t", "SELECT 1"}},
    {"a semicolon in a literal", "SELECT ';' AS s", {"SELECT ';' AS s"}},
    {"a semicolon in a quoted name", "SELECT 1 AS \"a;b\"", {"SELECT 1 AS \"a;b\""}},
    {"a semicolon in comments", "SELECT 1 -- ; DROP\n/* ; */", {"SELECT 1 -- ; DROP\n/* ; */"}},
    {"a comment after the last semicolon", "SELECT 1; -- done", {"SELECT 1"}},
    {"a semicolon in a dollar quote", "SELECT $x$ ; $x$", {"SELECT $x$ ; $x$"}},
    {"a cast before a semicolon", "SELECT 1::text; DROP TABLE t", {"SELECT 1::text", "DROP TABLE t"}},
    {"an escape string hides its quote", "SELECT E'\\'; DROP' ", {"SELECT E'\\'; DROP'"}},
    {"only blanks and semicolons", " ; ;", {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SqlStatementSplit, ::testing::ValuesIn(kSplitCases), test::NamedBy(&SplitCase::what));

// Report queries only read: the text is judged before any database sees it.
TEST(ReadingStatement, KeepsQueriesAndRefusesEverythingElse)
{
    // Leading blanks are trimmed but a leading comment is kept, and keywords that sit in literals,
    // quoted names or column names do not count; text with no recognised statement such as "(("
    // gets the general message.
    const struct {
        const char* sql;
        const char* result;  // the statement kept, or the error message
        bool refused;
    } cases[] = {
        {"SELECT 1 AS one;", "SELECT 1 AS one", false},
        {"  -- why\nWITH x AS (SELECT 2) SELECT * FROM x", "-- why\nWITH x AS (SELECT 2) SELECT * FROM x", false},
        {"(SELECT 1) UNION (SELECT 2)", "(SELECT 1) UNION (SELECT 2)", false},
        {"VALUES (1)", "VALUES (1)", false},
        {"SELECT 'DELETE' AS \"update\" FROM t", "SELECT 'DELETE' AS \"update\" FROM t", false},
        {"SELECT deleted_at FROM t", "SELECT deleted_at FROM t", false},
        {"", "No SQL statement available", true},
        {"DELETE FROM t; SELECT 1", "The SQL text holds 2 statements; a query runs only one", true},
        {"DELETE FROM t RETURNING id", "Report data is read-only: DELETE statements cannot run, only queries (SELECT)",
         true},
        {"/* x */ drop table t", "Report data is read-only: DROP statements cannot run, only queries (SELECT)", true},
        {"VACUUM INTO '/tmp/x.db'", "Report data is read-only: VACUUM statements cannot run, only queries (SELECT)",
         true},
        {"WITH x AS (SELECT 1) DELETE FROM t",
         "Report data is read-only: DELETE statements cannot run, only queries (SELECT)", true},
        {"WITH d AS (UPDATE t SET a = 1 RETURNING *) SELECT * FROM d",
         "Report data is read-only: UPDATE statements cannot run, only queries (SELECT)", true},
        {"EXPLAIN ANALYZE DELETE FROM t",
         "Report data is read-only: EXPLAIN statements cannot run, only queries (SELECT)", true},
        {"((", "Report data is read-only: only queries (SELECT) can run", true},
    };
    for (const auto& c : cases) {
        try {
            // ReadingStatement either returns the statement to run or throws; the case's refused
            // flag says which side each case must land on.
            const QString kept = ReadingStatement(QString::fromUtf8(c.sql));
            EXPECT_FALSE(c.refused) << c.sql;
            EXPECT_EQ(kept, QString::fromUtf8(c.result)) << c.sql;
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(c.refused) << c.sql << ": " << e.Message().toStdString();
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.result)) << c.sql;
        }
    }
}

TEST(SqlParamScan, PiecesSurroundTheParameters)
{
    const TSqlParamScan scan = ScanSqlParams(QStringLiteral("SELECT :a, ':b', :c::int"));
    // Two parameters give three pieces, the text before, between and after them; ':b' in its
    // literal stays inside a piece.
    EXPECT_EQ(scan.pieces, (QStringList{"SELECT ", ", ':b', ", "::int"}));
    // Text with no parameter is a single piece, the whole text.
    EXPECT_EQ(ScanSqlParams(QStringLiteral("SELECT 1")).pieces, QStringList{"SELECT 1"});
}

}  // namespace
}  // namespace lum
