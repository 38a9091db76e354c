// The command line: switches anywhere and in any case, files only when they
// are regular files, and what each file gets.
#include "shell/command_line.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lum {
namespace {

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // Opening each file write-only creates it empty, and the QFile closes it when it leaves
        // scope; the mixed-case extensions let the cases check that suffix case does not matter.
        for (const char* name : {"a.LMT", "b.lmr", "saved.QRP"}) {
            QFile f(Path(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // A folder named like a report file, for the cases where only regular files count.
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder.LMT")));
    }
    // "@x" in a case stands for the file x in the private folder.
    QStringList Expand(const QStringList& words) const
    {
        QStringList out;
        for (const QString& w : words)
            out << (w.startsWith(QLatin1Char('@')) ? Path(w.mid(1)) : w);
        return out;
    }
    QString Path(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }

    QTemporaryDir dir_;
};

TEST_F(CommandLineTest, SortsArgumentsIntoSwitchesFilesAndTheRest)
{
    const struct Case {
        const char* sentence;
        QStringList arguments;
        bool preview;
        bool print;
        QStringList files;
        QStringList missing;
        bool printsFiles;
        // The defaults let most cases list only the first seven fields.
        QStringList unknown = {};
        bool help = false;
    } cases[] = {
        {"a file alone is previewed", {"@a.LMT"}, false, false, {"@a.LMT"}, {}, false},
        {"the print switch in lower case before the files prints both", {"/print", "@a.LMT", "@b.lmr"}, false, true,
         {"@a.LMT", "@b.lmr"}, {}, true},
        {"the preview switch in mixed case after the file", {"@saved.QRP", "/PreView"}, true, false, {"@saved.QRP"}, {}, false},
        {"with both switches only the preview runs", {"/PRINT", "@a.LMT", "/PREVIEW"}, true, true, {"@a.LMT"}, {}, false},
        {"a file that does not exist is passed over", {"@nothing.LMT", "@a.LMT"}, false, false, {"@a.LMT"}, {"@nothing.LMT"}, false},
        {"a folder is no file", {"@folder.LMT"}, false, false, {}, {"@folder.LMT"}, false},
        {"switches alone name no file", {"/PRINT", "/PRINT"}, false, true, {}, {}, true},
        {"a switch with more letters is an unknown one", {"/PRINTER"}, false, false, {}, {}, false, {"/PRINTER"}},
        {"a dash starts an unknown switch", {"-x", "--fast", "@a.LMT"}, false, false, {"@a.LMT"}, {}, false, {"-x", "--fast"}},
        {"a path under the root is a missing file, not a switch", {"/no/such.LMT"}, false, false, {}, {"/no/such.LMT"}, false},
        {"help in any of its spellings", {"--HELP", "-?"}, false, false, {}, {}, false, {}, true},
        {"an empty argument is no file", {""}, false, false, {}, {""}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        // Expected files and missing paths are expanded the same way, but unknown is compared as
        // written, so unknown entries must not use '@'.
        const TCommandLine line = ParseCommandLine(Expand(c.arguments));
        EXPECT_EQ(line.preview, c.preview);
        EXPECT_EQ(line.print, c.print);
        EXPECT_EQ(line.files, Expand(c.files));
        EXPECT_EQ(line.missing, Expand(c.missing));
        // As the cases show, PrintsFiles is true when print is set without preview, even with no
        // files, and false when both switches are given.
        EXPECT_EQ(line.PrintsFiles(), c.printsFiles);
        EXPECT_EQ(line.unknown, c.unknown);
        EXPECT_EQ(line.help, c.help);
    }
}

TEST_F(CommandLineTest, ScriptsHaveATimeLimitWithoutADisplayUnlessTurnedOff)
{
    const struct Case {
        const char* sentence;
        QStringList arguments;
        int interactiveMs;
        int headlessMs;
        QStringList files;
        QStringList invalid = {};
    } cases[] = {
        {"none given: a minute without a display, none with one", {"@a.LMT", "/PRINT"}, 0, 60000, {"@a.LMT"}},
        {"0 turns it off", {"--script-time-limit", "0", "@a.LMT"}, 0, 0, {"@a.LMT"}},
        {"seconds with a fraction", {"@a.LMT", "--script-time-limit=2.5"}, 2500, 2500, {"@a.LMT"}},
        {"the value is no file", {"--script-time-limit", "@a.LMT"}, 0, 60000, {},
         {"--script-time-limit expects a number of seconds, 0 for none (at most 86400), got \"@a.LMT\""}},
        {"a negative value", {"--script-time-limit=-3"}, 0, 60000, {},
         {"--script-time-limit expects a number of seconds, 0 for none (at most 86400), got \"-3\""}},
        {"no value at the end", {"@a.LMT", "--script-time-limit"}, 0, 60000, {"@a.LMT"},
         {"--script-time-limit expects a number of seconds, 0 for none (at most 86400), got \"\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        const TCommandLine line = ParseCommandLine(Expand(c.arguments));
        // true asks for the limit with a display, false for the limit without one.
        EXPECT_EQ(line.ScriptTimeLimitMs(true), c.interactiveMs);
        EXPECT_EQ(line.ScriptTimeLimitMs(false), c.headlessMs);
        EXPECT_EQ(line.files, Expand(c.files));
        QStringList invalid;
        for (const QString& message : c.invalid)
            invalid << QString(message).replace(QLatin1String("@a.LMT"), Path(QStringLiteral("a.LMT")));
        EXPECT_EQ(line.invalid, invalid);
        // A time-limit value, valid or not, is consumed by its switch and never lands among the
        // unknown switches or missing files.
        EXPECT_TRUE(line.unknown.isEmpty());
        EXPECT_TRUE(line.missing.isEmpty());
    }
}

TEST_F(CommandLineTest, SaysWhyAnArgumentIsNoFile)
{
    EXPECT_EQ(NotAFileMessage(Path(QStringLiteral("gone.LMT"))), Path(QStringLiteral("gone.LMT")) + ": no such file");
    EXPECT_EQ(NotAFileMessage(Path(QStringLiteral("folder.LMT"))),
              Path(QStringLiteral("folder.LMT")) + " is a folder, not a report file");
    // /dev/zero exists but is a device, which gets a third message besides "no such file" and "is
    // a folder".
    EXPECT_EQ(NotAFileMessage(QStringLiteral("/dev/zero")), QStringLiteral("/dev/zero is not a regular file"));
}

}  // namespace
}  // namespace lum
