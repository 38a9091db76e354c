// Command lines and files the tool must refuse: a clear message on standard
// error, a non-zero status, no crash, and no output file, not even a part of
// one; a file already there stays as it was.
#include "e2e_support.h"

#include "tests/support/test_support.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lum::e2e {
namespace {

// One refused run: the command line as written in the table, the status the tool must end with,
// and a piece of what it must print on standard error. In the table, status 2 goes with command
// lines refused as written and status 1 with runs that get as far as a file, database, parameter,
// filter or script and fail there.
struct TErrorCase {
    const char* name;
    // "{out}" is the output file, "{sample:X}" a sample report, "{fixture:X}"
    // a fixture of this folder, "{db}" the sample database.
    std::vector<const char*> args;
    int exitCode;
    const char* message;  // part of standard error
};

// Each name becomes the test's name through the generator given to INSTANTIATE_TEST_SUITE_P below,
// so names must stay unique and made of letters and digits only.
const TErrorCase kCases[] = {
    {"NoArguments", {}, 2, "no report file given"},
    {"NoOutput", {"{sample:customer_list.LMT}"}, 2, "no output given"},
    {"TwoOutputs", {"{sample:customer_list.LMT}", "--qrp", "{out}", "--export", "{out}"}, 2, "only one of"},
    {"FilterWithoutExport",
     {"{sample:customer_list.LMT}", "--qrp", "{out}", "--filter", "Text file"},
     2,
     "--filter goes with --export only"},
    {"SaveAsPages", {"{sample:customer_list.LMT}", "--save", "{out}"}, 2, "LMT or LMR"},
    {"UnknownOption", {"{sample:customer_list.LMT}", "--bogus", "--qrp", "{out}"}, 2, "unknown option --bogus"},
    {"ParamWithoutValue",
     {"{sample:customer_list.LMT}", "--param", "country", "--qrp", "{out}"},
     2,
     "--param expects NAME=VALUE"},
    {"SwitchAtTheEnd", {"{sample:customer_list.LMT}", "--qrp"}, 2, "--qrp expects a value"},
    {"ReportMissing", {"{fixture:not_there.LMT}", "--qrp", "{out}"}, 1, "no such file"},
    {"ReportIsSavedPages", {"{fixture:pages.QRP}", "--qrp", "{out}"}, 1, "is a saved report"},
    {"HeaderEndsEarly", {"{fixture:header_ends_early.LMT}", "--qrp", "{out}"}, 1, "header_ends_early.LMT"},
    {"StreamCutShort", {"{fixture:stream_cut_short.LMT}", "--qrp", "{out}"}, 1, "stream_cut_short.LMT"},
    {"ModuleFileMissing",
     {"{fixture:module_file_missing.LMT}", "--qrp", "{out}"},
     1,
     "data module file not found: nowhere.LMD"},
    {"NoReportOnTheForm", {"{fixture:no_report.LMT}", "--qrp", "{out}"}, 1, "holds no report"},
    {"TableNotInDatabase",
     {"{fixture:table_not_in_database.LMT}", "--qrp", "{out}"},
     1,
     "Data set Missing does not open"},
    {"UnknownParameter",
     {"{sample:orders_of_country.LMT}", "--param", "cuntry=Spain", "--qrp", "{out}"},
     1,
     "parameter cuntry: no query of the report has it"},
    {"NoFilterForExtension",
     {"{sample:customer_list.LMT}", "--export", "{out}.XYZ"},
     1,
     "no export filter writes \"XYZ\" files"},
    {"NoFilterOfThatName",
     {"{sample:customer_list.LMT}", "--export", "{out}", "--filter", "Nope"},
     1,
     "no export filter is called \"Nope\""},
    {"DatabaseFileMissing",
     {"{sample:customer_list.LMT}", "--db", "LumenoDemo={out}.db", "--qrp", "{out}"},
     1,
     "database LumenoDemo: no file"},
    {"ScriptTimeLimitNotANumber",
     {"{sample:customer_list.LMT}", "--script-time-limit", "soon", "--qrp", "{out}"},
     2,
     "--script-time-limit expects a number of seconds, 0 for none (at most 86400), got \"soon\""},
    {"ScriptTimeLimitNegative",
     {"{sample:customer_list.LMT}", "--script-time-limit=-1", "--qrp", "{out}"},
     2,
     "--script-time-limit expects a number of seconds, 0 for none (at most 86400), got \"-1\""},
    {"ScriptTimeLimitPastADay",
     {"{sample:customer_list.LMT}", "--script-time-limit", "86401", "--qrp", "{out}"},
     2,
     "--script-time-limit expects a number of seconds, 0 for none"},
    {"NoScriptWithAValue",
     {"{sample:customer_list.LMT}", "--no-script=yes", "--qrp", "{out}"},
     2,
     "--no-script takes no value"},
    // InitializeReport answers False: nothing is written.
    {"ScriptCancelsTheRun",
     {"{fixture:script_cancels.LMT}", "--db", "LumenoDemo={db}", "--export", "{out}"},
     1,
     "the report's script cancelled the run"},
    {"DatabaseNameUnused",
     {"{sample:customer_list.LMT}", "--db", "Elsewhere={db}", "--qrp", "{out}"},
     1,
     "database Elsewhere: no data set of the report uses that name"},
};

class RenderError : public ::testing::TestWithParam<TErrorCase> {};

TEST_P(RenderError, FailsClearlyAndWritesNothing)
{
    const TErrorCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Every "{out}" becomes this path, so "{out}.XYZ" turns into out.TXT.XYZ and
    // "LumenoDemo={out}.db" into a database file that does not exist.
    const QString out = dir.filePath(QStringLiteral("out.TXT"));
    // A QRP fixture made on the spot: the tool must refuse it as a report.
    {
        // Written for every case, though only ReportIsSavedPages names it, so that case meets a
        // QRP file that exists and is not refused as a missing file.
        QFile pages(dir.filePath(QStringLiteral("pages.QRP")));
        ASSERT_TRUE(pages.open(QIODevice::WriteOnly));
        pages.write("not pages");
    }
    QStringList args;
    // "{out}" and "{db}" are replaced wherever they stand in an argument; the sample and fixture
    // forms must fill the whole argument. For example, "{sample:customer_list.LMT}" loses its
    // eight leading characters and the closing brace, leaving "customer_list.LMT"; "{fixture:" is
    // nine characters long.
    for (const char* raw : c.args) {
        QString a = QString::fromUtf8(raw);
        a.replace(QLatin1String("{out}"), out);
        a.replace(QLatin1String("{db}"), SampleDatabase());
        // The exact pages.QRP form is tested before the general fixture form, so that name
        // resolves into this temporary folder and not the fixture folder.
        if (a.startsWith(QLatin1String("{sample:")))
            a = SamplePath(a.mid(8).chopped(1));
        else if (a == QLatin1String("{fixture:pages.QRP}"))
            a = dir.filePath(QStringLiteral("pages.QRP"));
        else if (a.startsWith(QLatin1String("{fixture:")))
            a = test::FixturePath(a.mid(9).chopped(1));
        args << a;
    }
    const TToolRun run = RunTool(args, dir.path());
    // Checked first and fatally, so a crash is reported with its standard error rather than as a
    // wrong status.
    ASSERT_FALSE(run.crashed) << run.stdErr.toStdString();
    EXPECT_EQ(run.exitCode, c.exitCode) << run.stdErr.toStdString();
    EXPECT_TRUE(run.stdErr.contains(QString::fromUtf8(c.message))) << run.stdErr.toStdString();
    // The tool must not leave even an empty or partly written output file behind.
    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral(".PDF")));
}

// Names each instance after TErrorCase::name.
INSTANTIATE_TEST_SUITE_P(CommandLines, RenderError, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TErrorCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

// A run that fails part-way leaves what was there before untouched.
TEST(RenderFailure, KeepsAnOlderOutputFileAsItWas)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("kept.TXT"));
    {
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("older contents\n");
    }
    // No --db is given; the fixture names a table missing from the database, which the table above
    // expects to fail with status 1 after the report has been read.
    const TToolRun run =
        RunTool({test::FixturePath(QStringLiteral("table_not_in_database.LMT")), QStringLiteral("--export"), out});
    EXPECT_EQ(run.exitCode, 1) << run.stdErr.toStdString();
    // Compared byte for byte, so a truncated file or a partly written file fails the test just as
    // a replaced one does.
    EXPECT_EQ(test::ReadFileBytes(out), QByteArray("older contents\n"));
}

}  // namespace
}  // namespace lum::e2e
