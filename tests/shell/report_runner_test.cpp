// Running the active design form's report from the main window: every way a
// run can end (a veto, a cancelled dialog, a failing engine) leaves the form
// as it was, the design form's lock and data sets are used as it lends
// them, windows on top step back for the preview, the busy flag keeps the
// commands to one run, and posted runs wait for the run in progress.
#include "document/dataset_adapters.h"
#include "document/report_file.h"
#include "document/report_form.h"
#include "document/run_data_sets.h"
#include "framework/core/application.h"
#include "framework/data/data_set.h"
#include "framework/system/top_most.h"
#include "shell/report_runner.h"
#include "tests/document/support/run_test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWindow>

namespace lum::test {
namespace {

// The customer rows the fixture's database is made with; the band test expects names from this
// list in the preview.
const QStringList kCompanies = {"Alfa", "Bravo", "Charlie"};

// A design form's part in a run, written to the log as it is used.
class TLoggedHost : public TRunFormHost {
public:
    // log_ refers to the fixture's log, so every host call lands in the order the runner makes it.
    TLoggedHost(TComponent* form, QStringList& log) : form_(form), log_(log) {}
    void IncLockCount() override
    {
        // lock is public so the page log and the after-run checks can read the update-lock depth,
        // which must be back at 0 after every run.
        ++lock;
        log_ << QStringLiteral("lock");
    }
    void DecLockCount() override
    {
        --lock;
        log_ << QStringLiteral("unlock");
    }
    void OpenDataSets() override
    {
        log_ << QStringLiteral("open");
        // The data sets are really opened and closed, so Customers(form_)->Active() shows whether
        // the run closed them again.
        OpenAllDataSets(form_);
    }
    void CloseDataSets() override
    {
        log_ << QStringLiteral("close");
        CloseAllDataSets(form_);
    }
    void ClearParams() override { log_ << QStringLiteral("clear"); }

    int lock = 0;

private:
    TComponent* form_;
    QStringList& log_;
};

// Asks for every data set to be shown before a run, so the data-set view seam is reached.
class TShownInfo : public TLumBDEDataSetInfo {
public:
    bool ShowBeforeRun(TDataSet*) override { return true; }
};

class ReportRunnerTest : public RunTest {
public:
    void SetUp() override
    {
        RunTest::SetUp();
        MakeDatabase(kCompanies);
        // All run settings off: no printer dialog is asked for unless a case turns a setting on.
        ReportRunSettings() = {false, false, false};
        form_ = NewCustomerForm();
        report_ = FindFormReport(form_);
        host_ = std::make_unique<TLoggedHost>(form_, log_);
        // The runner gets the active form from the first callback, null when active_ is false, and
        // the host for a form from the second.
        runner_ = std::make_unique<TReportRunner>([this] { return active_ ? form_ : nullptr; },
                                                  [this](TComponent*) { return host_.get(); });
        // The start hook logs and returns allow_; false vetoes the run.
        ReportStartHook() = [this](TQReport*) {
            log_ << QStringLiteral("start");
            return allow_;
        };
        ReportStopHook() = [this](TQReport*) { log_ << QStringLiteral("stop"); };
        // What the run looks like from inside, once per page made.
        report_->OnStartPage = TNotifyEvent::FromFunction([this](TObject*) {
            log_ << QStringLiteral("page on-top-lowered=%1 lock=%2").arg(TopMostLevel()).arg(host_->lock);
            if (duringPage_)
                duringPage_();
        });
    }
    void TearDown() override
    {
        // The runner goes before the base fixture tears down what it runs on.
        runner_.reset();
        RunTest::TearDown();
    }

    TScriptedUiServices& User() { return Ui(); }

    // Lets posted runs go.
    void RunEvents()
    {
        // Events are pumped at least once, then until no run is pending or running; the 10-second
        // cap makes a stuck run fail the checks instead of hanging.
        QElapsedTimer timer;
        timer.start();
        do
            QCoreApplication::processEvents();
        while ((runner_->PendingRuns() > 0 || runner_->Running()) && timer.elapsed() < 10000);
    }

