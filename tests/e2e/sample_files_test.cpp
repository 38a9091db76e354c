// The sample reports are kept in the form the program writes: loading one and
// saving it again gives the same file, so a change in how reports are read
// or written shows here first.
#include "e2e_support.h"

#include "document/data_module.h"
#include "document/report_file.h"
#include "document/report_form.h"
#include "framework/core/application.h"
#include "framework/streams/stream.h"
#include "tests/support/test_support.h"
#include "tools/render_job.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace lum {
namespace {

// The component stream after the header.
QByteArray Body(const QByteArray& file, TReportHeaderInfo& header)
{
    TMemoryStream stream;
    stream.Write(file.constData(), file.size());
    stream.Seek(0, TSeekOrigin::soBeginning);
    header = ReadReportHeader(stream, true);
    return file.mid(stream.Position());
}

class SampleFile : public ::testing::TestWithParam<const char*> {};

TEST_P(SampleFile, SavesBackToTheSameText)
{
    InitializeRenderTool();
    const QString name = QString::fromUtf8(GetParam());
    const QString sample = e2e::SamplePath(name);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The data modules a report names are found beside it.
    for (const QString& module : QDir(e2e::SamplePath(QString())).entryList({QStringLiteral("*.LMD")}))
        ASSERT_TRUE(QFile::copy(e2e::SamplePath(module), dir.filePath(module)));

    auto* form = new TLumReportForm(Application());
    ASSERT_TRUE(LoadReportFromFile(form, sample));
    const QString copy = dir.filePath(name);
    ASSERT_TRUE(SaveReportToFile(form, copy));
    form->Free();

    const QByteArray original = test::ReadFileBytes(sample);
    const QByteArray saved = test::ReadFileBytes(copy);
    TReportHeaderInfo before;
    TReportHeaderInfo after;
    const QByteArray bodyBefore = Body(original, before);
    const QByteArray bodyAfter = Body(saved, after);
    EXPECT_EQ(after.version, 4);
    EXPECT_EQ(after.title, before.title);
    // A module's file is written as where it was found; the sample names it
    // by its file name alone.
    ASSERT_EQ(after.pairs.size(), before.pairs.size());
    for (size_t i = 0; i < before.pairs.size(); ++i) {
        EXPECT_EQ(after.pairs[i].name, before.pairs[i].name);
        EXPECT_EQ(QFileInfo(after.pairs[i].fileName).fileName(), before.pairs[i].fileName);
        EXPECT_TRUE(QFileInfo(before.pairs[i].fileName).isRelative());
    }
    EXPECT_EQ(std::string(bodyAfter.constData(), bodyAfter.size()),
              std::string(bodyBefore.constData(), bodyBefore.size()));
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleFile,
                         ::testing::Values("big_table_list.LMT", "customer_list.LMT", "products_by_category.LMT",
                                           "customer_orders.LMT", "customer_columns.LMT", "orders_of_country.LMT",
                                           "products_to_reorder.LMT", "shapes_pictures.LMT", "customer_script.LMT",
                                           "customer_labels.LMT", "export_showcase.LMT", "barcodes.LMT"),
                         [](const ::testing::TestParamInfo<const char*>& testInfo) {
                             return QFileInfo(QString::fromUtf8(testInfo.param)).baseName().toStdString();
                         });

// Every report file in samples/ is one of the cases above.
TEST(SampleFile, EveryReportInTheSamplesFolderIsChecked)
{
    const QStringList reports =
        QDir(e2e::SamplePath(QString())).entryList({QStringLiteral("*.LMT"), QStringLiteral("*.LMR")});
    EXPECT_EQ(reports,
              QStringList({QStringLiteral("barcodes.LMT"), QStringLiteral("big_table_list.LMT"),
                           QStringLiteral("customer_columns.LMT"), QStringLiteral("customer_labels.LMT"),
                           QStringLiteral("customer_list.LMT"), QStringLiteral("customer_orders.LMT"),
                           QStringLiteral("customer_script.LMT"), QStringLiteral("export_showcase.LMT"),
                           QStringLiteral("orders_of_country.LMT"), QStringLiteral("products_by_category.LMT"),
                           QStringLiteral("products_to_reorder.LMT"), QStringLiteral("shapes_pictures.LMT")}));
}

TEST(SampleFile, TheParameterReportAsksForItsValues)
{
    InitializeRenderTool();
    auto* form = new TLumReportForm(Application());
    ASSERT_TRUE(LoadReportFromFile(form, e2e::SamplePath(QStringLiteral("orders_of_country.LMT"))));
    EXPECT_EQ(form->Tag() & kTagAskParams, kTagAskParams);
    form->Free();
}

}  // namespace
}  // namespace lum
