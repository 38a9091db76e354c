/*
 * Runs a design form's report through the shared run road, getting the form from the active-form
 * callback or from the caller, and the host from hostOf_ or from the form itself. The Print and
 * Preview commands go through Command, which uses busy_ to ignore a second command and shows any
 * error. Posted requests wait in posted_ and are run by one queued call to RunPosted. running_
 * counts runs in progress, and a run's end re-schedules the queue, so requests posted during an
 * open preview run only once it closes.
 */
#include "shell/report_runner.h"

#include "document/report_form.h"
#include "engine/model/report.h"
#include "framework/system/ui_services.h"

namespace lum {

TReportRunner::TReportRunner(TActiveForm activeForm, THostOf hostOf)
    : activeForm_(std::move(activeForm)), hostOf_(std::move(hostOf))
{}

TReportRunner::~TReportRunner() = default;

TRunOutcome TReportRunner::RunReport(bool preview)
{
    return RunFormReport(activeForm_ ? activeForm_() : nullptr, preview);
}

TRunOutcome TReportRunner::RunFormReport(TComponent* form, bool preview)
{
    TQReport* report = form ? FindFormReport(form) : nullptr;
    if (!report)
        return TRunOutcome::Cancelled;
    // Without a hostOf_ callback, a form that is not a TRunFormHost gives a null host, and the run
    // takes the plain steps.
    TRunFormHost* host = hostOf_ ? hostOf_(form) : dynamic_cast<TRunFormHost*>(form);
    ++running_;
    // The guard undoes the ++running_ even when the run throws, so a failed run cannot leave the
    // queue blocked.
    struct TRunEnd {
        TReportRunner& runner;
        ~TRunEnd()
        {
            // Requests posted meanwhile go once the run is over, however it ended.
            if (--runner.running_ == 0 && !runner.posted_.empty())
                runner.Schedule();
        }
    } end{*this};
    return lum::RunFormReport(form, report, preview, {}, host);
}

void TReportRunner::Command(bool preview)
{
    if (busy_)
        return;
    busy_ = true;
    // busy_ is cleared on both paths before the error is shown, so the next command can still run
    // after a failure.
    try {
        RunReport(preview);
    } catch (...) {
        busy_ = false;
        ShowCurrentException();
        return;
    }
    busy_ = false;
}

void TReportRunner::LumPrintClick() { Command(false); }

void TReportRunner::LumPreviewClick() { Command(true); }

void TReportRunner::PostRun(TComponent* form, bool preview)
{
    posted_.push_back({form, preview});
    Schedule();
}

bool TReportRunner::PostMessage(int message)
{
    if (message != kRunPrintMessage && message != kRunPreviewMessage)
        return false;
    PostRun(activeForm_ ? activeForm_() : nullptr, message == kRunPreviewMessage);
    return true;
}

void TReportRunner::Schedule()
{
    // Several posts before the event loop turns cost only one queued RunPosted.
    if (scheduled_)
        return;
    scheduled_ = true;
    QMetaObject::invokeMethod(
        this, [this] { RunPosted(); }, Qt::QueuedConnection);
}

void TReportRunner::RunPosted()
{
    // Cleared first, so a post made during the runs below can queue a fresh pass.
    scheduled_ = false;
    // From inside a run's own event handling (an open preview): the run
    // takes the requests up when it is over.
    if (running_ > 0)
        return;
    while (!posted_.empty() && running_ == 0) {
        const TRequest request = posted_.front();
        posted_.pop_front();
        // The request holds a weak reference, so a form freed since the post reads as null here.
        TComponent* form = request.form.Get();
        if (!form)
            continue;
        try {
            RunFormReport(form, request.preview);
        } catch (...) {
            ShowCurrentException();
        }
    }
}

}  // namespace lum
