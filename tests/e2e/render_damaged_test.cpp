// Reports with damaged or extreme values, run by the tool as a user would:
// they render, or fail with a message, and never crash; what the reader had
// to leave out is named on standard error.
#include "e2e_support.h"

#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lum::e2e {
namespace {

// A copy of a sample report with its data module beside it in dir, with
// each (from, to) replaced once.
QString EditedSample(const QTemporaryDir& dir, const QString& sample,
                     const std::vector<std::pair<QByteArray, QByteArray>>& edits)
{
    QByteArray text = test::ReadFileBytes(SamplePath(sample));
    // The samples' stream has CR LF line ends; the edits are written with LF.
    for (auto [from, to] : edits) {
        from.replace("\n", "\r\n");
        to.replace("\n", "\r\n");
        const qsizetype at = text.indexOf(from);
        if (at < 0) {
            ADD_FAILURE() << "not in " << sample.toStdString() << ": " << from.toStdString();
            continue;
        }
        text.replace(at, from.size(), to);
    }
    const QString copy = dir.filePath(sample);
    QFile f(copy);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    QFile::copy(SamplePath(QStringLiteral("lumeno_demo.LMD")), dir.filePath(QStringLiteral("lumeno_demo.LMD")));
    return copy;
}

QStringList DatabaseArgs() { return {QStringLiteral("--db"), QStringLiteral("LumenoDemo=") + SampleDatabase()}; }

// The page footer of the customer list (60 high on A4, 2970 long with
// margins of 100) and its bottom and top margins, made to leave no room.
const QByteArray kFooter = "      Size.Values = (\n        60.0\n        1900.0)\n      BandType = rbPageFooter";
const QByteArray kMargins =
    "    Page.Values = (\n      100.0\n      2970.0\n      100.0\n      2100.0\n      100.0\n      100.0";

struct TNoRoomCase {
    const char* name;
    QByteArray from;
    QByteArray to;
};

const TNoRoomCase kNoRoom[] = {
    {"FooterTallerThanThePage", kFooter,
     "      Size.Values = (\n        3000.0\n        1900.0)\n      BandType = rbPageFooter"},
    {"MarginsLeaveLessThanHeaderAndFooter", kMargins,
     "    Page.Values = (\n      1440.0\n      2970.0\n      1440.0\n      2100.0\n      100.0\n      100.0"},
};

class RenderNoRoom : public ::testing::TestWithParam<TNoRoomCase> {};

// Every customer prints, one a page where no more fit, and the run ends.
TEST_P(RenderNoRoom, EveryRecordPrintsAndTheRunEnds)
{
    ASSERT_TRUE(QFileInfo(SampleDatabase()).isFile()) << "the sample database is not built";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString report = EditedSample(dir, QStringLiteral("customer_list.LMT"), {{GetParam().from, GetParam().to}});
    const QString pages = dir.filePath(QStringLiteral("out.QRP"));
    TToolRun run = RunTool(QStringList{report} << DatabaseArgs() << QStringLiteral("--qrp") << pages);
    ASSERT_FALSE(run.crashed) << run.stdErr.toStdString();
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    const QString text = SavedReportText(pages);
    EXPECT_TRUE(text.contains(QLatin1String("Customers: 240"))) << text.right(400).toStdString();
    const int pageCount = text.section(QLatin1Char('\n'), -2, -2).section(QLatin1Char(' '), 1).toInt();
    EXPECT_GE(pageCount, 240);
    EXPECT_LE(pageCount, 242);

    const QString exported = dir.filePath(QStringLiteral("out.TXT"));
    run = RunTool(QStringList{report} << DatabaseArgs() << QStringLiteral("--export") << exported);
    ASSERT_FALSE(run.crashed) << run.stdErr.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    EXPECT_TRUE(test::ReadFileBytes(exported).contains("Customers: 240"));
}

INSTANTIATE_TEST_SUITE_P(Reports, RenderNoRoom, ::testing::ValuesIn(kNoRoom),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A property and a class this program does not know: the run goes on, and
// standard error names both, and that saving again loses them.
TEST(RenderDamaged, WhatTheReaderLeftOutIsNamedOnStandardError)
{
    ASSERT_TRUE(QFileInfo(SampleDatabase()).isFile()) << "the sample database is not built";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString report = EditedSample(
        dir, QStringLiteral("customer_list.LMT"),
        {{"      BandType = rbDetail\n",
          "      BandType = rbDetail\n      Sparkle = 3\n"
          "      object Gauge1: TNoSuchGauge\n        object Needle1: TQRLabel\n        end\n      end\n"}});
    for (const QString& output : {QStringLiteral("--save"), QStringLiteral("--qrp")}) {
        SCOPED_TRACE(output.toStdString());
        const QString out =
            dir.filePath(output == QLatin1String("--save") ? QStringLiteral("again.LMT") : QStringLiteral("out.QRP"));
        const TToolRun run = RunTool(QStringList{report} << DatabaseArgs() << output << out);
        ASSERT_FALSE(run.crashed) << run.stdErr.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
        EXPECT_TRUE(run.stdErr.contains(QLatin1String("saving it again loses them"))) << run.stdErr.toStdString();
        EXPECT_TRUE(run.stdErr.contains(QLatin1String("DetailBand1.Sparkle: Property Sparkle does not exist")))
            << run.stdErr.toStdString();
        EXPECT_TRUE(
            run.stdErr.contains(QLatin1String("Gauge1: Class TNoSuchGauge not found (and the component inside it)")))
            << run.stdErr.toStdString();
    }
    const TToolRun clean =
        RunTool(QStringList{SamplePath(QStringLiteral("customer_list.LMT"))}
                << DatabaseArgs() << QStringLiteral("--qrp") << dir.filePath(QStringLiteral("c.QRP")));
    EXPECT_EQ(clean.exitCode, 0) << clean.stdErr.toStdString();
    EXPECT_FALSE(clean.stdErr.contains(QLatin1String("could not be read"))) << clean.stdErr.toStdString();
}

}  // namespace
}  // namespace lum::e2e
