#include "platform/cancel.h"
#include "platform/workerthread.h"
#include "support/workerreports.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {
constexpr int kBoundMs = 5000;

// Runs the given body as its run().
class LambdaWorker final : public WorkerThread
{
public:
    explicit LambdaWorker(std::function<void(LambdaWorker &)> body) : m_body(std::move(body)) {}
    ~LambdaWorker() override
    {
        requestStop();
        wait(-1);
    }
    using WorkerThread::SleepEnd;
    using WorkerThread::sleepFor;
    using WorkerThread::sleepMs;
    using WorkerThread::takeServeWake;
    using WorkerThread::takeWake;

protected:
    void run() override { m_body(*this); }

private:
    std::function<void(LambdaWorker &)> m_body;
};

// Polls `cond` until it holds or the generous bound passes.
bool eventually(const std::function<bool()> &cond)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBoundMs);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Collects what reaches the error reporter while a test runs.
class WorkerThreadReporter : public ::testing::Test
{
protected:
    QStringList taken() const { return m_reports.taken(); }

private:
    WorkerReports m_reports;
};

TEST(WorkerThread, WakeCutsALongSleepShort)
{
    std::atomic_int wakes{0};
    LambdaWorker w([&](LambdaWorker &self) {
        while (self.sleepMs(60000))
            ++wakes;
    });
    EXPECT_EQ(w.state(), WorkerThread::State::NotStarted);
    ASSERT_TRUE(w.start());
    EXPECT_FALSE(w.start());
    for (int i = 1; i <= 2; ++i) {
        ASSERT_TRUE(eventually([&] { return w.state() == WorkerThread::State::Sleeping; }));
        w.wake();
        ASSERT_TRUE(eventually([&] { return wakes.load() == i; })) << "wake " << i << " was not seen";
    }
    EXPECT_FALSE(w.wait(0));
    w.requestStop();
    ASSERT_TRUE(w.wait(kBoundMs));
    EXPECT_EQ(w.state(), WorkerThread::State::Ended);
    EXPECT_EQ(wakes.load(), 2);
}

TEST(WorkerThread, WakeBeforeSleepIsNotLost)
{
    std::atomic_bool woken{false};
    std::atomic_bool proceed{false};
    LambdaWorker w([&](LambdaWorker &self) {
        while (!proceed)
            std::this_thread::yield();
        woken = self.sleepMs(60000);
    });
    ASSERT_TRUE(w.start());
    w.wake();
    proceed = true;
    ASSERT_TRUE(w.wait(kBoundMs));
    EXPECT_TRUE(woken.load());
}

// A wake is used up by the sleep it ends, or by the worker taking it when it
// looks at its requests; never left over to end a later sleep. (Wakes made
// while the worker was busy used to stay set and cut the next pause short.)
TEST(WorkerThread, AWakeEndsOneSleepOnly)
{
    using End = LambdaWorker::SleepEnd;
    std::vector<End> ends;
    LambdaWorker w([&](LambdaWorker &self) {
        self.wake(); // made while running: ends the next sleep, and only it
        ends.push_back(self.sleepFor(60000));
        ends.push_back(self.sleepFor(1));
        self.wake(); // taken, as when its request was served
        self.takeWake();
        ends.push_back(self.sleepFor(1));
        self.wakeToServe();
        ends.push_back(self.sleepFor(60000));
        ends.push_back(self.sleepFor(1));
        self.wakeToServe(); // served
        self.takeServeWake();
        ends.push_back(self.sleepFor(1));
        self.wakeToServe(); // both: the wake wins and takes the other along
        self.wake();
        ends.push_back(self.sleepFor(60000));
        ends.push_back(self.sleepFor(1));
        self.wake(); // a sleep of no length leaves it for the next
        ends.push_back(self.sleepFor(0));
        ends.push_back(self.sleepFor(60000));
        self.wake(); // a stop comes before any wake
        self.wakeToServe();
        self.requestStop();
        ends.push_back(self.sleepFor(60000));
    });
    ASSERT_TRUE(w.start());
    ASSERT_TRUE(w.wait(kBoundMs));
    EXPECT_EQ(ends, (std::vector<End>{End::Woken, End::Elapsed, End::Elapsed, End::Serve, End::Elapsed,
                                      End::Elapsed, End::Woken, End::Elapsed, End::Elapsed, End::Woken,
                                      End::Stopped}));
}

