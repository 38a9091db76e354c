// The expected files are the render tool's own output, so they alone would
// keep a wrong row as faithfully as a right one. Here every list sample's CSV
// export is held against the sample database's own answer, asked of the
// sqlite3 shell: the rows a band printed, as a multiset, equal the rows the
// SQL gives.
#include "e2e_support.h"

#include "tests/support/test_support.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lum::e2e {
namespace {

// One case checks one band of one sample. BandRows takes the CSV cells at the indexes in columns,
// joins them with '|', and keeps the rows whose joined text matches band. Those rows, taken as a
// multiset, must equal the rows the sql returns. The sql must give exactly columns.size() cells
// per row, which the test asserts before it compares anything.
struct TSampleRowsCase {
    // The case's name, which test::CaseName turns into the test name when the suite is
    // instantiated.
    const char* sentence;
    const char* sample;        // report file in samples/
    const char* param;         // a --param NAME=VALUE, or nullptr
    std::string sql;           // over the sample database, one column per cell below
    std::vector<int> columns;  // the CSV cells the band's values land in
    const char* band;          // the cells, joined by '|', of a row of that band and no other
    int repeatEvery = 0;       // a multi-column page: the same cells again every N cells
};

// Values as the reports format them: masks "0.00" and "#,##0.00" as printf,
// a null field as an empty cell.
const char* const kCountryOrders = "SELECT o.id, c.company, o.ship_city, printf('%.2f', o.freight) FROM orders o "
                                   "JOIN customers c ON c.id = o.customer_id WHERE c.country = ";
// Like kCountryOrders, this query is left open after "c.country = ", and each case appends the
// quoted country; here the case also appends ")" to close the subquery. The total is built in the
// "#,##0.00" form. For t = 1234.5, CAST gives 1234, printf('%,d') gives "1,234", printf('%.2f')
// gives "1234.50", and substr(..., -3) takes ".50", so the result is "1,234.50".
const char* const kCountryTotal =
    "SELECT n || ' orders', printf('%,d', CAST(t AS INTEGER)) || substr(printf('%.2f', t), -3) "
    "FROM (SELECT count(*) AS n, round(sum(o.freight), 2) AS t FROM orders o "
    "JOIN customers c ON c.id = o.customer_id WHERE c.country = ";
// The reorder sample prints a product where its stock is below 20; a null
// stock reads as 0 in the print condition.
const char* const kToReorder = "coalesce(in_stock, 0) < 20";

// Each list sample appears here at least once, and EveryListSampleIsChecked fails when a list
// sample has no case. In the customer_orders first detail, columns {1, 2, 3, 5} map CSV cells 1,
// 2, 3 and 5 onto the SQL's four columns, so cell 1 must read "Order". With repeatEvery 2, the
// cells 0 and 1 are read again at 2 and 3, and so on along the line.
const TSampleRowsCase kCases[] = {
    {"the customer list prints every customer once",
     "customer_list.LMT",
     nullptr,
     "SELECT id, company, contact, city, country FROM customers",
     {0, 1, 2, 3, 4},
     R"(^\d+\|)"},
    {"the customer list's summary counts every customer",
     "customer_list.LMT",
     nullptr,
     "SELECT 'Customers: ' || count(*) FROM customers",
     {0},
     R"(^Customers: )"},

    {"the columns sample prints every customer once, down and across the page columns",
     "customer_columns.LMT",
     nullptr,
     "SELECT id, company FROM customers",
     {0, 1},
     R"(^\d+\|)",
     2},

    {"the label sample prints every customer's address once, three labels across the page",
     "customer_labels.LMT",
     nullptr,
     "SELECT address FROM customers",
     {0},
     R"(^Straße )",
     2},

    {"the master prints the first eight customers",
     "customer_orders.LMT",
     nullptr,
     "SELECT id, company, city FROM customers WHERE id <= 8",
     {0, 1, 3},
     R"(^\d+\|)"},
    {"the first detail prints each of their orders",
     "customer_orders.LMT",
     nullptr,
     "SELECT 'Order', id, date(order_date), printf('%.2f', freight) FROM orders WHERE customer_id <= 8",
     {1, 2, 3, 5},
     R"(^Order\|\d+\|)"},
    {"the second detail prints each item of those orders",
     "customer_orders.LMT",
     nullptr,
     "SELECT i.line, p.name, i.quantity, printf('%.2f', i.unit_price) FROM order_items i "
     "JOIN products p ON p.id = i.product_id JOIN orders o ON o.id = i.order_id WHERE o.customer_id <= 8",
     {1, 2, 4, 5},
     R"(^\d+\|)"},

    {"the stored country's orders",
     "orders_of_country.LMT",
     nullptr,
     std::string(kCountryOrders) + "'Denmark'",
     {0, 1, 2, 3},
     R"(^\d+\|)"},
    {"the stored country's order count and freight total",
     "orders_of_country.LMT",
     nullptr,
     std::string(kCountryTotal) + "'Denmark')",
     {0, 3},
     R"(^\d+ orders\|)"},
    {"the orders of the country given on the command line",
     "orders_of_country.LMT",
     "country=Spain",
     std::string(kCountryOrders) + "'Spain'",
     {0, 1, 2, 3},
     R"(^\d+\|)"},
    {"the given country's order count and freight total",
     "orders_of_country.LMT",
     "country=Spain",
     std::string(kCountryTotal) + "'Spain')",
     {0, 3},
     R"(^\d+ orders\|)"},

    {"the big table's first hundred rows",
     "big_table_list.LMT",
     nullptr,
     "SELECT id, name, printf('%.2f', amount), quantity FROM big_table WHERE id <= 100",
     {0, 1, 2, 3},
     R"(^\d+\|)"},

    {"every product under its category",
     "products_by_category.LMT",
     nullptr,
     "SELECT name, printf('%.2f', unit_price), in_stock FROM products",
     {0, 1, 2},
     R"(^[^|]+\|[\d,]+\.\d\d\|)"},
    {"the title, then a group header per category that has products",
     "products_by_category.LMT",
     nullptr,
     "SELECT 'Products by category', '', '' "
     "UNION ALL SELECT name, '', '' FROM categories WHERE id IN (SELECT category_id FROM products)",
     {0, 1, 2},
     R"(^[^|]+\|\|$)"},
    {"a group footer per category counts its products and adds their stock",
     "products_by_category.LMT",
     nullptr,
     "SELECT count(*) || ' products', sum(in_stock) FROM products GROUP BY category_id",
     {0, 2},
     R"(^\d+ products\|)"},
    {"the summary adds the stock of every product",
     "products_by_category.LMT",
     nullptr,
     "SELECT 'All categories', sum(in_stock) FROM products",
     {0, 2},
     R"(^All categories\|)"},

    {"only the products to reorder print",
     "products_to_reorder.LMT",
     nullptr,
     std::string("SELECT name, printf('%.2f', unit_price), in_stock FROM products WHERE ") + kToReorder,
     {0, 1, 2},
     R"(^[^|]+\|[\d,]+\.\d\d\|)"},
    {"the title, then a group header per category with a product to reorder",
     "products_to_reorder.LMT",
     nullptr,
     std::string("SELECT 'Products to reorder', '', '' UNION ALL SELECT DISTINCT c.name, '', '' FROM categories c "
                 "JOIN products p ON p.category_id = c.id WHERE ") +
         kToReorder,
     {0, 1, 2},
     R"(^[^|]+\|\|$)"},
    {"a group footer counts and adds only what printed",
     "products_to_reorder.LMT",
     nullptr,
     std::string("SELECT count(*) || ' products', sum(in_stock) FROM products WHERE ") + kToReorder +
         " GROUP BY category_id",
     {0, 2},
     R"(^\d+ products\|)"},
    {"the summary adds the stock of what printed",
     "products_to_reorder.LMT",
     nullptr,
     std::string("SELECT 'All categories', sum(in_stock) FROM products WHERE ") + kToReorder,
     {0, 2},
     R"(^All categories\|)"},

    {"the script leaves the German customers out and writes each one's credit",
     "customer_script.LMT",
     nullptr,
     "SELECT id, company, country, CASE WHEN credit_limit IS NULL THEN 'no limit' ELSE 'credit ' || credit_limit END "
     "FROM customers WHERE id <= 24 AND country <> 'Germany'",
     {0, 1, 2, 3},
     R"(^\d+\|)"},
    {"the script feeds one line per 5000 of credit",
     "customer_script.LMT",
     nullptr,
     "WITH RECURSIVE step(customer, k, n) AS ("
     " SELECT id, 1, credit_limit / 5000 FROM customers"
     " WHERE id <= 24 AND country <> 'Germany' AND credit_limit >= 5000"
     " UNION ALL SELECT customer, k + 1, n FROM step WHERE k < n)"
     " SELECT 'step ' || k || ' of ' || n FROM step",
     {1},
     R"(^step )"},
    {"the script's summary counts what printed and what it left out",
     "customer_script.LMT",
     nullptr,
     "SELECT sum(country <> 'Germany') || ' customers printed, ' || sum(country = 'Germany') "
     "|| ' in Germany left out' FROM customers WHERE id <= 24",
     {0},
     R"( customers printed, )"},
};

// The SQL's rows as the sqlite3 shell prints them, nulls as empty cells.
std::vector<QStringList> DatabaseRows(const QString& sql, QString* error)
{
    // The shell opens the database read-only and, with -bail, stops at the first error. The SQL is
    // passed as the last argument, not on standard input.
    QProcess shell;
    shell.start(
        QStringLiteral(LUM_SQLITE3),
        {QStringLiteral("-readonly"), QStringLiteral("-bail"), QStringLiteral("-ascii"), SampleDatabase(), sql});
    // Waiting more than 60 s, a crash or a nonzero exit all count as failure; error gets standard
    // error and no rows come back. If the shell never starts, error can stay empty, but the
    // caller's check for at least one row still fails.
    if (!shell.waitForFinished(60000) || shell.exitStatus() != QProcess::NormalExit || shell.exitCode() != 0) {
        *error = QString::fromUtf8(shell.readAllStandardError());
        return {};
    }
    // SkipEmptyParts drops the empty piece after the last record separator. It also drops a row
    // whose only cell is empty, so a one-column SQL must not yield an empty value.
    std::vector<QStringList> rows;
    // The ascii mode ends each row with a record separator and parts cells with
    // a unit separator, which no sample value holds.
    for (const QString& row : QString::fromUtf8(shell.readAllStandardOutput()).split(QChar(0x1e), Qt::SkipEmptyParts))
        rows.push_back(row.split(QChar(0x1f)));
    return rows;
}

// The cells of the band's rows in the export, in the SQL's column order.
std::vector<QStringList> BandRows(const QList<QStringList>& csv, const TSampleRowsCase& c)
{
    // The pattern is read as UTF-8, so a case can match non-ASCII text such as "Straße".
    const QRegularExpression band(QString::fromUtf8(c.band));
    // Without repeatEvery, the stride is so large that the offset loop runs once, at 0. With
    // repeatEvery 2 and a four-cell line, the offsets are 0 and 2.
    const int stride = c.repeatEvery > 0 ? c.repeatEvery : 1 << 30;
    std::vector<QStringList> rows;
    for (const QStringList& line : csv) {
        // Each offset reads one page column's copy of the band. On a last line with fewer cells,
        // the extra copies come out empty.
        for (qsizetype offset = 0; offset < line.size(); offset += stride) {
            QStringList cells;
            // QStringList::value gives an empty string for an index past the end, so a short line
            // yields empty cells and never an out-of-range read.
            for (int column : c.columns)
                cells << line.value(offset + column);
            // The pattern tells this band's rows apart from the title, headings and other bands in
            // the same export; a row that matches two cases' patterns would be counted by both.
            if (band.match(cells.join(QLatin1Char('|'))).hasMatch())
                rows.push_back(cells);
        }
    }
    return rows;
}

// Writes rows one per line with cells joined by '|', the same form the band pattern is matched
// against, for the failure messages.
QString Describe(const std::vector<QStringList>& rows)
{
    QStringList lines;
    for (const QStringList& row : rows)
        lines << row.join(QLatin1Char('|'));
    return lines.join(QLatin1Char('\n'));
}

class SampleRows : public ::testing::TestWithParam<TSampleRowsCase> {};

TEST_P(SampleRows, EqualTheDatabasesAnswer)
{
    const TSampleRowsCase& c = GetParam();
    // LUM_SQLITE3 names the shell binary; without it the case is skipped rather than failed.
    if (!QFileInfo(QStringLiteral(LUM_SQLITE3)).isExecutable())
        GTEST_SKIP() << "the sqlite3 shell is not installed";
    ASSERT_TRUE(QFileInfo(SampleDatabase()).isFile()) << "the sample database is not built";

    QString error;
    std::vector<QStringList> expected = DatabaseRows(QString::fromStdString(c.sql), &error);
    // A non-empty error means the SQL or the shell failed, and its standard error is shown.
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // An empty answer would make an empty export pass, so each case must find at least one row.
    ASSERT_FALSE(expected.empty()) << "the SQL finds no row";
    // A row with another number of cells could never equal a printed row, so this shape error is
    // reported here, apart from the comparison.
    for (const QStringList& row : expected)
        ASSERT_EQ(row.size(), static_cast<qsizetype>(c.columns.size())) << row.join(QLatin1Char('|')).toStdString();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("out.CSV"));
    // The --db argument binds the alias LumenoDemo to the sample database. Cases with a param add
    // --param, e.g. country=Spain for orders_of_country.
    QStringList args{SamplePath(QLatin1String(c.sample)), QStringLiteral("--db"),
                     QStringLiteral("LumenoDemo=") + SampleDatabase()};
    if (c.param)
        args << QStringLiteral("--param") << QLatin1String(c.param);
    args << QStringLiteral("--export") << out;
    const TToolRun run = RunTool(args);
    // Checking for a crash before the exit code lets a crash be reported as a crash.
    ASSERT_FALSE(run.crashed) << run.stdErr.toStdString();
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    // CsvRows parses the file by CSV rules, not by the export's own quoting; its test is at the
    // end of this file.
    std::vector<QStringList> printed = BandRows(CsvRows(QString::fromUtf8(test::ReadFileBytes(out))), c);

