// The export filter interface and the filter library.
#include "engine/pages/export_filter.h"
#include "framework/graphics/graphics_objects.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace lum {
namespace {

class TTextTestFilter : public TQRExportFilter {
    LUM_OBJECT(TTextTestFilter, TQRExportFilter)
public:
    using TQRExportFilter::TQRExportFilter;
    QString GetFilterName() const override { return QStringLiteral("Text file"); }
    QString GetExtension() const override { return QStringLiteral("TXT"); }
};

class TCsvTestFilter : public TQRExportFilter {
    LUM_OBJECT(TCsvTestFilter, TQRExportFilter)
public:
    using TQRExportFilter::TQRExportFilter;
    QString GetFilterName() const override { return QStringLiteral("Comma separated"); }
    QString GetExtension() const override { return QStringLiteral("CSV"); }
};

// Writes down every call it receives.
class TRecordingFilter : public TQRExportFilter {
    LUM_OBJECT(TRecordingFilter, TQRExportFilter)
public:
    using TQRExportFilter::TQRExportFilter;
    // Calls the base Start before logging so that the base keeps its own run state; the run test
    // relies on this, since Active() turns true after Start. A null font is logged as an empty
    // name.
    void Start(int paperWidth, int paperHeight, TFont* font) override
    {
        TQRExportFilter::Start(paperWidth, paperHeight, font);
        calls << QStringLiteral("Start %1x%2 %3").arg(paperWidth).arg(paperHeight).arg(font ? font->Name() : QString());
    }
    // EndPage and NewPage only log the call and do not reach the base, so the base sees just Start
    // and Finish.
    void EndPage() override { calls << QStringLiteral("EndPage"); }
    void NewPage() override { calls << QStringLiteral("NewPage"); }
    // The base Finish is called so that Active() turns false again afterwards, as the run test
    // checks after its last call.
    void Finish() override
    {
        TQRExportFilter::Finish();
        calls << QStringLiteral("Finish");
    }
    void TextOut(double x, double y, TFont* font, TColor background, TAlignment alignment, const QString& text) override
    {
        // The alignment is logged as its integer value, so taLeftJustify shows as 0 in the
        // expected list. The font and background are not recorded.
        calls << QStringLiteral("TextOut %1,%2 %3 %4").arg(x).arg(y).arg(int(alignment)).arg(text);
    }
    // Holds one entry per logged call, in call order; the run test compares the whole list at
    // once.
    QStringList calls;
};

LUM_REGISTER(TTextTestFilter)
LUM_REGISTER(TCsvTestFilter)
LUM_REGISTER(TRecordingFilter)

TEST(ExportFilterLibrary, TheDialogTextOfAnEmptyLibraryOffersOnlyTheReportFile)
{
    // A fresh library still gives the report-file entry in its dialog text, but Count() leaves
    // that entry out and reports 0.
    TQRExportFilterLibrary library;
    EXPECT_EQ(library.GetSaveDialogFilter(), QStringLiteral("QReport file(*.QRP)|*.QRP"));
    EXPECT_EQ(library.Count(), 0);
}

TEST(ExportFilterLibrary, TheDialogTextListsEveryFilterInOrder)
{
    TQRExportFilterLibrary library;
    library.Add<TTextTestFilter>();
    library.Add<TCsvTestFilter>();
    // The base class can be added too. Its extension is empty, so its dialog entry comes out as
    // "(*.)|*.".
    library.Add<TQRExportFilter>();
    EXPECT_EQ(library.GetSaveDialogFilter(),
              QStringLiteral("QReport file(*.QRP)|*.QRP|Text file (*.TXT)|*.TXT|Comma separated (*.CSV)|*.CSV"
                             "|Abstract filter (*.)|*."));
    // The count is 3 even though the dialog text shows four entries: the leading report-file entry
    // is never one of the library's entries.
    ASSERT_EQ(library.Count(), 3);
    // Entry indices are zero-based and count added filters only, so index 1 is the second Add, the
    // CSV filter.
    EXPECT_EQ(library.Entry(1).filterClass, TCsvTestFilter::StaticClass());
    EXPECT_EQ(library.Entry(1).filterName, QStringLiteral("Comma separated"));
    EXPECT_EQ(library.Entry(1).extension, QStringLiteral("CSV"));
    // Both one past the end and a negative index throw EListError instead of returning an entry.
    EXPECT_THROW(library.Entry(3), EListError);
    EXPECT_THROW(library.Entry(-1), EListError);
    // CreateFilter builds a new object of entry 0's class with the given file name, and the caller
    // owns the result through the unique_ptr.
    const std::unique_ptr<TQRExportFilter> made = library.CreateFilter(0, QStringLiteral("out.txt"));
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->Is<TTextTestFilter>());
    EXPECT_EQ(made->FileName(), QStringLiteral("out.txt"));
}

