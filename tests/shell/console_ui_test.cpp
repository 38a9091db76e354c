// Without a display a message box becomes a line on the error stream, and
// error boxes are counted so the program can end with a failure status.
#include "shell/console_ui.h"

#include <QFile>
#include <QTemporaryFile>
#include <gtest/gtest.h>

namespace lum {
namespace {

// Each case feeds one box to a new TConsoleUiServices and checks its answer, the error count and
// the exact bytes written.
TEST(ConsoleUi, WritesEachBoxAsALineAndCountsTheErrors)
{
    const struct Case {
        const char* sentence;
        QString text;
        QString caption;
        int flags;
        int result;
        const char* line;
        int errors;
    } cases[] = {
        {"an error box", "Customers does not open", "", MB_OK | MB_ICONERROR, IDOK,
         "qrlumeno: Customers does not open\n", 1},
        {"a caption goes before the text", "Saved", "Report", MB_OK | MB_ICONINFORMATION, IDOK,
         "qrlumeno: Report: Saved\n", 0},
        {"a question gets the answer of a closed box", "Save changes?", "", MB_YESNOCANCEL | MB_ICONQUESTION,
         IDCANCEL, "qrlumeno: Save changes?\n", 0},
        {"a warning is no error", "Datamodule dm not found", "", MB_OK | MB_ICONWARNING, IDOK,
         "qrlumeno: Datamodule dm not found\n", 0},
        {"text outside ASCII passes", QString::fromUtf8("Kunde Müller fehlt"), "", MB_OK | MB_ICONERROR, IDOK,
         "qrlumeno: Kunde M\xC3\xBCller fehlt\n", 1},
    };
    // Each case gets its own file, so a line from one case cannot reach another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        QTemporaryFile file;
        ASSERT_TRUE(file.open());
        // The services write to a C stream, so the temporary file is opened again through stdio by
        // its name.
        std::FILE* out = std::fopen(QFile::encodeName(file.fileName()).constData(), "w");
        ASSERT_NE(out, nullptr);
        TConsoleUiServices ui(out);
        // A question box gets IDCANCEL, the answer of a closed box; only MB_ICONERROR adds to the
        // count.
        EXPECT_EQ(ui.MessageBox(c.text, c.caption, c.flags), c.result);
        EXPECT_EQ(ui.ErrorCount(), c.errors);
        // Closing flushes the stream before the file is read back from its start.
        std::fclose(out);
        EXPECT_EQ(file.readAll(), QByteArray(c.line));
    }
}

}  // namespace
}  // namespace lum
