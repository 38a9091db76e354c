// The CSV and HTML filters, byte for byte, driven with the calls of a run.
#include "export/csv_filter.h"
#include "export/html_document_filter.h"
#include "framework/streams/stream.h"
#include "tests/export/export_test_support.h"
#include "tests/support/test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lum {
namespace {

using test::Page;
using test::RunPages;
using test::RunSettings;

// One grid case: the pages of a run, the exact bytes the CSV file and the HTML document must hold,
// and the run's base font and paper, which default to 10 point black on 2100 by 2970.
struct GridCase {
    const char* name;
    std::vector<Page> pages;
    // The CSV rules the cases show: every field is quoted, inner quotes are doubled, separators
    // inside a field stay within its quotes, and each row ends with "\r\n". A line without any
    // column writes no row at all.
    QByteArray csv;
    // The HTML rules the cases show: one table per page and one TR per line, even an empty one. &,
    // <, > and " become entities. Characters beyond ASCII become one decimal reference each. A
    // FONT tag is written only when the colour or the size class differs from the base font.
    QByteArray html;
    RunSettings run = {};
};

// The opening tag that starts every page's table, in both the expectations and the writers.
const QByteArray kTable = "<TABLE WIDTH=100% CELLPADDING=2 BORDER=0>";

// The pages as tables: a row per line, "\r\n" after each row.
QByteArray Tables(std::initializer_list<const char*> pages)
{
    // For example, Tables({"r1", "r2"}) gives kTable + "r1</TABLE>" + kTable + "r2</TABLE>". An
    // empty page string still yields an empty table.
    QByteArray out;
    for (const char* rows : pages)
        out += kTable + rows + "</TABLE>";
    return out;
}

// Read together, the cases fix the grid. Positions round half to even, so 10.5 and 10.4 both give
// 10 and 12.5 gives 12. Each distinct rounded x is a column and each rounded y is a line, both
// sorted by position whatever the arrival order. The first text in a cell wins. A text with x ≤ 0
// is dropped but still opens its line. A rounded y ≤ 0 drops the text and its line, so -0.4 and
// 0.4 both vanish.
const GridCase kGridCases[] = {
    {"RepeatedXIsOneColumn",
     {{{50, 10, "a"}, {120, 10, "b"}, {50, 20, "c"}}},
     "\"a\",\"b\"\r\n\"c\",\"\"\r\n",
     Tables({"<TR><TD>a</TD><TD>b</TD></TR>\r\n<TR><TD>c</TD><TD></TD></TR>\r\n"})},
    {"ColumnsFollowXNotArrival",
     {{{120, 10, "right"}, {50, 10, "left"}}},
     "\"left\",\"right\"\r\n",
     Tables({"<TR><TD>left</TD><TD>right</TD></TR>\r\n"})},
    {"NearPositionsShareACellAndTheFirstTextWins",
     {{{50.4, 10, "first"}, {49.6, 10.3, "second"}}},
     "\"first\"\r\n",
     Tables({"<TR><TD>first</TD></TR>\r\n"})},
    {"HalvesRoundToEven",
     // 10.5 and 10.4 both round to 10; 12.5 rounds to 12, so it is not 13's column.
     {{{10.5, 10, "a"}, {10.4, 20, "b"}, {12.5, 30, "c"}, {13, 40, "d"}}},
     "\"a\",\"\",\"\"\r\n\"b\",\"\",\"\"\r\n\"\",\"c\",\"\"\r\n\"\",\"\",\"d\"\r\n",
     Tables({"<TR><TD>a</TD><TD></TD><TD></TD></TR>\r\n<TR><TD>b</TD><TD></TD><TD></TD></TR>\r\n"
             "<TR><TD></TD><TD>c</TD><TD></TD></TR>\r\n<TR><TD></TD><TD></TD><TD>d</TD></TR>\r\n"})},
    {"TextsAtZeroOrBelowAreDropped",
     {{{0, 10, "x0"}, {-5, 10, "xneg"}, {30, 10, "kept"}, {30, 0, "y0"}, {30, -2, "yneg"}}},
     "\"kept\"\r\n",
     Tables({"<TR><TD>kept</TD></TR>\r\n"})},
    {"TextsFarToTheRightAreKept",
     {{{9999999, 10, "far"}, {30, 10, "near"}}},
     "\"near\",\"far\"\r\n",
     Tables({"<TR><TD>near</TD><TD>far</TD></TR>\r\n"})},
    // The whole report on one page: lines a kilometre and more down still count.
    {"LinesFarDownTheContinuousPageAreKept",
     {{{50, 9999998, "a"}, {50, 9999999, "b"}, {50, 10000000, "c"}, {50, 20000000, "d"}}},
     "\"a\"\r\n\"b\"\r\n\"c\"\r\n\"d\"\r\n",
     Tables({"<TR><TD>a</TD></TR>\r\n<TR><TD>b</TD></TR>\r\n<TR><TD>c</TD></TR>\r\n<TR><TD>d</TD></TR>\r\n"})},
    // Texts that come back above lines further down (a band's controls in
    // any order): each still joins its own line, and the first in a cell wins.
    {"TextsComingBackUpJoinTheirLines",
     {{{50, 30, "c"}, {50, 10, "a"}, {50, 20, "b"}, {90, 10, "a2"}, {50, 10.2, "late"}, {90, 5, "top"}}},
     "\"\",\"top\"\r\n\"a\",\"a2\"\r\n\"b\",\"\"\r\n\"c\",\"\"\r\n",
     Tables({"<TR><TD></TD><TD>top</TD></TR>\r\n<TR><TD>a</TD><TD>a2</TD></TR>\r\n"
             "<TR><TD>b</TD><TD></TD></TR>\r\n<TR><TD>c</TD><TD></TD></TR>\r\n"})},
    // The page footer of the one long page comes last, at the paper's foot.
    {"ALinePrintedLastTakesItsPlaceAmongTheOthers",
     {{{50, 10, "r1"}, {50, 20, "r2"}, {50, 30, "r3"}, {50, 40, "r4"}, {90, 25, "foot"}}},
     "\"r1\",\"\"\r\n\"r2\",\"\"\r\n\"\",\"foot\"\r\n\"r3\",\"\"\r\n\"r4\",\"\"\r\n",
     Tables({"<TR><TD>r1</TD><TD></TD></TR>\r\n<TR><TD>r2</TD><TD></TD></TR>\r\n<TR><TD></TD><TD>foot</TD></TR>\r\n"
             "<TR><TD>r3</TD><TD></TD></TR>\r\n<TR><TD>r4</TD><TD></TD></TR>\r\n"})},
    {"ALineAboveThePageStaysOutAfterOthersFollow",
     {{{50, -0.4, "above"}, {50, 20, "b"}, {50, 0.4, "joins above"}}},
     "\"b\"\r\n",
     Tables({"<TR><TD>b</TD></TR>\r\n"})},
    {"ALineWhoseTextsAreAllAtXZeroStaysEmpty",
     {{{0, 10, "gone"}, {30, 20, "y"}}},
     "\"\"\r\n\"y\"\r\n",
     Tables({"<TR><TD></TD></TR>\r\n<TR><TD>y</TD></TR>\r\n"})},
    {"OnlyTextsAtXZeroWriteNoFields",
     {{{0, 10, "gone"}}},
     "",
     Tables({"<TR></TR>\r\n"})},
    {"PageWithoutTextWritesNothing", {{}}, "", Tables({""})},
    {"PagesFollowEachOther",
     {{{50, 10, "one"}}, {{70, 15, "two"}, {90, 15, "three"}}},
     "\"one\"\r\n\"two\",\"three\"\r\n",
     Tables({"<TR><TD>one</TD></TR>\r\n", "<TR><TD>two</TD><TD>three</TD></TR>\r\n"})},
    {"MarkupCharactersAreEscapedQuotesDoubled",
     {{{50, 10, "say \"hi\""}, {90, 10, "a<b> & c,d"}}},
     "\"say \"\"hi\"\"\",\"a<b> & c,d\"\r\n",
     Tables({"<TR><TD>say &quot;hi&quot;</TD><TD>a&lt;b&gt; &amp; c,d</TD></TR>\r\n"})},
    {"CodePageCharactersAndOthers",
     {{{50, 10, "Caf\xC3\xA9 \xE2\x82\xAC \xCE\xA9 \xF0\x9F\x98\x80"}}},
     "\"Caf\xC3\xA9 \xE2\x82\xAC \xCE\xA9 \xF0\x9F\x98\x80\"\r\n",
     Tables({"<TR><TD>Caf&#233; &#8364; &#937; &#128512;</TD></TR>\r\n"})},
    {"CellInTheBaseFontHasNoFontTag",
     {{{50, 10, "plain", 10, clBlack}}},
     "\"plain\"\r\n",
     Tables({"<TR><TD>plain</TD></TR>\r\n"})},
    {"LargerRedCellGetsColourAndSize",
     {{{50, 10, "big", 14, clRed}}},
     "\"big\"\r\n",
     Tables({"<TR><TD><FONT COLOR=\"#FF0000\" SIZE=+2>big</FONT></TD></TR>\r\n"})},
    {"SizeAloneLeavesTwoBlanks",
     {{{50, 10, "small", 8}, {90, 10, "huge", 26}}},
     "\"small\",\"huge\"\r\n",
     Tables({"<TR><TD><FONT  SIZE=-1>small</FONT></TD><TD><FONT  SIZE=+6>huge</FONT></TD></TR>\r\n"})},
    {"ColourIsWrittenRedGreenBlue",
     {{{50, 10, "blue", 10, clBlue}, {90, 10, "mixed", 10, 0xABCDEF}}},
     "\"blue\",\"mixed\"\r\n",
     Tables({"<TR><TD><FONT COLOR=\"#0000FF\">blue</FONT></TD><TD><FONT COLOR=\"#EFCDAB\">mixed</FONT></TD></TR>\r\n"})},
    {"ColourIsComparedAsItShows",
     {{{50, 10, "window text", 10, clWindowText}}},
     "\"window text\"\r\n",
     Tables({"<TR><TD>window text</TD></TR>\r\n"})},
    {"OtherSizeOfTheSameClassHasNoSize",
     {{{50, 10, "nine", 9}, {90, 10, "eleven", 11}}},
     "\"nine\",\"eleven\"\r\n",
     Tables({"<TR><TD>nine</TD><TD><FONT  SIZE=+1>eleven</FONT></TD></TR>\r\n"})},
    {"BaseFontOfTheRunDecides",
     {{{50, 10, "black", 12, clBlack}, {90, 10, "navy", 12, clNavy}}},
     "\"black\",\"navy\"\r\n",
     Tables({"<TR><TD><FONT COLOR=\"#000000\">black</FONT></TD><TD>navy</TD></TR>\r\n"}),
     {12, clNavy}},
};

// The fixture only provides a temporary directory for the CSV file. The HTML case runs in memory.
class GridFilters : public testing::TestWithParam<GridCase> {
protected:
    QTemporaryDir dir_;
};

TEST_P(GridFilters, CsvFileHoldsTheGrid)
{
    const GridCase& c = GetParam();
    const QString path = dir_.filePath(QStringLiteral("out.csv"));
    // The CSV filter writes to a file, and the test then compares every byte of it.
    TQRCommaSeparatedFilter filter(path);
    RunPages(filter, c.pages, c.run);
    EXPECT_EQ(test::ReadFileBytes(path), c.csv);
}

TEST_P(GridFilters, HtmlDocumentHoldsOneTablePerPage)
{
    const GridCase& c = GetParam();
    // With an empty file name the HTML filter keeps its output in MemoryStream, which the test
    // reads directly.
    TQRHTMLDocumentFilter filter(QString{});
    RunPages(filter, c.pages, c.run);
    ASSERT_NE(filter.MemoryStream(), nullptr);
    EXPECT_EQ(filter.MemoryStream()->Bytes(), c.html);
}

INSTANTIATE_TEST_SUITE_P(Cases, GridFilters, testing::ValuesIn(kGridCases),
                         [](const testing::TestParamInfo<GridCase>& testInfo) { return std::string(testInfo.param.name); });

TEST(HtmlDocumentFilter, SizeClassesHaveNoSix)
{
    // Size classes by point size: 0 to 8 give 0, 9 and 10 give 1, 11 and 12 give 2, 13 and 14 give
    // 3, 15 to 18 give 4, 19 to 24 give 5, and 25 and above give 7. No size maps to 6.
    struct {
        int size;
        int sizeClass;
    } const cases[] = {{0, 0},  {8, 0},  {9, 1},  {10, 1}, {11, 2}, {12, 2}, {13, 3},
                       {14, 3}, {15, 4}, {18, 4}, {19, 5}, {24, 5}, {25, 7}, {72, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(TQRHTMLDocumentFilter::SizeClass(c.size), c.sizeClass) << c.size << " points";
}

TEST(HtmlDocumentFilter, NamedFileGetsTheSameBytesAsMemory)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.htm"));
    const std::vector<Page> pages = {{{50, 10, "a", 14, clRed}, {90, 20, "b"}}};
    // Given a file name, the filter owns its stream and exposes no memory stream. The file's bytes
    // must match the in-memory run exactly.
    TQRHTMLDocumentFilter toFile(path);
    RunPages(toFile, pages);
    EXPECT_TRUE(toFile.OwnsStream());
    EXPECT_EQ(toFile.MemoryStream(), nullptr);
    TQRHTMLDocumentFilter toMemory(QString{});
    RunPages(toMemory, pages);
    EXPECT_FALSE(toMemory.OwnsStream());
    EXPECT_EQ(test::ReadFileBytes(path), toMemory.MemoryStream()->Bytes());
    // The first text is red and 14 point, so the file must open with a table followed straight by
    // a FONT tag.
    EXPECT_TRUE(test::ReadFileBytes(path).startsWith(kTable + "<TR><TD><FONT COLOR="));
}

// The grid of a page while it is being stored, seen through GetText.
class GridProbe : public TQRAbstractExportFilter {
public:
    using TQRAbstractExportFilter::TQRAbstractExportFilter;
    // One cell as GetText reported it, with its grid position counted from 1.
    struct Cell {
        int column;
        int line;
        QString text;
        int size;  // 0 when the cell has no font
    };
    std::vector<Cell> cells;
    // Both stay at -1 until StorePage has run once.
    int lines = -1;
    int columns = -1;

protected:
    // The filter borrows a member memory stream instead of opening the named file, so the probe's
    // name "unused" never becomes a file.
    void CreateStream(const QString&) override { SetBorrowedStream(&sink_); }
    void StorePage() override
    {
        lines = LineCount();
        columns = ColumnCount();
        // Both loops also cover index 0 and count + 1, one step outside the grid on each side. Any
        // text found there would show up as an extra cell, and the test expects none.
        for (int line = 0; line <= LineCount() + 1; ++line) {
            for (int column = 0; column <= ColumnCount() + 1; ++column) {
                const TFont* font = nullptr;
                const QString text = GetText(column, line, &font);
                // A cell is recorded when it has text or a font. Cells are pushed line by line, so
                // the expected list is ordered by line first.
                if (!text.isEmpty() || font)
                    cells.push_back({column, line, text, font ? font->Size() : 0});
            }
        }
    }

private:
    TMemoryStream sink_;
};

TEST(AbstractExportFilter, NumbersColumnsAndLinesOfAPage)
{
    GridProbe probe(QStringLiteral("unused"));
    TFont base;
    base.SetSize(10);
    probe.Start(2100, 2970, &base);
    probe.NewPage();
    test::SendText(probe, {300, 40, "c3", 12});
    test::SendText(probe, {100, 20, "a1"});
    test::SendText(probe, {200.2, 40, "b3"});
    test::SendText(probe, {199.8, 40, "b3 later"});
    test::SendText(probe, {100, 30, "a2", 8});
    test::SendText(probe, {0, 30, "off the grid"});
    // All six sends are still held as raw entries, including the two that will be dropped, until
    // EndPage builds the grid.
    ASSERT_EQ(probe.EntryCount(), 6);
    EXPECT_DOUBLE_EQ(probe.Entry(0).X(), 300);  // positions until the page ends
    probe.EndPage();

    EXPECT_TRUE(probe.PageProcessed());
    EXPECT_EQ(probe.columns, 3);
    EXPECT_EQ(probe.lines, 3);
    ASSERT_EQ(probe.cells.size(), 4u);
    struct {
        int column, line;
        const char* text;
        int size;
    } const expected[] = {{1, 1, "a1", 10}, {1, 2, "a2", 8}, {2, 3, "b3", 10}, {3, 3, "c3", 12}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(probe.cells[i].column, expected[i].column) << i;
        EXPECT_EQ(probe.cells[i].line, expected[i].line) << i;
        EXPECT_EQ(probe.cells[i].text, QString::fromUtf8(expected[i].text)) << i;
        EXPECT_EQ(probe.cells[i].size, expected[i].size) << i;
    }
    EXPECT_EQ(probe.EntryCount(), 0);  // freed once written
    probe.Finish();
    EXPECT_FALSE(probe.Active());
}

TEST(AbstractExportFilter, StartTakesTheReportFontAndPaper)
{
    struct {
        int size;
        int paperHeight;
        double charSize;
        int lineCount;
    } const cases[] = {
        {10, 2970, 35.277777777777777, 84},
        {8, 2970, 28.222222222222222, 105},
        {0, 2970, 35.277777777777777, 84},  // no size: as 10 points, no division by zero
        {12, 0, 42.333333333333333, 0},
    };
    for (const auto& c : cases) {
        GridProbe probe(QStringLiteral("unused"));
        TFont base;
        base.SetSize(c.size);
        base.SetColor(clMaroon);
        probe.Start(2100, c.paperHeight, &base);
        EXPECT_TRUE(probe.Active());
        EXPECT_NEAR(probe.CharHeight(), c.charSize, 1e-9) << c.size;
        // Each cell is taken as square: width equals height.
        EXPECT_DOUBLE_EQ(probe.CharWidth(), probe.CharHeight());
        EXPECT_EQ(probe.LineCount(), c.lineCount) << c.size;
        EXPECT_DOUBLE_EQ(probe.PaperWidth(), 2100);
        EXPECT_DOUBLE_EQ(probe.PaperHeight(), c.paperHeight);
        EXPECT_EQ(probe.BaseFont().Color(), clMaroon);
        base.SetColor(clTeal);  // the filter keeps its own copy
        EXPECT_EQ(probe.BaseFont().Color(), clMaroon);
        EXPECT_FALSE(probe.PageProcessed());
    }
}

TEST(AbstractExportFilter, NewPageDropsTextsOfAnUnfinishedPage)
{
    // An empty name, so the output can be read from the memory stream.
    TQRHTMLDocumentFilter filter(QString{});
    TFont base;
    base.SetSize(10);
    filter.Start(2100, 2970, &base);
    filter.NewPage();
    test::SendText(filter, {50, 10, "abandoned"});
    // A second NewPage without an EndPage discards the texts sent since the first.
    filter.NewPage();
    test::SendText(filter, {50, 10, "kept"});
    filter.EndPage();
    filter.Finish();
    // There is only one table, so the abandoned page produced no table of its own.
    EXPECT_EQ(filter.MemoryStream()->Bytes(), kTable + "<TR><TD>kept</TD></TR>\r\n</TABLE>");
}

TEST(AbstractExportFilter, TextsSentBeforeAnyPageAreStillWritten)
{
    QTemporaryDir dir;
    TQRCommaSeparatedFilter csv(dir.filePath(QStringLiteral("a.csv")));
    TFont base;
    csv.Start(2100, 2970, &base);
    // This text is sent after Start but before any NewPage. It is still stored and written by the
    // EndPage that follows.
    test::SendText(csv, {50, 10, "early"});
    csv.EndPage();
    csv.Finish();
    EXPECT_EQ(test::ReadFileBytes(dir.filePath(QStringLiteral("a.csv"))), "\"early\"\r\n");
}

TEST(CsvFilter, SeparatorIsProgramWide)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("semi.csv"));
    // The separator is shared by the whole program, so it is restored right after the run and
    // before the check. That keeps ';' from reaching other tests even if the expectation fails.
    EXPECT_EQ(CsvSeparator(), QLatin1Char(','));
    SetCsvSeparator(QLatin1Char(';'));
    TQRCommaSeparatedFilter filter(path);
    RunPages(filter, {{{50, 10, "a"}, {90, 10, "b;c"}}});
    SetCsvSeparator(QLatin1Char(','));
    // "b;c" contains the separator, but its quotes keep it as one field.
    EXPECT_EQ(test::ReadFileBytes(path), "\"a\";\"b;c\"\r\n");
}

}  // namespace
}  // namespace lum
