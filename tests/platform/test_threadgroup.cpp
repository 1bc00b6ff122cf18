#include "platform/cancel.h"
#include "platform/threadgroup.h"
#include "support/workerreports.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {
// A bound that only a hang reaches.
constexpr auto kBound = std::chrono::seconds(10);

// Collects what reaches the worker base's error reporter while a test runs.
class ThreadGroupTest : public ::testing::Test
{
protected:
    QStringList taken() const { return m_reports.taken(); }

private:
    WorkerReports m_reports;
};

// The functions run side by side: each waits until all have begun, which
// they could not if they ran one after another. join() returns once every
// one has ended.
TEST_F(ThreadGroupTest, RunsTheFunctionsSideBySideAndJoinWaitsForAll)
{
    constexpr int kCount = 4;
    std::mutex lock;
    std::condition_variable allBegun;
    int begun = 0;
    std::vector<std::thread::id> ids(kCount);
    std::vector<int> done(kCount, 0);
    ThreadGroup group(QStringLiteral("parts"));
    for (int i = 0; i < kCount; ++i)
        group.start([&, i] {
            std::unique_lock held(lock);
            ++begun;
            allBegun.notify_all();
            if (!allBegun.wait_for(held, kBound, [&] { return begun == kCount; }))
                throw std::runtime_error("the others never began");
            ids[size_t(i)] = std::this_thread::get_id();
            done[size_t(i)] = 1;
        });
    group.join();
    EXPECT_EQ(done, std::vector<int>(kCount, 1));
    for (const std::thread::id &id : ids)
        EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_TRUE(taken().isEmpty());

    // Empty after a join, it starts and joins again.
    std::atomic_bool again{false};
    group.start([&] { again = true; });
    group.join();
    EXPECT_TRUE(again.load());
}

// join() hands the first exception back to its caller and the others to the
// reporter, each under its thread's name; the caller's locals are still
// whole for the functions that ran on.
TEST_F(ThreadGroupTest, JoinRethrowsTheFirstExceptionAndReportsTheRest)
{
    std::atomic_int finished{0};
    ThreadGroup group(QStringLiteral("spare open"));
    group.start([] { throw std::runtime_error("first broke"); });
    group.start([&] { ++finished; });
    group.start([] { throw 42; });
    try {
        group.join();
        ADD_FAILURE() << "join() let the exception go";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "first broke");
    }
    EXPECT_EQ(finished.load(), 1);
    EXPECT_EQ(taken(), QStringList{QStringLiteral("spare open 3: unknown exception")});
}

// Leaving the scope stops the threads (their Cancel flag) and joins them,
// and an exception no join() took goes to the reporter; nothing is lost
// and nothing leaves the destructor.
TEST_F(ThreadGroupTest, TheEndOfTheScopeStopsJoinsAndReports)
{
    std::atomic_bool sawStop{false};
    std::atomic_bool running{false};
    {
        ThreadGroup group(QStringLiteral("split read"));
        group.start([&] {
            running = true;
            const auto deadline = std::chrono::steady_clock::now() + kBound;
            while (!Cancel::requested() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            sawStop = Cancel::requested();
        });
        group.start([] { throw std::runtime_error("part failed"); });
        while (!running)
            std::this_thread::yield();
    }
    EXPECT_TRUE(sawStop.load()) << "the thread was not asked to stop";
    EXPECT_EQ(taken(), QStringList{QStringLiteral("split read 2: part failed")});
}
} // namespace
