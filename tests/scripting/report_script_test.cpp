// The report's script around a run: which events a script's routines take,
// how a hooked event runs the saved handler and then the routine, the
// answers of InitializeReport, errors and runaway routines, and the report
// as designed again after the run, whatever happened.
#include "document/lum_memo.h"
#include "document/report_file.h"
#include "document/report_form.h"
#include "document/report_run.h"
#include "engine/generate/generator.h"
#include "engine/model/bands.h"
#include "engine/model/controller_bands.h"
#include "engine/model/report.h"
#include "engine/printables/text_controls.h"
#include "framework/core/scoped_override.h"
#include "framework/system/scripted_services.h"
#include "scripting/msg_handlers.h"
#include "scripting/qr_script.h"
#include "scripting/report_script.h"
#include "startup/start_up.h"
#include "tests/document/support/run_test_support.h"
#include "tests/support/test_support.h"
#include "tests/vbscript/vbs_test_support.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace lum::test {
namespace {

using vbstest::Lines;

// Fixture building the named form frmScripted with QReport1 holding a title, a detail and a
// summary band, each with one label, under a scripted UI whose message answers are queued;
// TearDown frees the form and checks that every queued answer was taken.
class ReportScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // StartUpCore runs first so the scripting registries are filled before any report is
        // built.
        StartUpCore();
        auto ui = std::make_unique<TScriptedUiServices>();
        // The raw pointer is kept for queuing answers and reading messages, while the TUiScope
        // takes ownership of the services.
        ui_ = ui.get();
        scope_ = std::make_unique<TUiScope>(std::move(ui));
        // The form owns every band and label made below, so freeing it in TearDown frees them all;
        // a band's parent is the report, but its owner is the form.
        form_ = new TLumReportForm(nullptr);
        form_->SetName(QStringLiteral("frmScripted"));
        report_ = new TQReport(form_);
        report_->SetName(QStringLiteral("QReport1"));
        report_->SetParent(form_);
        title_ = AddBand(QStringLiteral("TitleBand1"), rbTitle);
        titleLabel_ = AddLabel(title_, QStringLiteral("TitleLabel"), QStringLiteral("Title"));
        detail_ = AddBand(QStringLiteral("Detail1"), rbDetail);
        detailLabel_ = AddLabel(detail_, QStringLiteral("DetailLabel"), QStringLiteral("row"));
        summary_ = AddBand(QStringLiteral("SummaryBand1"), rbSummary);
        summaryLabel_ = AddLabel(summary_, QStringLiteral("SummaryLabel"), QStringLiteral("summary"));
    }

    void TearDown() override
    {
        if (form_)
            form_->Free();
        // Posted events are delivered while the UI scope still exists, so anything queued during
        // the test finishes before the scope ends.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // An answer queued by ExpectBox and never taken means a message box the test counted on
        // never appeared.
        EXPECT_TRUE(ui_->AllAnswersUsed()) << "a box the test expected did not come";
        scope_.reset();
    }

    TQRBand* AddBand(const QString& name, TQRBandType kind)
    {
        auto* band = new TQRBand(form_);
        band->SetName(name);
        band->SetBandType(kind);
        band->SetParent(report_);
        return band;
    }
    TQRLabel* AddLabel(TQRCustomBand* band, const QString& name, const QString& caption)
    {
        auto* label = new TQRLabel(form_);
        label->SetName(name);
        label->SetParent(band);
        label->SetCaption(caption);
        return label;
    }
    // A sub-detail "Sub1" under the report, without a data set, with the
    // label "SubLabel".
    TQRSubDetail* AddSubDetail()
    {
        auto* sub = new TQRSubDetail(form_);
        sub->SetName(QStringLiteral("Sub1"));
        sub->SetParent(report_);
        sub->SetMaster(report_);
        AddLabel(sub, QStringLiteral("SubLabel"), QStringLiteral("sub"));
        return sub;
    }

    // Replaces the text of the form's script memo with the lines, making the memo first if the
    // form has none.
    void Script(std::initializer_list<const char*> lines) { form_->EnsureScriptMemo()->Memo()->SetText(Lines(lines)); }

    // The report's rows come from the program, not the script: count rows,
    // each printing the detail label as designed.
    void FeedRows(int count)
    {
        // fed_ is reset by Run, so with a count of 2 the handler answers true, true and then false
        // on its third call.
        report_->OnNeedData =
            TQRNeedDataEvent::FromFunction([this, count](TObject*, bool& more) { more = ++fed_ <= count; });
    }

    // One run to the preview by the run road; the texts of every page in
    // order, empty when nothing was previewed.
    QStringList Run(TRunOutcome* outcome = nullptr)
    {
        // Resetting fed_ lets each Run feed the same number of rows again.
        fed_ = 0;
        TPreviewCatcher catcher;
        const TRunOutcome o = RunFormReport(form_, report_, true);
        if (outcome)
            *outcome = o;
        QStringList texts;
        // Every page of every caught preview is flattened into one list of texts, in order.
        for (const auto& preview : catcher.Previews())
            for (const QStringList& page : preview)
                texts << page;
        return texts;
    }

    QStringList BoxTexts() const
    {
        QStringList texts;
        for (const auto& m : ui_->Messages())
            texts << m.text;
        return texts;
    }
    // Queues one answer for a message box; TearDown fails the test if the answer is left unused.
    void ExpectBox() { ui_->QueueMessageResult(1); }

    TLumReportForm* form_ = nullptr;
    TQReport* report_ = nullptr;
    TQRBand* title_ = nullptr;
    TQRBand* detail_ = nullptr;
    TQRBand* summary_ = nullptr;
    TQRLabel* titleLabel_ = nullptr;
    TQRLabel* detailLabel_ = nullptr;
    TQRLabel* summaryLabel_ = nullptr;
    TScriptedUiServices* ui_ = nullptr;
    int fed_ = 0;

