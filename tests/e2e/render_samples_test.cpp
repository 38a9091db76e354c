// Every sample report rendered by the tool into saved pages and each text
// export, compared with the committed expected files: text outputs byte for
// byte, saved pages by their count and the text their pages carry.
#include "e2e_support.h"

#include "engine/pages/printer.h"
#include "framework/graphics/metafile.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace lum::e2e {
namespace {

struct TRenderCase {
    const char* sample;     // report file in samples/
    const char* ext;        // QRP, TXT, CSV or HTM
    const char* param;      // a --param NAME=VALUE, or nullptr
    const char* expected;   // file in expected/
    bool drawings = false;  // the saved pages' summary lists drawing records too
};

const TRenderCase kCases[] = {
    {"customer_list.LMT", "QRP", nullptr, "customer_list.qrp.txt"},
    {"customer_list.LMT", "TXT", nullptr, "customer_list.TXT"},
    {"customer_list.LMT", "CSV", nullptr, "customer_list.CSV"},
    {"customer_list.LMT", "HTM", nullptr, "customer_list.HTM"},
    {"products_by_category.LMT", "QRP", nullptr, "products_by_category.qrp.txt"},
    {"products_by_category.LMT", "TXT", nullptr, "products_by_category.TXT"},
    {"products_by_category.LMT", "CSV", nullptr, "products_by_category.CSV"},
    {"products_by_category.LMT", "HTM", nullptr, "products_by_category.HTM"},
    {"customer_orders.LMT", "QRP", nullptr, "customer_orders.qrp.txt"},
    {"customer_orders.LMT", "TXT", nullptr, "customer_orders.TXT"},
    {"customer_orders.LMT", "CSV", nullptr, "customer_orders.CSV"},
    {"customer_orders.LMT", "HTM", nullptr, "customer_orders.HTM"},
    {"customer_columns.LMT", "QRP", nullptr, "customer_columns.qrp.txt"},
    {"customer_columns.LMT", "TXT", nullptr, "customer_columns.TXT"},
    {"customer_columns.LMT", "CSV", nullptr, "customer_columns.CSV"},
    {"customer_columns.LMT", "HTM", nullptr, "customer_columns.HTM"},
    {"orders_of_country.LMT", "QRP", nullptr, "orders_of_country.qrp.txt"},
    {"orders_of_country.LMT", "TXT", nullptr, "orders_of_country.TXT"},
    {"orders_of_country.LMT", "CSV", nullptr, "orders_of_country.CSV"},
    {"orders_of_country.LMT", "HTM", nullptr, "orders_of_country.HTM"},
    {"big_table_list.LMT", "QRP", nullptr, "big_table_list.qrp.txt"},
    {"big_table_list.LMT", "TXT", nullptr, "big_table_list.TXT"},
    {"big_table_list.LMT", "CSV", nullptr, "big_table_list.CSV"},
    {"big_table_list.LMT", "HTM", nullptr, "big_table_list.HTM"},
    // The detail band prints only where its print condition holds.
    {"products_to_reorder.LMT", "QRP", nullptr, "products_to_reorder.qrp.txt"},
    {"products_to_reorder.LMT", "TXT", nullptr, "products_to_reorder.TXT"},
    {"products_to_reorder.LMT", "CSV", nullptr, "products_to_reorder.CSV"},
    {"products_to_reorder.LMT", "HTM", nullptr, "products_to_reorder.HTM"},
    // The value given on the command line replaces the stored one.
    {"orders_of_country.LMT", "QRP", "country=Spain", "orders_of_country_spain.qrp.txt"},
    {"orders_of_country.LMT", "TXT", "country=Spain", "orders_of_country_spain.TXT"},
    // Shapes, stored and database pictures, rich text that runs over pages.
    {"shapes_pictures.LMT", "QRP", nullptr, "shapes_pictures.qrp.txt", true},
    {"shapes_pictures.LMT", "TXT", nullptr, "shapes_pictures.TXT"},
    // A barcode of each type, data-bound EAN-13 codes and rotated labels.
    {"barcodes.LMT", "QRP", nullptr, "barcodes.qrp.txt", true},
};

class RenderSample : public ::testing::TestWithParam<TRenderCase> {};

TEST_P(RenderSample, MatchesTheExpectedOutput)
{
    const TRenderCase& c = GetParam();
    ASSERT_TRUE(QFileInfo(SampleDatabase()).isFile()) << "the sample database is not built";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("out.") + QLatin1String(c.ext));
    QStringList args{SamplePath(QLatin1String(c.sample)), QStringLiteral("--db"),
                     QStringLiteral("LumenoDemo=") + SampleDatabase()};
    if (c.param)
        args << QStringLiteral("--param") << QLatin1String(c.param);
    args << (QLatin1String(c.ext) == QLatin1String("QRP") ? QStringLiteral("--qrp") : QStringLiteral("--export"))
         << out;

