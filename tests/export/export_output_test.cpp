// What all three filters share towards the user: their names in the filter
// library, an output that is there only after a finished run, and a clear
// error for a file that cannot be made.
#include "engine/pages/export_filter.h"
#include "export/ascii_export_filter.h"
#include "export/csv_filter.h"
#include "export/html_document_filter.h"
#include "export/register_text_filters.h"
#include "tests/export/export_test_support.h"
#include "tests/support/test_support.h"
#include "framework/core/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lum {
namespace {

// One row per filter: the name used in the test's own name, the factory that builds the filter,
// and the filter name, description, extension and QueryFlag(0) answer that it must report.
struct FilterKind {
    const char* name;
    TQRExportFilterFactory make;
    const char* filterName;
    const char* description;
    const char* extension;
    bool queryFlag;
};

// The rows are in the order that the registration test below expects, CSV then HTML then text.
// Only HTML answers QueryFlag(0) with true.
const FilterKind kKinds[] = {
    {"Csv", &QRExportFilterFactory<TQRCommaSeparatedFilter>, "Comma Separated", "Comma separated text file", "CSV",
     false},
    {"Html", &QRExportFilterFactory<TQRHTMLDocumentFilter>, "HTML document", "HTML document for web publishing", "HTM",
     true},
    {"Text", &QRExportFilterFactory<TQRAsciiExportFilter>, "Text file", "Text export (ASCII) filter", "TXT", false},
};

// Each test gets a new temporary directory. FilesInDir also lists hidden files, so any leftover
// file from a run, including one with a dot name, makes the directory comparisons fail.
class EachTextFilter : public testing::TestWithParam<FilterKind> {
protected:
    QString PathIn(const QString& name) const { return dir_.filePath(name); }
    QStringList FilesInDir() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir_;
};

TEST_P(EachTextFilter, AnswersWithItsNames)
{
    const FilterKind& k = GetParam();
    // The filter is built with an empty file name and is never started. It must still report its
    // names, and Active stays false.
    const auto filter = k.make(QString{});
    EXPECT_EQ(filter->GetFilterName(), QString::fromUtf8(k.filterName));
    EXPECT_EQ(filter->GetDescription(), QString::fromUtf8(k.description));
    EXPECT_EQ(filter->GetExtension(), QString::fromUtf8(k.extension));
    EXPECT_EQ(filter->QueryFlag(0), k.queryFlag);
    EXPECT_FALSE(filter->Active());
}

TEST_P(EachTextFilter, UnwritablePathGivesAClearErrorAndNoFile)
{
    const FilterKind& k = GetParam();
    // A plain file called not-a-folder makes the first target's parent a file rather than a
    // directory. The second target's parent does not exist at all. Start must throw EFCreateError
    // for both, and the message must name the target.
    QFile blocker(PathIn(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString targets[] = {PathIn(QStringLiteral("not-a-folder/out.x")),
                               PathIn(QStringLiteral("missing-folder/out.x"))};
    for (const QString& target : targets) {
        const auto filter = k.make(target);
        TFont font;
        try {
            // The arguments are paper width and height, 2100 by 2970 as in the support header's
            // RunSettings, followed by the base font.
            filter->Start(2100, 2970, &font);
            ADD_FAILURE() << "Start succeeded on " << target.toStdString();
        } catch (const EFCreateError& e) {
            EXPECT_TRUE(e.Message().contains(target)) << e.what();
        }
        EXPECT_FALSE(filter->Active());
        EXPECT_FALSE(QFile::exists(target));
    }
    // After both failures the directory holds only the blocker. A failed Start leaves no partial
    // or temporary file behind.
    EXPECT_EQ(FilesInDir(), QStringList{QStringLiteral("not-a-folder")});
}

TEST_P(EachTextFilter, FinishedRunLeavesOnlyTheFile)
{
    const FilterKind& k = GetParam();
    const QString path = PathIn(QStringLiteral("report.out"));
    {
        const auto filter = k.make(path);
        TFont font;
        font.SetSize(10);
        filter->Start(2100, 2970, &font);
        // This EndPage comes before the first NewPage, the same order a report run uses in
        // RunPages.
        filter->EndPage();
        filter->NewPage();
        test::SendText(*filter, {50, 10, "hello"});
        filter->EndPage();
        EXPECT_FALSE(QFile::exists(path));  // not before the run has finished
        filter->Finish();
        EXPECT_FALSE(filter->Active());
    }
    // Finish must have put the text under the real name, and nothing else may remain in the
    // directory.
    EXPECT_TRUE(test::ReadFileBytes(path).contains("hello"));
    EXPECT_EQ(FilesInDir(), QStringList{QStringLiteral("report.out")});
}

TEST_P(EachTextFilter, CancelledRunKeepsThePreviousFile)
{
    const FilterKind& k = GetParam();
    const QString path = PathIn(QStringLiteral("report.out"));
    // Old content is put at the target first, so the test can see whether an unfinished run
    // overwrote it.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous export");
    old.close();
    {
        const auto filter = k.make(path);
        TFont font;
        filter->Start(2100, 2970, &font);
        filter->EndPage();
        filter->NewPage();
        test::SendText(*filter, {50, 10, "partial"});
        filter->EndPage();
        // freed without Finish, as after a cancelled or failed run
    }
    // The filter was destroyed without Finish. The old bytes must be unchanged, with no second
    // file beside them.
    EXPECT_EQ(test::ReadFileBytes(path), "previous export");
    EXPECT_EQ(FilesInDir(), QStringList{QStringLiteral("report.out")});
}

TEST_P(EachTextFilter, CancelledFirstRunLeavesNoFile)
{
    const FilterKind& k = GetParam();
    const QString path = PathIn(QStringLiteral("new.out"));
    {
        const auto filter = k.make(path);
        TFont font;
        filter->Start(2100, 2970, &font);
        filter->NewPage();
        test::SendText(*filter, {50, 10, "partial"});
        filter->EndPage();
    }
    // If the check fails, the names of any leftover files are printed.
    EXPECT_TRUE(FilesInDir().isEmpty()) << FilesInDir().join(QLatin1Char(' ')).toStdString();
}

// A NUL inside a text would end it for most readers: it is dropped.
TEST_P(EachTextFilter, DropsNulCharacters)
{
    const FilterKind& k = GetParam();
    const QString path = PathIn(QStringLiteral("nul.out"));
    const auto filter = k.make(path);
    TFont font;
    font.SetSize(10);
    filter->Start(2100, 2970, &font);
    filter->NewPage();
    filter->TextOut(50, 10, &font, clWhite, taLeftJustify, QStringLiteral("before") + QChar(u'\0') + QStringLiteral("after"));
    filter->EndPage();
    filter->Finish();
    const QByteArray written = test::ReadFileBytes(path);
    // The characters on either side of the NUL are joined with nothing between them.
    EXPECT_TRUE(written.contains("beforeafter")) << written.constData();
    EXPECT_FALSE(written.contains('\0'));
}

// A disk that fills during the run: the run fails with the system's reason
// and the export that was there stays whole.
TEST_P(EachTextFilter, AFullDiskFailsTheRunAndKeepsThePreviousFile)
{
    const FilterKind& k = GetParam();
    const QString path = PathIn(QStringLiteral("report.out"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous export");
    old.close();
    // The fault stays in effect until the end of the test. Five pages of forty 20-character lines
    // give 4000 characters of text alone, well over the limit passed here, so the run fails before
    // Finish succeeds.
    TFileFaultScope full(DiskFullAfter(500));
    try {
        // The filter is declared inside the try, so it is destroyed while the exception leaves the
        // block. The file checks after the catch therefore see the state after destruction.
        const auto filter = k.make(path);
        TFont font;
        font.SetSize(10);
        filter->Start(2100, 2970, &font);
        for (int page = 0; page < 5; ++page) {
            filter->NewPage();
            for (int line = 1; line <= 40; ++line)
                test::SendText(*filter, {50, line * 40.0, "a line of the report"});
            filter->EndPage();
        }
        filter->Finish();
        ADD_FAILURE() << "the export claimed success";
    } catch (const EWriteError& e) {
        // The message must end with the system's own reason and must name the output path.
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral("No space left on device"))) << e.what();
        EXPECT_TRUE(e.Message().contains(path)) << e.what();
    }
    // After the failed run the earlier export is whole, and no temporary file is left.
    EXPECT_EQ(test::ReadFileBytes(path), "previous export");
    EXPECT_EQ(FilesInDir(), QStringList{QStringLiteral("report.out")});
}

// An output linked to a device is written through it, never replaced.
TEST_P(EachTextFilter, AnOutputLinkedToADeviceStaysALink)
{
    const FilterKind& k = GetParam();
    const QString path = PathIn(QStringLiteral("null.out"));
    // QFile::link makes the output path a symbolic link to /dev/null.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), path));
    const auto filter = k.make(path);
    // One page with one text, run with the default settings.
    test::RunPages(*filter, {{{50, 10, "gone"}}}, {});
    // The path is still the same link and has not become a regular file, so the run wrote through
    // the link instead of replacing it.
    EXPECT_EQ(QFileInfo(path).symLinkTarget(), QStringLiteral("/dev/null"));
    EXPECT_EQ(FilesInDir(), QStringList{QStringLiteral("null.out")});
}

// Each instance is named after FilterKind::name, for example
// Kinds/EachTextFilter.AnswersWithItsNames/Csv.
INSTANTIATE_TEST_SUITE_P(Kinds, EachTextFilter, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<FilterKind>& testInfo) { return std::string(testInfo.param.name); });

TEST(TextFilterRegistration, AddsCsvHtmlTextInThatOrder)
{
    // A local library that starts empty, so the count, the order and the indexes below refer only
    // to the three filters just added.
    TQRExportFilterLibrary library;
    RegisterTextExportFilters(library);
    ASSERT_EQ(library.Count(), 3);
    EXPECT_EQ(library.Entry(0).filterClass, TQRCommaSeparatedFilter::StaticClass());
    EXPECT_EQ(library.Entry(1).filterClass, TQRHTMLDocumentFilter::StaticClass());
    EXPECT_EQ(library.Entry(2).filterClass, TQRAsciiExportFilter::StaticClass());
    // The dialog string starts with a QRP entry even though Count is 3. That entry is not one of
    // the library's entries. Each filter then adds "name (*.EXT)|*.EXT" in registration order.
    EXPECT_EQ(library.GetSaveDialogFilter(),
              QStringLiteral("QReport file(*.QRP)|*.QRP|Comma Separated (*.CSV)|*.CSV"
                             "|HTML document (*.HTM)|*.HTM|Text file (*.TXT)|*.TXT"));
    // Index 1 is the HTML filter. The created filter keeps the file name it was given.
    const auto made = library.CreateFilter(1, QStringLiteral("x.htm"));
    EXPECT_TRUE(made->Is<TQRHTMLDocumentFilter>());
    EXPECT_EQ(made->FileName(), QStringLiteral("x.htm"));
}

TEST(TextFilterRegistration, FillsTheProgramLibrary)
{
    // This is the program-wide library, which other code may already have filled. That is why
    // every index and count is taken relative to before.
    TQRExportFilterLibrary& library = QRExportFilterLibrary();
    const int before = library.Count();
    RegisterTextExportFilters();
    ASSERT_EQ(library.Count(), before + 3);
    EXPECT_EQ(library.Entry(before).extension, QStringLiteral("CSV"));
    EXPECT_EQ(library.Entry(before + 1).extension, QStringLiteral("HTM"));
    EXPECT_EQ(library.Entry(before + 2).extension, QStringLiteral("TXT"));
    // Each Remove takes the entry at before, and the next one moves up into that place. Three
    // removals therefore take away exactly the three added filters and leave the earlier entries
    // alone.
    for (int i = 0; i < 3; ++i)
        library.Remove(library.Entry(before).filterClass, library.Entry(before).factory);
    EXPECT_EQ(library.Count(), before);
}

}  // namespace
}  // namespace lum