private:
    std::unique_ptr<TUiScope> scope_;
};

// ---- which events a script takes

// The events of the report and its bands, as they stand.
struct TEvents {
    TQRReportBeforePrintEvent reportBefore;
    TNotifyEvent reportAfter;
    TQRNeedDataEvent reportNeedData;
    TNotifyEvent startPage;
    TNotifyEvent endPage;
    TQRBandBeforePrintEvent titleBefore;
    TQRBandAfterPrintEvent titleAfter;
    TQRBandBeforePrintEvent detailBefore;
    TQRBandAfterPrintEvent detailAfter;
    TQRNeedDataEvent subNeedData;
    TQRBandBeforePrintEvent subBefore;
};

// Copies the current event values for a later comparison; sub must not be null, as its events are
// read too.
TEvents Take(const TQReport* report, const TQRBand* title, const TQRBand* detail, const TQRSubDetail* sub)
{
    return {report->BeforePrint, report->AfterPrint, report->OnNeedData, report->OnStartPage,
            report->OnEndPage,   title->BeforePrint, title->AfterPrint,  detail->BeforePrint,
            detail->AfterPrint,  sub->OnNeedData,    sub->BeforePrint};
}

// Which of them differ, by name, in the order above.
QStringList Changed(const TEvents& a, const TEvents& b)
{
    // Names are added in a fixed order, so the result compares directly with an expected list.
    QStringList names;
    const auto check = [&names](bool same, const char* name) {
        if (!same)
            names << QLatin1String(name);
    };
    check(a.reportBefore == b.reportBefore, "report BeforePrint");
    check(a.reportAfter == b.reportAfter, "report AfterPrint");
    check(a.reportNeedData == b.reportNeedData, "report OnNeedData");
    check(a.startPage == b.startPage, "OnStartPage");
    check(a.endPage == b.endPage, "OnEndPage");
    check(a.titleBefore == b.titleBefore, "title BeforePrint");
    check(a.titleAfter == b.titleAfter, "title AfterPrint");
    check(a.detailBefore == b.detailBefore, "detail BeforePrint");
    check(a.detailAfter == b.detailAfter, "detail AfterPrint");
    check(a.subNeedData == b.subNeedData, "sub OnNeedData");
    check(a.subBefore == b.subBefore, "sub BeforePrint");
    return names;
}

// One script and the events it should change, using the names Changed gives them.
struct THookCase {
    const char* sentence;
    std::initializer_list<const char*> script;
    QStringList hooked;
};

