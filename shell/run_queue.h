// The runs the command line asks for wait here and run one at a time: a
// preview keeps handling events while it is open, and a request that comes
// in meanwhile waits until that run is over.
#pragma once

#include <QObject>
#include <QString>

#include <deque>
#include <functional>

namespace lum {

class TReportRunQueue : public QObject {
public:
    using TRun = std::function<void(const QString& fileName, bool preview)>;
    using TErrorSink = std::function<void(const QString& message)>;

    // run does the work; an error it raises goes to onError and the queue
    // goes on with the next request.
    explicit TReportRunQueue(TRun run, TErrorSink onError = {});
    ~TReportRunQueue() override;

    // Queues a run; it starts from the event loop once the events posted
    // before it were handled and no other run is active.
    void Post(const QString& fileName, bool preview);

    int Pending() const { return static_cast<int>(requests_.size()); }
    bool Running() const { return running_; }
    // Runs that raised so far.
    int Failures() const { return failures_; }

    // Called whenever the queue has run empty.
    std::function<void()> OnIdle;

private:
    struct TRequest {
        QString fileName;
        bool preview;
    };

    void RunPending();

    TRun run_;
    TErrorSink onError_;
    std::deque<TRequest> requests_;
    bool running_ = false;
    bool scheduled_ = false;
    int failures_ = 0;
};

}  // namespace lum