    TLumReportForm* form_ = nullptr;
    TQReport* report_ = nullptr;
    QStringList log_;
    std::unique_ptr<TLoggedHost> host_;
    std::unique_ptr<TReportRunner> runner_;
    bool active_ = true;
    bool allow_ = true;
    std::function<void()> duringPage_;
};

TEST_F(ReportRunnerTest, EveryWayARunEndsResetsTheFormAndOnlyAnAllowedRunHearsTheStopHook)
{
    // A preview lowers windows on top and takes no lock; a print takes the lock and lowers
    // nothing.
    const QString previewPage = QStringLiteral("page on-top-lowered=1 lock=0");
    const QString printPage = QStringLiteral("page on-top-lowered=0 lock=1");
    const struct Case {
        const char* sentence;
        bool preview;
        std::function<void(ReportRunnerTest&)> arrange;
        TRunOutcome outcome;
        QStringList log;
        int previews;
        int prints;
    } cases[] = {
        {"a preview runs every step, windows on top lowered",
         true,
         {},
         TRunOutcome::Done,
         {"start", "open", previewPage, "stop", "clear", "close"},
         1,
         0},
        {"a print holds the form's update lock",
         false,
         {},
         TRunOutcome::Done,
         {"start", "open", "lock", printPage, "unlock", "stop", "clear", "close"},
         0,
         1},
        {"a veto only takes the run's handlers off again",
         true,
         [](ReportRunnerTest& t) { t.allow_ = false; },
         TRunOutcome::Vetoed,
         {"start"},
         0,
         0},
        {"Cancel in the printer dialog ends the run with the stop hook and the reset",
         false,
         [](ReportRunnerTest& t) {
             // QueuePrint(std::nullopt) answers the printer dialog with Cancel, so the run stops
             // before the data sets open.
             ReportRunSettings().setupPrint = true;
             t.User().QueuePrint(std::nullopt);
         },
         TRunOutcome::Cancelled,
         {"start", "stop", "clear", "close"},
         0,
         0},
        {"a preview asks for the printer only when the settings say so",
         true,
         [](ReportRunnerTest& t) {
             ReportRunSettings().setupPrint = true;
             ReportRunSettings().setUpPreview = true;
             t.User().QueuePrint(std::nullopt);
         },
         TRunOutcome::Cancelled,
         {"start", "stop", "clear", "close"},
         0,
         0},
        {"a prompt answered Cancel ends the run before the data opens",
         true,
         [](ReportRunnerTest&) { ReportParamsPrompt() = [](TComponent*) { return false; }; },
         TRunOutcome::Cancelled,
         {"start", "stop", "clear", "close"},
         0,
         0},
        {"Cancel in the data-set view ends the run after the data opened",
         true,
         [](ReportRunnerTest& t) {
             AddDataSetAdapter(std::make_unique<TShownInfo>());
             ReportDataSetView() = [&t](TDataSet* dataSet) {
                 t.log_ << QStringLiteral("view ") + dataSet->Name();
                 return false;
             };
         },
         TRunOutcome::Cancelled,
         {"start", "open", "view Customers", "stop", "clear", "close"},
         0,
         0},
        {"a label report runs through the label seam",
         true,
         [](ReportRunnerTest& t) {
             // The label flag with other bits still counts as a label report.
             t.report_->SetTag(kTagLabelReport | 2);
             ReportLabelRun() = [&t](TQReport*, const std::function<void()>& generate) {
                 t.log_ << QStringLiteral("label");
                 generate();
             };
         },
         TRunOutcome::Done,
         {"start", "open", "label", previewPage, "stop", "clear", "close"},
         1,
         0},
        {"a label report prints under the lock too",
         false,
         [](ReportRunnerTest& t) {
             t.report_->SetTag(kTagLabelReport);
             ReportLabelRun() = [&t](TQReport*, const std::function<void()>& generate) {
                 t.log_ << QStringLiteral("label");
                 generate();
             };
         },
         TRunOutcome::Done,
         {"start", "open", "label", "lock", printPage, "unlock", "stop", "clear", "close"},
         0,
         1},
        {"any other report does not take the label seam",
         true,
         [](ReportRunnerTest& t) {
             // A tag without the label flag leaves the seam uncalled, so "label" never reaches the
             // log.
             t.report_->SetTag(4);
             ReportLabelRun() = [&t](TQReport*, const std::function<void()>&) { t.log_ << QStringLiteral("label"); };
         },
         TRunOutcome::Done,
         {"start", "open", previewPage, "stop", "clear", "close"},
         1,
         0},
    };
    // Each case starts from the same state: hook allowed, tag 0, settings off, and seams and
    // adapters cleared by scoped overrides that are restored at the end of the round.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        log_.clear();
        allow_ = true;
        report_->SetTag(0);
        ReportRunSettings() = {false, false, false};
        TScopedOverride<TReportParamsPrompt> prompt(ReportParamsPrompt(), nullptr);
        TScopedOverride<TReportDataSetView> view(ReportDataSetView(), nullptr);
        TScopedOverride<TReportLabelRun> label(ReportLabelRun(), nullptr);
        TScopedOverride<TDataSetAdapterChain> chain(DataSetAdapters(), {});
        if (c.arrange)
            c.arrange(*this);
        // The tag is read after arrange, so the check compares with what the case set.
        const int tag = report_->Tag();
        const int printedBefore = static_cast<int>(PrintedFiles().size());
        // A window that stays on top must keep that flag after the run, whether it was lowered for
        // a preview or not.
        auto onTop = std::make_unique<QWindow>();
        onTop->setFlags(Qt::Window | Qt::WindowStaysOnTopHint);

        TPreviewCatcher catcher;
        EXPECT_EQ(runner_->RunReport(c.preview), c.outcome);

        EXPECT_EQ(log_, c.log);
        EXPECT_EQ(static_cast<int>(catcher.Previews().size()), c.previews);
        EXPECT_EQ(static_cast<int>(PrintedFiles().size()) - printedBefore, c.prints);
        EXPECT_EQ(report_->Tag(), tag) << "the printer dialog leaves the report's Tag, and so its label flag";
        EXPECT_EQ(host_->lock, 0);
        EXPECT_EQ(TopMostLevel(), 0);
        EXPECT_TRUE(onTop->flags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_FALSE(Customers(form_)->Active());
        // Handlers the run put on the report are taken off again at each end.
        EXPECT_FALSE(report_->BeforePrint.Assigned());
        EXPECT_FALSE(form_->Tag() & kTagAskParams);
        // Every queued answer must have been used, so an unasked dialog fails the case.
        EXPECT_TRUE(Ui().AllAnswersUsed());
    }
}

TEST_F(ReportRunnerTest, AnEngineErrorWhilePrintingResetsTheFormAndClearsTheBusyFlag)
{
    // Throwing from the page handler stands for an engine failure halfway through printing.
    duringPage_ = [] { throw ERunError(QStringLiteral("page refused")); };
    // The error is shown as a message with an error icon; the queued IDOK answers it.
    Ui().QueueMessageResult(IDOK);
    runner_->LumPrintClick();

    EXPECT_FALSE(runner_->Busy());
    EXPECT_EQ(host_->lock, 0) << "the update lock is back to 0";
    // After the throw the run still unlocks, calls the stop hook, clears the parameters and closes
    // the data.
    EXPECT_EQ(
        log_,
        (QStringList{"start", "open", "lock", "page on-top-lowered=0 lock=1", "unlock", "stop", "clear", "close"}));
    EXPECT_FALSE(Customers(form_)->Active());
    ASSERT_EQ(Ui().Messages().size(), 1);
    EXPECT_EQ(Ui().Messages()[0].text, QStringLiteral("page refused"));
    EXPECT_TRUE(Ui().Messages()[0].flags & MB_ICONERROR);

    // The next command runs again.
    duringPage_ = nullptr;
    log_.clear();
    TPreviewCatcher catcher;
    runner_->LumPreviewClick();
    EXPECT_EQ(catcher.Previews().size(), 1u);
    EXPECT_EQ(log_.first(), QStringLiteral("start"));
}

TEST_F(ReportRunnerTest, TheBusyFlagKeepsCommandsToOneRunAndPostedRunsWaitForIt)
{
    bool busyDuring = false;
    // duringPage_ clears itself first, so the posted print's own page does not run it again.
    duringPage_ = [&] {
        duringPage_ = nullptr;
        busyDuring = runner_->Busy();
        // A second command while the preview is open does nothing; a posted
        // run waits until this one is over.
        runner_->LumPreviewClick();
        runner_->LumPrintClick();
        EXPECT_TRUE(runner_->PostMessage(kRunPrintMessage));
        EXPECT_FALSE(runner_->PostMessage(0x404));
        log_ << QStringLiteral("asked");
    };
    TPreviewCatcher catcher;
    const int printedBefore = static_cast<int>(PrintedFiles().size());
    runner_->LumPreviewClick();
    EXPECT_TRUE(busyDuring);
    EXPECT_FALSE(runner_->Busy());
    EXPECT_EQ(catcher.Previews().size(), 1u);
    RunEvents();

    // "asked" comes before "stop": the posted print starts only after the preview's close.
    EXPECT_EQ(log_,
              (QStringList{"start", "open", "page on-top-lowered=1 lock=0", "asked", "stop", "clear", "close", "start",
                           "open", "lock", "page on-top-lowered=0 lock=1", "unlock", "stop", "clear", "close"}));
    EXPECT_EQ(static_cast<int>(PrintedFiles().size()) - printedBefore, 1);

    // A request whose form has gone by the time it would run is dropped.
    log_.clear();
    // The run is posted and the form freed before events run, so the request finds no form and is
    // dropped.
    runner_->PostRun(form_, false);
    form_->Free();
    form_ = nullptr;
    RunEvents();
    EXPECT_TRUE(log_.isEmpty());
    EXPECT_EQ(runner_->PendingRuns(), 0);
}

TEST_F(ReportRunnerTest, WithoutAnActiveFormNothingRuns)
{
    active_ = false;
    // Without an active form the run ends Cancelled without calling the start hook or showing a
    // message.
    EXPECT_EQ(runner_->RunReport(true), TRunOutcome::Cancelled);
    runner_->LumPrintClick();
    EXPECT_TRUE(log_.isEmpty());
    EXPECT_TRUE(Ui().Messages().isEmpty());
}

// A run enables every band for its span; afterwards each is as it was, so
// the next save writes what the user designed.
TEST_F(ReportRunnerTest, EachBandIsEnabledAsBeforeTheRunAndSavedSo)
{
    TQRBand* detail = DetailBand(form_);
    auto* title = dynamic_cast<TQRBand*>(form_->FindComponent(QStringLiteral("TitleBand")));
    ASSERT_NE(title, nullptr);
    // The detail starts disabled, and its hint holds the condition it prints under.
    detail->SetEnabled(false);
    detail->SetHint(QStringLiteral("Customers.Country = 'Germany'"));
    bool detailEnabledDuring = false;
    duringPage_ = [&] {
        // Read during the run: the run enables each band for its span.
        detailEnabledDuring = detail->Enabled();
        // As a script or a condition may do.
        title->SetEnabled(false);
    };
    TPreviewCatcher catcher;
    runner_->LumPreviewClick();
    ASSERT_EQ(catcher.Previews().size(), 1u);
    EXPECT_EQ(catcher.Previews()[0][0], (QStringList{"Alfa", "Charlie"}))
        << "the detail prints during the run, under its condition; the title was disabled before it printed";
    EXPECT_TRUE(detailEnabledDuring);
    EXPECT_FALSE(detail->Enabled());
    EXPECT_TRUE(title->Enabled());

    // Saving and loading again checks that the file holds the designed Enabled flags and no
    // leftover BeforePrint handler.
    const QString file = Path(QStringLiteral("after-run.LMT"));
    ASSERT_TRUE(SaveReportToFile(form_, file));
    auto* reloaded = new TLumReportForm(Application());
    ASSERT_TRUE(LoadReportFromFile(reloaded, file));
    auto* savedDetail = dynamic_cast<TQRBand*>(reloaded->FindComponent(QStringLiteral("DetailBand")));
    auto* savedTitle = dynamic_cast<TQRBand*>(reloaded->FindComponent(QStringLiteral("TitleBand")));
    ASSERT_NE(savedDetail, nullptr);
    ASSERT_NE(savedTitle, nullptr);
    EXPECT_FALSE(savedDetail->Enabled()) << "a band stored disabled stays disabled in the saved file";
    EXPECT_TRUE(savedTitle->Enabled());
    EXPECT_FALSE(savedDetail->BeforePrint.Assigned());
}

}  // namespace
}  // namespace lum::test