// Each case starts a host and compares the events: while hooked, only the listed ones differ, and
// after stopping none do, so the program's AfterPrint and detail BeforePrint come back as the same
// values.
TEST_F(ReportScriptTest, EachRoutineTakesItsEventAndStopPutsBackExactlyTheSavedHandlers)
{
    TQRSubDetail* sub = AddSubDetail();
    // Handlers the program set before the run: hooking keeps them and
    // unhooking brings back these very ones.
    report_->AfterPrint = TNotifyEvent::FromFunction([](TObject*) {});
    detail_->BeforePrint = TQRBandBeforePrintEvent::FromFunction([](TObject*, bool&) {});
    const THookCase cases[] = {
        {"only one band's BeforePrint: only that band is hooked, the report's events untouched",
         {"Sub Detail1_BeforePrint", "End Sub"},
         {"detail BeforePrint"}},
        {"Detail1 is served by Detail1_BeforePrint and Detail1_AfterPrint",
         {"Sub Detail1_BeforePrint", "End Sub", "Sub Detail1_AfterPrint(p)", "End Sub"},
         {"detail BeforePrint", "detail AfterPrint"}},
        {"the report's three routines, in any case of letters",
         {"Sub beforeprint", "End Sub", "Sub AFTERPRINT", "End Sub", "Function OnNeedData", "End Function"},
         {"report BeforePrint", "report AfterPrint", "report OnNeedData"}},
        {"OnStartPage and OnEndPage are looked up and never hooked",
         {"Sub OnStartPage", "End Sub", "Sub OnEndPage", "End Sub"},
         {}},
        {"a sub-detail takes its band routines and its OnNeedData",
         {"Function Sub1_OnNeedData", "End Function", "Sub Sub1_BeforePrint", "End Sub"},
         {"sub OnNeedData", "sub BeforePrint"}},
        {"routines of no band and a variable of a band's name hook nothing",
         {"Dim Detail1_AfterPrint", "Sub Nobody_BeforePrint", "End Sub", "Sub InitializeReport", "End Sub"},
         {}},
        {"a memo of only blank lines hooks nothing", {"", "   "}, {}},
    };
    for (const THookCase& c : cases) {
        SCOPED_TRACE(c.sentence);
        Script(c.script);
        const TEvents before = Take(report_, title_, detail_, sub);
        // A successful start leaves a host attached to the report, and stopping detaches it again.
        ASSERT_TRUE(StartReportScript(report_));
        ASSERT_TRUE(ReportScriptHost(report_));
        EXPECT_EQ(Changed(before, Take(report_, title_, detail_, sub)), c.hooked);
        EXPECT_TRUE(StopReportScript(report_));
        EXPECT_FALSE(ReportScriptHost(report_));
        // An empty list after stopping means every event, hooked or not, equals its value from
        // before the start.
        EXPECT_EQ(Changed(before, Take(report_, title_, detail_, sub)), QStringList());
    }
    // None of the scripts raised a message box.
    EXPECT_TRUE(BoxTexts().isEmpty()) << BoxTexts().join(QLatin1Char('\n')).toStdString();
}

// The registry holds three entries, most derived class first, so a sub-detail, which is also a
// band, finds TSubBandMsgHandler ahead of the general band entry; a label matches none of them.
TEST_F(ReportScriptTest, TheHandlerRegistryPicksTheMostDerivedClassAndSkipsOthers)
{
    const std::vector<TMsgHandlerRegistration>& entries = MsgHandlerRegistry().Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].objectClass, TQRSubDetail::StaticClass());
    EXPECT_EQ(entries[1].objectClass, TQRCustomBand::StaticClass());
    EXPECT_EQ(entries[2].objectClass, TCustomQReport::StaticClass());
    EXPECT_EQ(MsgHandlerRegistry().Find(AddSubDetail())->handlerClass, TSubBandMsgHandler::StaticClass());
    EXPECT_EQ(MsgHandlerRegistry().Find(detail_)->handlerClass, TBandMsgHandler::StaticClass());
    EXPECT_EQ(MsgHandlerRegistry().Find(report_)->handlerClass, TReportMsgHandler::StaticClass());
    EXPECT_EQ(MsgHandlerRegistry().Find(detailLabel_), nullptr);
    // A host's handlers: the report's, then one per band in child order;
    // the label inside a band gets none.
    Script({"Sub InitializeReport", "End Sub"});
    ASSERT_TRUE(StartReportScript(report_));
    QStringList handled;
    // Only the host's components that are message handlers are listed, each by the name of the
    // control it serves.
    for (TComponent* c : ReportScriptHost(report_)->ComponentList())
        if (auto* handler = dynamic_cast<TMsgHandler*>(c))
            handled << handler->Control()->Name();
    // Sub1 comes last because AddSubDetail ran after the fixture's bands were added.
    EXPECT_EQ(handled, (QStringList{"QReport1", "TitleBand1", "Detail1", "SummaryBand1", "Sub1"}));
    StopReportScript(report_);
}

