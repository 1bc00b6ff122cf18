// Switching between many open accounts in the program's real main window:
// 50 accounts (2 and 5 for comparison), each with its worker running (without
// actions, so nothing reaches the network) and a few rows in its proxy list,
// tweet queue and settings; every work page built once, then each account
// opened once so its session is open. With `live` (the third argument) every
// worker logs in to the fake service on 127.0.0.1 with its access token and
// syncs its follower and friend lists (3,000 and 1,000 ids, with the
// profiles) before the rounds, and during the rounds each round asks the next
// account in turn to sync them again; the jobs do nothing, so the queued
// tweets stay as they are (it also prints how many requests the fake service
// served during the rounds). Then rounds of switches to a random
// other account, as the overview's Open User does (frmmain::openAccount),
// each followed by 50-200 ms of the window's own work, with the page that
// the round shows (the main view's first page, Account Settings or Tweets)
// chosen in turn.
// For each round: the longest gap between two ticks of a 0 ms timer on the
// GUI thread from the switch to the end of the round ("GUI gap"), and the
// time of the openAccount call itself; the same longest step in the GUI
// thread's own processor time (on a loaded machine the wall time of a step
// also holds the time the thread waited for a processor). Prints the longest, the 95th
// percentile and the median of each, how many rounds had a gap over 16 ms,
// and the process's resident memory and threads with all accounts open.
// The process paints as the program does (setUpPainting). With
// PLUMORA_BENCH_TRACE set, a round whose longest step is over 16 ms (or
// over 8 ms of processor time) prints the events that ran in that step.
#include <benchmark/benchmark.h>

#include "benchsupport.h"
#include "benchwindow.h"
#include "listfill.h"

#include "account/accountdb.h"
#include "account/accountsettings.h"
#include "account/proxies.h"
#include "pages/mainview.h"
#include "pages/navigation.h"
#include "pages/pageregistry.h"
#include "platform/sqlitememory.h"
#include "platform/transaction.h"
#include "store/globaldb.h"
#include "support/syncingservice.h"
#include "text/catalogue.h"

#include <QApplication>
#include <QFile>
#include <QThread>

#include <sqlcipher/sqlite3.h>

#include <cstdio>
#include <malloc.h>
#include <random>
#include <string>
#include <time.h>
#include <vector>

namespace {

using namespace Bench;
using Bench::Clock; // not the program's own Clock

// The value of a line of /proc/self/status ("VmRSS:", "Threads:"), 0 when absent.
long statusValue(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray wanted(key);
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(wanted))
            return line.mid(wanted.size()).trimmed().split(' ').first().toLong();
    return 0;
}

QString loginOf(int i)
{
    return QStringLiteral("acct%1").arg(i, 2, 10, QLatin1Char('0'));
}

// The accounts acct01.., each with the new-account settings, 20 proxies and
// 20 queued tweets. With `service`, each one logs in to it when its worker
// starts, all at once (no stagger).
bool makeAccounts(int count, SyncingService *service)
{
    GlobalDb global;
    if (global.openDB(GlobalDb::defaultPath(), DataFolder::encryptionKey()) != GlobalDb::OpenResult::Ok)
        return false;
    if (service && (!SyncingService::saveConsumer(global) ||
                    !global
                         .saveSettings({{QStringLiteral("logindelaymin"), QStringLiteral("0")},
                                        {QStringLiteral("logindelaymax"), QStringLiteral("0")}})
                         .ok()))
        return false;
    for (int i = 1; i <= count; ++i) {
        const QString login = loginOf(i);
        if (!global.addAccount(login))
            return false;
        Database db;
        if (!AccountDb::open(db, login).ok())
            return false;
        AccountSettings store;
        if (!store.writeDefaultsIfFew(db))
            return false;
        if (service) {
            service->addAccount(login, i);
            if (!store.saveSettings(db, SyncingService::loginSettings(login)))
                return false;
        }
        QList<ProxyEntry> proxies;
        for (int p = 0; p < 20; ++p)
            proxies.append(ProxyEntry{QStringLiteral("10.0.%1.%2").arg(i).arg(p), QStringLiteral("8080"),
                                      QString(), QString(), true});
        if (!Proxies::addAll(db, proxies))
            return false;
        Transaction tx(db);
        for (int t = 0; t < 20; ++t)
            if (!db.exec(QStringLiteral("insert into updatestosend (message) values (?)"),
                         {QStringLiteral("tweet %1 of %2").arg(t).arg(login)}))
                return false;
        if (!tx.commit())
            return false;
    }
    return true;
}