TEST(WorkerThread, WakeToServeCutsASleepShort)
{
    std::atomic<int> served{0};
    LambdaWorker w([&](LambdaWorker &self) {
        while (self.sleepFor(60000) == LambdaWorker::SleepEnd::Serve)
            ++served;
    });
    ASSERT_TRUE(w.start());
    for (int i = 1; i <= 2; ++i) {
        ASSERT_TRUE(eventually([&] { return w.state() == WorkerThread::State::Sleeping; }));
        w.wakeToServe();
        ASSERT_TRUE(eventually([&] { return served.load() == i; }));
    }
    w.requestStop();
    ASSERT_TRUE(w.wait(kBoundMs));
    EXPECT_EQ(served.load(), 2);
}

// A stop seen through Cancel::requested() orders what the stopping thread
// wrote before it (the thread-sanitizer run reports a race on `written` when
// the flag is read without acquire order).
TEST(Cancel, AStopSeenOrdersWhatTheStopperWroteBefore)
{
    std::atomic_bool stop{false};
    int written = 0; // plain on purpose
    const Cancel::Scope scope(&stop);
    std::thread stopper([&] {
        written = 1;
        stop = true;
    });
    while (!Cancel::requested())
        std::this_thread::yield();
    EXPECT_EQ(written, 1);
    stopper.join();
}

TEST(WorkerThread, StopEndsSleepAndSetsTheThreadsCancelFlag)
{
    std::atomic_bool sleepResult{true};
    std::atomic_bool cancelSeen{false};
    std::atomic<const std::atomic_bool *> flag{nullptr};
    LambdaWorker w([&](LambdaWorker &self) {
        flag = Cancel::currentFlag();
        EXPECT_FALSE(Cancel::requested());
        sleepResult = self.sleepMs(60000);
        cancelSeen = Cancel::requested();
        EXPECT_FALSE(self.sleepMs(60000)); // every later sleep ends at once
    });
    ASSERT_TRUE(w.start());
    ASSERT_TRUE(eventually([&] { return w.state() == WorkerThread::State::Sleeping; }));
    EXPECT_EQ(flag.load(), &w.stopFlag());
    w.requestStop();
    EXPECT_TRUE(w.stopRequested());
    ASSERT_TRUE(w.wait(kBoundMs));
    EXPECT_EQ(w.state(), WorkerThread::State::Ended);
    EXPECT_FALSE(sleepResult.load());
    EXPECT_TRUE(cancelSeen.load());
    EXPECT_EQ(Cancel::currentFlag(), nullptr); // this thread's flag is untouched

    // An ended worker starts again with its stop flag cleared.
    ASSERT_TRUE(w.start());
    ASSERT_TRUE(eventually([&] { return w.state() == WorkerThread::State::Sleeping; }));
    EXPECT_FALSE(w.stopRequested());
    w.requestStop();
    ASSERT_TRUE(w.wait(kBoundMs));
}

TEST_F(WorkerThreadReporter, ExceptionFromRunReachesTheReporterAndEndsTheThread)
{
    LambdaWorker w([](LambdaWorker &) { throw std::runtime_error("database is gone"); });
    w.setName(QStringLiteral("alice"));
    ASSERT_TRUE(w.start());
    ASSERT_TRUE(w.wait(kBoundMs));
    EXPECT_EQ(w.state(), WorkerThread::State::Ended);
    EXPECT_EQ(taken(), QStringList{QStringLiteral("alice: database is gone")});

    LambdaWorker odd([](LambdaWorker &) { throw 42; });
    odd.setName(QStringLiteral("odd"));
    ASSERT_TRUE(odd.start());
    ASSERT_TRUE(odd.wait(kBoundMs));
    EXPECT_EQ(taken().size(), 2);
    EXPECT_TRUE(taken().value(1).startsWith(QStringLiteral("odd: ")));
}
} // namespace
