#include "framework/data/sql_params.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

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

INSTANTIATE_TEST_SUITE_P(Cases, SqlParamScan, ::testing::ValuesIn(kParamCases), test::NamedBy(&ParamCase::what));

TEST(SqlParamNames, DistinctWithoutRegardToCaseInFirstOrder)
{
    EXPECT_EQ(SqlParamNames(QStringLiteral("WHERE a = :Id OR b = :other OR c = :ID")),
              (QStringList{QStringLiteral("Id"), QStringLiteral("other")}));
}

}  // namespace
}  // namespace lum
