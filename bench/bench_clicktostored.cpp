// How long a page's write (a click: a tweet added to the queue) takes from
// the click until it is stored in the account's file, while
// - a worker-like writer holds the file's write lock as a list sync of
//   200,000 ids does: 0.9 s held (touching 2,000 follower rows, so the
//   readers' cached pages go stale), 0.1 s free, over and over;
// - the Followers list of 100,000 users is read on the account's page
//   connection, as a list page loading it does, again 250 ms after each
//   read ended (the user opening list pages one after another).
// Clicks come every 150 ms through AccountSession::write, the path every
// page's write takes; each click's time runs from the write() call until its
// statement returned on the connection. Prints the median and the worst.
#include <benchmark/benchmark.h>

#include "benchsupport.h"
#include "largeaccount.h"
#include "qtbenchmarkmain.h"

#include "account/peoplelists.h"
#include "account/tweetqueue.h"
#include "platform/task.h"
#include "worker/accountsession.h"

#include <QSignalSpy>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Bench::Clock;

constexpr int kClicks = 40;
constexpr int kClickEveryMs = 150;
constexpr int kHoldMs = 900;
constexpr int kFreeMs = 100;
constexpr int kReadPauseMs = 250;
const QString kLogin = QStringLiteral("bench");

// The sync's pattern of the write lock until `running` turns false.
std::thread syncingWorker(std::atomic_bool &running, std::atomic_int &holds)
{
    return std::thread([&running, &holds] {
        Database db;
        if (!AccountDb::openConnection(db, kLogin))
            return;
        qint64 first = Bench::kFirstFollower;
        while (running) {
            if (!db.exec(QStringLiteral("begin immediate")))
                continue;
            SqlStatement touch =
                db.prepare(QStringLiteral("update followers set status = 1 where id between ? and ?"));
            (void)touch.bindAll({first, first + 1999});
            (void)touch.exec();
            first = first + 2000 >= Bench::kFirstFollower + Bench::kFollowers ? Bench::kFirstFollower
                                                                              : first + 2000;
            std::this_thread::sleep_for(std::chrono::milliseconds(kHoldMs));
            (void)db.exec(QStringLiteral("commit"));
            ++holds;
            std::this_thread::sleep_for(std::chrono::milliseconds(kFreeMs));
        }
    });
}

// The Followers list read whole, again and again, on the reader.
std::thread listLoads(const std::shared_ptr<AccountReader> &pages, std::atomic_bool &running,
                      std::atomic_int &loads)
{
    return std::thread([pages, &running, &loads] {
        while (running) {
            (void)pages->use(nullptr, [&](Database &db) {
                int rows = 0;
                const DbStatus st =
                    PeopleLists::readFollowers(db, [&rows](Profiles::PackedProfile &&) { ++rows; });
                (void)PeopleLists::followersStale(db, std::nullopt);
                return st;
            });
            ++loads;
            std::this_thread::sleep_for(std::chrono::milliseconds(kReadPauseMs));
        }
    });
}

void BM_ClickToStored(benchmark::State &state)
{
    for (auto _ : state) {
        Bench::Folder folder;
        if (!Bench::makeLargeAccount(state, kLogin))
            return;
        TaskList tasks;
        AccountSession session(kLogin, nullptr, tasks);
        {
            QSignalSpy ready(&session, &AccountSession::ready);
            session.open();
            if (!ready.wait(30000)) {
                state.SkipWithError("the account could not be opened");
                return;
            }
        }
        std::atomic_bool running{true};
        std::atomic_int holds{0};
        std::atomic_int loads{0};
        std::thread worker = syncingWorker(running, holds);
        std::thread reader = listLoads(session.reader(), running, loads);
        // Let both get going: the first hold and the first read are on.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));

        std::mutex lock;
        std::vector<double> stored(kClicks, -1);
        int failed = 0;
        int answered = 0;
        int clicked = 0;
        QTimer clicks;
        clicks.setInterval(kClickEveryMs);
        QObject::connect(&clicks, &QTimer::timeout, [&] {
            const int n = clicked++;
            if (clicked == kClicks)
                clicks.stop();
            const Clock::time_point at = Clock::now();
            const bool queued = session.write(
                [&, n, at](Database &db) {
                    const DbStatus st = TweetQueue::add(db, QStringLiteral("click %1").arg(n));
                    const std::lock_guard guard(lock);
                    stored[size_t(n)] = Bench::msSince(at);
                    return st;
                },
                nullptr,
                [&](const DbStatus &st) {
                    ++answered;
                    if (!st)
                        ++failed;
                });
            if (!queued) {
                ++answered;
                ++failed;
            }
        });
        bool ok = false;
        Bench::guiGapUntil([&] { clicks.start(); }, [&] { return answered == kClicks; }, &ok, 180000);
        running = false;
        worker.join();
        reader.join();
        std::vector<double> times;
        for (double t : stored)
            if (t >= 0)
                times.push_back(t);
        const double worst = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
        std::printf("clicks %d, stored %zu, failed %d%s; lock held %d times, list read %d times\n", kClicks,
                    times.size(), failed, ok ? "" : " (timed out)", holds.load(), loads.load());
        std::printf("click to stored: median %.0f ms, worst %.0f ms\n", Bench::median(times), worst);
        state.counters["median_ms"] = Bench::median(times);
        state.counters["worst_ms"] = worst;
        // The session's connections close before the folder goes.
        while (session.writing())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

BENCHMARK(BM_ClickToStored)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

PLUMORA_QT_BENCHMARK_MAIN();
