// The run road's seams that this layer fills: the start and stop hooks
// around a run, the data-set view asked only when the data set's adapter
// says so, and the parameter prompt: the sample of a country's orders,
// answered "Spain", shows only Spanish orders.
#include "document/dataset_adapters.h"
#include "document/param_form.h"
#include "document/param_prompt.h"
#include "document/report_hooks.h"
#include "framework/controls/button.h"
#include "framework/controls/edit.h"
#include "framework/data/query.h"
#include "framework/data/session.h"
#include "tests/document/support/run_test_support.h"

namespace lum::test {
namespace {

// Fixture for the run seams: a two-customer database and every flag of the run settings switched
// off, so no case depends on what an earlier test chose.
class RunSeams : public RunTest {
protected:
    void SetUp() override
    {
        RunTest::SetUp();
        MakeDatabase({"Alfa", "Bravo"});
        // All three run settings are set false here; the settings override held by RunTest's state
        // puts the earlier values back when the test ends.
        ReportRunSettings() = {false, false, false};
    }
};

TEST_F(RunSeams, TheDefaultHooksAllowEveryRun)
{
    // The default start hook allows a run even when it is given a null report.
    EXPECT_TRUE(DefaultReportStart(nullptr));
    // Installing the defaults over RunTest's null hooks sends the run through the start and stop
    // calls; the catcher closes the one preview, so the run ends Done.
    TScopedOverride<TReportStartHook> start(ReportStartHook(), &DefaultReportStart);
    TScopedOverride<TReportStopHook> stop(ReportStopHook(), &DefaultReportStop);
    TLumReportForm* form = NewCustomerForm();
    TPreviewCatcher catcher;
    EXPECT_EQ(RunFormReport(form, FindFormReport(form), true), TRunOutcome::Done);
    EXPECT_EQ(catcher.Previews().size(), 1u);
    form->Free();
}

TEST_F(RunSeams, AVetoEndsTheRunWithoutTheStopHookAndAFailureStillStops)
{
    // Each case fixes the start hook's answer and whether the prompt throws, and expects a count
    // of stop-hook calls and of prompts.
    const struct Case {
        const char* sentence;
        bool allow;
        bool fail;  // the prompt raises after the start hook allowed the run
        int stops;
        int prompts;
    } cases[] = {
        {"a vetoing start hook: no prompt, no stop hook", false, false, 0, 0},
        {"an allowed run ends with the stop hook", true, false, 1, 1},
        {"a run that fails after the start still stops", true, true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        TLumReportForm* form = NewCustomerForm();
        TQReport* report = FindFormReport(form);
        int stops = 0;
        int prompts = 0;
        // Both hooks check that they are handed the form's own report.
        TScopedOverride<TReportStartHook> start(ReportStartHook(), [&](TQReport* r) {
            EXPECT_EQ(r, report);
            return c.allow;
        });
        TScopedOverride<TReportStopHook> stop(ReportStopHook(), [&](TQReport* r) {
            EXPECT_EQ(r, report);
            ++stops;
        });
        // The prompt answers false, which the run treats as cancelled, so an allowed run that does
        // not fail ends Cancelled rather than Done.
        TScopedOverride<TReportParamsPrompt> prompt(ReportParamsPrompt(), [&](TComponent*) -> bool {
            ++prompts;
            if (c.fail)
                throw EInvalidOperation(QStringLiteral("the prompt broke"));
            return false;
        });
        // When the prompt throws, the exception leaves RunFormReport, yet the stop hook must still
        // have run once.
        if (c.fail)
            EXPECT_THROW(RunFormReport(form, report, true), EInvalidOperation);
        else
            EXPECT_EQ(RunFormReport(form, report, true), c.allow ? TRunOutcome::Cancelled : TRunOutcome::Vetoed);
        EXPECT_EQ(stops, c.stops);
        EXPECT_EQ(prompts, c.prompts);
        form->Free();
    }
}

// Asks the table adapter's question from a test: every data set is shown.
class TShownInfo : public TLumBDEDataSetInfo {
public:
    // Every data set asks to be shown; the base TLumBDEDataSetInfo serves the other case, where
    // the test expects no view.
    bool ShowBeforeRun(TDataSet*) override { return true; }
};

TEST_F(RunSeams, TheDataSetIsShownBeforeTheRunOnlyWhenItsAdapterSaysSo)
{
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "the adapter asks for the view" : "the adapter does not");
        // The adapter chain is emptied for this case, so only the adapter added next answers; the
        // override gives the program's chain back at the end of each pass.
        TScopedOverride<TDataSetAdapterChain> chain(DataSetAdapters(), {});
        AddDataSetAdapter(shown ? std::make_unique<TShownInfo>() : std::make_unique<TLumBDEDataSetInfo>());
        TLumReportForm* form = NewCustomerForm();
        int views = 0;
        // The view answers false, the Cancel answer: a shown data set ends the run Cancelled with
        // no preview, while an unshown one finishes Done with one preview.
        TScopedOverride<TReportDataSetView> view(ReportDataSetView(), [&](TDataSet* dataSet) {
            ++views;
            EXPECT_EQ(dataSet, Customers(form));
            EXPECT_TRUE(dataSet->Active()) << "shown with its rows";
            return false;  // Cancel
        });
        TPreviewCatcher catcher;
        EXPECT_EQ(RunFormReport(form, FindFormReport(form), true), shown ? TRunOutcome::Cancelled : TRunOutcome::Done);
        EXPECT_EQ(views, shown ? 1 : 0);
        EXPECT_EQ(catcher.Previews().size(), shown ? 0u : 1u);
        form->Free();
    }
}

TEST_F(RunSeams, TheCountrySampleAnsweredSpainShowsOnlySpanishOrders)
{
    // The sample report needs the built sample database, so the test is skipped when its path is
    // empty.
    if (TSession::SampleDatabasePath().isEmpty())
        GTEST_SKIP() << "the sample database is not built (sqlite3 missing)";
    TScopedOverride<TReportParamsPrompt> prompt(ReportParamsPrompt(), &AskReportParams);
    QString asked;
    // The scripted user keeps the value the first edit offers, types Spain and presses OK;
    // answering mrCancel when the first control is no edit ends the run instead of dereferencing
    // null.
    Ui().QueueDialog([&](TCustomForm& form) {
        auto& dialog = dynamic_cast<TfrmParamSet&>(form);
        EXPECT_EQ(dialog.Rows().Count(), 3) << "the country and the date the orders start from";
        auto* edit = dynamic_cast<TEdit*>(dialog.FirstControl());
        if (!edit)
            return int(mrCancel);
        asked = edit->Text();
        edit->SetText(QStringLiteral("Spain"));
        dialog.OkButton()->Click();
        return dialog.ModalResult();
    });
    TPreviewCatcher catcher;
    EXPECT_EQ(RunReportFile(QStringLiteral(LUM_SOURCE_DIR "/samples/orders_of_country.LMT"), true), TRunOutcome::Done);
    EXPECT_EQ(asked, QStringLiteral("Denmark")) << "the stored value is offered";
    ASSERT_EQ(catcher.Previews().size(), 1u);
    // Madrid is counted on every page of the one preview; the expected 200 is the number of
    // Spanish orders in the sample, each shipped to Madrid.
    int madrid = 0;
    QStringList all;
    for (const QStringList& page : catcher.Previews()[0]) {
        madrid += static_cast<int>(page.count(QStringLiteral("Madrid")));
        all << page;
    }
    EXPECT_TRUE(all.contains(QStringLiteral("Spain")));
    EXPECT_FALSE(all.contains(QStringLiteral("Denmark")));
    EXPECT_FALSE(all.contains(QStringLiteral("Århus"))) << "no Danish order";
    EXPECT_EQ(madrid, 200) << "every Spanish order, each shipped to Madrid";
    // No message box came up, and the queued parameter dialog was used.
    EXPECT_TRUE(Ui().Messages().isEmpty());
    EXPECT_TRUE(Ui().AllAnswersUsed());
}

// Pressing Cancel in the parameter dialog ends the run Cancelled before any preview is shown.
TEST_F(RunSeams, TheCountrySampleCancelledInThePromptShowsNothing)
{
    if (TSession::SampleDatabasePath().isEmpty())
        GTEST_SKIP() << "the sample database is not built (sqlite3 missing)";
    TScopedOverride<TReportParamsPrompt> prompt(ReportParamsPrompt(), &AskReportParams);
    Ui().QueueDialog([](TCustomForm& form) {
        dynamic_cast<TfrmParamSet&>(form).CancelButton()->Click();
        return form.ModalResult();
    });
    TPreviewCatcher catcher;
    EXPECT_EQ(RunReportFile(QStringLiteral(LUM_SOURCE_DIR "/samples/orders_of_country.LMT"), true),
              TRunOutcome::Cancelled);
    EXPECT_TRUE(catcher.Previews().empty());
}

}  // namespace
}  // namespace lum::test
