// File associations in private XDG folders: the MIME packages, the desktop
// entry and the default applications as the desktop's own tools read them,
// and the about box's facts.
#include "shell/about_facts.h"
#include "shell/file_associations.h"

#include "framework/format/format_settings.h"
#include "framework/system/scripted_services.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lum::test {
namespace {

// Runs a program and returns its output and error text joined and trimmed. A run that takes more
// than 60 seconds returns a marker string instead.
QString RunProgram(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000))
        return QStringLiteral("(did not finish)");
    return QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError()).trimmed();
}

// True when the tool is found on PATH.
bool Available(const char* tool) { return !QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(); }

// Points the XDG data and config folders into a temporary folder, so registration writes only
// there. TearDown restores the variables as they were.
class FileAssociations : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS"})
            saved_.push_back(qgetenv(name));
        qputenv("XDG_DATA_HOME", QFile::encodeName(Data()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Config()));
        // Only the private folder and the system's own types.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(Data()) + ":/usr/share");
        // A program path with a blank and characters the entry must escape.
        program_ = dir_.path() + QStringLiteral("/my programs/qr$lumeno");
    }
    void TearDown() override
    {
        int i = 0;
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS"}) {
            if (saved_[i].isNull())
                qunsetenv(name);
            else
                qputenv(name, saved_[i]);
            ++i;
        }
    }
    QString Data() const { return dir_.path() + QStringLiteral("/data"); }
    QString Config() const { return dir_.path() + QStringLiteral("/config"); }
    // The desktop entry that registration writes under the private data folder.
    QString Entry() const { return Data() + QStringLiteral("/applications/qrlumeno.desktop"); }

    // Registers every row of FileTypeRows and collects their messages. The tests take an empty
    // list to mean that every row succeeded.
    QStringList RegisterAll() const
    {
        QStringList messages;
        for (const TFileTypeRow& row : FileTypeRows())
            messages << RegisterFileType(row.extensions, program_, row.progId, row.iconIndex, row.description);
        return messages;
    }

    QTemporaryDir dir_;
    QString program_;
    std::vector<QByteArray> saved_;
};

TEST_F(FileAssociations, TheDesktopEntryRunsTheProgramWithItsActions)
{
    EXPECT_TRUE(RegisterAll().isEmpty());
    const QString entry = QString::fromUtf8(ReadFileBytes(Entry()));
    // The expected Exec value: the path in double quotes, with the $ preceded by two backslashes,
    // as the DesktopExec cases show.
    const QString exec = QStringLiteral("\"") +
        QString(program_).replace(QStringLiteral("$"), QStringLiteral("\\\\$")) + QStringLiteral("\"");
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=") + exec + QStringLiteral(" %F\n"))) << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=") + exec + QStringLiteral(" /PREVIEW %F\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=") + exec + QStringLiteral(" /PRINT %F\n")));
    // One entry lists all three MIME types in this order.
    EXPECT_TRUE(
        entry.contains(QStringLiteral("MimeType=application/x-qrlumeno-datamodule;"
                                      "application/x-qrlumeno-report-binary;application/x-qrlumeno-report-text;")));
    // When the validator is installed, it must print nothing.
    if (Available("desktop-file-validate")) {
        EXPECT_EQ(RunProgram(QStringLiteral("desktop-file-validate"), {Entry()}), QString());
    }
}

TEST_F(FileAssociations, TheDesktopAndAFreshProcessKnowTheTypes)
{
    if (!Available("update-mime-database") || !Available("xdg-mime"))
        GTEST_SKIP() << "shared-mime-info or xdg-utils is not installed";
    ASSERT_EQ(RegisterAll(), QStringList());
    EXPECT_EQ(RunProgram(QStringLiteral("xdg-mime"), {"query", "default", "application/x-qrlumeno-report-text"}),
              QStringLiteral("qrlumeno.desktop"));
    // A separate process has to resolve these names to the new types, upper- and lower-case
    // extensions alike.
    EXPECT_EQ(RunProgram(QStringLiteral(LUM_MIME_PROBE), {"x.LMT", "y.lmr", "z.LMD"}),
              QStringLiteral("application/x-qrlumeno-report-text\napplication/x-qrlumeno-report-binary\n"
                             "application/x-qrlumeno-datamodule"));
    EXPECT_TRUE(QFile::exists(Data() + "/icons/hicolor/scalable/mimetypes/application-x-qrlumeno-report-text.svg"));
}