// With PLUMORA_BENCH_TRACE set: every event the GUI thread delivers, with
// the wall and processor time until the next one began, so that a long step
// can be told apart by what ran in it (an event's own time includes the
// events it sent on up to the first of them, and after the last one what
// followed it outside any event).
class EventTrace final : public QObject
{
public:
    struct Entry
    {
        Clock::time_point at;
        double cpuMs;
        QString what;
    };
    std::vector<Entry> entries;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (QThread::currentThread() != thread())
            return false;
        // An object without a name is told by its parent's class (the probe
        // is a timer without parent).
        QString name = watched->objectName();
        if (name.isEmpty() && watched->parent())
            name = QLatin1Char('<') + QString::fromLatin1(watched->parent()->metaObject()->className()) +
                   QLatin1Char('>');
        entries.push_back({Clock::now(), threadCpuMs(),
                           QString::fromLatin1(watched->metaObject()->className()) + QLatin1Char('/') + name +
                               QLatin1Char(' ') + QString::number(int(event->type()))});
        return false;
    }
    // The events between `from` and `to` in the order they ran, each with its
    // wall and processor time, those of 0.5 ms or more in either.
    void print(Clock::time_point from, Clock::time_point to) const
    {
        for (size_t i = 0; i + 1 < entries.size(); ++i) {
            if (entries[i].at < from || entries[i].at >= to)
                continue;
            const double ms =
                std::chrono::duration<double, std::milli>(entries[i + 1].at - entries[i].at).count();
            const double cpu = entries[i + 1].cpuMs - entries[i].cpuMs;
            if (ms >= 0.5 || cpu >= 0.5)
                std::printf("    %6.1f ms (processor %5.1f ms)  %s\n", ms, cpu, qPrintable(entries[i].what));
        }
    }
};

// The longest step of a round: its length in wall and processor time, and
// where it began and ended.
struct Step
{
    double ms = 0;
    double cpuMs = 0;
    Clock::time_point from, to;
};

// guiGapUntil() that also gives the longest step in the GUI thread's own
// processor time (`cpuMs`): on a loaded machine a step's wall time holds the
// time the thread waited for a processor, its processor time does not.
// `wall` and `cpu` are the longest step by each measure.
void gapsUntil(const std::function<void()> &start, const std::function<bool()> &until, Step &wall, Step &cpu)
{
    wall = Step{};
    cpu = Step{};
    Clock::time_point at = Clock::now();
    double cpuAt = threadCpuMs();
    QEventLoop loop;
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        const double cpuNow = threadCpuMs();
        const Step step{std::chrono::duration<double, std::milli>(now - at).count(), cpuNow - cpuAt, at, now};
        if (step.ms > wall.ms)
            wall = step;
        if (step.cpuMs > cpu.cpuMs)
            cpu = step;
        at = now;
        cpuAt = cpuNow;
        if (until())
            loop.quit();
    });
    probe.start();
    QTimer::singleShot(0, &loop, start);
    loop.exec();
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