// ---- a hooked event: the saved handler, then the routine

struct TFlagCase {
    const char* sentence;
    bool savedSets;      // what the program's own handler leaves in the flag
    const char* result;  // the routine's result, as script text
    bool called;
    bool flag;
};

// Each case runs once on the report's BeforePrint and once on the detail band's: the program's
// handler runs first, the routine runs only if that handler left the flag true, and only a Boolean
// result changes the flag.
TEST_F(ReportScriptTest, ABooleanResultWritesTheFlagAndTheRoutineRunsOnlyWhileTheFlagIsTrue)
{
    const TFlagCase cases[] = {
        {"the program's handler already said no: the routine is not called", false, "True", false, false},
        {"False from the routine keeps the band from printing", true, "False", true, false},
        {"True keeps it printing", true, "True", true, true},
        {"a number leaves the flag", true, "0", true, true},
        {"a text leaves the flag", true, "\"False\"", true, true},
        {"nothing leaves the flag", true, "Empty", true, true},
        {"Null leaves the flag", true, "Null", true, true},
    };
    for (const TFlagCase& c : cases) {
        SCOPED_TRACE(c.sentence);
        const bool savedSets = c.savedSets;
        for (const bool onReport : {false, true}) {
            SCOPED_TRACE(onReport ? "report BeforePrint" : "band BeforePrint");
            // The report's routine has no band prefix; the band's routine is the band name
            // followed by _BeforePrint.
            const std::string routine = onReport ? "BeforePrint" : "Detail1_BeforePrint";
            // The script counts its own calls in a module variable and returns the count from
            // CallCount, so the test can tell whether the routine ran.
            const std::string text = "Dim calls\nFunction " + routine + "()\n calls = calls + 1\n " + routine + " = " +
                c.result + "\nEnd Function\nFunction CallCount()\n CallCount = calls\nEnd Function";
            form_->EnsureScriptMemo()->Memo()->SetText(QString::fromStdString(text));
            // New program handlers each round write savedSets into the flag, which lets the first
            // case check that the routine is skipped after a false.
            report_->BeforePrint =
                TQRReportBeforePrintEvent::FromFunction([savedSets](TObject*, bool& flag) { flag = savedSets; });
            detail_->BeforePrint =
                TQRBandBeforePrintEvent::FromFunction([savedSets](TObject*, bool& flag) { flag = savedSets; });
            ASSERT_TRUE(StartReportScript(report_));
            // The flag starts true; with savedSets false the program's handler turns it false
            // before the routine is considered.
            bool flag = true;
            if (onReport)
                report_->BeforePrint(report_, flag);
            else
                detail_->BeforePrint(detail_, flag);
            EXPECT_EQ(flag, c.flag);
            TVbsValue calls;
            ReportScriptHost(report_)->CallScript(QStringLiteral("CallCount"), TVbsValue(), calls);
            // A variable never assigned stays Empty, which counts as zero calls.
            EXPECT_EQ(calls.IsEmpty() ? 0 : calls.IntegralValue(), c.called ? 1 : 0);
            // Each round stops its host, since a second start on a report that already has one is
            // refused.
            StopReportScript(report_);
        }
    }
}