TEST_F(FileAssociations, ASecondRunChangesNoFileAndKeepsOtherLines)
{
    // A list already holding other associations and a default pointing elsewhere for one of our
    // types.
    QDir().mkpath(Config());
    QFile list(Config() + QStringLiteral("/mimeapps.list"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("[Added Associations]\ntext/plain=editor.desktop;\n\n[Default Applications]\n"
               "text/html=browser.desktop;\napplication/x-qrlumeno-report-text=old.desktop;\n");
    list.close();
    RegisterAll();
    const QStringList ours{Entry(), Config() + QStringLiteral("/mimeapps.list"),
                           Data() + QStringLiteral("/mime/packages/qrlumeno-LumenoLMTFile.xml")};
    std::vector<QByteArray> first;
    for (const QString& file : ours)
        first.push_back(ReadFileBytes(file));
    // A second registration must leave all three files byte for byte as the first one wrote them.
    RegisterAll();
    for (qsizetype i = 0; i < ours.size(); ++i)
        EXPECT_EQ(ReadFileBytes(ours[i]), first[static_cast<size_t>(i)]) << ours[i].toStdString();
    const QByteArray lines = first[1];
    EXPECT_TRUE(lines.contains("text/plain=editor.desktop;"));
    EXPECT_TRUE(lines.contains("text/html=browser.desktop;"));
    // The other lines survive, and our default replaces old.desktop.
    EXPECT_TRUE(lines.contains("application/x-qrlumeno-report-text=qrlumeno.desktop;"));
    EXPECT_FALSE(lines.contains("old.desktop"));
}

TEST_F(FileAssociations, ExtensionsBecomeLowerCaseGlobsAndEmptyInputWritesNothing)
{
    // Blanks, a leading dot, mixed case, an empty item and a duplicate give two lower-case globs.
    // Icon index -1 adds no icon element, and the description is XML-escaped.
    RegisterFileType(QStringLiteral("LMT; .Lmx;;lmt"), program_, QStringLiteral("LumenoLMTFile"), -1,
                     QStringLiteral("a <b> & c"));
    const QByteArray xml = ReadFileBytes(Data() + QStringLiteral("/mime/packages/qrlumeno-LumenoLMTFile.xml"));
    EXPECT_EQ(xml.count("<glob "), 2);
    EXPECT_TRUE(xml.contains("<glob pattern=\"*.lmt\"/>"));
    EXPECT_TRUE(xml.contains("<glob pattern=\"*.lmx\"/>"));
    EXPECT_TRUE(xml.contains("<comment>a &lt;b&gt; &amp; c</comment>"));
    EXPECT_FALSE(xml.contains("<icon"));

    QTemporaryDir empty;
    // Data goes to a fresh empty folder, so anything written by the next two calls would show.
    qputenv("XDG_DATA_HOME", QFile::encodeName(empty.path()));
    RegisterFileType(QString(), program_, QStringLiteral("LumenoDMFile"), 1, QStringLiteral("d"));
    RegisterFileType(QStringLiteral(".LMD"), QString(), QStringLiteral("LumenoDMFile"), 1, QStringLiteral("d"));
    // An empty extension list or an empty program writes nothing at all.
    EXPECT_TRUE(QDir(empty.path()).isEmpty());
}

TEST(DesktopExec, ArgumentsAreQuotedByTheEntryRules)
{
    struct Case {
        const char* argument;
        const char* quoted;
    };
    // Each argument is put in double quotes. A quote, backquote, $ or backslash gets a backslash,
    // and that backslash is itself escaped. A % is doubled.
    for (const Case& c : {Case{"/usr/bin/qrlumeno", R"("/usr/bin/qrlumeno")"}, Case{"/a b/c", R"("/a b/c")"},
                          Case{R"(/a"b)", R"("/a\\"b")"}, Case{"/a`b$c", R"("/a\\`b\\$c")"},
                          Case{R"(/a\b)", R"("/a\\\\b")"}, Case{"/a%b", R"("/a%%b")"}})
        EXPECT_EQ(DesktopExecArgument(QLatin1String(c.argument)), QLatin1String(c.quoted)) << c.argument;
}

TEST(AboutFacts, TheOperatingSystemLineOfEachFamily)
{
    struct Case {
        TSystemInfo info;
        const char* line;
    };
    // Windows 95-family and NT-family versions show a build line that includes the extra version
    // text. Linux shows its distribution name followed by major and minor version.
    const Case cases[] = {
        {{"win95", "", 4, 10, 0x040A08AE, "", 0, 0}, "Windows 98  (Build 4.10.2222)"},
        {{"win95", "", 4, 0, 950, " B", 0, 0}, "Windows 95 (Build 4.0.950  B)"},
        {{"nt", "", 5, 0, 2195, "", 0, 0}, "Windows NT  (Build 5.0.2195)"},
        {{"nt", "", 4, 0, 1381, "Service Pack 6", 0, 0}, "Windows NT (Build 4.0.1381 Service Pack 6)"},
        {{"linux", "Debian GNU/Linux 12 (bookworm)", 6, 1, 0, "", 0, 0}, "Debian GNU/Linux 12 (bookworm) 6.1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OperatingSystemLine(c.info), QLatin1String(c.line)) << c.line;
}

TEST(AboutFacts, MemoryIsShownWithSeparatorsAndItsLoadInPercent)
{
    // Thousands are separated by commas: 999 has none, and 1000 already has one.
    EXPECT_EQ(PhysicalMemoryText(16318024), QStringLiteral("16,318,024 KB"));
    EXPECT_EQ(PhysicalMemoryText(999), QStringLiteral("999 KB"));
    EXPECT_EQ(PhysicalMemoryText(1000), QStringLiteral("1,000 KB"));
    EXPECT_EQ(MemoryLoadText(37), QStringLiteral("37 %"));
}

}  // namespace
}  // namespace lum::test
