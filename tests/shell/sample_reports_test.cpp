// The sample reports run from their files as the program runs them: each
// loads with its data module, finds the sample database by its name and
// previews pages with its data.
#include "framework/data/session.h"
#include "shell/ui/open_report.h"
#include "tests/document/support/run_test_support.h"

#include <QDir>

namespace lum::test {
namespace {

class SampleReportsTest : public RunTest {};

TEST_F(SampleReportsTest, EverySampleReportPreviewsItsTitleAndData)
{
    if (TSession::SampleDatabasePath().isEmpty())
        GTEST_SKIP() << "the sample database is not built (sqlite3 missing)";
    const QDir samples(QStringLiteral(LUM_SOURCE_DIR "/samples"));
    const QStringList reports = samples.entryList({QStringLiteral("*.LMT")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(reports.isEmpty());
    // A title each report shows on its first page, and a value from its data.
    const struct Known {
        const char* file;
        const char* title;
        const char* value;
    } known[] = {
        {"customer_list.LMT", "Customer list", "Blauer See Import Store"},
        {"customer_orders.LMT", "Customer orders", "Sill Classic"},
    };
    for (const QString& name : reports) {
        SCOPED_TRACE(name.toStdString());
        TPreviewCatcher catcher;
        OpenReportFile(samples.filePath(name), true);
        ASSERT_EQ(catcher.Previews().size(), 1u);
        const std::vector<QStringList>& pages = catcher.Previews()[0];
        ASSERT_FALSE(pages.empty());
        EXPECT_FALSE(pages[0].isEmpty());
        for (const Known& k : known) {
            if (name != QLatin1String(k.file))
                continue;
            EXPECT_TRUE(pages[0].contains(QLatin1String(k.title))) << pages[0].join('|').toStdString();
            EXPECT_TRUE(pages[0].contains(QString::fromUtf8(k.value))) << pages[0].join('|').toStdString();
        }
        EXPECT_TRUE(Ui().Messages().isEmpty()) << Ui().Messages().value(0).text.toStdString();
    }
}

}  // namespace
}  // namespace lum::test