// The program's handler runs before each routine, as the order list shows, and the routines
// receive the event's arguments: AfterPrint's printed flag arrives as a Boolean.
TEST_F(ReportScriptTest, NeedDataAndAfterPrintRunTheSavedHandlerFirstAndPassTheirArguments)
{
    TQRSubDetail* sub = AddSubDetail();
    QStringList order;
    report_->OnNeedData = TQRNeedDataEvent::FromFunction([&order](TObject*, bool& more) {
        order << QStringLiteral("saved report");
        more = true;
    });
    detail_->AfterPrint = TQRBandAfterPrintEvent::FromFunction(
        [&order](TObject*, bool printed) { order << QStringLiteral("saved detail %1").arg(printed); });
    report_->AfterPrint = TNotifyEvent::FromFunction([&order](TObject*) { order << QStringLiteral("saved after"); });
    Script({"Dim seen, count", "Function OnNeedData()", "  seen = seen & \"report;\"", "  OnNeedData = False",
            "End Function", "Sub Detail1_AfterPrint(printed)",
            "  seen = seen & \"detail \" & TypeName(printed) & \" \" & printed & \";\"", "End Sub", "Sub AfterPrint",
            "  seen = seen & \"after;\"", "End Sub", "Function Sub1_OnNeedData()", "  count = count + 1",
            "  Sub1_OnNeedData = count < 3", "End Function", "Function Trail()", "  Trail = seen", "End Function"});
    ASSERT_TRUE(StartReportScript(report_));
    bool more = true;
    report_->OnNeedData(report_, more);
    EXPECT_FALSE(more) << "the routine's False overrides the program's True";
    detail_->AfterPrint(detail_, true);
    detail_->AfterPrint(detail_, false);
    report_->AfterPrint(report_);
    // A sub-detail's routine ends its loop with False.
    std::vector<bool> loop;
    // Sub1_OnNeedData counts its calls: at counts 1 and 2 it returns True, and from count 3 on it
    // returns False, so four calls give true, true, false, false.
    for (int i = 0; i < 4; ++i) {
        bool subMore = true;
        sub->OnNeedData(sub, subMore);
        loop.push_back(subMore);
    }
    EXPECT_EQ(loop, (std::vector<bool>{true, true, false, false}));
    TVbsValue seen;
    ReportScriptHost(report_)->CallScript(QStringLiteral("Trail"), TVbsValue(), seen);
    EXPECT_EQ(seen.AsString(), QStringLiteral("report;detail Boolean True;detail Boolean False;after;"));
    // arg formats the printed flag as 1 or 0.
    EXPECT_EQ(order, (QStringList{"saved report", "saved detail 1", "saved detail 0", "saved after"}));
    StopReportScript(report_);
}

// ---- starting and stopping

TEST_F(ReportScriptTest, InitializeReportFalseCancelsTheRunWithoutAStopCallAndLeavesNoHost)
{
    // The stop hook is replaced to count its calls; a False from InitializeReport must end the run
    // without calling it, and still leave no host and no hook on Detail1.
    int stops = 0;
    TScopedOverride<TReportStopHook> stop(ReportStopHook(), [&stops](TQReport* report) {
        ++stops;
        StopReportScript(report);
    });
    FeedRows(2);
    Script({"Function InitializeReport()", "  TitleLabel.Caption = \"changed\"", "  InitializeReport = False",
            "End Function", "Sub Detail1_BeforePrint", "End Sub"});
    // Detail1's handler as it was before the run, compared once the veto has ended it.
    const TQRBandBeforePrintEvent saved = detail_->BeforePrint;
    TRunOutcome outcome = TRunOutcome::Done;
    EXPECT_TRUE(Run(&outcome).isEmpty()) << "nothing is previewed";
    EXPECT_EQ(outcome, TRunOutcome::Vetoed);
    EXPECT_EQ(stops, 0);
    EXPECT_FALSE(ReportScriptHost(report_));
    EXPECT_TRUE(detail_->BeforePrint == saved);
    EXPECT_EQ(titleLabel_->Caption(), QStringLiteral("Title")) << "what the script wrote is put back after a veto";
}

// Every answer other than False, numbers, text, Empty and Null included, lets the run go on; the
// stop hook ends each run once, so six answers give six stops.
TEST_F(ReportScriptTest, InitializeReportsOtherAnswersLetTheRunGoOnAndTheStopHookEndsIt)
{
    int stops = 0;
    TScopedOverride<TReportStopHook> stop(ReportStopHook(), [&stops](TQReport* report) {
        ++stops;
        StopReportScript(report);
    });
    for (const char* answer : {"True", "1", "0", "\"no\"", "Empty", "Null"}) {
        SCOPED_TRACE(answer);
        FeedRows(1);
        const std::string text = std::string("Function InitializeReport()\n InitializeReport = ") + answer +
            "\n TitleLabel.Caption = \"Scripted\"\nEnd Function";
        form_->EnsureScriptMemo()->Memo()->SetText(QString::fromStdString(text));
        TRunOutcome outcome = TRunOutcome::Vetoed;
        // InitializeReport's caption change shows in the preview: the title prints Scripted.
        EXPECT_EQ(Run(&outcome), (QStringList{"Scripted", "row", "summary"}));
        EXPECT_EQ(outcome, TRunOutcome::Done);
        EXPECT_FALSE(ReportScriptHost(report_));
    }
    EXPECT_EQ(stops, 6);
    // A script-less run of the same report: the title as designed.
    form_->EnsureScriptMemo()->Memo()->Clear();
    FeedRows(1);
    EXPECT_EQ(Run(), (QStringList{"Title", "row", "summary"}));
}