TEST(ExportFilterLibrary, AFilterAddedTwiceIsListedTwiceAndRemoveTakesTheFirst)
{
    TQRExportFilterLibrary library;
    library.Add<TTextTestFilter>();
    library.Add<TCsvTestFilter>();
    // Adding the same class twice gives two entries, and the dialog text lists both.
    library.Add<TTextTestFilter>();
    EXPECT_EQ(library.GetSaveDialogFilter(),
              QStringLiteral("QReport file(*.QRP)|*.QRP|Text file (*.TXT)|*.TXT|Comma separated (*.CSV)|*.CSV"
                             "|Text file (*.TXT)|*.TXT"));
    // Remove drops only the first matching entry. The CSV filter therefore moves to the front, and
    // the second text filter stays.
    library.Remove<TTextTestFilter>();
    EXPECT_EQ(library.GetSaveDialogFilter(),
              QStringLiteral("QReport file(*.QRP)|*.QRP|Comma separated (*.CSV)|*.CSV|Text file (*.TXT)|*.TXT"));
    // Removing a class that was never added leaves the library unchanged.
    library.Remove<TRecordingFilter>();  // not listed: nothing changes
    EXPECT_EQ(library.Count(), 2);
}

// A filter registered once is what every later reach for the program's
// library lists in the save dialog and makes for an export, until removed.
TEST(ExportFilterLibrary, TheProgramsLibraryKeepsWhatWasRegistered)
{
    // Each call to QRExportFilterLibrary() reaches one shared library whose count may not start at
    // zero. The count is therefore taken first and compared against afterwards.
    const int before = QRExportFilterLibrary().Count();
    QRExportFilterLibrary().Add<TCsvTestFilter>();
    EXPECT_EQ(QRExportFilterLibrary().Count(), before + 1);
    EXPECT_TRUE(
        QRExportFilterLibrary().GetSaveDialogFilter().endsWith(QStringLiteral("|Comma separated (*.CSV)|*.CSV")))
        << QRExportFilterLibrary().GetSaveDialogFilter().toStdString();
    // Add appends, so the new entry sits at index `before`.
    const std::unique_ptr<TQRExportFilter> made =
        QRExportFilterLibrary().CreateFilter(before, QStringLiteral("out.CSV"));
    EXPECT_NE(dynamic_cast<TCsvTestFilter*>(made.get()), nullptr);
    // The shared library outlives this test. Without this Remove, every later use of it would
    // still list and create the CSV filter.
    QRExportFilterLibrary().Remove<TCsvTestFilter>();
    EXPECT_EQ(QRExportFilterLibrary().Count(), before);
    EXPECT_FALSE(QRExportFilterLibrary().GetSaveDialogFilter().contains(QStringLiteral("Comma separated")));
}

TEST(ExportFilter, TheBaseAnswersAsAnAbstractFilter)
{
    // The base can be built directly, with just a file name.
    TQRExportFilter filter(QStringLiteral("x"));
    EXPECT_EQ(filter.GetDescription(), QStringLiteral("Abstract non-working export filter"));
    EXPECT_EQ(filter.GetFilterName(), QStringLiteral("Abstract filter"));
    EXPECT_EQ(filter.GetExtension(), QString());
    // Only that a vendor name is given is checked, not its text.
    EXPECT_FALSE(filter.GetVendorName().isEmpty());
    EXPECT_FALSE(filter.QueryFlag(0));
    EXPECT_FALSE(filter.Active());
    EXPECT_EQ(filter.Report(), nullptr);
    EXPECT_EQ(filter.OriginalQRPrinter(), nullptr);
}

TEST(ExportFilter, TheConstructorOpensNoFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.txt"));
    // The constructor only stores the path. The file must not exist until an export actually
    // writes it.
    TTextTestFilter filter(path);
    EXPECT_EQ(filter.FileName(), path);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(ExportFilter, ARecordingFilterReceivesTheRunInOrder)
{
    TRecordingFilter recorder(QStringLiteral("run.txt"));
    // Driving the recorder through a base reference shows that each logged call arrives by virtual
    // dispatch.
    TQRExportFilter& filter = recorder;  // driven through the interface only
    TFont font;
    font.SetName(QStringLiteral("Arial"));
    const QStringList pages[] = {{QStringLiteral("Title"), QStringLiteral("Row 1")}, {QStringLiteral("Row 2")}};

    filter.Start(2100, 2970, &font);
    EXPECT_TRUE(filter.Active());
    // An EndPage comes right after Start, before the first NewPage, and the expected log keeps it
    // in that place.
    filter.EndPage();
    for (const QStringList& lines : pages) {
        filter.NewPage();
        // Each page restarts at y = 100 and moves down 50 per line, so "Title" is at 100 and "Row
        // 1" at 150.
        double y = 100;
        for (const QString& line : lines) {
            filter.TextOut(150, y, &font, clWhite, taLeftJustify, line);
            y += 50;
        }
        filter.EndPage();
    }
    filter.Finish();
    EXPECT_FALSE(filter.Active());
    EXPECT_EQ(
        recorder.calls,
        (QStringList{QStringLiteral("Start 2100x2970 Arial"), QStringLiteral("EndPage"), QStringLiteral("NewPage"),
                     QStringLiteral("TextOut 150,100 0 Title"), QStringLiteral("TextOut 150,150 0 Row 1"),
                     QStringLiteral("EndPage"), QStringLiteral("NewPage"), QStringLiteral("TextOut 150,100 0 Row 2"),
                     QStringLiteral("EndPage"), QStringLiteral("Finish")}));
}

}  // namespace
}  // namespace lum
