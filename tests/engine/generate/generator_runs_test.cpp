// Whole runs: clean-up after a veto or an exception, cancelling, export
// passes, rounds of unfinished controls, and the report's jobs.
#include "engine/generate/report_jobs.h"
#include "framework/core/date_time.h"
#include "framework/graphics/metafile.h"
#include "framework/graphics/painter_canvas.h"
#include "framework/system/ui_services.h"
#include "tests/engine/generate/generator_test_support.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <utility>

namespace lum::gentest {
namespace {

// Same row builder as the pages tests: `count` rows numbered from 1, whose last text is "N1", "N2"
// and so on.
std::vector<std::tuple<int, QString, QString, QString>> Rows(int count)
{
    std::vector<std::tuple<int, QString, QString, QString>> rows;
    for (int i = 1; i <= count; ++i)
        rows.emplace_back(i, QStringLiteral("R"), QStringLiteral("C"), QStringLiteral("N%1").arg(i));
    return rows;
}

// What a run must put back.
struct TReportState {
    TQRUnit units;
    bool preparing;
    bool available;
    double leftMargin;
    TQRPrinter* printer;
    int functionsPrepared;
    // The defaulted == compares every field, so any one value not put back fails the whole
    // comparison.
    bool operator==(const TReportState&) const = default;
};

// Reads each part of TReportState from the report, its page, its generator and its function
// environment at the moment of the call.
TReportState StateOf(TQReport& report)
{
    return {report.Units(),
            report.Preparing(),
            report.Generator().Available(),
            report.Page()->Native(TQRPage::kLeftMargin),
            report.QRPrinter(),
            report.Functions()->PrepareCount()};
}

// How InterruptedRunTest stops the run: a BeforePrint veto, or an exception from a detail's
// AfterPrint.
enum class TStop { Veto, Throw };

struct StopCase {
    const char* name;
    TStop stop;
};

class InterruptedRunTest : public GeneratorTest, public ::testing::WithParamInterface<StopCase> {};

// A report whose margins are wider than its page, so the run also has a
// margin to put back.
TEST_P(InterruptedRunTest, LeavesTheReportAsBeforeAndTheNextRunWorks)
{
    report_->SetDataSet(PeopleTable(Rows(5)));
    report_->Page()->SetNative(TQRPage::kLeftMargin, 600);
    report_->Page()->SetNative(TQRPage::kRightMargin, 600);
    TQRBand* detail = AddBand(QStringLiteral("Detail"), rbDetail, 100);
    const TReportState before = StateOf(*report_);
    // The report starts in millimetres, so a run that switched units and did not switch back shows
    // up in the snapshot.
    ASSERT_EQ(before.units, TQRUnit::MM);

    int prints = 0;
    if (GetParam().stop == TStop::Veto) {
        // Setting `go` to false vetoes the run before any detail prints.
        report_->BeforePrint = TQRReportBeforePrintEvent::FromFunction([](TObject*, bool& go) { go = false; });
        Generate();
    } else {
        // The first detail prints normally; the second one's AfterPrint throws, partway through
        // the run.
        detail->AfterPrint = TQRBandAfterPrintEvent::FromFunction([&](TObject*, bool) {
            if (++prints == 2)
                throw EQRError(QStringLiteral("broken row"));
        });
        report_->SetQRPrinter(printer_.get());
        // CreateReport is called directly, so EXPECT_THROW sees the EQRError leave the run.
        EXPECT_THROW(report_->CreateReport(false), EQRError);
        report_->SetQRPrinter(nullptr);
    }
    // Whichever way the run stopped, units, preparing, availability, left margin, printer and
    // prepare count are back as before. The printer is not left busy either.
    EXPECT_EQ(StateOf(*report_), before);
    EXPECT_NE(printer_->Status(), mpBusy);

    // With the handlers cleared and a fresh printer, the second run must print all five details,
    // finish, and leave the same state again.
    report_->BeforePrint.Clear();
    detail->AfterPrint.Clear();
    log_.clear();
    TQRPrinter second;
    report_->SetQRPrinter(&second);
    report_->CreateReport(false);
    report_->SetQRPrinter(nullptr);
    EXPECT_EQ(log_.size(), 5u);
    EXPECT_EQ(second.Status(), mpFinished);
    EXPECT_EQ(StateOf(*report_), before);
}

INSTANTIATE_TEST_SUITE_P(Generator, InterruptedRunTest,
                         ::testing::Values(StopCase{"veto", TStop::Veto}, StopCase{"exception", TStop::Throw}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct CancelCase {
    const char* name;
    bool byPreviewClosing;
};

class CancelTest : public GeneratorTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelTest, CancellingStopsAtTheNextRecordWithoutFooters)
{
    TTable* people = PeopleTable(Rows(10));
    report_->SetDataSet(people);
    TQRBand* detail = AddBand(QStringLiteral("Detail"), rbDetail, 100);
    AddBand(QStringLiteral("Summary"), rbSummary, 100);
    int prints = 0;
    // The third detail's AfterPrint either calls Cancel or sends the preview-closed notice to the
    // report's jobs. Both routes must stop the run in the same way.
    detail->AfterPrint = TQRBandAfterPrintEvent::FromFunction([&](TObject*, bool) {
        if (++prints != 3)
            return;
        if (GetParam().byPreviewClosing) {
            TQRMessageEvent closed(kQRPreviewClosedMessage, 0);
            QCoreApplication::sendEvent(&report_->Jobs(), &closed);
        } else {
            report_->Cancel();
        }
    });
    Generate();
    // Only the three printed details are logged: no fourth record and no summary. Yet the printer
    // finishes, and both the printer and the generator say they were cancelled.
    EXPECT_EQ(log_.size(), 3u);
    EXPECT_TRUE(printer_->Cancelled());
    EXPECT_EQ(printer_->Status(), mpFinished);
    EXPECT_TRUE(report_->Generator().Cancelled());
}

INSTANTIATE_TEST_SUITE_P(Generator, CancelTest,
                         ::testing::Values(CancelCase{"cancel", false}, CancelCase{"previewClosed", true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// With no interval between turns, every record reports where the run is to
// whoever shows the progress (the printer's client). Without one the records
// are not counted: the progress only ends at 100.
class ProgressTest : public GeneratorTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ProgressTest, ProgressFollowsTheReportsRecordsWhenShown)
{
    const bool shown = GetParam();
    QObject client;
    if (shown)
        printer_->SetClient(&client);
    // An event interval of 0 gives a turn at every record, so the progress changes record by
    // record.
    report_->Generator().SetEventInterval(0);
    report_->SetDataSet(PeopleTable(Rows(4)));
    std::vector<int> seen;
    TQRBand* detail = AddBand(QStringLiteral("Detail"), rbDetail, 100, false);
    detail->BeforePrint =
        TQRBandBeforePrintEvent::FromFunction([&](TObject*, bool&) { seen.push_back(printer_->Progress()); });
    Generate();
    // Seen before each detail prints. With four records this is 0, 25, 50 and 75, the share of
    // records already done out of 100. Without a client it stays 0 until the end sets 100.
    EXPECT_EQ(seen, shown ? (std::vector<int>{0, 25, 50, 75}) : (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(printer_->Progress(), 100);
}

INSTANTIATE_TEST_SUITE_P(Generator, ProgressTest, ::testing::Bool(),
                         [](const auto& testInfo) { return testInfo.param ? "shown" : "notShown"; });

// Progress and message turns come once the event interval has passed on the
// clock, not per record: the test moves the clock on as each record prints.
struct TTurnCase {
    const char* name;
    // Milliseconds the clock moves on as each record prints.
    double msPerRecord;
    int jumpAfter;  // the record after which the clock jumps, 0 for none
    // Milliseconds added once, after record jumpAfter; a negative value sets the clock back.
    double jumpMs;
    // (record, progress) where the progress a record sees changed
    std::vector<std::pair<int, int>> changes;
};

class EventTurnTest : public GeneratorTest, public ::testing::WithParamInterface<TTurnCase> {};

TEST_P(EventTurnTest, ProgressIsReportedOnTheClockNotPerRecord)
{
    const TTurnCase& c = GetParam();
    // Precondition: the generator starts with an interval of 50 ms between turns.
    ASSERT_EQ(report_->Generator().EventInterval(), 50);
    TDateTime now = EncodeDate(2024, 3, 1);
    // While `clock` lives, the generator's clock reads `now`, so only the test moves time on.
    const TScopedOverride<TClock> clock(ClockHook(), [&now] { return now; });
    QObject client;
    // A client on the printer makes the progress shown, as in ProgressTest.
    printer_->SetClient(&client);
    report_->SetDataSet(PeopleTable(Rows(150)));
    std::vector<std::pair<int, int>> changes;
    int record = 0;
    TQRBand* detail = AddBand(QStringLiteral("Detail"), rbDetail, 100, false);
    detail->BeforePrint = TQRBandBeforePrintEvent::FromFunction([&](TObject*, bool&) {
        ++record;
        // Records only the records where the progress seen differs from the last entry, so the
        // first record is always the first entry.
        if (changes.empty() || changes.back().second != printer_->Progress())
            changes.emplace_back(record, printer_->Progress());
        // TDateTime counts in days, so milliseconds are divided by kMSecsPerDay.
        now += c.msPerRecord / kMSecsPerDay;
        if (record == c.jumpAfter)
            now += c.jumpMs / kMSecsPerDay;
    });
    Generate();
    EXPECT_EQ(record, 150);
    EXPECT_EQ(changes, c.changes);
    EXPECT_EQ(printer_->Progress(), 100);
}

// Traced on 150 records. At 1 ms each, 50 ms have passed after record 50, so record 51 sees 50 of
// 150, 33 rounded down, and record 101 sees 66. Setting the clock back an hour after record 10
// gives a turn at once: record 11 sees 10 of 150, which is 6. Turns then come every fifty records:
// 40 at record 61 and 73 at record 111.
INSTANTIATE_TEST_SUITE_P(Generator, EventTurnTest,
                         ::testing::Values(
                             // A millisecond a record: a turn before records 51 and 101.
                             TTurnCase{"everyFiftyMilliseconds", 1, 0, 0, {{1, 0}, {51, 33}, {101, 66}}},
                             // Records that take no time get no turn after the run's first.
                             TTurnCase{"noTimeNoTurn", 0, 0, 0, {{1, 0}}},
                             // A clock set back an hour counts as the interval gone, so the
                             // turns go on from there instead of stopping for the hour.
                             TTurnCase{"clockSetBack", 1, 10, -3600000, {{1, 0}, {11, 6}, {61, 40}, {111, 73}}}),
                         test::NamedBy(&TTurnCase::name));

// Counts the pixels of page n of printer that have the colour.
int PixelsOf(TQRPrinter& printer, int n, QRgb colour)
{
    std::unique_ptr<TMetafile> page = printer.GetPage(n);
    // −1 tells a missing page apart from a page with no pixel of the colour.
    if (!page)
        return -1;
    QImage image(page->Width(), page->Height(), QImage::Format_RGB32);
    // White first, so only what the page draws can match the red, blue or lime being looked for.
    image.fill(Qt::white);
    {
        TPainterCanvas canvas(&image, 254, 254);
        page->Draw(canvas, TRect{0, 0, page->Width(), page->Height()});
        // The canvas is ended before the pixels are read.
        canvas.End();
    }
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return count;
}

struct PassCase {
    const char* name;
    bool final;
    bool expectFill;
    bool expectFrame;
};

class PassTest : public GeneratorTest, public ::testing::WithParamInterface<PassCase> {};

// A red band with a blue frame: painted on the final pass only.
TEST_P(PassTest, BandColoursAndFramesOnlyOnTheFinalPass)
{
    report_->SetDataSet(PeopleTable(Rows(1)));
    TQRBand* detail = AddBand(QStringLiteral("Detail"), rbDetail, 100);
    detail->SetColor(clRed);
    detail->Frame()->SetColor(clBlue);
    detail->Frame()->SetDrawTop(true);
    detail->Frame()->SetWidth(2);
    report_->Frame()->SetColor(clLime);
    report_->Frame()->SetDrawBottom(true);
    TRecordingFilter filter(log_);
    // The export case attaches a filter and clears the final pass; the final case leaves the
    // report as it is.
    if (!GetParam().final) {
        report_->SetExportFilter(&filter);
        report_->SetFinalPass(false);
    }
    Generate();
    // Both are put back, so the pixel checks and later code see an ordinary report.
    report_->SetExportFilter(nullptr);
    report_->SetFinalPass(true);
    EXPECT_EQ(PixelsOf(*printer_, 1, qRgb(255, 0, 0)) > 0, GetParam().expectFill);
    // Blue is the detail's top frame and lime is the report's bottom frame. Both follow
    // expectFrame, so band frames and report frames are drawn or left out together.
    EXPECT_EQ(PixelsOf(*printer_, 1, qRgb(0, 0, 255)) > 0, GetParam().expectFrame);
    EXPECT_EQ(PixelsOf(*printer_, 1, qRgb(0, 255, 0)) > 0, GetParam().expectFrame);
}

INSTANTIATE_TEST_SUITE_P(Generator, PassTest,
                         ::testing::Values(PassCase{"final", true, true, true},
                                           PassCase{"export", false, false, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(GeneratorTest, ExportFilterGetsItsCallsInOrder)
{
    report_->SetDataSet(PeopleTable(Rows(8)));
    AddBand(QStringLiteral("Title"), rbTitle, 100, false);
    // With withPosition false the recording lines are bare names, so the log holds only the order
    // of prints and filter calls.
    Record(report_->BandOfKind(rbTitle), "T")->withPosition = false;
    TRecordingPrintable* d = Record(AddBand(QStringLiteral("Detail"), rbDetail, 100, false), "D");
    d->withPosition = false;
    TRecordingFilter filter(log_);
    report_->ExportToFilter(&filter);
    // The title takes 100 to 200 and seven details fill 200 to 900; the eighth starts page 2 at
    // 100. Each print is followed by the filter's TextOut at the same y.
    EXPECT_EQ(log_, (TLog{"filter:Start 1000x1000", "filter:EndPage",
                          "filter:NewPage",         "T",
                          "filter:TextOut T y100",  "D",
                          "filter:TextOut D y200",  "D",
                          "filter:TextOut D y300",  "D",
                          "filter:TextOut D y400",  "D",
                          "filter:TextOut D y500",  "D",
                          "filter:TextOut D y600",  "D",
                          "filter:TextOut D y700",  "D",
                          "filter:TextOut D y800",  "filter:EndPage",
                          "filter:NewPage",         "D",
                          "filter:TextOut D y100",  "filter:EndPage",
                          "filter:Finish"}));
    // The filter is no longer active once the export is over, and it was told which report fed it.
    EXPECT_FALSE(filter.Active());
    EXPECT_EQ(filter.Report(), report_);
    // The export ran on a printer of its own and put everything back.
    EXPECT_EQ(report_->QRPrinter(), nullptr);
    EXPECT_EQ(report_->ExportFilter(), nullptr);
    EXPECT_TRUE(report_->FinalPass());
}

TEST_F(GeneratorTest, AQueryFlagFilterGetsOneLongPageButForcedPagesStillBreak)
{
    report_->SetDataSet(PeopleTable(Rows(30)));
    TQRBand* detail = AddBand(QStringLiteral("Detail"), rbDetail, 100, false);
    TRecordingPrintable* d = Record(detail, "D");
    int rows = 0;
    d->value = [&] { return QString::number(++rows); };
    // The second argument true gives the filter the query flag. The counts below show its effect:
    // one long page.
    TRecordingFilter filter(log_, true);
    report_->ExportToFilter(&filter);
    // Counts in log_ at the time of the call, so after the clear it sees only the second export.
    auto count = [this](const std::string& what) { return std::count(log_.begin(), log_.end(), what); };
    EXPECT_EQ(count("filter:NewPage"), 1);
    // All thirty details go down one page, 100 apart, so the thirtieth lands at y3000.
    EXPECT_EQ(count("D p1 c1 x50 y3000 =30"), 1);

    log_.clear();
    rows = 0;
    // Forced pages still break even on the long page: one NewPage per detail, thirty in all.
    detail->SetForceNewPage(true);
    TRecordingFilter again(log_, true);
    report_->ExportToFilter(&again);
    EXPECT_EQ(count("filter:NewPage"), 30);
}

TEST_F(GeneratorTest, AnUnfinishedControlContinuesOnTheNextPage)
{
    report_->SetDataSet(PeopleTable(Rows(1)));
    TQRBand* detail = AddBand(QStringLiteral("Detail"), rbDetail, 100, false);
    auto* chunks = new TChunkedPrintable(form_.Get(), log_, 5);
    chunks->SetParent(detail);
    // The summary follows the control's last chunk, on page 3.
    AddBand(QStringLiteral("Summary"), rbSummary, 50);
    Generate();
    // 100 + 2 x 300 fill page 1 (to 800); two chunks more on page 2, one on 3.
    EXPECT_EQ(log_, (TLog{"chunk p1 y100", "chunk p2 y100", "chunk p3 y100", "Summary p3 c1 x50 y500"}));
}

TEST_F(GeneratorTest, AControlThatCanNeverFinishIsClippedInsteadOfLooping)
{
    report_->SetDataSet(PeopleTable(Rows(2)));
    TQRBand* detail = AddBand(QStringLiteral("Detail"), rbDetail, 100, false);
    auto* stuck = new TChunkedPrintable(form_.Get(), log_, 1);
    stuck->never = true;
    stuck->SetParent(detail);
    Generate();
    // Each record's control prints once, continues once on a fresh page and is then clipped.
    // Record 1 prints on p1 and p2, and record 2 starts right below it on p2 at 200 and goes on to
    // p3. That makes three pages, and the run ends.
    EXPECT_EQ(log_, (TLog{"chunk p1 y100", "chunk p2 y100", "chunk p2 y200", "chunk p3 y100"}));
    EXPECT_EQ(printer_->PageCount(), 3);
}

// One band going on over page after page is one record: cancelling stops
// it between pages, not only at the next record.
TEST_F(GeneratorTest, CancellingStopsAControlGoingOnOverManyPages)
{
    report_->SetDataSet(PeopleTable(Rows(2)));
    TQRBand* detail = AddBand(QStringLiteral("Detail"), rbDetail, 100, false);
    auto* chunks = new TChunkedPrintable(form_.Get(), log_, 40);
    // With cancelOnPage set to 2, the log ends at the page-2 chunk: no further page, no second
    // record and no summary.
    chunks->cancelOnPage = 2;
    chunks->SetParent(detail);
    AddBand(QStringLiteral("Summary"), rbSummary, 50);
    Generate();
    EXPECT_EQ(log_, (TLog{"chunk p1 y100", "chunk p2 y100"}));
}

struct ExpandCase {
    const char* name;
    double expandedBefore;  // grown so far
    bool hasExpanded;
    // Growth asked for in the second call, the one under test.
    double extra;
    // Value the second call must return.
    bool result;
    // Extent the second call must leave; −1 when it is not checked.
    double newExtent;
    // Growth the generator records for the band after the second call.
    double expandedAfter;
};

class ExpandBandTest : public GeneratorTest, public ::testing::WithParamInterface<ExpandCase> {};

// The band of 100 prints at 100 with 800 left; the case's extra is asked
// for from inside Print, after the band was already grown by the case's
// first amount.
TEST_P(ExpandBandTest, ExpandBandAnswers)
{
    const ExpandCase& c = GetParam();
    report_->SetDataSet(PeopleTable(Rows(1)));
    TQRBand* detail = AddBand(QStringLiteral("Detail"), rbDetail, 100, false);
    // A control whose Print runs `ask`, so ExpandBand is called while the band is printing.
    struct TAsk : TQRPrintable {
        using TQRPrintable::TQRPrintable;
        std::function<void()> ask;
        void Print(double, double) override { ask(); }
    };
    auto* ask = new TAsk(form_.Get());
    ask->SetParent(detail);
    bool result = false;
    double extent = -1;
    double after = -1;
    ask->ask = [&] {
        double e = 0;
        bool grown = false;
        // Grows the band first by expandedBefore, with a fresh flag, so the second call starts
        // from that growth.
        if (c.expandedBefore > 0)
            report_->ExpandBand(detail, e, grown, c.expandedBefore);
        bool has = c.hasExpanded;
        result = report_->ExpandBand(detail, extent, has, c.extra);
        after = report_->Generator().Expanded(detail);
        // Whenever the call returns true or changes the recorded growth, it must also have set the
        // flag.
        if (result || after != c.expandedBefore) {
            EXPECT_TRUE(has);
        }
    };
    Generate();
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(after, c.expandedAfter);
    if (c.newExtent >= 0) {
        EXPECT_EQ(extent, c.newExtent);
    }
}

// The band at 100 with 800 left has 700 to grow. "grows": 200 from nothing records 200.
// "growsFurther": 100 and then 50 records 150. "firstAskBelowTheGrowthTakesIt": with 300 grown, a
// first ask of 100 returns true and keeps 300. "tooMuchChangesNothing": 701 is over 700, so the
// growth stays 100. "exactlyTheSpaceLeft": 700 is taken in full.
INSTANTIATE_TEST_SUITE_P(Generator, ExpandBandTest,
                         ::testing::Values(ExpandCase{"grows", 0, false, 200, false, 200, 200},
                                           ExpandCase{"growsFurther", 100, true, 50, false, 150, 150},
                                           ExpandCase{"firstAskBelowTheGrowthTakesIt", 300, false, 100, true, 300, 300},
                                           ExpandCase{"tooMuchChangesNothing", 100, false, 701, false, -1, 100},
                                           ExpandCase{"exactlyTheSpaceLeft", 0, false, 700, false, 700, 700}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// ---------------------------------------------------------------- jobs

TEST_F(GeneratorTest, PreviewShowsAfterTheJobBeganAndKeepsThePagesUntilItCloses)
{
    report_->SetDataSet(PeopleTable(Rows(9)));
    AddBand(QStringLiteral("Detail"), rbDetail, 100, false);
    std::vector<std::pair<int, int>> shown;  // status and pages when shown
    {
        TScopedOverride preview(QRPreviewInterface(),
                                [&](TQRPrinter& p) { shown.emplace_back(p.Status(), p.PageCount()); });
        report_->Preview();
    }
    // Shown once, while the job was still busy and had no page yet.
    EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{mpBusy, 0}}));
    TQRPrinter* pages = report_->Jobs().PreviewPrinter();
    ASSERT_NE(pages, nullptr);
    // Nine details of 100 give two pages: eight on the first, one on the second.
    EXPECT_EQ(pages->PageCount(), 2);
    EXPECT_EQ(pages->Status(), mpFinished);
    // The report keeps no printer of its own afterwards; the pages stay with the jobs' preview
    // printer.
    EXPECT_EQ(report_->QRPrinter(), nullptr);

    // The preview closing frees the pages once the notice is handled.
    TQRMessageEvent closed(kQRPreviewClosedMessage, 0);
    QCoreApplication::sendEvent(&report_->Jobs(), &closed);
    EXPECT_EQ(report_->Jobs().PreviewPrinter(), nullptr);
    // Runs events queued by the close before the test ends.
    QCoreApplication::processEvents();
}

TEST_F(GeneratorTest, ThePageAvailableNoticeForPageOneKeepsItAsTheDesignPicture)
{
    report_->SetDataSet(PeopleTable(Rows(1)));
    TQRBand* detail = AddBand(QStringLiteral("Detail"), rbDetail, 100, false);
    detail->SetColor(clRed);
    Generate();
    report_->SetQRPrinter(printer_.get());
    // A notice for page 2 leaves the design picture empty; only page 1's notice fills it.
    TQRMessageEvent other(kQRPageAvailableMessage, 2);
    QCoreApplication::sendEvent(&report_->Jobs(), &other);
    EXPECT_TRUE(report_->PreviewPage().isNull());
    TQRMessageEvent first(kQRPageAvailableMessage, 1);
    QCoreApplication::sendEvent(&report_->Jobs(), &first);
    report_->SetQRPrinter(nullptr);
    ASSERT_FALSE(report_->PreviewPage().isNull());
    // A point of the picture shows the red of the detail band, so the kept picture is the rendered
    // page 1.
    EXPECT_EQ(report_->PreviewPage().pixel(100, 150) & 0xFFFFFF, 0xFF0000u);
}

// Answers the print dialog as a person would.
class TScriptedPrintDialog : public THeadlessUiServices {
public:
    TScriptedPrintDialog(bool ok, TPrintRange range, int from, int to) : ok_(ok), range_(range), from_(from), to_(to) {}
    // Keeps what it was offered in `shown`, then answers with the range and pages given to the
    // constructor and three copies. It returns `ok` as OK or cancel.
    bool PrintDialog(TPrintDialogData& data) override
    {
        shown = data;
        data.printRange = range_;
        data.fromPage = from_;
        data.toPage = to_;
        data.copies = 3;
        return ok_;
    }
    // The dialog data as the report passed it in.
    TPrintDialogData shown;

private:
    bool ok_;
    TPrintRange range_;
    int from_;
    int to_;
};

struct SetupCase {
    const char* name;
    bool ok;
    TPrintRange range;
    int firstPage;
    int lastPage;
    int copies;
};

class PrinterSetupTest : public GeneratorTest, public ::testing::WithParamInterface<SetupCase> {};

TEST_P(PrinterSetupTest, ReturnsTheAnswerAndLeavesTheTagAlone)
{
    const SetupCase& c = GetParam();
    report_->SetTag(42);
    // Pages stored beforehand show what a cancelled dialog must leave alone: 7 to 8, and one copy.
    report_->PrinterSettings()->SetFirstPage(7);
    report_->PrinterSettings()->SetLastPage(8);
    auto dialog = std::make_unique<TScriptedPrintDialog>(c.ok, c.range, 2, 3);
    TScriptedPrintDialog* seen = dialog.get();
    TUiScope scope(std::move(dialog));
    EXPECT_EQ(report_->PrinterSetup(), c.ok);
    EXPECT_EQ(report_->Tag(), 42);
    EXPECT_EQ(report_->PrinterSettings()->FirstPage(), c.firstPage);
    EXPECT_EQ(report_->PrinterSettings()->LastPage(), c.lastPage);
    EXPECT_EQ(report_->PrinterSettings()->Copies(), c.copies);
    // With no finished run, the dialog offers pages up to 9999, with the page-number and warning
    // options.
    EXPECT_EQ(seen->shown.maxPage, 9999);
    EXPECT_EQ(seen->shown.options, kPrintOptPageNums | kPrintOptWarning);
}

// Cancel keeps 7 to 8 and one copy, and a page range takes 2 to 3. All pages and selection both
// clear the pages to 0, and each accepted answer takes the three copies.
INSTANTIATE_TEST_SUITE_P(Generator, PrinterSetupTest,
                         ::testing::Values(SetupCase{"cancel", false, TPrintRange::PageNums, 7, 8, 1},
                                           SetupCase{"pages", true, TPrintRange::PageNums, 2, 3, 3},
                                           SetupCase{"all", true, TPrintRange::AllPages, 0, 0, 3},
                                           SetupCase{"selection", true, TPrintRange::Selection, 0, 0, 3}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(GeneratorTest, PrinterSetupOffersThePagesOfAFinishedRun)
{
    report_->SetDataSet(PeopleTable(Rows(9)));
    AddBand(QStringLiteral("Detail"), rbDetail, 100, false);
    Generate();
    report_->SetQRPrinter(printer_.get());
    auto dialog = std::make_unique<TScriptedPrintDialog>(false, TPrintRange::AllPages, 0, 0);
    TScriptedPrintDialog* seen = dialog.get();
    TUiScope scope(std::move(dialog));
    EXPECT_FALSE(report_->PrinterSetup());
    report_->SetQRPrinter(nullptr);
    // The finished run made two pages, so the dialog offers 1 to 2 and proposes 2 as the last
    // page.
    EXPECT_EQ(seen->shown.minPage, 1);
    EXPECT_EQ(seen->shown.maxPage, 2);
    EXPECT_EQ(seen->shown.toPage, 2);
}

}  // namespace
}  // namespace lum::gentest

namespace lum::gentest {
namespace {

struct PrintCase {
    const char* name;
    bool byNotice;  // the preview's print request, else Print itself
};

class PrintTest : public GeneratorTest, public ::testing::WithParamInterface<PrintCase> {};

// Printing runs on a printer of its own, behind a progress window, and
// tells the report when the job is done.
TEST_P(PrintTest, PrintsThroughAFreshPrinter)
{
    report_->SetDataSet(PeopleTable(Rows(9)));
    AddBand(QStringLiteral("Detail"), rbDetail, 100, false);
    int afterPrint = 0;
    // Counts AfterPrint, which must come once per print and come from the report.
    report_->AfterPrint = TNotifyEvent::FromFunction([&](TObject* sender) {
        EXPECT_EQ(sender, report_);
        ++afterPrint;
    });
    std::vector<std::string> progress;
    std::optional<TScopedOverride<TQRProgressInterface>> window;
    // Replaces the progress window. It logs the title, and whether the printer it watches prints
    // to a printer, then returns the close step, which is logged as "close".
    window.emplace(QRProgressInterface(), [&](TQRPrinter& p, const QString& title) -> std::function<void()> {
        progress.push_back("show " + title.toStdString() + (p.Destination() == qrdPrinter ? " printer" : ""));
        return [&progress] { progress.push_back("close"); };
    });
    TQRPrinter* before = printer_.get();
    report_->SetQRPrinter(before);
    if (GetParam().byNotice) {
        TQRMessageEvent print(kQRPrintMessage, 0);
        QCoreApplication::sendEvent(&report_->Jobs(), &print);
    } else {
        report_->Print();
    }
    // Ends the override, so the window hook is back before the checks.
    window.reset();
    EXPECT_EQ(afterPrint, 1);
    EXPECT_EQ(progress, (std::vector<std::string>{"show Printing progress printer", "close"}));
    // The report gets back the printer it had, untouched and still ready.
    EXPECT_EQ(report_->QRPrinter(), before);
    EXPECT_EQ(before->Status(), mpReady);
    report_->SetQRPrinter(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Generator, PrintTest,
                         ::testing::Values(PrintCase{"direct", false}, PrintCase{"byNotice", true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(GeneratorTest, NoProgressWindowWithoutShowProgress)
{
    report_->SetDataSet(PeopleTable(Rows(1)));
    AddBand(QStringLiteral("Detail"), rbDetail, 100, false);
    // Without ShowProgress, the progress hook is never called.
    report_->SetShowProgress(false);
    int shown = 0;
    TScopedOverride window(QRProgressInterface(), [&](TQRPrinter&, const QString&) -> std::function<void()> {
        ++shown;
        return {};
    });
    report_->Print();
    EXPECT_EQ(shown, 0);
}

}  // namespace
}  // namespace lum::gentest