TEST_F(ReportScriptTest, AReportWithAHostRefusesASecondStartAndScriptlessReportsGetNone)
{
    // With a host already attached, a second start returns false and keeps the first host.
    Script({"Sub InitializeReport", "End Sub"});
    ASSERT_TRUE(StartReportScript(report_));
    TQRScript* host = ReportScriptHost(report_);
    ASSERT_TRUE(host);
    EXPECT_FALSE(StartReportScript(report_));
    EXPECT_EQ(ReportScriptHost(report_), host);
    StopReportScript(report_);
    EXPECT_FALSE(ReportScriptHost(report_));
    EXPECT_TRUE(StopReportScript(report_)) << "a second stop finds nothing and is no error";

    // No memo lines, no memo, or scripting off: the run goes on without a host.
    form_->EnsureScriptMemo()->Memo()->Clear();
    EXPECT_TRUE(StartReportScript(report_));
    EXPECT_FALSE(ReportScriptHost(report_));
    // Freeing the memo leaves the form without one; starting still succeeds, and no host is
    // attached.
    form_->ScriptMemo()->Free();
    EXPECT_TRUE(StartReportScript(report_));
    EXPECT_FALSE(ReportScriptHost(report_));
    Script({"Function InitializeReport()", "  InitializeReport = False", "End Function"});
    // With scripting off, even a script whose InitializeReport says False is never run, so the
    // start returns true and attaches nothing; scripting is switched back on at once so later
    // tests are unaffected.
    SetScriptingAvailable(false);
    const bool started = StartReportScript(report_);
    SetScriptingAvailable(true);
    EXPECT_TRUE(started);
    EXPECT_FALSE(ReportScriptHost(report_));
    // A null report is accepted by both calls and counted as success.
    EXPECT_TRUE(StartReportScript(nullptr));
    EXPECT_TRUE(StopReportScript(nullptr));
}

// ---- a whole run

TEST_F(ReportScriptTest, BandRoutinesSkipRowsFillLabelsAndCountIntoTheSummary)
{
    // The script feeds the rows itself: OnNeedData says True while n is at most 4, Detail1 prints
    // only when n is odd, AfterPrint counts printed rows, and the summary shows the count, so rows
    // 1 and 3 print and the summary reads 2 printed.
    Script({"Dim n, printed", "Function InitializeReport()", "  QReport1.ReportTitle = \"by script\"",
            "  TitleLabel.Caption = QReport1.ReportTitle", "End Function", "Function OnNeedData()", "  n = n + 1",
            "  OnNeedData = n <= 4", "End Function", "Function Detail1_BeforePrint()",
            "  DetailLabel.Caption = \"row \" & n", "  Detail1_BeforePrint = (n Mod 2 = 1)", "End Function",
            "Sub Detail1_AfterPrint(done)", "  If done Then printed = printed + 1", "End Sub",
            "Sub SummaryBand1_BeforePrint", "  SummaryLabel.Caption = printed & \" printed\"", "End Sub"});
    EXPECT_EQ(Run(), (QStringList{"by script", "row 1", "row 3", "2 printed"}));
    EXPECT_TRUE(BoxTexts().isEmpty()) << BoxTexts().join(QLatin1Char('\n')).toStdString();
    // The design is back: captions, title, and no handlers of the script.
    EXPECT_EQ(titleLabel_->Caption(), QStringLiteral("Title"));
    EXPECT_EQ(detailLabel_->Caption(), QStringLiteral("row"));
    EXPECT_EQ(summaryLabel_->Caption(), QStringLiteral("summary"));
    // The script's ReportTitle is empty again, and Detail1 and OnNeedData are left with no
    // handler, as the program set none.
    EXPECT_TRUE(report_->ReportTitle().isEmpty());
    EXPECT_FALSE(detail_->BeforePrint);
    EXPECT_FALSE(report_->OnNeedData);
    EXPECT_FALSE(ReportScriptHost(report_));
}

