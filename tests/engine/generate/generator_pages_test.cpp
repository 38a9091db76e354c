// Pages and columns: which band prints on which page and column, and where.
#include "tests/engine/generate/generator_test_support.h"

namespace lum::gentest {
namespace {

// Builds `count` rows numbered from 1. The two middle texts are the same in every row, and the
// last text is "N1", "N2" and so on, which the tests read back through the Name field. A count of
// 0 gives an empty vector.
std::vector<std::tuple<int, QString, QString, QString>> Rows(int count)
{
    std::vector<std::tuple<int, QString, QString, QString>> rows;
    for (int i = 1; i <= count; ++i)
        rows.emplace_back(i, QStringLiteral("R"), QStringLiteral("C"), QStringLiteral("N%1").arg(i));
    return rows;
}

// One row of PageOptionsTest: whether each of the two page options is set, and the header and
// footer lines the run must log, in order.
struct PageOptionCase {
    const char* name;
    bool firstPageHeader;
    bool lastPageFooter;
    TLog expected;
};

class PageOptionsTest : public GeneratorTest, public ::testing::WithParamInterface<PageOptionCase> {};

// Ten details of 100 under a header and above a footer of 50: seven fit on
// a page, so there are two pages.
TEST_P(PageOptionsTest, FirstPageHeaderAndLastPageFooterOptions)
{
    const PageOptionCase& c = GetParam();
    report_->SetDataSet(PeopleTable(Rows(10)));
    AddBand(QStringLiteral("Header"), rbPageHeader, 50);
    AddBand(QStringLiteral("Footer"), rbPageFooter, 50);
    AddBand(QStringLiteral("Detail"), rbDetail, 100, false);
    TQROptions options;
    // The options start empty, so each flag left false takes a page band off one page.
    // FirstPageHeader off drops the header from page 1, and LastPageFooter off drops the footer
    // from page 2, as the four cases show.
    if (c.firstPageHeader)
        options.Include(FirstPageHeader);
    if (c.lastPageFooter)
        options.Include(LastPageFooter);
    report_->SetOptions(options);
    Generate();
    // Only keeps the lines of the named bands, so the ten detail lines drop out of this
    // comparison.
    EXPECT_EQ(Only({"Header", "Footer"}), c.expected);
    // Leaving a header or footer off does not move the break. Without the page-1 header the
    // details run from 100 to 850, which is 750 and still seven details of 100.
    EXPECT_EQ(printer_->PageCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Generator, PageOptionsTest,
    ::testing::Values(
        PageOptionCase{"both", true, true,
                       {"Header p1 c1 x50 y100", "Footer p1 c1 x50 y850", "Header p2 c1 x50 y100",
                        "Footer p2 c1 x50 y850"}},
        PageOptionCase{"noFirstHeader", false, true,
                       {"Footer p1 c1 x50 y850", "Header p2 c1 x50 y100", "Footer p2 c1 x50 y850"}},
        PageOptionCase{"noLastFooter", true, false,
                       {"Header p1 c1 x50 y100", "Footer p1 c1 x50 y850", "Header p2 c1 x50 y100"}},
        PageOptionCase{"neither", false, false, {"Footer p1 c1 x50 y850", "Header p2 c1 x50 y100"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(GeneratorTest, DetailsFillThePageDownToThePageFooter)
{
    TTable* people = PeopleTable(Rows(9));
    report_->SetDataSet(people);
    AddBand(QStringLiteral("Footer"), rbPageFooter, 50);
    // Record hangs a recording control named "D" on the detail. Its value reads Name, so each line
    // ends with that row's "=N" text and shows which record landed where.
    Record(AddBand(QStringLiteral("Detail"), rbDetail, 100, false), "D")->value = Field(people, "Name");
    Generate();
    // 750 above the footer: seven details on page 1 (100 to 700), two on page 2.
    EXPECT_EQ(Only({"D"}), (TLog{"D p1 c1 x50 y100 =N1", "D p1 c1 x50 y200 =N2", "D p1 c1 x50 y300 =N3",
                                 "D p1 c1 x50 y400 =N4", "D p1 c1 x50 y500 =N5", "D p1 c1 x50 y600 =N6",
                                 "D p1 c1 x50 y700 =N7", "D p2 c1 x50 y100 =N8", "D p2 c1 x50 y200 =N9"}));
}

// One row of ForcedPageTest: whether a title band is added, and the whole log expected.
struct ForcedPageCase {
    const char* name;
    bool withTitle;
    TLog expected;
};

class ForcedPageTest : public GeneratorTest, public ::testing::WithParamInterface<ForcedPageCase> {};

// The first forced page right after the title is swallowed, so page 1 is
// never left with the title alone; without a title nothing is swallowed.
TEST_P(ForcedPageTest, ForceNewPageLeavesNoEmptyPage)
{
    const ForcedPageCase& c = GetParam();
    report_->SetDataSet(PeopleTable(Rows(3)));
    if (c.withTitle)
        AddBand(QStringLiteral("Title"), rbTitle, 100);
    AddBand(QStringLiteral("Detail"), rbDetail, 100)->SetForceNewPage(true);
    Generate();
    EXPECT_EQ(log_, c.expected);
    // Both cases end with three pages, one per record. Swallowing the first break only moves
    // detail 1 onto the title's page; it neither adds nor removes a page.
    EXPECT_EQ(printer_->PageCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Generator, ForcedPageTest,
    ::testing::Values(ForcedPageCase{"afterTitle", true,
                                     {"Title p1 c1 x50 y100", "Detail p1 c1 x50 y200", "Detail p2 c1 x50 y100",
                                      "Detail p3 c1 x50 y100"}},
                      ForcedPageCase{"withoutTitle", false,
                                     {"Detail p1 c1 x50 y100", "Detail p2 c1 x50 y100", "Detail p3 c1 x50 y100"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Bands that cannot fit a fresh page, in every place a band can stand. Each
// prints once where a fresh page or column puts it (clipped) and the run goes
// on: no page turns for a band that fits no page, and a page or column break
// never starts another; page footers taller than the room start at the top
// margin. The page holds 800 between margins of 100; three details of 100
// unless a row says otherwise.
struct OversizeCase {
    const char* name;
    // A height of 0 leaves that band out of the report, because the test's add lambda then adds
    // nothing.
    int title = 0;
    int pageHeader = 0;
    int columnHeader = 0;
    int groupHeader = 0;
    int detail = 100;
    int groupFooter = 0;
    int summary = 0;
    int pageFooter = 0;
    // Number of columns on the page; the test spaces them 20 apart.
    int columns = 1;
    int margin = 100;                 // top and bottom
    bool stuckHeader = false;         // the page header holds a control that never finishes
    bool stuckFooter = false;         // so does the page footer
    // The whole log: band lines plus the chunk lines of stuck controls.
    TLog expected;
    // Page count the printer must hold once the run ends.
    int pages = 0;
};

class OversizeBandTest : public GeneratorTest, public ::testing::WithParamInterface<OversizeCase> {};

TEST_P(OversizeBandTest, PrintsOnceAndTheRunGoesOn)
{
    const OversizeCase& c = GetParam();
    TQRPage& page = *report_->Page();
    // Both margins come from the case, so storedMarginsLeaveTooLittleRoom can shrink the room
    // between them to 100 (450 to 550 on a page of 1000).
    page.SetNative(TQRPage::kTopMargin, c.margin);
    page.SetNative(TQRPage::kBottomMargin, c.margin);
    // The column space of 20 matters only in the two-column case, where column 2 starts at x510.
    page.SetNative(TQRPage::kColumnSpace, 20);
    page.SetColumns(c.columns);
    report_->SetDataSet(PeopleTable(Rows(3)));
    // Returns nullptr for a height of 0, so a case names only the bands it wants. The header and
    // footer pointers are kept for the stuck controls below.
    auto add = [&](const char* name, TQRBandType kind, int height) -> TQRBand* {
        return height > 0 ? AddBand(QString::fromLatin1(name), kind, height) : nullptr;
    };
    add("Title", rbTitle, c.title);
    TQRBand* header = add("PageHeader", rbPageHeader, c.pageHeader);
    add("ColumnHeader", rbColumnHeader, c.columnHeader);
    add("Detail", rbDetail, c.detail);
    add("Summary", rbSummary, c.summary);
    TQRBand* footer = add("PageFooter", rbPageFooter, c.pageFooter);
    // A group needs its header band first; the footer band is then tied to it with SetFooterBand.
    // Region does not change across these rows, as the single Group line in the expected log
    // shows, so the footer comes once after the last detail.
    if (c.groupHeader > 0) {
        auto* group = AddBand<TQRGroup>(QStringLiteral("Group"), rbGroupHeader, c.groupHeader);
        group->SetExpression(QStringLiteral("Region"));
        if (TQRBand* groupFooter = add("GroupFooter", rbGroupFooter, c.groupFooter))
            group->SetFooterBand(groupFooter);
    }
    // For each stuck flag, a chunked control with never set is hung on the page header or the page
    // footer, so that band holds a control that never finishes.
    for (auto [band, stuck] : {std::pair{header, c.stuckHeader}, std::pair{footer, c.stuckFooter}}) {
        if (!stuck)
            continue;
        auto* never = new TChunkedPrintable(form_.Get(), log_, 1);
        never->never = true;
        never->SetParent(band);
    }
    // LayoutBands sizes the bands to the columns before the run. The two-column case relies on it
    // for column 2 to start at x510 (50 + 440 + 20).
    report_->LayoutBands();
    Generate();
    EXPECT_EQ(log_, c.expected);
    EXPECT_EQ(printer_->PageCount(), c.pages);
}

// Traced on a page of 1000. A 900 footer cannot fit the 800 between 100 and 900, so it starts at
// the top margin, y100, over the header. Margins of 450 leave 100 of room, so the 60 footer sits
// at 550 − 60 = 490 and the detail at 500 runs past it. A 700 header ends at 800; the detail
// follows there and the 200 footer sits at 900 − 200 = 700. Each page still takes one detail, so
// three records give three pages. A stuck header or footer logs its one chunk, and the run ends on
// a single page.
INSTANTIATE_TEST_SUITE_P(
    Generator, OversizeBandTest,
    ::testing::Values(
        OversizeCase{.name = "pageFooterTallerThanThePage", .pageHeader = 50, .pageFooter = 900,
                     .expected = {"PageHeader p1 c1 x50 y100", "Detail p1 c1 x50 y150", "PageFooter p1 c1 x50 y100",
                                  "PageHeader p2 c1 x50 y100", "Detail p2 c1 x50 y150", "PageFooter p2 c1 x50 y100",
                                  "PageHeader p3 c1 x50 y100", "Detail p3 c1 x50 y150", "PageFooter p3 c1 x50 y100"},
                     .pages = 3},
        OversizeCase{.name = "storedMarginsLeaveTooLittleRoom", .pageHeader = 50, .pageFooter = 60, .margin = 450,
                     .expected = {"PageHeader p1 c1 x50 y450", "Detail p1 c1 x50 y500", "PageFooter p1 c1 x50 y490",
                                  "PageHeader p2 c1 x50 y450", "Detail p2 c1 x50 y500", "PageFooter p2 c1 x50 y490",
                                  "PageHeader p3 c1 x50 y450", "Detail p3 c1 x50 y500", "PageFooter p3 c1 x50 y490"},
                     .pages = 3},
        OversizeCase{.name = "pageHeaderFillsThePageAboveTheFooter", .pageHeader = 700, .pageFooter = 200,
                     .expected = {"PageHeader p1 c1 x50 y100", "Detail p1 c1 x50 y800", "PageFooter p1 c1 x50 y700",
                                  "PageHeader p2 c1 x50 y100", "Detail p2 c1 x50 y800", "PageFooter p2 c1 x50 y700",
                                  "PageHeader p3 c1 x50 y100", "Detail p3 c1 x50 y800", "PageFooter p3 c1 x50 y700"},
                     .pages = 3},
        OversizeCase{.name = "titleTallerThanThePage", .title = 2000,
                     .expected = {"Title p1 c1 x50 y100", "Detail p2 c1 x50 y100", "Detail p2 c1 x50 y200",
                                  "Detail p2 c1 x50 y300"},
                     .pages = 2},
        OversizeCase{.name = "detailTallerThanThePage", .detail = 900,
                     .expected = {"Detail p1 c1 x50 y100", "Detail p2 c1 x50 y100", "Detail p3 c1 x50 y100"},
                     .pages = 3},
        OversizeCase{.name = "groupFooterTallerThanThePage", .groupHeader = 50, .groupFooter = 900,
                     .expected = {"Group p1 c1 x50 y100", "Detail p1 c1 x50 y150", "Detail p1 c1 x50 y250",
                                  "Detail p1 c1 x50 y350", "GroupFooter p2 c1 x50 y100"},
                     .pages = 2},
        OversizeCase{.name = "summaryTallerThanThePage", .summary = 900,
                     .expected = {"Detail p1 c1 x50 y100", "Detail p1 c1 x50 y200", "Detail p1 c1 x50 y300",
                                  "Summary p2 c1 x50 y100"},
                     .pages = 2},
        OversizeCase{.name = "pageFooterTallerThanThePageWithColumns", .columnHeader = 50, .pageFooter = 900,
                     .columns = 2,
                     .expected = {"ColumnHeader p1 c1 x50 y100", "Detail p1 c1 x50 y150",
                                  "ColumnHeader p1 c2 x510 y100", "Detail p1 c2 x510 y150", "PageFooter p1 c1 x50 y100",
                                  "ColumnHeader p2 c1 x50 y100", "Detail p2 c1 x50 y150", "PageFooter p2 c1 x50 y100"},
                     .pages = 2},
        OversizeCase{.name = "pageHeaderThatNeverFinishes", .pageHeader = 50, .stuckHeader = true,
                     .expected = {"PageHeader p1 c1 x50 y100", "chunk p1 y100", "Detail p1 c1 x50 y150",
                                  "Detail p1 c1 x50 y250", "Detail p1 c1 x50 y350"},
                     .pages = 1},
        OversizeCase{.name = "pageFooterThatNeverFinishes", .pageFooter = 50, .stuckFooter = true,
                     .expected = {"Detail p1 c1 x50 y100", "Detail p1 c1 x50 y200", "Detail p1 c1 x50 y300",
                                  "PageFooter p1 c1 x50 y850", "chunk p1 y850"},
                     .pages = 1}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(GeneratorTest, OverlayBandsNeverPrint)
{
    report_->SetDataSet(PeopleTable(Rows(2)));
    AddBand(QStringLiteral("Overlay"), rbOverlay, 100);
    AddBand(QStringLiteral("Detail"), rbDetail, 100);
    Generate();
    // The overlay takes no room either: the first detail starts at the top margin, 100, as if no
    // overlay band were there.
    EXPECT_EQ(log_, (TLog{"Detail p1 c1 x50 y100", "Detail p1 c1 x50 y200"}));
}

// Two columns of 440 with 20 between them; the column header opens every
// column, the title only page 1, whose columns start below the title.
TEST_F(GeneratorTest, ColumnsWithColumnHeaders)
{
    TQRPage& page = *report_->Page();
    page.SetNative(TQRPage::kColumnSpace, 20);
    page.SetColumns(2);
    report_->SetDataSet(PeopleTable(Rows(19)));
    AddBand(QStringLiteral("Title"), rbTitle, 100);
    AddBand(QStringLiteral("ColHead"), rbColumnHeader, 50);
    AddBand(QStringLiteral("Detail"), rbDetail, 100, false);
    report_->LayoutBands();
    // One column is 440 wide, so column 2 begins at x510 = 50 + 440 + 20.
    ASSERT_EQ(report_->BandOfKind(rbDetail)->Size()->NativeWidth(), 440);
    Generate();
    // On page 1 the columns start at 250, under the title (100 to 200) and the column header (200
    // to 250). Each column holds six details (250 to 850), so page 1 takes twelve. Page 2's
    // columns start at 150 and hold seven each. The last seven records fill only column 1, so page
    // 2 prints one column header.
    TLog heads = Only({"Title", "ColHead"});
    EXPECT_EQ(heads, (TLog{"Title p1 c1 x50 y100", "ColHead p1 c1 x50 y200", "ColHead p1 c2 x510 y200",
                           "ColHead p2 c1 x50 y100"}));
    EXPECT_EQ(printer_->PageCount(), 2);
}

TEST_F(GeneratorTest, ColumnsPlaceDetailsSideBySide)
{
    TQRPage& page = *report_->Page();
    page.SetNative(TQRPage::kColumnSpace, 20);
    page.SetColumns(2);
    TTable* people = PeopleTable(Rows(10));
    report_->SetDataSet(people);
    // Ten records at four per column: N1 to N4 in column 1, N5 to N8 in column 2 at x510, then N9
    // and N10 start page 2.
    Record(AddBand(QStringLiteral("Detail"), rbDetail, 200, false), "D")->value = Field(people, "Name");
    report_->LayoutBands();
    Generate();
    // Four details of 200 fill a column of 800.
    EXPECT_EQ(log_, (TLog{"D p1 c1 x50 y100 =N1", "D p1 c1 x50 y300 =N2", "D p1 c1 x50 y500 =N3",
                          "D p1 c1 x50 y700 =N4", "D p1 c2 x510 y100 =N5", "D p1 c2 x510 y300 =N6",
                          "D p1 c2 x510 y500 =N7", "D p1 c2 x510 y700 =N8", "D p2 c1 x50 y100 =N9",
                          "D p2 c1 x50 y300 =N10"}));
}

TEST_F(GeneratorTest, ChildBandsFollowTheirBandAndAPageFootersChildIsPartOfTheFooter)
{
    report_->SetDataSet(PeopleTable(Rows(2)));
    TQRBand* footer = AddBand(QStringLiteral("Footer"), rbPageFooter, 50);
    AddChild(QStringLiteral("FooterChild"), footer, 30);
    TQRBand* detail = AddBand(QStringLiteral("Detail"), rbDetail, 100);
    // A child prints right below its band, and the next band follows the child: detail at 100, its
    // child at 200, the second detail at 200 + 40 = 240.
    AddChild(QStringLiteral("DetailChild"), detail, 40);
    Generate();
    // The footers take 80 above the bottom margin: they start at 820.
    EXPECT_EQ(log_, (TLog{"Detail p1 c1 x50 y100", "DetailChild p1 c1 x50 y200", "Detail p1 c1 x50 y240",
                          "DetailChild p1 c1 x50 y340", "Footer p1 c1 x50 y820", "FooterChild p1 c1 x50 y870"}));
}

TEST_F(GeneratorTest, AChildNeverTurnsAPageAwayFromItsFooter)
{
    // A footer child that would not fit the space check still prints on
    // the footer's page: it is printed as a page footer.
    report_->SetDataSet(PeopleTable(Rows(7)));
    TQRBand* footer = AddBand(QStringLiteral("Footer"), rbPageFooter, 50);
    AddChild(QStringLiteral("FooterChild"), footer, 50);
    AddBand(QStringLiteral("Detail"), rbDetail, 100, false);
    Generate();
    // Seven details fill 100 to 800, exactly where the 100 of footer plus child begins. The run
    // therefore ends on one page, with the child at 850.
    EXPECT_EQ(Only({"Footer", "FooterChild"}), (TLog{"Footer p1 c1 x50 y800", "FooterChild p1 c1 x50 y850"}));
    EXPECT_EQ(printer_->PageCount(), 1);
}

// One row of AlignToBottomTest: whether the last page keeps its footer, and the y where the
// summary must start.
struct AlignCase {
    const char* name;
    bool lastPageFooter;
    int summaryY;
};

class AlignToBottomTest : public GeneratorTest, public ::testing::WithParamInterface<AlignCase> {};

// A summary aligned to the bottom sits on the page footers, or on the
// bottom margin when the last page has no footer.
TEST_P(AlignToBottomTest, SummarySitsAtTheBottom)
{
    const AlignCase& c = GetParam();
    report_->SetDataSet(PeopleTable(Rows(2)));
    AddBand(QStringLiteral("Footer"), rbPageFooter, 50);
    AddBand(QStringLiteral("Detail"), rbDetail, 100, false);
    AddBand(QStringLiteral("Summary"), rbSummary, 60)->SetAlignToBottom(true);
    // FirstPageHeader is set in both cases. They differ only in LastPageFooter, which decides
    // whether the 50 footer stays on the only page, under the summary.
    report_->SetOptions(c.lastPageFooter ? TQROptions{FirstPageHeader, LastPageFooter} : TQROptions{FirstPageHeader});
    Generate();
    EXPECT_EQ(Only({"Summary"}), (TLog{"Summary p1 c1 x50 y" + std::to_string(c.summaryY)}));
}

// The bottom margin is at 1000 − 100 = 900. The 60 summary sits right on it at 840, or on the 50
// footer at 790.
INSTANTIATE_TEST_SUITE_P(Generator, AlignToBottomTest,
                         ::testing::Values(AlignCase{"aboveTheFooter", true, 1000 - 100 - 60 - 50},
                                           AlignCase{"onTheMargin", false, 1000 - 100 - 60}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(GeneratorTest, AnAlignedBandThatNoLongerFitsStartsTheNextPage)
{
    report_->SetDataSet(PeopleTable(Rows(8)));
    AddBand(QStringLiteral("Detail"), rbDetail, 100, false);
    AddBand(QStringLiteral("Summary"), rbSummary, 60)->SetAlignToBottom(true);
    Generate();
    // Eight details end at 900, below the aligned place of 840: the summary
    // stays below them, does not fit and opens page 2.
    EXPECT_EQ(Only({"Summary"}), (TLog{"Summary p2 c1 x50 y100"}));
}

// One row of EmptyReportTest: where the data comes from, the PrintIfEmpty setting, and the log
// expected.
struct EmptyCase {
    const char* name;
    bool withTable;  // an empty table, else no data set at all
    bool printIfEmpty;
    TLog expected;
};

class EmptyReportTest : public GeneratorTest, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyReportTest, PrintsOnlyThroughPrintIfEmpty)
{
    const EmptyCase& c = GetParam();
    if (c.withTable)
        report_->SetDataSet(PeopleTable({}));
    report_->SetPrintIfEmpty(c.printIfEmpty);
    AddBand(QStringLiteral("Title"), rbTitle, 100);
    AddBand(QStringLiteral("Detail"), rbDetail, 100);
    AddBand(QStringLiteral("Summary"), rbSummary, 100);
    Generate();
    // With PrintIfEmpty on, the title, one detail and the summary each print once, stacked from
    // 100, though there is no record. Without it the run logs nothing at all, whether or not a
    // table is set.
    EXPECT_EQ(log_, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Generator, EmptyReportTest,
    ::testing::Values(
        EmptyCase{"noDataSetPrintIfEmpty", false, true,
                  {"Title p1 c1 x50 y100", "Detail p1 c1 x50 y200", "Summary p1 c1 x50 y300"}},
        EmptyCase{"noDataSet", false, false, {}},
        EmptyCase{"emptyTablePrintIfEmpty", true, true,
                  {"Title p1 c1 x50 y100", "Detail p1 c1 x50 y200", "Summary p1 c1 x50 y300"}},
        EmptyCase{"emptyTable", true, false, {}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(GeneratorTest, OnNeedDataWithoutADataSetGetsTrueFirstAndFalseAfter)
{
    // Holds the value of `more` as each call of the handler finds it.
    std::vector<bool> received;
    int left = 3;
    report_->OnNeedData = TQRNeedDataEvent::FromFunction([&](TObject* sender, bool& more) {
        EXPECT_EQ(sender, report_);
        received.push_back(more);
        // The comparison is made before the decrement. Left at 3, 2 and 1 answers true and leaves
        // 2, 1 and 0, which the detail then prints. At 0 it answers false and the run moves on to
        // the summary, so the handler runs four times.
        more = left-- > 0;
    });
    TRecordingPrintable* p = Record(AddBand(QStringLiteral("Detail"), rbDetail, 100, false), "D");
    // Read when the detail prints, after the handler has already decremented `left` for that
    // record.
    p->value = [&] { return QString::number(left); };
    AddBand(QStringLiteral("Summary"), rbSummary, 100);
    Generate();
    // Only the first call starts with `more` true; every later call starts with false, whatever
    // the handler answered before.
    EXPECT_EQ(received, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(log_, (TLog{"D p1 c1 x50 y100 =2", "D p1 c1 x50 y200 =1", "D p1 c1 x50 y300 =0",
                          "Summary p1 c1 x50 y400"}));
}

TEST_F(GeneratorTest, PageNumberAndColumnNumberFollowTheRun)
{
    TQRPage& page = *report_->Page();
    page.SetColumns(2);
    report_->SetDataSet(PeopleTable(Rows(10)));
    // Details of 400 with no column space set: each column takes two (100 to 500 and 500 to 900)
    // and each page four, so ten records need three pages.
    TRecordingPrintable* p = Record(AddBand(QStringLiteral("Detail"), rbDetail, 400, false), "D");
    // Without the position, each line shows only the value: page number and column number.
    p->withPosition = false;
    p->value = [this] {
        // Both names are read from the report's function environment at the moment each detail
        // prints.
        TQREvEnvironment& f = *report_->Functions();
        return QREvValueText(f.ValueOf(QStringLiteral("PAGENUMBER"))) + "/" +
               QREvValueText(f.ValueOf(QStringLiteral("COLUMNNUMBER")));
    };
    report_->LayoutBands();
    Generate();
    EXPECT_EQ(log_, (TLog{"D =1/1", "D =1/1", "D =1/2", "D =1/2", "D =2/1", "D =2/1", "D =2/2", "D =2/2", "D =3/1",
                          "D =3/1"}));
}

}  // namespace
}  // namespace lum::gentest

namespace lum::gentest {
namespace {

// One forced column is swallowed in column 1, like the first forced page
// after the title; later ones turn columns and pages.
TEST_F(GeneratorTest, ForceNewColumnTurnsColumns)
{
    report_->Page()->SetColumns(2);
    TTable* people = PeopleTable(Rows(4));
    report_->SetDataSet(people);
    TQRBand* detail = AddBand(QStringLiteral("Detail"), rbDetail, 100, false);
    detail->SetForceNewColumn(true);
    Record(detail, "D")->value = Field(people, "Name");
    report_->LayoutBands();
    Generate();
    // With no column space set, column 2 starts at x500. N1 opens column 1, and N2's forced column
    // is the one swallowed. N3 turns to column 2, and N4, with no column left, turns the page.
    EXPECT_EQ(log_, (TLog{"D p1 c1 x50 y100 =N1", "D p1 c1 x50 y200 =N2", "D p1 c2 x500 y100 =N3",
                          "D p2 c1 x50 y100 =N4"}));
}

// Page events frame every page: the start before the page header, the end
// after the footer and the controls placed on the report itself.
TEST_F(GeneratorTest, PageEventsAndControlsOnTheReportFrameEveryPage)
{
    report_->SetDataSet(PeopleTable(Rows(9)));
    AddBand(QStringLiteral("Header"), rbPageHeader, 50);
    AddBand(QStringLiteral("Footer"), rbPageFooter, 50);
    AddBand(QStringLiteral("Detail"), rbDetail, 100, false);
    auto* onPage = new TRecordingPrintable(form_.Get(), log_, "OnReport");
    // A control parented to the report itself prints at x0 y0 once on every page, after the footer
    // and before the end event.
    onPage->SetParent(report_);
    report_->OnStartPage = TNotifyEvent::FromFunction([this](TObject*) { log_.push_back("start"); });
    report_->OnEndPage = TNotifyEvent::FromFunction([this](TObject*) { log_.push_back("end"); });
    Generate();
    EXPECT_EQ(log_, (TLog{"start", "Header p1 c1 x50 y100", "Footer p1 c1 x50 y850", "OnReport p1 c1 x0 y0", "end",
                          "start", "Header p2 c1 x50 y100", "Footer p2 c1 x50 y850", "OnReport p2 c1 x0 y0",
                          "end"}));
}

// Follows the records: told once per detail of the report's controller.
class TRecordFollower : public TQRPrintable {
public:
    using TQRPrintable::TQRPrintable;
    // Counts only next-record notices that come from the report's controller. Other operations and
    // other senders leave `records` unchanged.
    void BandNotify(TObject* sender, int operation) override
    {
        if (operation == kQRNextRecord && sender == ParentReport()->Controller())
            ++records;
    }
    // Number of next-record notices counted during the run.
    int records = 0;
};

TEST_F(GeneratorTest, NotifyClientsAreToldOfEveryDetail)
{
    report_->SetDataSet(PeopleTable(Rows(5)));
    TQRBand* detail = AddBand(QStringLiteral("Detail"), rbDetail, 100, false);
    AddBand(QStringLiteral("Summary"), rbSummary, 100, false);
    auto* follower = new TRecordFollower(form_.Get());
    follower->SetParent(detail);
    // AddNotifyClient puts the follower on the list that BandNotify is called for. Five records
    // give five counts, and the summary adds none.
    report_->AddNotifyClient(follower);
    Generate();
    EXPECT_EQ(follower->records, 5);
}

TEST_F(GeneratorTest, PreparingAtDesignTimeStopsOnceASecondPageBegan)
{
    TTable* people = PeopleTable(Rows(20));
    report_->SetDataSet(people);
    TQRBand* detail = AddBand(QStringLiteral("Detail"), rbDetail, 100, false);
    TRecordingPrintable* d = Record(detail, "D");
    // The value is Preparing() as a number. "=1" on page 2 shows the run is still preparing when
    // the eighth detail prints.
    d->value = [this] { return QString::number(report_->Preparing()); };
    AddBand(QStringLiteral("Footer"), rbPageFooter, 100);
    report_->SetTag(999);
    report_->SetQRPrinter(printer_.get());
    // The printer is set only around this call and taken away right after it.
    report_->CreateReport(true);
    report_->SetQRPrinter(nullptr);
    // Seven details fit page 1; the eighth opens page 2 and the run stops;
    // Tag 999 closes that page with its footer.
    TLog lines = Only({"D", "Footer"});
    // Seven details and a footer on page 1, then one detail and the closing footer on page 2, make
    // ten lines. The other twelve records never print.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[7], "Footer p1 c1 x50 y800");
    EXPECT_EQ(lines[8], "D p2 c1 x50 y100 =1");
    EXPECT_EQ(lines[9], "Footer p2 c1 x50 y800");
    // Once the run is over, Preparing is false again.
    EXPECT_FALSE(report_->Preparing());
}

}  // namespace
}  // namespace lum::gentest
