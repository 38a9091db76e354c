// The HTML table of a long report: the whole report is one continuous page,
// far longer than any paper, and every row of it reaches the file.
#include "e2e_support.h"

#include "tests/support/test_support.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lum::e2e {
namespace {

// The large sample table with rows 1..count, made here so no large file is
// committed; the same rows the sample database holds.
void MakeBigTable(const QString& fileName, int count)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("html-table-rows"));
        db.setDatabaseName(fileName);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        for (const QString& sql : {
                 QStringLiteral("CREATE TABLE big_table (id INTEGER PRIMARY KEY, name VARCHAR(30) NOT NULL, "
                                "amount FLOAT, quantity INTEGER, created DATETIME, flag BOOLEAN)"),
                 QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                "INSERT INTO big_table SELECT i, 'Row ' || i || ' ' || "
                                "substr('abcdefghijklmnopqrstuvwxyz', i % 26 + 1, 5), "
                                "CASE WHEN i % 101 = 0 THEN NULL ELSE (i * 7919 % 100000) / 100.0 END, "
                                "i * 31 % 1000, NULL, i % 2 FROM n")
                     .arg(count),
             })
            ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("html-table-rows"));
}

TEST(RenderHtmlTable, HoldsEveryRowOfAReportLongerThanThePositionNumbers)
{
    // Row 222,220 of the list lies past ten million tenths of a millimetre.
    constexpr int kRows = 300000;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("rows.db"));
    ASSERT_NO_FATAL_FAILURE(MakeBigTable(db, kRows));
    const QString out = dir.filePath(QStringLiteral("list.HTM"));
    const TToolRun run = RunTool({SamplePath(QStringLiteral("big_table_list.LMT")), QStringLiteral("--db"),
                                  QStringLiteral("LumenoDemo=") + db, QStringLiteral("--param"),
                                  QStringLiteral("rows=%1").arg(kRows), QStringLiteral("--export"), out});
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    const QByteArray html = test::ReadFileBytes(out);
    // The heading, one row per record, each once, and the page footer,
    // which on the one long page lies where the paper's bottom would be.
    EXPECT_EQ(html.count("<TR>"), kRows + 2);
    EXPECT_EQ(html.count("<TD>Page 1</TD>"), 1);
    EXPECT_TRUE(html.startsWith("<TABLE WIDTH=100% CELLPADDING=2 BORDER=0><TR><TD>No.</TD>"));
    for (const int row : {1, 222219, 222220, 222221, kRows}) {
        const QByteArray cells =
            QByteArray("<TR><TD>") + QByteArray::number(row) + "</TD><TD>Row " + QByteArray::number(row) + ' ';
        EXPECT_EQ(html.count(cells), 1) << row;
    }
    EXPECT_TRUE(html.endsWith(
        QByteArray("<TR><TD>300000</TD><TD>Row 300000 mnopq</TD><TD>0.00</TD><TD>0</TD></TR>\r\n</TABLE>")))
        << html.right(200).toStdString();
}

}  // namespace
}  // namespace lum::e2e