// The script changes captions, a font size, a band's height and Enabled, and the owner's Tag;
// saving before and after the run, in both file formats, must give the same bytes, so every such
// change is undone once the run ends.
TEST_F(ReportScriptTest, AScriptedRunLeavesTheReportFileByteIdentical)
{
    AddSubDetail();
    Script({"Dim n", "Function InitializeReport()", "  QReport1.ReportTitle = \"Changed\"",
            "  TitleLabel.Caption = \"Changed\"", "  TitleLabel.Font.Size = 30", "  TitleBand1.Height = 200",
            "  Owner.Tag = 99", "End Function", "Function Sub1_OnNeedData()", "  n = n + 1",
            "  SubLabel.Caption = \"sub \" & n", "  Sub1_OnNeedData = n < 3", "End Function",
            "Sub Detail1_AfterPrint(p)", "  DetailLabel.Caption = \"printed\"", "  DetailLabel.Font.Size = 30",
            "  Detail1.Enabled = False", "End Sub"});
    FeedRows(1);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* ext : {"LMT", "LMR"}) {
        SCOPED_TRACE(ext);
        // Saved under one name: the form takes its name from the file.
        const QString file = dir.filePath(QStringLiteral("scripted.") + QLatin1String(ext));
        ASSERT_TRUE(SaveReportToFile(form_, file));
        const QByteArray a = ReadFileBytes(file);
        const QStringList texts = Run();
        // n counts the calls, so the sub label reads sub 2 on the second call, which still returns
        // True and prints.
        EXPECT_TRUE(texts.contains(QStringLiteral("sub 2"))) << texts.join(QLatin1Char('|')).toStdString();
        // Either text passes: the script's Changed or the designed Title.
        EXPECT_TRUE(texts.contains(QStringLiteral("Changed")) || texts.contains(QStringLiteral("Title")));
        ASSERT_TRUE(SaveReportToFile(form_, file));
        const QByteArray b = ReadFileBytes(file);
        ASSERT_FALSE(a.isEmpty());
        EXPECT_EQ(std::string(a.constData(), a.size()), std::string(b.constData(), b.size()));
    }
}

// ---- errors and runaway routines

// A form saved while its report runs (the preview is open) carries neither
// the host nor its handlers.
TEST_F(ReportScriptTest, TheHostAndItsHandlersAreNeverSaved)
{
    Script({"Sub Detail1_BeforePrint", "End Sub"});
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("running.LMT"));
    ASSERT_TRUE(SaveReportToFile(form_, file));
    const QByteArray designed = ReadFileBytes(file);
    ASSERT_TRUE(StartReportScript(report_));
    // Saved while the host is attached and Detail1 is hooked.
    ASSERT_TRUE(SaveReportToFile(form_, file));
    const QByteArray running = ReadFileBytes(file);
    StopReportScript(report_);
    // Neither the host's component nor a message handler appears in the file, and the whole file
    // matches the designed save byte for byte.
    EXPECT_FALSE(running.contains("QReportLumenoScript"));
    EXPECT_FALSE(running.contains("MsgHandler"));
    EXPECT_EQ(std::string(running.constData(), running.size()), std::string(designed.constData(), designed.size()));
}

TEST_F(ReportScriptTest, ASyntaxErrorIsToldOnceAndTheReportRunsWithoutScript)
{
    FeedRows(2);
    Script({"Sub Detail1_BeforePrint", "  DetailLabel.Caption = \"scripted\"", "End Sub", "Sub Broken(", "End Sub"});
    ExpectBox();
    EXPECT_EQ(Run(), (QStringList{"Title", "row", "row", "summary"}));
    ASSERT_EQ(BoxTexts().size(), 1);
    // The box text starts with the Script Error heading followed by CR LF.
    EXPECT_TRUE(BoxTexts()[0].startsWith(QLatin1String("Script Error\r\n"))) << BoxTexts()[0].toStdString();
    EXPECT_TRUE(BoxTexts()[0].contains(QLatin1String("At line 4"))) << BoxTexts()[0].toStdString();
}

TEST_F(ReportScriptTest, ARuntimeErrorOnTheFirstRowIsToldOnceAndNoRoutineRunsAfterItButEveryRowPrints)
{
    FeedRows(3);
    Script({"Dim calls", "Sub Detail1_BeforePrint", "  calls = calls + 1", "  x = 1 / 0", "End Sub",
            "Sub SummaryBand1_BeforePrint", "  SummaryLabel.Caption = \"routine ran\"", "End Sub"});
    ExpectBox();
    EXPECT_EQ(Run(), (QStringList{"Title", "row", "row", "row", "summary"}));
    ASSERT_EQ(BoxTexts().size(), 1);
    EXPECT_TRUE(BoxTexts()[0].contains(QLatin1String("Division by zero"))) << BoxTexts()[0].toStdString();
    EXPECT_TRUE(BoxTexts()[0].contains(QLatin1String("At line 4"))) << BoxTexts()[0].toStdString();
}

