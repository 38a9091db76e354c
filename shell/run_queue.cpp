/*
 * Runs posted report requests one at a time from the event loop. Post appends to a first-in,
 * first-out queue and schedules at most one queued call of RunPending, which drains the queue,
 * turns each exception into a counted message for the error sink, and calls OnIdle once the queue
 * is empty.
 */
#include "shell/run_queue.h"

#include "framework/core/exceptions.h"

namespace lum {

TReportRunQueue::TReportRunQueue(TRun run, TErrorSink onError)
    : run_(std::move(run)), onError_(std::move(onError))
{
}

TReportRunQueue::~TReportRunQueue() = default;

void TReportRunQueue::Post(const QString& fileName, bool preview)
{
    requests_.push_back({fileName, preview});
    if (scheduled_)
        return;
    scheduled_ = true;
    QMetaObject::invokeMethod(this, [this] { RunPending(); }, Qt::QueuedConnection);
}

void TReportRunQueue::RunPending()
{
    // Cleared first so that a Post made during a run schedules a fresh call; that call returns on
    // running_, and this loop takes the request anyway.
    scheduled_ = false;
    // Called again from inside a run's own event handling: the running
    // call takes the request when its run is over.
    if (running_)
        return;
    while (!requests_.empty()) {
        const TRequest request = requests_.front();
        requests_.pop_front();
        running_ = true;
        bool failed = true;
        QString error;
        try {
            run_(request.fileName, request.preview);
            failed = false;
        } catch (const Exception& e) {
            error = e.Message();
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        } catch (...) {
            error = QStringLiteral("%1: the run failed").arg(request.fileName);
        }
        running_ = false;
        if (failed) {
            ++failures_;
            if (onError_)
                onError_(error);
        }
    }
    if (OnIdle)
        OnIdle();
}

}  // namespace lum
