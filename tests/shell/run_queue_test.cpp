// The run queue: requests wait for the event loop, run in the order they
// came, one at a time even when a run handles events itself, and a failed
// run does not stop the ones after it.
#include "framework/core/exceptions.h"
#include "shell/ui/open_report.h"
#include "shell/run_queue.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <gtest/gtest.h>

namespace lum {
namespace {

void Pump()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

TEST(RunQueue, RunsOneAtATimeInOrderEvenWhileARunHandlesEvents)
{
    QStringList log;
    TReportRunQueue* self = nullptr;
    TReportRunQueue queue([&](const QString& file, bool preview) {
        log << QStringLiteral("start %1 %2").arg(file, preview ? "preview" : "print");
        // A preview keeps the events going while its window is open; a
        // request posted meanwhile must wait.
        if (file == QLatin1String("a")) {
            self->Post(QStringLiteral("c"), false);
            Pump();
            EXPECT_TRUE(self->Running());
        }
        log << QStringLiteral("end %1").arg(file);
    });
    self = &queue;
    int idle = 0;
    queue.OnIdle = [&] { ++idle; };

    queue.Post(QStringLiteral("a"), true);
    queue.Post(QStringLiteral("b"), false);
    EXPECT_TRUE(log.isEmpty()) << "nothing runs before the event loop";
    EXPECT_EQ(queue.Pending(), 2);

    Pump();
    EXPECT_EQ(log, (QStringList{"start a preview", "end a", "start b print", "end b", "start c print", "end c"}));
    EXPECT_EQ(queue.Pending(), 0);
    EXPECT_FALSE(queue.Running());
    EXPECT_EQ(idle, 1);
    EXPECT_EQ(queue.Failures(), 0);
}

TEST(RunQueue, AFailedRunIsReportedAndTheNextStillRuns)
{
    const struct Case {
        const char* sentence;
        std::function<void()> fail;
        QString message;
    } cases[] = {
        {"a program error", [] { throw EShellError(QStringLiteral("x cannot be run")); }, "x cannot be run"},
        {"a standard error", [] { throw std::runtime_error("out of memory"); }, "out of memory"},
        {"an error without a message", [] { throw EShellError(QString()); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        QStringList ran;
        QStringList errors;
        TReportRunQueue queue(
            [&](const QString& file, bool) {
                ran << file;
                if (file == QLatin1String("bad"))
                    c.fail();
            },
            [&](const QString& message) { errors << message; });
        queue.Post(QStringLiteral("bad"), true);
        queue.Post(QStringLiteral("good"), true);
        Pump();
        EXPECT_EQ(ran, (QStringList{"bad", "good"}));
        EXPECT_EQ(errors, QStringList{c.message});
        EXPECT_EQ(queue.Failures(), 1);
        EXPECT_FALSE(queue.Running());
    }
}

}  // namespace
}  // namespace lum