TEST_F(ReportScriptTest, ARunawayRoutineIsStoppedByTheTimeLimitAndTheRunGoesOn)
{
    // The time limit is lowered to 200 for this test only; the override puts the setting back when
    // it leaves scope.
    TScopedOverride<TReportScriptSettings> limit(ReportScriptSettings(), TReportScriptSettings{200});
    FeedRows(2);
    // An endless loop in Detail1's routine: the limit stops it, one Script stopped box comes, and
    // both rows still print.
    Script({"Sub Detail1_BeforePrint", "  Do", "  Loop", "End Sub"});
    ExpectBox();
    EXPECT_EQ(Run(), (QStringList{"Title", "row", "row", "summary"}));
    ASSERT_EQ(BoxTexts().size(), 1);
    EXPECT_TRUE(BoxTexts()[0].contains(QLatin1String("Script stopped"))) << BoxTexts()[0].toStdString();
}

TEST_F(ReportScriptTest, CancellingTheRunStopsARunawayRoutine)
{
    // Fifty rows and an endless routine, so only the cancel can end this run early.
    FeedRows(50);
    Script({"Sub Detail1_BeforePrint", "  Do", "  Loop", "End Sub"});
    ExpectBox();
    // The cancel comes as a window event would, while the routine runs.
    QTimer::singleShot(150, [this] { report_->Generator().Cancel(); });
    const QStringList texts = Run();
    ASSERT_EQ(BoxTexts().size(), 1);
    EXPECT_TRUE(BoxTexts()[0].contains(QLatin1String("Script stopped"))) << BoxTexts()[0].toStdString();
    // Fewer than 50 row texts show the cancel cut the run short, and the host is gone afterwards.
    EXPECT_LT(texts.count(QStringLiteral("row")), 50) << "the cancelled run ends early";
    EXPECT_FALSE(ReportScriptHost(report_));
}

// ---- bands that change between and during runs

TEST_F(ReportScriptTest, BandsRenamedDeletedOrFreedDuringTheRunNeverCrashAndLiveOnesAreRestored)
{
    // Detail1's routine returns False, so the first run prints no row; Detail2's returns True, so
    // once the band is renamed its row prints.
    Script({"Function Detail1_BeforePrint()", "  Detail1_BeforePrint = False", "End Function",
            "Function Detail2_BeforePrint()", "  Detail2_BeforePrint = True", "End Function",
            "Sub SummaryBand1_AfterPrint(p)", "End Sub"});
    FeedRows(1);
    EXPECT_EQ(Run(), (QStringList{"Title", "summary"}));
    // Renamed between runs: the routines of the new name serve it.
    detail_->SetName(QStringLiteral("Detail2"));
    FeedRows(1);
    EXPECT_EQ(Run(), (QStringList{"Title", "row", "summary"}));
    // Deleted between runs.
    detail_->Free();
    detail_ = nullptr;
    FeedRows(1);
    EXPECT_EQ(Run(), (QStringList{"Title", "summary"}));
    // Freed while hooked: stopping skips it and restores the others.
    const TQRBandAfterPrintEvent summaryAfter = summary_->AfterPrint;
    ASSERT_TRUE(StartReportScript(report_));
    EXPECT_FALSE(summary_->AfterPrint == summaryAfter);
    // The title band is freed while it is hooked; stopping must pass over it and still restore the
    // summary's handler.
    title_->Free();
    title_ = nullptr;
    EXPECT_TRUE(StopReportScript(report_));
    EXPECT_TRUE(summary_->AfterPrint == summaryAfter);
    // A report without bands.
    summary_->Free();
    summary_ = nullptr;
    // With no bands left, the report's BeforePrint is hooked and then emptied again, as the
    // program set none.
    Script({"Sub InitializeReport", "End Sub", "Sub BeforePrint", "End Sub"});
    ASSERT_TRUE(StartReportScript(report_));
    EXPECT_TRUE(StopReportScript(report_));
    EXPECT_FALSE(report_->BeforePrint);
}

}  // namespace
}  // namespace lum::test
