// The column grid: Columns into boundaries, thick lines as runs of 1-pixel
// lines, header, line and footer drawing on stored pages (one pixel per
// tenth of a millimetre), alternating fills, the footer's lines joining the
// header's, linking and layout, and AutoColumns.
#include "engine/printables/column_grid.h"
#include "engine/printables/text_controls.h"
#include "framework/system/printers.h"
#include "tests/engine/pages/image_sheet_printer.h"
#include "tests/engine/printables/own_printables_support.h"

#include <algorithm>
#include <set>

namespace lum {
namespace {

using drawtest::OfKind;
using drawtest::TDrawing;

// ---------------------------------------------------------------- boundaries

struct TBoundaryCase {
    // One case: the Columns text, the control's width, and the boundaries expected from 0 to that
    // width.
    const char* name;
    const char* columns;
    int width;
    std::vector<int> expected;
};

// Each row's name says the rule it shows.
const TBoundaryCase kBoundaryCases[] = {
    {"ThreeColumns", "30;60", 200, {0, 60, 120, 200}},
    {"EmptyIsOneColumn", "", 200, {0, 200}},
    {"TheDefault", "50", 100, {0, 50, 100}},
    {"UnreadableIsZero", "abc", 200, {0, 0, 200}},
    {"EmptyItemIsZero", "30;;60", 200, {0, 60, 0, 120, 200}},
    {"ClampedIntoTheControl", "-10;250", 200, {0, 0, 200, 200}},
    {"DotIsADecimalPoint", "12.5", 200, {0, 25, 200}},
    {"BlanksAroundItems", " 25 ; 75 ", 100, {0, 25, 75, 100}},
    {"HalvesToEven", "0.25;0.75", 200, {0, 0, 2, 200}},
    {"CommaUnderADotLocale", "33,5", 200, {0, 0, 200}},
    {"OutOfRangeOrNotANumber", "1e400;nan", 200, {0, 0, 0, 200}},
    {"NoWidth", "50", 0, {0, 0, 0}},
};

class ColumnBoundaries : public ::testing::TestWithParam<TBoundaryCase> {};

TEST_P(ColumnBoundaries, AreTheItemsPercentagesOfTheWidth)
{
    const TBoundaryCase& c = GetParam();
    // Each item is a percentage of the width, placed between 0 and the width in its written order.
    // "30;60" at 200 gives 60 and 120; 12.5 % gives 25; 0.5 and 1.5 give 0 and 2; "30;;60" gives
    // 60, 0, 120; and -10 and 250 are held to 0 and 200.
    EXPECT_EQ(QRColumnBoundaries(QString::fromUtf8(c.columns), c.width), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Columns, ColumnBoundaries, ::testing::ValuesIn(kBoundaryCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ColumnBoundariesMany, AThousandItemsGiveAThousandAndOneColumns)
{
    QStringList items;
    for (int i = 0; i < 1000; ++i)
        items << QString::number(i / 10.0);
    // The items are 0, 0.1, ... 99.9. Adding the two ends gives 1002 boundaries; b[1] is item 0,
    // and b[500] is item 499, 49.9 % of 1000 = 499.
    const std::vector<int> b = QRColumnBoundaries(items.join(QLatin1Char(';')), 1000);
    ASSERT_EQ(b.size(), 1002u);
    EXPECT_EQ(b[1], 0);
    EXPECT_EQ(b[500], 499);
    EXPECT_EQ(b.back(), 1000);
}

// ---------------------------------------------------------------- thick lines

struct TThickCase {
    // One case: a pen width, a printer's dots per inch (0 meaning the screen), and the number of
    // one-pixel lines expected.
    const char* name;
    int penWidth;
    double printerDpi;  // 0: on the screen
    int expected;
};

// The screen has 96 pixels per inch; a printer's factor is its pixels per
// tenth of a millimetre.
const TThickCase kThickCases[] = {
    {"OnePixelOnTheScreen", 1, 0, 1}, {"ThreeOnTheScreen", 3, 0, 3}, {"OneAt300Dpi", 1, 300, 3},  // round(3.125)
    {"OneAt600Dpi", 1, 600, 6},                                                                   // round(6.25)
    {"TwoAt600Dpi", 2, 600, 12},      {"ZeroStillOne", 0, 600, 1},  // a pen of width 0 draws one line
    {"NegativeStillOne", -3, 0, 1},
};

class ThickLines : public ::testing::TestWithParam<TThickCase> {};

TEST_P(ThickLines, AreRunsOfOnePixelLines)
{
    const TThickCase& c = GetParam();
    const bool paper = c.printerDpi > 0;
    // On paper the factor passed is sheet pixels per tenth of a millimetre, dpi / 254, and the
    // counts match pen width × dpi / 96: 1 × 300 / 96 = 3.125 gives 3, and 2 × 600 / 96 = 12.5
    // gives 12. On the screen the factor is 1 and the count is the pen width; zero or negative
    // widths still give one line.
    EXPECT_EQ(QRThickLineCount(c.penWidth, paper ? c.printerDpi / 254 : 1, 96, paper), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Thick, ThickLines, ::testing::ValuesIn(kThickCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ---------------------------------------------------------------- printing

class GridPrint : public owntest::OwnPrintablesTest {
protected:
    // A title band of 100 at the top margin (y 100) holds a 200 x 20
    // header; it sits on the band's bottom: device (50, 180)-(250, 200),
    // columns "30;60" at x 50, 110, 170, 250. Three records print lines of
    // 30 from y 200; the summary band of 40 holds a footer from y 290.
    void Build()
    {
        // Three rows give three detail bands, so the lines print at y 200, 230 and 260 and the
        // summary follows at 290.
        SqlTable(QStringLiteral("Rows"),
                 {QStringLiteral("CREATE TABLE Rows (Id INTEGER)"),
                  QStringLiteral("INSERT INTO Rows VALUES (1), (2), (3)")});
        TQRBand* title = AddBand(QStringLiteral("Title"), rbTitle, 100, false);
        header_ = PutAt<TQrHeader>(title, QStringLiteral("Header"), 0, 0, 200, 20);
        header_->SetColumns(QStringLiteral("30;60"));
        TQRBand* detail = AddBand(QStringLiteral("Detail"), rbDetail, 30, false);
        // The line's own 10 x 10 size does not last: linking gives it the header's left and width
        // and its band's height.
        line_ = PutAt<TQrLine>(detail, QStringLiteral("Line"), 0, 0, 10, 10);
        line_->SetHeader(header_);
        TQRBand* summary = AddBand(QStringLiteral("Summary"), rbSummary, 40, false);
        // The footer's height of 40 is kept when it links, unlike the line's.
        footer_ = PutAt<TQrFooter>(summary, QStringLiteral("Footer"), 0, 0, 10, 40);
        footer_->SetHeader(header_);
    }
    std::vector<TDrawing> FillsOf(const std::vector<TDrawing>& all, std::set<TColor> colors)
    {
        std::vector<TDrawing> out;
        for (const TDrawing& d : OfKind(all, QStringLiteral("fill")))
            if (colors.count(d.color))
                out.push_back(d);
        return out;
    }
    // Vertical lines at x, as (top, bottom).
    static std::vector<std::pair<int, int>> VerticalsAt(const std::vector<TDrawing>& all, int x)
    {
        std::vector<std::pair<int, int>> out;
        for (const TDrawing& d : OfKind(all, QStringLiteral("line")))
            if (d.rect.Left == x && d.rect.Right == x)
                out.emplace_back(d.rect.Top, d.rect.Bottom);
        return out;
    }
    TQrHeader* header_ = nullptr;
    TQrLine* line_ = nullptr;
    TQrFooter* footer_ = nullptr;
};

TEST_F(GridPrint, LinesAfterAHeaderAlternateTheSecondColourFirst)
{
    Build();
    header_->SetLineColors(true);
    header_->SetLineColor1(clYellow);
    header_->SetLineColor2(clAqua);
    const std::vector<TDrawing> fills = FillsOf(Drawn(), {clYellow, clAqua});
    struct TFill {
        TRect rect;
        TColor color;
    };
    // Header L1, lines L2, L1, L2, the footer's own rectangle L1.
    const std::vector<TFill> expected{{Rect(50, 180, 250, 200), clYellow},
                                      {Rect(50, 200, 250, 230), clAqua},
                                      {Rect(50, 230, 250, 260), clYellow},
                                      {Rect(50, 260, 250, 290), clAqua},
                                      {Rect(50, 290, 250, 330), clYellow}};
    // The header and the footer use the first colour and the lines start on the second, so the
    // five fills alternate top to bottom.
    ASSERT_EQ(fills.size(), expected.size());
    for (size_t i = 0; i < fills.size(); ++i) {
        EXPECT_EQ(fills[i].rect, expected[i].rect) << i;
        EXPECT_EQ(fills[i].color, expected[i].color) << i;
    }
}

TEST_F(GridPrint, ColumnFillsAlternateTheFirstColourFirstInEveryRow)
{
    Build();
    header_->SetColumnColors(true);
    header_->SetColumnColor1(clYellow);
    header_->SetColumnColor2(clAqua);
    const std::vector<TDrawing> fills = FillsOf(Drawn(), {clYellow, clAqua});
    ASSERT_EQ(fills.size(), 15u) << "three columns in the header, three lines and the footer";
    // Each of the five rows, the header, three lines and the footer, restarts at the first colour,
    // with columns at 50, 110 and 170 ending at 250.
    for (size_t row = 0; row < 5; ++row) {
        EXPECT_EQ(fills[row * 3].color, clYellow);
        EXPECT_EQ(fills[row * 3 + 1].color, clAqua);
        EXPECT_EQ(fills[row * 3 + 2].color, clYellow);
        EXPECT_EQ(fills[row * 3].rect.Left, 50);
        EXPECT_EQ(fills[row * 3 + 1].rect.Left, 110);
        EXPECT_EQ(fills[row * 3 + 2].rect.Left, 170);
        EXPECT_EQ(fills[row * 3 + 2].rect.Right, 250);
    }
}

TEST_F(GridPrint, TheFooterDrawsItsColumnLinesUpToTheHeadersTopSoTheyJoin)
{
    Build();
    header_->Frame()->SetDrawLeft(true);
    header_->Frame()->SetDrawRight(true);
    header_->Frame()->SetDrawBottom(true);
    const std::vector<TDrawing> all = Drawn();
    // Inner boundaries: header, three lines, footer from the header's top.
    const std::vector<std::pair<int, int>> expected{{180, 200}, {200, 230}, {230, 260}, {260, 290}, {180, 330}};
    EXPECT_EQ(VerticalsAt(all, 110), expected);
    EXPECT_EQ(VerticalsAt(all, 170), expected);
    // The frame's sides: left grows right from 50, right grows left from 249.
    EXPECT_EQ(VerticalsAt(all, 50), expected);
    EXPECT_EQ(VerticalsAt(all, 249), expected);
    // The header's bottom frame side and the footer's, one below each.
    int bottoms = 0;
    for (const TDrawing& d : OfKind(all, QStringLiteral("line")))
        if (d.rect.Top == d.rect.Bottom && (d.rect.Top == 200 || d.rect.Top == 330))
            ++bottoms;
    EXPECT_EQ(bottoms, 2);
}

TEST_F(GridPrint, AWidePenDrawsARunOfLinesGrowingRightAndUp)
{
    Build();
    header_->LineVertPen()->SetWidth(2);
    header_->LineHorzPen()->SetWidth(3);
    header_->LineHorzPen()->SetColor(clRed);
    const std::vector<TDrawing> all = Drawn();
    // A pen of 2 draws its run at 110 and 111 and nothing at 109, so it grows right from the
    // boundary.
    EXPECT_EQ(VerticalsAt(all, 110).front(), std::make_pair(180, 200));
    EXPECT_EQ(VerticalsAt(all, 111).front(), std::make_pair(180, 200));
    EXPECT_TRUE(VerticalsAt(all, 109).empty());
    std::vector<int> horizontal;
    for (const TDrawing& d : OfKind(all, QStringLiteral("line")))
        if (d.rect.Top == d.rect.Bottom && d.color == clRed && d.rect.Top < 200)
            horizontal.push_back(d.rect.Top);
    // A pen of 3 along the header's bottom edge, 200, draws at 199, 198 and 197. The test keeps
    // only red lines above 200 to pick out the header's.
    EXPECT_EQ(horizontal, (std::vector<int>{197, 198, 199})) << "along the header's bottom, growing up";
}

TEST_F(GridPrint, NoLinesOrFillsWithoutAHeader)
{
    Build();
    line_->SetHeader(nullptr);
    footer_->SetHeader(nullptr);
    // The header still prints, so its own lines are switched off too, and its frame sides are left
    // as Build leaves them.
    header_->SetLineHorz(false);
    header_->SetLineVert(false);
    EXPECT_TRUE(OfKind(Drawn(), QStringLiteral("line")).empty());
}

// On paper a 1-pixel pen becomes as many sheet pixels as a screen pixel
// covers there (the screen here has 254 pixels per inch).
struct TPaperCase {
    const char* name;
    int dpi;
    int penWidth;
    // Four cases: pen widths of 1 and 2, at sheet resolutions equal to the screen's and above it.
    int expected;  // dark pixels across the inner column line
};

// At 600 dpi a one-pixel pen covers 2 sheet pixels, and a two-pixel pen 4, twice that count.
const TPaperCase kPaperCases[] = {
    {"AsTheScreen", 254, 1, 1},
    {"At600Dpi", 600, 1, 2},  // round(2.36)
    {"At1270Dpi", 1270, 1, 5},
    {"TwoPixelsAt600Dpi", 600, 2, 4},
};

class GridOnPaper : public GridPrint, public ::testing::WithParamInterface<TPaperCase> {};

TEST_P(GridOnPaper, DrawsAThickLineAsARunOfSheetPixels)
{
    const TPaperCase& c = GetParam();
    TPrinters printers;
    // The image-sheet backend renders each printed page into an image at the case's dpi, so line
    // widths can be counted in real pixels.
    printers.SetBackend(std::make_unique<test::TImageSheetBackend>(c.dpi));
    TQRBand* title = AddBand(QStringLiteral("Title"), rbTitle, 100, false);
    auto* header = PutAt<TQrHeader>(title, QStringLiteral("Header"), 0, 0, 200, 100);
    header->SetLineHorz(false);
    header->LineVertPen()->SetWidth(c.penWidth);
    printer_ = std::make_unique<TQRPrinter>(&printers);
    // Sending output to the printer rather than storing pages is what routes it through the
    // backend's sheets.
    printer_->SetDestination(qrdPrinter);
    Generate();
    auto& device = dynamic_cast<test::TImageSheetPrinter&>(printers.Printer());
    ASSERT_EQ(device.sheets.size(), 1u);
    const QImage& sheet = device.sheets[0];
    // Across the header's middle, from its left to its right edge.
    const double scale = c.dpi / 254.0;
    const int y = static_cast<int>((kTop + 50) * scale);
    int dark = 0;
    for (int x = static_cast<int>(kLeft * scale); x < static_cast<int>((kLeft + 200) * scale); ++x)
        dark += qGray(sheet.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_EQ(dark, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Paper, GridOnPaper, ::testing::ValuesIn(kPaperCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ---------------------------------------------------------------- linking and layout

TEST_F(GridPrint, LinkingTakesTheHeadersLeftAndWidthAndTheBandsHeight)
{
    Build();
    // Build alone links the line, which takes the header's left and 200 width and its detail
    // band's 30 height.
    EXPECT_EQ(line_->Left(), header_->Left());
    EXPECT_EQ(line_->Width(), 200);
    EXPECT_EQ(line_->Height(), 30);
    // Moving and resizing the header is passed on at once to both the line and the footer.
    header_->SetBounds(20, header_->Top(), 150, 20);
    EXPECT_EQ(footer_->Left(), 20);
    EXPECT_EQ(footer_->Width(), 150);
    EXPECT_EQ(footer_->Height(), 40) << "a footer keeps its own height";
    EXPECT_EQ(line_->Left(), 20);
    EXPECT_EQ(line_->Width(), 150);
}

TEST_F(GridPrint, AHeaderSitsOnItsBandsBottomOnceItPrinted)
{
    Build();
    // Before printing the header stays where it was put; printing moves it to 100 - 20 = 80, the
    // bottom of its band.
    EXPECT_EQ(header_->Top(), 0);
    Drawn();
    EXPECT_EQ(header_->Top(), 80);
}

TEST_F(GridPrint, ALineAndAHeaderFollowTheirBandsHeight)
{
    Build();
    auto* detail = dynamic_cast<TQRCustomBand*>(line_->Parent());
    // As the designer resizes it.
    detail->SetBounds(detail->Left(), detail->Top(), detail->Width(), 45);
    EXPECT_EQ(line_->Height(), 45);
    auto* title = dynamic_cast<TQRCustomBand*>(header_->Parent());
    title->SetBounds(title->Left(), title->Top(), title->Width(), 120);
    EXPECT_EQ(header_->Top(), 100) << "the header keeps to its band's bottom";
}

TEST_F(GridPrint, FreeingTheHeaderDropsEveryLink)
{
    Build();
    // Deleting the header clears the pointer in both the line and the footer, so neither keeps a
    // dangling link, and the next print draws no line.
    delete header_;
    EXPECT_EQ(line_->Header(), nullptr);
    EXPECT_EQ(footer_->Header(), nullptr);
    EXPECT_TRUE(OfKind(Drawn(), QStringLiteral("line")).empty());
}

TEST(HeaderProperties, DefaultsAndTheTwoColourModesExcludeEachOther)
{
    TQrHeader header(nullptr);
    // A new header is 100 x 20 with one column boundary at 50 % and both line kinds on.
    EXPECT_EQ(header.Width(), 100);
    EXPECT_EQ(header.Height(), 20);
    EXPECT_EQ(header.Columns(), QStringLiteral("50"));
    EXPECT_TRUE(header.LineHorz() && header.LineVert());
    // Switching one colour mode on turns the other off, in either order.
    header.SetLineColors(true);
    header.SetColumnColors(true);
    EXPECT_FALSE(header.LineColors());
    header.SetLineColors(true);
    EXPECT_FALSE(header.ColumnColors());
    TQrLine line(nullptr);
    // ColumnLeft starts at 4 and a negative value leaves it unchanged.
    EXPECT_EQ(line.ColumnLeft(), 4);
    line.SetColumnLeft(-2);
    EXPECT_EQ(line.ColumnLeft(), 4) << "negative values are ignored";
}

// ---------------------------------------------------------------- AutoColumns

TEST_F(GridPrint, AutoColumnsPutsTheBoundariesAtThePrintablesLeftEdgesSortedAsNumbers)
{
    Build();
    auto* detail = dynamic_cast<TQRCustomBand*>(line_->Parent());
    // Control order: the first printable opens the first column; the
    // others, out of order, give (left - 0 - 4) / 200 * 100.
    PutAt<TQRLabel>(detail, QStringLiteral("A"), 4, 2, 20, 10);
    PutAt<TQRLabel>(detail, QStringLiteral("C"), 124, 2, 20, 10);
    PutAt<TQRLabel>(detail, QStringLiteral("B"), 14, 2, 20, 10);
    PutAt<TQRLabel>(detail, QStringLiteral("Outside"), 300, 2, 20, 10);
    line_->SetAutoColumns(true);
    // B gives (14 - 4) / 200 * 100 = 5 and C gives (124 - 4) / 200 * 100 = 60, in ascending order
    // despite C being placed first. They are written with three decimals, and Outside at 300, past
    // the header's 200 width, adds no boundary.
    EXPECT_EQ(header_->Columns(), QStringLiteral("5.000;60.000"));
    EXPECT_FALSE(line_->AutoColumns()) << "an action, it reads false";
}

TEST_F(GridPrint, AutoColumnsWithNothingOnTheBandKeepsTheColumns)
{
    Build();
    // The band holds only the line itself, which does not count as a printable here, so Build's
    // "30;60" stays.
    line_->SetAutoColumns(true);
    EXPECT_EQ(header_->Columns(), QStringLiteral("30;60"));
}

TEST_F(GridPrint, SavingStoresColumnsButNeverAutoColumns)
{
    Build();
    const QByteArray text = texttest::SaveAsText(form_.Get());
    EXPECT_TRUE(text.contains("Columns = '30;60'"));
    EXPECT_TRUE(text.contains("Header = Header"));
    EXPECT_FALSE(text.contains("AutoColumns"));
    // Loading a file that names AutoColumns changes nothing.
    QByteArray withAuto = text;
    // AutoColumns = True is inserted just before the line's own Header property, with matching
    // indentation, so the loader reads it as a property of the Line object.
    const int lineAt = withAuto.indexOf("object Line: TQrLine");
    ASSERT_GE(lineAt, 0);
    withAuto.insert(withAuto.indexOf("Header = Header", lineAt), "AutoColumns = True\n    ");
    TOwned<TComponent> root(new TForm(nullptr));
    texttest::LoadFromText(withAuto, root.Get());
    auto* header = dynamic_cast<TQrHeader*>(root->FindComponent(QStringLiteral("Header")));
    ASSERT_NE(header, nullptr);
    // Loading the extra property leaves the saved columns alone, and the Header reference is
    // restored by name.
    EXPECT_EQ(header->Columns(), QStringLiteral("30;60"));
    auto* line = dynamic_cast<TQrLine*>(root->FindComponent(QStringLiteral("Line")));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Header(), header);
}

}  // namespace
}  // namespace lum
