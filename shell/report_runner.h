// Running the report of the active design form from the main window: the
// Print and Preview commands, which the busy flag keeps to one at a time
// while a preview is open, and the runs posted to the main window (print
// 0x401, preview 0x402, as the command line asks them), which do not test
// the flag but wait for a run in progress to end.
//
// A run goes the one run road (RunFormReport): the form out of design state
// with the run's handlers, the start hook, the printer dialog, the
// parameter prompt, the data sets, the data-set view, the label run or the
// report's own preview (windows on top lowered) or print (in the form's
// update lock), the stop hook and the reset. What a design form adds comes
// through TRunFormHost (report_run.h).
#pragma once

#include "document/report_run.h"
#include "framework/core/component.h"

#include <QObject>

#include <deque>
#include <functional>

namespace lum {

class TReportRunner : public QObject {
public:
    // The active design form (nullptr when none) and, for a form, what it
    // lends the run; by default a form that is a TRunFormHost lends itself,
    // any other runs with the run road's plain steps.
    using TActiveForm = std::function<TComponent*()>;
    using THostOf = std::function<TRunFormHost*(TComponent* form)>;
    explicit TReportRunner(TActiveForm activeForm, THostOf hostOf = {});
    ~TReportRunner() override;

    // The Print and Preview commands: nothing while busy; else busy for
    // the span of the run, cleared also when it fails. The run's error is
    // shown to the user.
    void LumPrintClick();
    void LumPreviewClick();
    bool Busy() const { return busy_; }

    // One run of the active design form's report; with no active form, or
    // a form without a report, nothing. The engine's errors pass on after
    // the form is reset.
    TRunOutcome RunReport(bool preview);
    // The same on a given form.
    TRunOutcome RunFormReport(TComponent* form, bool preview);

    // A posted request: runs from the event loop once no run is in
    // progress, one after another; a request whose form has gone by then
    // is dropped. Errors are shown.
    void PostRun(TComponent* form, bool preview);
    // The main window's own messages: 0x401 prints, 0x402 previews the
    // active design form's report. False for any other message.
    bool PostMessage(int message);
    int PendingRuns() const { return static_cast<int>(posted_.size()); }
    bool Running() const { return running_ > 0; }

private:
    struct TRequest {
        TWeak<TComponent> form;
        bool preview;
    };

    void Command(bool preview);
    void Schedule();
    void RunPosted();

    TActiveForm activeForm_;
    THostOf hostOf_;
    bool busy_ = false;
    int running_ = 0;
    bool scheduled_ = false;
    std::deque<TRequest> posted_;
};

// The main window's own run messages.
inline constexpr int kRunPrintMessage = 0x401;
inline constexpr int kRunPreviewMessage = 0x402;

}  // namespace lum
