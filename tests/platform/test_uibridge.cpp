/*
 * Checks that UiBridge::post runs calls on the GUI thread and keeps the order in which each thread
 * posted them. It also checks that a call tied to a context object is dropped if that object is
 * deleted before the event loop turns. Posted calls run only while processUntil pumps this
 * thread's event loop, so each test posts everything first and then pumps until the expected calls
 * have run.
 */
#include "platform/uibridge.h"
#include "support/waitbound.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace {
// Runs the GUI thread's event loop until `done` holds or a generous bound passes.
bool processUntil(const std::function<bool()> &done)
{
    // The deadline is measured on a steady clock, so a change to the wall clock cannot cut the
    // wait short or stretch it.
    const auto deadline = std::chrono::steady_clock::now() + waitBound(std::chrono::seconds(10));
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // Each turn handles pending events for at most 10 ms before `done` is checked again; the
        // posted calls run inside this call.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

TEST(UiBridge, CallsFromManyThreadsRunOnTheGuiThreadInPostingOrder)
{
    constexpr int kThreads = 3;
    constexpr int kCalls = 500;
    // Touched only by the posted calls, that is on the GUI thread.
    std::vector<std::pair<int, int>> seen;
    int offGuiThread = 0;
    QThread *gui = QThread::currentThread();
    // The test body runs on the thread that counts as the GUI thread, and each poster thread below
    // must not.
    EXPECT_TRUE(UiBridge::isGuiThread());

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            EXPECT_FALSE(UiBridge::isGuiThread());
            for (int i = 0; i < kCalls; ++i) {
                UiBridge::post([&, t, i] {
                    if (QThread::currentThread() != gui)
                        ++offGuiThread;
                    seen.emplace_back(t, i);
                });
            }
        });
    }
    // All 1500 calls are posted before the loop turns even once, so the queue holds every poster's
    // calls interleaved.
    for (auto &th : threads)
        th.join();
    ASSERT_TRUE(processUntil([&] { return seen.size() == size_t(kThreads * kCalls); })) << seen.size();

    EXPECT_EQ(offGuiThread, 0);
    std::vector<int> next(kThreads, 0);
    // Only the order within one poster is checked, because calls from different threads may
    // interleave in any order.
    for (const auto &[t, i] : seen) {
        EXPECT_EQ(i, next[t]) << "thread " << t << " out of order";
        next[t] = i + 1;
    }
}

TEST(UiBridge, CallWithAGoneContextIsDroppedAndOrderHoldsAcrossContexts)
{
    std::vector<int> seen;
    auto *gone = new QObject;
    QObject kept;
    // The QPointer is captured before the object is deleted, so the bridge gets a pointer that can
    // later be seen as gone.
    std::thread poster([&, target = QPointer<QObject>(gone)] {
        UiBridge::post([&] { seen.push_back(1); });
        UiBridge::post(target, [&] { seen.push_back(2); });
        UiBridge::post(&kept, [&] { seen.push_back(3); });
        UiBridge::post([&] { seen.push_back(4); });
    });
    poster.join();
    UiBridge::post(std::function<void()>()); // an empty call is ignored
    EXPECT_TRUE(seen.empty());               // nothing runs before the event loop turns
    // The object is deleted after the call bound to it was posted but before the loop ran, so call
    // 2 must be dropped while 1, 3 and 4 run in order.
    delete gone;
    ASSERT_TRUE(processUntil([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 4}));
}
} // namespace