    const TToolRun run = RunTool(args);
    ASSERT_FALSE(run.crashed) << run.stdErr.toStdString();
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    ASSERT_TRUE(QFileInfo(out).isFile());

    QByteArray actual;
    if (QLatin1String(c.ext) == QLatin1String("QRP"))
        actual = (c.drawings ? SavedReportSummary(out) : SavedReportText(out)).toUtf8();
    else
        actual = test::ReadFileBytes(out);
    ASSERT_FALSE(actual.isEmpty());

    ExpectMatchesExpectedFile(actual, QLatin1String(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Samples, RenderSample, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TRenderCase>& testInfo) {
                             std::string name =
                                 QFileInfo(QLatin1String(testInfo.param.sample)).baseName().toStdString() + "_" +
                                 testInfo.param.ext;
                             if (testInfo.param.param)
                                 name += "_param";
                             return name;
                         });

// Printing on the PDF file printer gives the pages the saved report has,
// with their text, under the name asked for and nothing else beside it.
TEST(RenderPrint, PrintsTheReportIntoAPdfFile)
{
    if (!QFile::exists(QStringLiteral("/usr/bin/pdftotext")) || !QFile::exists(QStringLiteral("/usr/bin/pdfinfo")))
        GTEST_SKIP() << "poppler-utils is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    const QString qrp = dir.filePath(QStringLiteral("list.QRP"));
    const QStringList report{SamplePath(QStringLiteral("customer_list.LMT")), QStringLiteral("--db"),
                             QStringLiteral("LumenoDemo=") + SampleDatabase()};
    const TToolRun printed = RunTool(report + QStringList{QStringLiteral("--print"), pdf, QStringLiteral("--stats")});
    ASSERT_EQ(printed.exitCode, 0) << printed.stdErr.toStdString();
    ASSERT_EQ(RunTool(report + QStringList{QStringLiteral("--qrp"), qrp}).exitCode, 0);
    QStringList files = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    files.sort();
    EXPECT_EQ(files, (QStringList{QStringLiteral("list.QRP"), QStringLiteral("list.pdf")}));

    QProcess info;
    info.start(QStringLiteral("/usr/bin/pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString pages = QString::fromUtf8(info.readAllStandardOutput())
                              .section(QStringLiteral("Pages:"), 1)
                              .section(QLatin1Char('\n'), 0, 0)
                              .trimmed();
    TQRPrinter stored;
    stored.Load(qrp);
    EXPECT_EQ(pages, QString::number(stored.PageCount()));
    EXPECT_TRUE(printed.stdErr.contains(QStringLiteral("pages %1,").arg(pages))) << printed.stdErr.toStdString();

    QProcess text;
    text.start(QStringLiteral("/usr/bin/pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString got = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* expected : {"Customer list", "Blauer See Import Store", "Frédérique Citeaux", "Luleå"})
        EXPECT_TRUE(got.contains(QString::fromUtf8(expected))) << expected;
}

// The stats line carries the figures a person reads; the detail count is
// the number of customers, the pages those of the saved report.
TEST(RenderStats, PrintsPagesAndDetailRecordsOfTheRun)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("list.QRP"));
    const TToolRun run = RunTool(
        {SamplePath(QStringLiteral("customer_list.LMT")), QStringLiteral("--qrp"), out, QStringLiteral("--stats")});
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    const QString text = SavedReportText(out);
    const QString pages = text.section(QLatin1Char('\n'), -2, -2).section(QLatin1Char(' '), 1);
    EXPECT_TRUE(run.stdErr.contains(QStringLiteral("pages %1,").arg(pages))) << run.stdErr.toStdString();
    EXPECT_TRUE(run.stdErr.contains(QStringLiteral("detail records 240,"))) << run.stdErr.toStdString();
    EXPECT_TRUE(run.stdErr.contains(QStringLiteral("peak memory"))) << run.stdErr.toStdString();
}

// What the preview does with a saved report: its pages become the stored
// pages of a printer, ready to show.
TEST(RenderSavedPages, OpenAsTheStoredPagesOfAPrinter)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("columns.QRP"));
    const TToolRun run = RunTool({SamplePath(QStringLiteral("customer_columns.LMT")), QStringLiteral("--qrp"), out});
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    TQRPrinter printer;
    printer.Load(out);
    EXPECT_EQ(printer.PageCount(), 2);
    EXPECT_EQ(printer.AvailablePages(), 2);
    const std::unique_ptr<TMetafile> last = printer.GetPage(2);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(printer.GetPage(3), nullptr);
}

}  // namespace
}  // namespace lum::e2e
