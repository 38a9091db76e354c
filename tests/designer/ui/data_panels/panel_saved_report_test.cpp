// A report edited through the table panel and saved runs with the render
// tool: the sample report that lists customers in columns, given another
// index through the panel, prints the companies in that index's order, which
// the sample database itself answers.
#include "designer/ui/data_panels/table_panel.h"
#include "document/report_file.h"
#include "document/report_form.h"
#include "framework/data/session.h"
#include "framework/data/table.h"
#include "startup/start_up.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lum::test {
namespace {

#ifdef LUM_RENDER_TOOL
// The first company of the detail rows in the CSV the render tool writes.
QString FirstCompany(const QString& csvFile)
{
    // Any failure to read the export yields an empty string, so the closing expectation fails with
    // a readable mismatch instead of the test crashing.
    QFile file(csvFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Splits the whole export on newlines; index 2 is therefore the first detail row.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // Line 1 is the title, line 2 the column headings, then the rows.
    if (lines.size() < 3)
        return {};
    // Splitting on the quote-comma-quote between quoted cells leaves the outer quotes only on the
    // first and last pieces, so a row "1","Acme","x" gives 1 with a leading quote, then Acme, then
    // x with a trailing quote; the second cell comes out bare.
    const QStringList cells = lines[2].split(QStringLiteral("\",\""));
    return cells.size() > 1 ? cells[1] : QString();
}

// The order text is pasted straight into the SQL, so callers pass fixed column lists only; the
// result is empty if the database cannot be opened.
QStringList CompaniesOrderedBy(const QString& database, const QString& order)
{
    QStringList out;
    {
        // A named connection opened read-only keeps this query apart from any default connection
        // and leaves the sample file unchanged.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("panel-oracle"));
        db.setDatabaseName(database);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT company FROM customers ORDER BY ") + order);
            while (q.next())
                out << q.value(0).toString();
        }
        db.close();
    }
    // Removal comes after the inner scope closes, so no QSqlDatabase or QSqlQuery handle still
    // refers to the connection when Qt drops it.
    QSqlDatabase::removeDatabase(QStringLiteral("panel-oracle"));
    return out;
}
#endif

TEST(PanelSavedReport, AnIndexChosenInThePanelOrdersTheRenderedRows)
{
#ifndef LUM_RENDER_TOOL
    GTEST_SKIP() << "the render tool is not built here";
#else
    const QString database = TSession::SampleDatabasePath();
    if (database.isEmpty())
        GTEST_SKIP() << "the sample database has not been built (samples/ target)";
    StartUpCore();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString saved = dir.filePath(QStringLiteral("by_company.LMT"));
    {
        // The form and panel live only in this scope: the file is written inside it, and both are
        // gone before the render tool reads the file.
        TOwned<TLumReportForm> form(new TLumReportForm(nullptr));
        ASSERT_TRUE(LoadReportFromFile(form.Get(), QStringLiteral(LUM_SOURCE_DIR "/samples/customer_columns.LMT")));
        auto* customers = dynamic_cast<TTable*>(form->FindComponent(QStringLiteral("Customers")));
        ASSERT_NE(customers, nullptr);
        TTablePanel panel;
        panel.DsgnPanel().Init();
        panel.DsgnPanel().SetComponent(customers);
        panel.LoadIndexNames();
        // Asserting the index is listed first makes a missing index fail here rather than as a
        // silently unchanged combo box.
        ASSERT_GE(panel.cbIndex()->findText(QStringLiteral("customers_by_company")), 0);
        panel.cbIndex()->setCurrentText(QStringLiteral("customers_by_company"));
        // Detaching the panel before the checks means they see what the table keeps once the panel
        // lets go of it.
        panel.DsgnPanel().SetComponent(nullptr);
        EXPECT_EQ(customers->IndexName(), QStringLiteral("customers_by_company"));
        // An empty field list leaves the index name as the only thing that can order the rows.
        EXPECT_TRUE(customers->IndexFieldNames().isEmpty());
        ASSERT_TRUE(SaveReportToFile(form.Get(), saved));
    }

    const QString csv = dir.filePath(QStringLiteral("out.csv"));
    QProcess tool;
    tool.start(
        QStringLiteral(LUM_RENDER_TOOL),
        {saved, QStringLiteral("--db"), QStringLiteral("LumenoDemo=") + database, QStringLiteral("--export"), csv});
    // Two minutes; waitForFinished is also false when the tool never started.
    ASSERT_TRUE(tool.waitForFinished(120000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    // The id breaks ties between equal company names, so the expected first row is fixed.
    const QStringList byCompany = CompaniesOrderedBy(database, QStringLiteral("company, id"));
    const QStringList byId = CompaniesOrderedBy(database, QStringLiteral("id"));
    ASSERT_FALSE(byCompany.isEmpty());
    // Without two different first companies, a correct run and an unordered one would look the
    // same.
    ASSERT_NE(byCompany.front(), byId.front()) << "the two orders must differ for the test to tell them apart";
    EXPECT_EQ(FirstCompany(csv), byCompany.front());
#endif
}

}  // namespace
}  // namespace lum::test