    // Sorting both lists lets set_difference compare them as multisets. If a row appears twice in
    // expected and once in printed, one copy lands in missing.
    std::sort(expected.begin(), expected.end());
    std::sort(printed.begin(), printed.end());
    // The size check reports the counts; missing and extra below say which rows differ.
    EXPECT_EQ(printed.size(), expected.size());
    std::vector<QStringList> missing;
    std::vector<QStringList> extra;
    std::set_difference(expected.begin(), expected.end(), printed.begin(), printed.end(), std::back_inserter(missing));
    std::set_difference(printed.begin(), printed.end(), expected.begin(), expected.end(), std::back_inserter(extra));
    EXPECT_TRUE(missing.empty()) << "not printed:\n" << Describe(missing).toStdString();
    EXPECT_TRUE(extra.empty()) << "printed, not in the database:\n" << Describe(extra).toStdString();
}

// Each case's sentence becomes its test name.
INSTANTIATE_TEST_SUITE_P(ListSamples, SampleRows, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TSampleRowsCase>& testInfo) {
                             return test::CaseName(testInfo.param.sentence);
                         });

// Collects the distinct samples named by the cases and sorts them. The comparison holds only when
// ListSampleReports gives the list samples in the same sorted order, so a new list sample without
// a case fails, and so does a case naming a sample that is not a list sample.
TEST(SampleRows, EveryListSampleIsChecked)
{
    QStringList checked;
    for (const TSampleRowsCase& c : kCases)
        if (!checked.contains(QLatin1String(c.sample)))
            checked << QLatin1String(c.sample);
    checked.sort();
    EXPECT_EQ(checked, ListSampleReports());
}

// The reader the check above trusts: a CSV reader's rules, not the export's.
TEST(CsvRows, ReadsQuotedAndBareCellsDoubledQuotesAndBreaksInsideQuotes)
{
    struct Case {
        const char* text;
        QList<QStringList> rows;
    };
    // The cases cover quoted cells with CRLF endings; bare cells with LF endings and no final
    // break; doubled quotes inside a quoted cell; a CRLF and a comma inside quotes; and empty
    // cells. The line ",\r\n" is two empty cells, and "\"\"" is one.
    const Case cases[] = {
        {"\"a\",\"b\"\r\n\"c\",\"\"\r\n", {{"a", "b"}, {"c", ""}}},
        {"a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"\"say \"\"hi\"\"\",x\r\n", {{"say \"hi\"", "x"}}},
        {"\"two\r\nlines\",\"a,b\"\r\n", {{"two\r\nlines", "a,b"}}},
        {",\r\n\"\"\r\n", {{"", ""}, {""}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CsvRows(QString::fromUtf8(c.text)), c.rows) << c.text;
}

}  // namespace
}  // namespace lum::e2e
