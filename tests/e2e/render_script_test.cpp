// The report's script in the render tool: the scripted sample against its
// committed output, the same report without its script, and scripts that
// fail or run away, which are told on standard error while the run goes on.
#include "e2e_support.h"

#include "tests/support/test_support.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace lum::e2e {
namespace {

struct TScriptRunCase {
    const char* sentence;
    const char* report;    // "sample:X" or "fixture:X"
    const char* options;   // extra arguments, space-separated; empty for none
    const char* expected;  // file in expected/, or nullptr when only the messages count
    const char* stdErr;    // part of standard error, or nullptr when it must be empty
};

const TScriptRunCase kCases[] = {
    {"the scripted sample: title, skipped rows, filled labels, counter and script-fed sub-detail",
     "sample:customer_script.LMT", "", "customer_script.TXT", nullptr},
    {"without its script the report prints as designed", "sample:customer_script.LMT", "--no-script",
     "customer_script_noscript.TXT", nullptr},
    {"a script that would cancel runs as designed without its script", "fixture:script_cancels.LMT", "--no-script",
     "customer_script_noscript.TXT", nullptr},
    {"a runtime error in a band routine: told once, every row still prints", "fixture:script_fails.LMT", "",
     "customer_script_fails.TXT",
     "script error: Script Error / Division by zero / At line 20 /   printed = printed + 1 / 0"},
    {"a routine that never ends is stopped by the time limit", "fixture:script_runaway.LMT", "--script-time-limit 0.3",
     "customer_script_fails.TXT", "script error: Script Error / Script stopped / At line 20 /   Do While True"},
};

class RenderScript : public ::testing::TestWithParam<TScriptRunCase> {};

TEST_P(RenderScript, WritesTheExpectedOutputAndTellsScriptErrors)
{
    const TScriptRunCase& c = GetParam();
    ASSERT_TRUE(QFileInfo(SampleDatabase()).isFile()) << "the sample database is not built";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("out.TXT"));
    const QString report = QString::fromUtf8(c.report);
    QStringList args{
        report.startsWith(QLatin1String("sample:")) ? SamplePath(report.mid(7)) : test::FixturePath(report.mid(8)),
        QStringLiteral("--db"), QStringLiteral("LumenoDemo=") + SampleDatabase(), QStringLiteral("--export"), out};
    if (*c.options)
        args << QString::fromUtf8(c.options).split(QLatin1Char(' '));

    const TToolRun run = RunTool(args);
    ASSERT_FALSE(run.crashed) << run.stdErr.toStdString();
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    if (c.stdErr) {
        EXPECT_TRUE(run.stdErr.contains(QString::fromUtf8(c.stdErr))) << run.stdErr.toStdString();
        EXPECT_EQ(run.stdErr.count(QLatin1String("script error:")), 1) << "told once: " << run.stdErr.toStdString();
        EXPECT_FALSE(run.stdErr.contains(QLatin1Char('\r'))) << "one line per error";
    } else {
        EXPECT_TRUE(run.stdErr.isEmpty()) << run.stdErr.toStdString();
    }
    const QByteArray actual = test::ReadFileBytes(out);
    ASSERT_FALSE(actual.isEmpty());
    ExpectMatchesExpectedFile(actual, QLatin1String(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Scripts, RenderScript, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TScriptRunCase>& testInfo) {
                             return test::CaseName(testInfo.param.sentence);
                         });

// The scripted and the unscripted output differ where the script acts, so
// the script really ran and --no-script really left it out.
TEST(RenderScriptSample, TheScriptChangesWhatPrints)
{
    const QByteArray scripted = test::ReadFileBytes(ExpectedPath(QStringLiteral("customer_script.TXT")));
    const QByteArray plain = test::ReadFileBytes(ExpectedPath(QStringLiteral("customer_script_noscript.TXT")));
    EXPECT_TRUE(scripted.contains("Customers outside Germany"));
    EXPECT_TRUE(scripted.contains("customers printed,"));
    EXPECT_TRUE(scripted.contains("step 1 of"));
    EXPECT_EQ(scripted.count("Germany"), 2) << "German customers are left out: only the title and the summary say it";
    EXPECT_FALSE(plain.contains("Customers outside Germany"));
    EXPECT_TRUE(plain.contains("Germany"));
}

}  // namespace
}  // namespace lum::e2e
