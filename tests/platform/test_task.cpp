#include "platform/mycurl.h"
#include "platform/task.h"
#include "platform/uibridge.h"
#include "support/fakeservice.h"
#include "support/waitbound.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

namespace {
// Runs the GUI thread's event loop until `done` holds or a generous bound passes.
bool processUntil(const std::function<bool()> &done)
{
    const auto deadline = std::chrono::steady_clock::now() + waitBound(10s);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// A few more turns of the event loop, for results that must not arrive.
void settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
} // namespace

TEST(Task, ResultsReachDoneOnTheGuiThread)
{
    TaskList tasks;
    QThread *gui = QThread::currentThread();
    std::atomic<QThread *> workThread{nullptr};
    QString value;
    bool onGui = false;
    bool voidDone = false;
    const std::uint64_t g = tasks.start(
        QStringLiteral("value"), nullptr,
        [&](Task &) {
            workThread = QThread::currentThread();
            return QStringLiteral("result");
        },
        [&](QString v) {
            value = v;
            onGui = QThread::currentThread() == gui;
        });
    EXPECT_EQ(tasks.generation(QStringLiteral("value")), g);
    tasks.start(
        QString(), nullptr, [](Task &) {}, [&] { voidDone = true; });
    ASSERT_TRUE(processUntil([&] { return !value.isEmpty() && voidDone; }));
    EXPECT_EQ(value, QStringLiteral("result"));
    EXPECT_TRUE(onGui);
    EXPECT_NE(workThread.load(), gui);
    // Delivered tasks are freed once their threads have ended.
    EXPECT_TRUE(processUntil([&] {
        tasks.joinEnded();
        return tasks.allEnded();
    }));
}

TEST(Task, ResultsThatArriveTooLateAreDropped)
{
    TaskList tasks;
    QStringList delivered;
    std::atomic_bool release{false};
    auto held = [&](const QString &name) {
        return [&release, name](Task &) {
            while (!release)
                QThread::msleep(2);
            return name;
        };
    };
    auto record = [&](QString v) { delivered << v; };

    // Overtaken: a newer request under the same slot wins, whichever ends first.
    const std::uint64_t first =
        tasks.start(QStringLiteral("trends"), nullptr, held(QStringLiteral("old")), record);
    const std::uint64_t second =
        tasks.start(QStringLiteral("trends"), nullptr, held(QStringLiteral("new")), record);
    EXPECT_GT(second, first);
    EXPECT_EQ(tasks.generation(QStringLiteral("trends")), second);
    // Another slot is not overtaken by either.
    tasks.start(QStringLiteral("other"), nullptr, held(QStringLiteral("other")), record);
    // The context closed (a window the user closed meanwhile).
    auto window = std::make_unique<QObject>();
    tasks.start(QStringLiteral("closed"), window.get(), held(QStringLiteral("closed")), record);
    window.reset();
    // Stopped on request.
    tasks.start(QStringLiteral("stopped"), nullptr, held(QStringLiteral("stopped")), record);
    tasks.stop(QStringLiteral("stopped"));
    // An empty name (a caller whose slot is not set yet) names no task: the
    // unnamed ones go on and deliver.
    tasks.start(QString(), nullptr, held(QStringLiteral("unnamed")), record);
    tasks.stop(QString());

    release = true;
    ASSERT_TRUE(processUntil([&] { return tasks.allEnded(); }));
    settle();
    delivered.sort();
    EXPECT_EQ(delivered,
              (QStringList{QStringLiteral("new"), QStringLiteral("other"), QStringLiteral("unnamed")}));
}

TEST(Task, AnExceptionReachesTheReporterAndDeliversNothing)
{
    QStringList reports;
    WorkerThread::setErrorReporter([&](const QString &name, const QString &what) {
        UiBridge::post([&reports, line = name + QStringLiteral(": ") + what] { reports << line; });
    });
    TaskList tasks;
    bool done = false;
    tasks.start(
        QStringLiteral("upload"), nullptr, [](Task &) -> int { throw std::runtime_error("disk full"); },
        [&](int) { done = true; });
    ASSERT_TRUE(processUntil([&] { return !reports.isEmpty(); }));
    WorkerThread::setErrorReporter(nullptr);
    EXPECT_EQ(reports, QStringList{QStringLiteral("task upload: disk full")});
    EXPECT_TRUE(processUntil([&] {
        tasks.joinEnded();
        return tasks.allEnded();
    }));
    settle();
    EXPECT_FALSE(done);
}

TEST(Task, StopAbortsAStalledTransferAndTheTaskEnds)
{
    FakeService fake;
    FakeReply reply;
    reply.stall = true;
    fake.on("GET", "/stall", reply);
    const QString url = fake.baseUrl() + QStringLiteral("/stall");

    std::atomic_int rc{-1};
    bool done = false;
    {
        TaskList tasks;
        tasks.start(
            QStringLiteral("pin"), nullptr,
            [url, &rc](Task &) {
                MyCURL t;
                t.setOptionURL(url);
                rc = t.Perform();
                return rc.load();
            },
            [&](int) { done = true; });
        ASSERT_TRUE(fake.waitForRequests(1, 5s));
        EXPECT_EQ(tasks.running(), 1);

        tasks.stopAll(); // never blocks
        ASSERT_TRUE(processUntil([&] { return tasks.allEnded(); })) << "the transfer did not stop";
        EXPECT_EQ(rc.load(), CURLE_ABORTED_BY_CALLBACK);
        tasks.joinEnded();
    }
    settle();
    EXPECT_FALSE(done); // a stopped task delivers nothing

    // The list's destruction stops and joins a task still in its transfer.
    fake.clearRequests();
    rc = -1;
    {
        TaskList tasks;
        tasks.start(
            QString(), nullptr,
            [url, &rc](Task &) {
                MyCURL t;
                t.setOptionURL(url);
                rc = t.Perform();
            },
            [] {});
        ASSERT_TRUE(fake.waitForRequests(1, 5s));
    }
    EXPECT_EQ(rc.load(), CURLE_ABORTED_BY_CALLBACK);
}

namespace {
// Held at its thread's exit (after the work, after Ended) until `leave` is set.
std::atomic_bool g_leave{false};
struct LingerAtExit
{
    ~LingerAtExit()
    {
        while (!g_leave)
            std::this_thread::sleep_for(1ms);
    }
};
} // namespace

TEST(Task, AThreadStillLeavingIsFreedOnceItHasLeftWithoutTheGuiThreadWaitingForIt)
{
    g_leave = false;
    // Only lets a blocked joinEnded() return (so that a fault fails the test
    // instead of hanging it); the checks below run well before it fires.
    std::thread watchdog([] {
        for (int i = 0; i < 3000 && !g_leave; ++i)
            std::this_thread::sleep_for(10ms);
        g_leave = true;
    });
    TaskList tasks;
    bool done = false;
    tasks.start(
        QString(), nullptr,
        [](Task &) {
            thread_local LingerAtExit linger;
            (void)linger;
        },
        [&] { done = true; });
    ASSERT_TRUE(processUntil([&] { return done && tasks.allEnded(); }));
    tasks.joinEnded();
    settle();
    EXPECT_FALSE(g_leave.load()) << "the GUI thread waited for a thread that was still leaving";
    EXPECT_EQ(tasks.count(), 1);

    g_leave = true;
    EXPECT_TRUE(processUntil([&] { return tasks.count() == 0; }))
        << "the task was not freed once it had left";
    watchdog.join();
}
