// The program's command line as a person meets it first: help and unknown
// switches give the usage text; a name that is no report, a folder, a
// device, a saved report that is none or holds no pages gives one line on
// standard error and a non-zero status; all without a display.
#include "e2e_support.h"

#include "engine/pages/page_list.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace lum::e2e {
namespace {

struct TEntryCase {
    const char* name;
    // "{dir}" is a private folder holding the files below.
    std::vector<const char*> args;
    int exitCode;
    const char* stdErr;  // part of standard error, or nullptr for none at all
    const char* stdOut;  // part of standard output, or nullptr
};

const TEntryCase kCases[] = {
    {"Help", {"--help"}, 0, nullptr, "usage: qrlumeno"},
    {"UnknownSwitch", {"--bogus", "{dir}/list.LMT"}, 2, "qrlumeno: unknown switch --bogus", nullptr},
    {"MissingFile", {"{dir}/nothere.LMT", "/PRINT"}, 1, "nothere.LMT: no such file", nullptr},
    {"MissingFileToPreview", {"/PREVIEW", "{dir}/nothere.LMT"}, 1, "nothere.LMT: no such file", nullptr},
    {"Folder", {"{dir}/folder.LMT", "/PRINT"}, 1, "folder.LMT is a folder, not a report file", nullptr},
    {"Device", {"/dev/zero", "/PRINT"}, 1, "/dev/zero is not a regular file", nullptr},
    {"NoReport", {"{dir}/notes.txt", "/PRINT"}, 1, "notes.txt is not a report file", nullptr},
    {"SavedReportWithABadSignature", {"{dir}/bad.QRP", "/PRINT"}, 1, "is not a saved report", nullptr},
    {"SavedReportWithoutPages", {"{dir}/empty.QRP", "/PRINT"}, 1, "empty.QRP holds no pages", nullptr},
    {"PreviewWithoutADisplay", {"{dir}/empty.QRP"}, 1, "there is no display to preview on", nullptr},
};

QByteArray SavedReportHeader(uint16_t signature, uint32_t pages)
{
    QByteArray header(qrp::kHeaderSize, '\0');
    auto* h = reinterpret_cast<uchar*>(header.data());
    qToLittleEndian<uint16_t>(signature, h);
    qToLittleEndian<uint16_t>(qrp::kVersion, h + 2);
    qToLittleEndian<uint32_t>(pages, h + qrp::kPageCountOffset);
    return header;
}

class ProgramEntry : public ::testing::TestWithParam<TEntryCase> {};

TEST_P(ProgramEntry, SaysWhatIsWrongInOneLine)
{
    const TEntryCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.LMT")));
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("notes.txt", "not a report\n");
    write("bad.QRP", SavedReportHeader(0x4D5A, 1) + QByteArray(64, 'x'));
    write("empty.QRP", SavedReportHeader(qrp::kSignature, 0));
    write("list.LMT", "Lumeno File 4\n\r");
    QStringList args;
    for (const char* raw : c.args)
        args << QString::fromUtf8(raw).replace(QLatin1String("{dir}"), dir.path());

    const TToolRun run = RunProgram(args, dir.path());
    ASSERT_FALSE(run.crashed) << run.stdErr.toStdString();
    EXPECT_EQ(run.exitCode, c.exitCode) << run.stdErr.toStdString();
    if (c.stdErr) {
        EXPECT_TRUE(run.stdErr.contains(QString::fromUtf8(c.stdErr))) << run.stdErr.toStdString();
        if (c.exitCode == 1) {
            EXPECT_EQ(run.stdErr.count(QLatin1Char('\n')), 1) << "one line: " << run.stdErr.toStdString();
        }
    } else {
        EXPECT_TRUE(run.stdErr.isEmpty()) << run.stdErr.toStdString();
    }
    if (c.stdOut) {
        EXPECT_TRUE(run.stdOut.contains(QString::fromUtf8(c.stdOut))) << run.stdOut.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(CommandLines, ProgramEntry, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TEntryCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

}  // namespace
}  // namespace lum::e2e