void BM_Switching(benchmark::State &state)
{
    const int accounts = int(state.range(0));
    const int rounds = int(state.range(1));
    const bool live = state.range(2) != 0;
    for (auto _ : state) {
        Folder folder;
        std::unique_ptr<SyncingService> service;
        if (live)
            service = std::make_unique<SyncingService>(3000, 1000);
        const auto made = Clock::now();
        if (!makeAccounts(accounts, service.get())) {
            state.SkipWithError("the accounts could not be made");
            return;
        }
        std::printf("%d accounts made in %.0f ms\n", accounts, msSince(made));
        setUpPainting(); // as the program does
        const long rssBefore = statusValue("VmRSS:");
        AccountWindow opened;
        if (live)
            opened.actions = [](userthread &worker) { return std::make_unique<SyncOnlyActions>(worker); };
        if (const QString failed = opened.open(loginOf(1)); !failed.isEmpty()) {
            state.SkipWithError(qPrintable(failed));
            return;
        }
        frmmain &w = opened.window;
        MainViewPage *view = w.mainView();
        bool ok = false;
        // Every work page built once (the side panel's nodes), as a user who
        // looked around would have them.
        for (const char16_t *node : {u"Module1.Settings1", u"Module1.Tweets", u"Module1.Followers",
                                     u"Module1.Following", u"App.kBlack_List"})
            guiGapUntil([&] { view->openNodeByKey(QStringView(node)); }, [] { return true; });
        guiGapUntil(
            {}, [] { return false; }, nullptr, 500);
        // Logged in, as running accounts are (a switch to a logged-out one
        // tells so); live, by their own log-in.
        const auto worker = [&](int i) { return opened.program.accounts().find(loginOf(i)); };
        if (!live)
            for (int i = 1; i <= accounts; ++i)
                if (const std::shared_ptr<userthread> each = worker(i))
                    each->isloggedin = true;
        // Each account opened once: its session stays open.
        for (int i = 2; i <= accounts; ++i) {
            const QString login = loginOf(i);
            guiGapUntil([&] { (void)w.openAccount(login); },
                        [&] {
                            AccountSession *s = opened.program.currentAccount().current();
                            return s && s->isReady();
                        },
                        &ok, 60000);
            if (!ok) {
                state.SkipWithError("an account's session did not open");
                return;
            }
        }
        guiGapUntil(
            {}, [] { return false; }, nullptr, 1000);
        if (live) {
            // Every worker logged in and its first sync over.
            const auto synced = Clock::now();
            guiGapUntil(
                {},
                [&] {
                    for (int i = 1; i <= accounts; ++i) {
                        const std::shared_ptr<userthread> each = worker(i);
                        if (!each || !each->isloggedin || !each->listsloaded)
                            return false;
                    }
                    return true;
                },
                &ok, 120000);
            if (!ok) {
                state.SkipWithError("an account did not log in or sync its lists");
                return;
            }
            std::printf("every worker logged in and synced its lists %.0f ms after the last account opened; "
                        "the fake service served %zu requests so far\n",
                        msSince(synced), service->service().requestCount());
        }
        const long rssOpen = statusValue("VmRSS:");
        const long threads = statusValue("Threads:");
        const struct mallinfo2 heap = mallinfo2();
        const double sqliteMiB = double(sqliteMemoryInUse()) / (1 << 20);

        std::unique_ptr<EventTrace> trace;
        if (qEnvironmentVariableIsSet("PLUMORA_BENCH_TRACE")) {
            trace = std::make_unique<EventTrace>();
            qApp->installEventFilter(trace.get());
        }
        std::mt19937 random(43);
        std::vector<double> gaps, cpus, calls;
        int over = 0;
        const size_t requestsBefore = live ? service->service().requestCount() : 0;
        int shown = 1;
        const char16_t *nodes[] = {nullptr, u"Module1.Settings1", u"Module1.Tweets"};
        for (int round = 0; round < rounds; ++round) {
            int next = 1 + int(random() % unsigned(accounts - 1));
            if (next >= shown)
                ++next;
            shown = next;
            const QString login = loginOf(shown);
            const char16_t *node = nodes[round % 3];
            const int spanMs = 50 + int(random() % 151);
            // Live: the next account in turn syncs its lists again.
            if (live)
                (void)opened.program.loadLists(loginOf(1 + round % accounts));
            double callMs = 0;
            QElapsedTimer span;
            if (trace)
                trace->entries.clear();
            Step wall, cpu;
            gapsUntil(
                [&] {
                    span.start();
                    const auto t = Clock::now();
                    (void)w.openAccount(login);
                    if (node)
                        view->openNodeByKey(QStringView(node));
                    callMs = msSince(t);
                },
                [&] { return span.isValid() && span.elapsed() >= spanMs; }, wall, cpu);
            gaps.push_back(wall.ms);
            cpus.push_back(cpu.cpuMs);
            calls.push_back(callMs);
            if (wall.ms > 16)
                ++over;
            // Traced: the longest step by either measure when it is long
            // (half the aim in processor time).
            if (trace && (wall.ms > 16 || cpu.cpuMs > 8)) {
                std::printf("round %d to %s, %s: GUI gap %.1f ms (processor %.1f ms)\n", round,
                            qPrintable(login), node ? qPrintable(QString::fromUtf16(node)) : "main view",
                            wall.ms, wall.cpuMs);
                trace->print(wall.from, wall.to);
                if (cpu.from != wall.from) {
                    std::printf("  its longest step in processor time: %.1f ms (wall %.1f ms)\n", cpu.cpuMs,
                                cpu.ms);
                    trace->print(cpu.from, cpu.to);
                }
            }
        }
        const long rssAfter = statusValue("VmRSS:");
        const size_t requests = live ? service->service().requestCount() - requestsBefore : 0;
        if (live)
            std::printf(
                "the workers synced against the fake service: it served %zu requests during the rounds\n",
                requests);
        std::printf(
            "%d accounts%s, %d rounds: GUI gap longest %.1f ms, p95 %.1f ms, median %.1f ms, %d rounds "
            "over 16 ms; the switch call longest %.1f ms, median %.1f ms\n",
            accounts, live ? " (workers live)" : "", rounds, percentile(gaps, 1.0), percentile(gaps, 0.95),
            median(gaps), over, percentile(calls, 1.0), median(calls));
        std::printf(
            "  the same steps in the GUI thread's processor time: longest %.1f ms, p95 %.1f ms, median "
            "%.1f ms\n",
            percentile(cpus, 1.0), percentile(cpus, 0.95), median(cpus));
        std::printf(
            "resident memory: %.1f MiB before the program, %.1f MiB with every account open, %.1f MiB "
            "after the rounds; %ld threads\n",
            rssBefore / 1024.0, rssOpen / 1024.0, rssAfter / 1024.0, threads);
        std::printf("  with every account open: %.1f MiB of heap in use (%.1f MiB of it SQLite's), %.1f MiB "
                    "free in the heap\n",
                    double(heap.uordblks + heap.hblkhd) / (1 << 20), sqliteMiB,
                    double(heap.fordblks) / (1 << 20));
        if (!opened.told.isEmpty())
            std::printf("told %lld times, first: %s\n", qint64(opened.told.size()),
                        qPrintable(opened.told.first()));
        state.counters["gui_gap_longest_ms"] = percentile(gaps, 1.0);
        state.counters["gui_gap_p95_ms"] = percentile(gaps, 0.95);
        state.counters["gui_gap_median_ms"] = median(gaps);
        state.counters["rounds_over_16ms"] = over;
        state.counters["gui_cpu_longest_ms"] = percentile(cpus, 1.0);
        state.counters["gui_cpu_p95_ms"] = percentile(cpus, 0.95);
        state.counters["switch_call_longest_ms"] = percentile(calls, 1.0);
        state.counters["rss_open_mib"] = rssOpen / 1024.0;
        state.counters["threads"] = double(threads);
        if (live)
            state.counters["service_requests"] = double(requests);
    }
}

BENCHMARK(BM_Switching)
    ->ArgNames({"accounts", "rounds", "live"})
    ->Args({50, 200, 0})
    ->Args({50, 200, 1})
    ->Args({5, 100, 0})
    ->Args({2, 100, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

PLUMORA_WIDGETS_BENCHMARK_MAIN();
