// Text printables in generated reports on SQLite data: what the stored
// pages recorded and what an export filter received.
#include "framework/core/date_time.h"
#include "tests/engine/printables/text_printables_test_support.h"

namespace lum::texttest {
namespace {

// The rows cover a leap day, a missing amount for id 3 and 0.125, which the "#,##0.00" mask rounds
// to 0.13.
const std::vector<TSale> kSales = {
    {1, "North", 1234.5, "2024-02-29", "first line"},
    {2, "North", 20, "2023-12-31", ""},
    {3, "South", std::nullopt, "2024-01-05", ""},
    {4, "West", 0.125, "2024-03-01", ""},
};

// Expected texts come record by record in the order of the fields' left offsets, after the title's
// heading.
TEST_F(TextRunTest, DataTextsPrintEachRecordThroughTheirMasks)
{
    SalesTable(kSales);
    TQRBand* title = AddBand(QStringLiteral("Title"), rbTitle, 50, false);
    Put<TQRLabel>(title, QStringLiteral("Heading"), 0, 0)->SetCaption(QStringLiteral("Sales by day"));
    TQRBand* detail = AddBand(QStringLiteral("Detail"), rbDetail, 50, false);
    Field(detail, QStringLiteral("Id"), 0);
    Field(detail, QStringLiteral("Region"), 100, QStringLiteral("0.00"));  // a string ignores the mask
    Field(detail, QStringLiteral("Amount"), 300, QStringLiteral("#,##0.00"));
    Field(detail, QStringLiteral("Day"), 500, QStringLiteral("yyyy-mm-dd"));

    const QStringList expected = {"Sales by day",
                                  "1",
                                  "North",
                                  "1,234.50",
                                  "2024-02-29",
                                  "2",
                                  "North",
                                  "20.00",
                                  "2023-12-31",
                                  "3",
                                  "South",
                                  "2024-01-05",  // no amount prints nothing
                                  "4",
                                  "West",
                                  "0.13",
                                  "2024-03-01"};
    // The joined texts in the message come from a second Run, which happens only when the check
    // fails.
    EXPECT_EQ(Texts(Run()), expected) << Texts(Run()).join(QLatin1Char('|')).toStdString();

    // The export pass hands each non-empty text to the filter, in the same order as the stored
    // pages.
    TTextOutFilter filter;
    report_->ExportToFilter(&filter);
    QStringList exported;
    for (const TTextOutCall& c : filter.calls)
        exported << c.text;
    EXPECT_EQ(exported, expected) << "every non-empty line reaches the filter on the export pass";
}

TEST_F(TextRunTest, ExpressionsSumAndCountPerGroupAndPerReport)
{
    // Sorted by id, each region's rows are contiguous. This gives North 10+20=30, South 5 and West
    // 1+2.5+3=6.5, with counts 2, 1 and 3. The report totals are 41.5 over 6 records.
    SalesTable({{1, "North", 10, "", ""},
                {2, "North", 20, "", ""},
                {3, "South", 5, "", ""},
                {4, "West", 1, "", ""},
                {5, "West", 2.5, "", ""},
                {6, "West", 3, "", ""}});
    // The group breaks whenever Sales.Region changes, and its header prints the region before that
    // group's details.
    auto* group = AddBand<TQRGroup>(QStringLiteral("ByRegion"), rbGroupHeader, 50, false);
    group->SetExpression(QStringLiteral("Sales.Region"));
    Field(group, QStringLiteral("Region"), 0);
    AddBand(QStringLiteral("Detail"), rbDetail, 40, false);
    TQRBand* footer = AddBand(QStringLiteral("RegionFooter"), rbGroupFooter, 50, false);
    group->SetFooterBand(footer);
    // Per-group footer values restart for each group, as the 30.0 / 5.0 / 6.5 sequence shows. The
    // summary's SUM and COUNT run over all records.
    Expr(footer, QStringLiteral("GroupSum"), QStringLiteral("SUM(Sales.Amount)"), 0, true)
        ->SetMask(QStringLiteral("0.0"));
    Expr(footer, QStringLiteral("GroupCount"), QStringLiteral("'n=' + STR(COUNT)"), 300, true);
    TQRBand* summary = AddBand(QStringLiteral("Summary"), rbSummary, 50, false);
    Expr(summary, QStringLiteral("TotalSum"), QStringLiteral("SUM(Sales.Amount)"), 0, false)
        ->SetMask(QStringLiteral("0.00"));
    Expr(summary, QStringLiteral("TotalCount"), QStringLiteral("COUNT"), 300, false);
    Expr(summary, QStringLiteral("Plain"), QStringLiteral("2 > 1"), 500, false);

    EXPECT_EQ(Texts(Run()),
              (QStringList{"North", "30.0", "n=2", "South", "5.0", "n=1", "West", "6.5", "n=3", "41.50", "6", "True"}));
    // A second run starts from nothing again.
    EXPECT_EQ(Texts(Run()).mid(9), (QStringList{"41.50", "6", "True"}));
}

TEST_F(TextRunTest, AnExpressionMasteredBySubDetailAddsUpItsRecords)
{
    // Items is a second dataset over the same Sales table. For each of the two master records, the
    // sub-detail runs through both rows.
    SalesTable({{1, "North", 10, "", ""}, {2, "South", 20, "", ""}});
    auto* items = new TTable(form_.Get());
    items->SetName(QStringLiteral("Items"));
    items->SetDatabaseName(dbPath_);
    items->SetTableName(QStringLiteral("Sales"));
    items->Open();
    AddBand(QStringLiteral("Detail"), rbDetail, 40, false);
    auto* sub = AddBand<TQRSubDetail>(QStringLiteral("Sub"), rbSubDetail, 40, false);
    sub->SetDataSet(items);
    TQRBand* footer = AddBand(QStringLiteral("SubFooter"), rbGroupFooter, 40, false);
    sub->SetFooterBand(footer);
    TQRExpr* total = Expr(footer, QStringLiteral("ItemSum"), QStringLiteral("SUM(Items.Amount)"), 0, true);
    // With the sub-detail as master, the SUM follows only Items' records. Each footer therefore
    // shows 10+20 = 30.0, once per master record.
    total->SetMaster(sub);
    total->SetMask(QStringLiteral("0.0"));
    // Each master record runs the whole sub-detail, whose footer totals it.
    EXPECT_EQ(Texts(Run()), (QStringList{"30.0", "30.0"}));
}

TEST_F(TextRunTest, SystemDataShowsPagesDetailsDatesAndTheTitle)
{
    // Eight records of 150 each. Page 1 has 800 - 200 title - 50 footer = 550, which fits three
    // details. Page 2 has 750, which fits the remaining five exactly.
    SalesTable({{1, "A", 1, "", ""},
                {2, "B", 2, "", ""},
                {3, "C", 3, "", ""},
                {4, "D", 4, "", ""},
                {5, "E", 5, "", ""},
                {6, "F", 6, "", ""},
                {7, "G", 7, "", ""},
                {8, "H", 8, "", ""}});
    report_->SetReportTitle(QStringLiteral("Quarterly"));
    // A fixed clock makes the date and time outputs predictable. As expected below, the date
    // prints as 02/29/2024, the time as 13:45 without seconds, and date-time with seconds.
    ClockHook() = [] { return EncodeDate(2024, 2, 29) + EncodeTime(13, 45, 7, 0); };
    TQRBand* title = AddBand(QStringLiteral("Title"), rbTitle, 200, false);
    const struct {
        TQRSysDataType kind;
        const char* text;
    } titleKinds[] = {{qrsReportTitle, ""}, {qrsDate, "On "}, {qrsTime, "at "}, {qrsDateTime, ""}};
    int top = 0;
    for (const auto& k : titleKinds) {
        // Controls are named T0, T50, … from their top offsets, which keeps the names unique.
        auto* s = Put<TQRSysData>(title, QStringLiteral("T%1").arg(top), 0, top, 600);
        s->SetText(QString::fromUtf8(k.text));
        s->SetData(k.kind);
        top += 50;
    }
    TQRBand* detail = AddBand(QStringLiteral("Detail"), rbDetail, 150, false);
    auto* no = Put<TQRSysData>(detail, QStringLiteral("No"), 0, 0);
    no->SetText(QStringLiteral("No. "));
    no->SetData(qrsDetailNo);
    auto* count = Put<TQRSysData>(detail, QStringLiteral("Count"), 300, 0);
    count->SetText(QStringLiteral("of "));
    count->SetData(qrsDetailCount);
    TQRBand* footer = AddBand(QStringLiteral("PageFooter"), rbPageFooter, 50, false);
    auto* page = Put<TQRSysData>(footer, QStringLiteral("PageNo"), 0, 0);
    page->SetText(QStringLiteral("Page "));
    page->SetData(qrsPageNumber);

    const std::vector<TPageText> texts = Run();
    ASSERT_EQ(printer_->PageCount(), 2);
    // Title 200 and footer 50 leave 550 on page 1: three details of 150.
    EXPECT_EQ(Texts(texts, 1),
              (QStringList{"Quarterly", "On 02/29/2024", "at 13:45", "02/29/2024 13:45:07", "No. 1", "of 8", "No. 2",
                           "of 8", "No. 3", "of 8", "Page 1"}));
    EXPECT_EQ(
        Texts(texts, 2),
        (QStringList{"No. 4", "of 8", "No. 5", "of 8", "No. 6", "of 8", "No. 7", "of 8", "No. 8", "of 8", "Page 2"}));
}

// An AutoStretch memo of 40 lines in a band 50 high: the band grows line by
// line to the page's end, and the next page goes on from the first line
// that did not fit.
TEST_F(TextRunTest, AnAutoStretchMemoGrowsItsBandAndContinuesOnTheNextPage)
{
    TQRBand* detail = AddBand(QStringLiteral("Detail"), rbDetail, 50, false);
    auto* memo = Put<TQRMemo>(detail, QStringLiteral("Memo"), 0, 0);
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines << QStringLiteral("Line %1").arg(i);
    memo->Lines()->SetStringList(lines);
    memo->SetAutoStretch(true);
    TQRBand* summary = AddBand(QStringLiteral("Summary"), rbSummary, 50, false);
    Put<TQRLabel>(summary, QStringLiteral("End"), 0, 0)->SetCaption(QStringLiteral("The end"));

    const std::vector<TPageText> texts = Run();
    ASSERT_GE(printer_->PageCount(), 2);
    QStringList memoLines;
    std::map<int, int> perPage;
    int lastY = -1;
    int lastPage = 0;
    // The summary's label must be on the last page, below the grown memo band. Every other text is
    // a memo line.
    for (const TPageText& t : texts) {
        if (t.text == QStringLiteral("The end")) {
            EXPECT_EQ(t.page, printer_->PageCount());
            EXPECT_GT(t.y, lastY) << "the summary follows the grown band";
            continue;
        }
        memoLines << t.text;
        ++perPage[t.page];
        // Within a page, lines go downward. A page change restarts at kTop, and no line passes the
        // page's bottom margin.
        if (t.page == lastPage)
            EXPECT_GT(t.y, lastY) << t.text.toStdString();
        else
            EXPECT_EQ(t.y, kTop) << "a continued memo starts at the band's top: " << t.text.toStdString();
        EXPECT_LE(t.y, kLength - kBottom) << t.text.toStdString();
        lastY = t.y;
        lastPage = t.page;
    }
    EXPECT_EQ(memoLines, lines) << "each line once, in order";
    EXPECT_GT(perPage[1], 10);
    EXPECT_GT(perPage[2], 0);
    // After the run the memo's line cursor is back at 0 and it reports finished.
    EXPECT_EQ(memo->CurrentLine(), 0) << "reset after the run";
    EXPECT_TRUE(memo->Finished());
}

TEST_F(TextRunTest, AMemoFieldPrintsItsLinesAndAPlainMemoClipsWithoutAutoStretch)
{
    // The first row's notes span three lines. With AutoStretch all three print; without it, only
    // the first fits the band's height of 50.
    SalesTable({{1, "North", 1, "", "alpha\nbeta\ngamma"}, {2, "South", 2, "", "delta"}});
    TQRBand* detail = AddBand(QStringLiteral("Detail"), rbDetail, 50, false);
    auto* notes = Field(detail, QStringLiteral("Notes"), 0);
    notes->SetAutoStretch(true);
    Field(detail, QStringLiteral("Region"), 400);
    EXPECT_EQ(Texts(Run()), (QStringList{"alpha", "beta", "gamma", "North", "delta", "South"}));
    notes->SetAutoStretch(false);
    EXPECT_EQ(Texts(Run()), (QStringList{"alpha", "North", "delta", "South"})) << "one line fits in 50";
}

// A long text going on over many pages is laid out once per print of its
// band, not once more for every page it goes on to: the measuring (counted
// through the control's measure) stays a few layouts (prepare, print,
// unprepare) whatever the page count. Each line prints once, in order.
enum class TLongText { Memo, Caption, MemoField, ExpressionMemo };

struct LongTextCase {
    const char* name;
    TLongText kind;
};

class LongTextTest : public TextRunTest, public ::testing::WithParamInterface<LongTextCase> {};

TEST_P(LongTextTest, IsLaidOutOnceHoweverManyPagesItTakes)
{
    // 300 lines in a band that stretches page after page should give at least ten pages, as
    // checked below.
    constexpr int kLines = 300;
    QStringList lines;
    for (int i = 1; i <= kLines; ++i)
        lines << QStringLiteral("Line %1").arg(i);
    if (GetParam().kind == TLongText::MemoField)
        SalesTable({{1, "North", 1, "", qPrintable(lines.join(QStringLiteral("\r\n")))}});
    TQRBand* detail = AddBand(QStringLiteral("Detail"), rbDetail, 50, false);
    TQRCustomLabel* text = nullptr;
    switch (GetParam().kind) {
    case TLongText::Memo:
        text = Put<TQRMemo>(detail, QStringLiteral("Text"), 0, 0);
        static_cast<TQRMemo*>(text)->Lines()->SetStringList(lines);
        break;
    case TLongText::Caption:
        text = Put<TQRLabel>(detail, QStringLiteral("Text"), 0, 0);
        text->SetCaption(lines.join(QStringLiteral("\r\n")));
        break;
    case TLongText::MemoField: text = Field(detail, QStringLiteral("Notes"), 0); break;
    case TLongText::ExpressionMemo: {
        auto* memo = Put<TQRExprMemo>(detail, QStringLiteral("Text"), 0, 0);
        QStringList source = lines;
        // "{0+1}" merges to "1", so the expression memo prints exactly the same lines as the other
        // cases.
        source[0] = QStringLiteral("Line {0+1}");
        memo->Lines()->SetStringList(source);
        text = memo;
        break;
    }
    }
    text->SetAutoStretch(true);
    int measured = 0;
    // The measure counts its calls and gives 6 per character, so layouts can be compared by call
    // count alone.
    const TQRTextWidth width = [&measured](const QString& s) {
        ++measured;
        return 6 * static_cast<int>(s.size());
    };
    text->SetMeasure({width, nullptr});

    // One layout of these lines, in the same width and measure.
    auto* reference = Put<TQRMemo>(detail, QStringLiteral("Reference"), 0, 0);
    // The reference memo is disabled and serves only to count the measure calls of one layout of
    // these lines.
    reference->SetEnabled(false);
    reference->SetMeasure({width, nullptr});
    reference->Lines()->SetStringList(lines);
    measured = 0;
    reference->FormatLines();
    const int oneLayout = measured;
    ASSERT_GT(oneLayout, 0);

    measured = 0;
    const std::vector<TPageText> texts = Run();
    EXPECT_GE(printer_->PageCount(), 10);
    // The bound of 6 layouts does not grow with the page count. With ten or more pages, a layout
    // per page would exceed it.
    EXPECT_LE(measured, 6 * oneLayout) << printer_->PageCount() << " pages";
    EXPECT_EQ(Texts(texts), lines);
}

INSTANTIATE_TEST_SUITE_P(TextPrintables, LongTextTest,
                         ::testing::Values(LongTextCase{"memo", TLongText::Memo},
                                           LongTextCase{"caption", TLongText::Caption},
                                           LongTextCase{"memoField", TLongText::MemoField},
                                           LongTextCase{"expressionMemo", TLongText::ExpressionMemo}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A line longer than any page draws only what can stand on the page, from
// its anchor's side; an export still gets the whole line.
TEST_F(TextRunTest, ALineLongerThanAnyPageDrawsWhatThePageCanShow)
{
    // A line of 100000 characters, 'a's then 'b's. The left-aligned label draws the first
    // kQRMaxMeasuredLength characters and the right-aligned one the last, while the export gets
    // the whole line for both.
    const QString line = QString(50000, QLatin1Char('a')) + QString(50000, QLatin1Char('b'));
    TQRBand* detail = AddBand(QStringLiteral("Detail"), rbDetail, 50, false);
    auto* left = Put<TQRLabel>(detail, QStringLiteral("Left"), 0, 0);
    left->SetAutoSize(true);
    left->SetCaption(line);
    auto* right = Put<TQRLabel>(detail, QStringLiteral("Right"), 0, 0);
    right->SetAutoSize(true);
    right->SetAlignment(taRightJustify);
    right->SetCaption(line);
    const QStringList drawn = Texts(Run());
    ASSERT_EQ(drawn.size(), 2);
    EXPECT_EQ(drawn[0], line.left(kQRMaxMeasuredLength));
    EXPECT_EQ(drawn[1], line.right(kQRMaxMeasuredLength));
    TTextOutFilter filter;
    report_->ExportToFilter(&filter);
    ASSERT_EQ(filter.calls.size(), 2u);
    EXPECT_EQ(filter.calls[0].text, line);
    EXPECT_EQ(filter.calls[1].text, line);
}

struct AnchorCase {
    const char* sentence;
    TAlignment alignment;
    // The frame width is set, and its left side drawn, only when this value is not 0.
    int frameWidth;  // points, left side drawn when not 0
    double anchor;   // from the band's left edge
};

// The label sits at 100 in a band that starts at the left margin, 300 wide.
const AnchorCase kAnchors[] = {
    {"left text is anchored at its left edge", taLeftJustify, 0, 100},
    {"right text at its right edge", taRightJustify, 0, 400},
    {"centred text at its centre", taCenter, 0, 250},
    {"a left frame side moves the anchor by its width", taLeftJustify, 2, 107},
    {"a left frame side moves a right anchor as well", taRightJustify, 2, 407},
    {"a negative frame width never moves it back", taLeftJustify, -5, 100},
};

TEST_F(TextRunTest, TextOutGetsTheAlignmentAnchor)
{
    TQRBand* detail = AddBand(QStringLiteral("Detail"), rbDetail, 60, false);
    std::vector<TQRLabel*> labels;
    for (const AnchorCase& c : kAnchors) {
        // The row's index in kAnchors, from pointer difference. It names the labels A0…A5 and
        // makes each caption unique for Find.
        const int index = static_cast<int>(&c - kAnchors);
        auto* label = Put<TQRLabel>(detail, QStringLiteral("A%1").arg(index), 100, 0);
        label->SetAlignment(c.alignment);
        label->SetCaption(QStringLiteral("anchor %1").arg(index));
        // The label is 300 wide at left 100, so the anchors are 100, 400 and the centre 250. A
        // 2-point left side adds 7 to either a left or a right anchor, and a negative width adds
        // nothing.
        if (c.frameWidth != 0) {
            label->Frame()->SetWidth(c.frameWidth);
            label->Frame()->SetDrawLeft(true);
        }
        labels.push_back(label);
    }
    TTextOutFilter filter;
    report_->ExportToFilter(&filter);
    for (const AnchorCase& c : kAnchors) {
        const int index = static_cast<int>(&c - kAnchors);
        const TTextOutCall* call = filter.Find(QStringLiteral("anchor %1").arg(index));
        ASSERT_NE(call, nullptr) << c.sentence;
        EXPECT_DOUBLE_EQ(call->x, kLeft + c.anchor) << c.sentence;
        EXPECT_DOUBLE_EQ(call->y, kTop) << c.sentence;
        EXPECT_EQ(call->alignment, c.alignment) << c.sentence;
    }
}

TEST_F(TextRunTest, AnAutoSizedRightAlignedFieldKeepsItsRightEdgeWhateverItPrints)
{
    SalesTable({{1, "N", 5, "", ""}, {2, "Northwestern", 6, "", ""}});
    TQRBand* detail = AddBand(QStringLiteral("Detail"), rbDetail, 60, false);
    TQRDBText* region = Field(detail, QStringLiteral("Region"), 200);
    region->SetAlignment(taRightJustify);
    region->SetAutoSize(true);
    // The right edge is taken before the run. Both "N" and "Northwestern" must be exported at that
    // same x, with the bounds unchanged afterwards.
    const int right = region->Left() + region->Width();
    const TRect before = region->BoundsRect();
    TTextOutFilter filter;
    report_->ExportToFilter(&filter);
    ASSERT_EQ(filter.calls.size(), 2u);
    for (const TTextOutCall& c : filter.calls) {
        EXPECT_DOUBLE_EQ(c.x, kLeft + right) << c.text.toStdString();
        EXPECT_EQ(c.alignment, taRightJustify);
    }
    EXPECT_EQ(region->BoundsRect(), before) << "a run leaves the control where it was";
}

TEST_F(TextRunTest, OnPrintChangesTheTextOfOnePrintOnly)
{
    TQRBand* detail = AddBand(QStringLiteral("Detail"), rbDetail, 60, false);
    auto* label = Put<TQRLabel>(detail, QStringLiteral("Greeting"), 0, 0);
    label->SetCaption(QStringLiteral("hello"));
    std::vector<QString> seen;
    // The handler sees the caption "hello" once, on the one print, and changes only the text
    // printed to "HELLO!".
    label->OnPrint = TQRLabelOnPrintEvent::FromFunction([&](TObject*, QString& value) {
        seen.push_back(value);
        value = value.toUpper() + QStringLiteral("!");
    });
    EXPECT_EQ(Texts(Run()), QStringList{QStringLiteral("HELLO!")});
    EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("hello")});
    // Caption, PrintCaption and FormattedLines all stay "hello", so the change did not stick to
    // the control.
    EXPECT_EQ(label->Caption(), QStringLiteral("hello"));
    EXPECT_EQ(label->PrintCaption(), QStringLiteral("hello"));
    EXPECT_EQ(label->FormattedLines(), QStringList{QStringLiteral("hello")});
}

TEST_F(TextRunTest, ExpressionMemoLinesTakeTheirValuesPerRecord)
{
    SalesTable({{1, "North", 10, "", ""}, {2, "South", 2.5, "", ""}});
    TQRBand* detail = AddBand(QStringLiteral("Detail"), rbDetail, 200, false);
    auto* memo = Put<TQRExprMemo>(detail, QStringLiteral("Letter"), 0, 0, 600);
    memo->SetAutoStretch(true);
    // The field names an unknown field and yields an empty line. "{ unmatched" has no closing
    // brace and prints as text. The amounts give 10*2=20 and 2.5*2=5.
    memo->Lines()->SetStringList(
        {"Dear {Sales.Region},", "{NOSUCHFIELD}", "you owe {Sales.Amount * 2} now.", "{ unmatched"});
    const QStringList source = memo->Lines()->ToStringList();
    EXPECT_EQ(
        Texts(Run()),
        (QStringList{"Dear North,", "you owe 20 now.", "{ unmatched", "Dear South,", "you owe 5 now.", "{ unmatched"}))
        << "the failing expression leaves an empty line, which takes room but prints nothing";
    // With blank lines removed, the empty line takes no room, so the first three lines are evenly
    // spaced. The source lines come back unchanged and the merger is freed after the run.
    memo->SetRemoveBlankLines(true);
    const std::vector<TPageText> texts = Run();
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[1].y - texts[0].y, texts[2].y - texts[1].y) << "no blank line between them";
    EXPECT_EQ(memo->Lines()->ToStringList(), source);
    EXPECT_EQ(memo->Merger(), nullptr);
}

}  // namespace
}  // namespace lum::texttest
