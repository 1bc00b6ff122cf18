// A user list of 100,000 users from an account database: the fill (the rows
// read into records off the GUI thread and handed to the list in batches),
// each of the eight sorts, and a scroll from the first user to the last, one
// user per step, with pictures on (each shown card looks its picture up in
// the cache); and the making of a list of each role as a page's first open
// makes it, with its first screenful. Prints the time of each step, the
// longest GUI-thread stall while the fill's batches arrive and per scroll
// step, the memory the list's records take and the process's peak memory.
#include <benchmark/benchmark.h>

#include "benchsupport.h"
#include "listfill.h"

#include "account/accountdb.h"
#include "account/profiles.h"
#include "lists/picturefetcher.h"
#include "lists/userlistview.h"
#include "platform/database.h"
#include "platform/transaction.h"
#include "store/datafolder.h"
#include "support/tempdatadir.h"

#include <QComboBox>
#include <QFile>
#include <QScrollBar>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>

namespace {

constexpr int kUsers = 100000;

using namespace Bench;
using Bench::Clock; // not the program's own Clock

double rssMB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

double peakMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// 100,000 profiles with texts of the usual lengths.
bool makeAccount(const QString &login)
{
    Database db;
    if (!AccountDb::open(db, login).ok())
        return false;
    std::mt19937 random(7);
    std::vector<qint64> ids;
    for (int i = 0; i < kUsers; ++i)
        ids.push_back(1000000000000000000LL + qint64(random() % 1000000000000LL) * 1000 + i);
    Transaction tx(db);
    if (!addProfiles(db, "userinfo", ids, random))
        return false;
    return bool(tx.commit());
}

void BM_UserList100k(benchmark::State &state)
{
    for (auto _ : state) {
        TempDataDir dir;
        DataFolder::setOverride(dir.path() + QStringLiteral("/Plumora3"));
        DataFolder::ensure();
        const QString login = QStringLiteral("bench");
        if (!makeAccount(login)) {
            state.SkipWithError("account database could not be made");
            return;
        }
        // The reader alone, for comparison: the key derivation of the opening
        // and the read of every row into packed records, on one thread.
        double openMs = 0, readMs = 0;
        {
            const auto t = Clock::now();
            Database db;
            if (!AccountDb::openConnection(db, login)) {
                state.SkipWithError("account database could not be opened");
                return;
            }
            openMs = msSince(t);
            const auto r = Clock::now();
            std::vector<ItemPtr> items;
            items.reserve(kUsers);
            const auto arena = std::make_shared<MemoryArena>();
            (void)Profiles::readUserinfo(
                db, [&](Profiles::PackedProfile &&row) { items.push_back(makeItem(row, arena)); });
            readMs = msSince(r);
        }
        PictureFetcher fetcher(4);
        auto list = std::make_unique<UserListView>(ListRole::SearchResults);
        list->setPictureFetcher(&fetcher);
        list->resize(575, 468);
        list->show();
        const double rssBefore = rssMB();

        // Fill: the reader runs on the list's loader thread; the GUI thread
        // takes the batches. The longest GUI-thread step is one batch.
        const auto fillStart = Clock::now();
        const double longestBatchMs = fillMeasuringGuiSteps(
            *list, [login](const Profiles::ProfileVisitor &visit, const std::atomic_bool &stop) {
                Database db;
                if (DbStatus st = AccountDb::openConnection(db, login); !st)
                    return st;
                return Profiles::readUserinfo(db, visit, &stop);
            });
        const double fillMs = msSince(fillStart);
        if (list->count() != kUsers) {
            state.SkipWithError("the fill did not deliver every user");
            return;
        }
        qsizetype recordBytes = 0;
        for (const ItemPtr &item : list->core().tidata())
            recordBytes += item->byteSize() + 32; // the shared pointer's control block
        const double rssAfter = rssMB();

        // Sorts, by each order.
        double sortTotal = 0;
        for (int order = 1; order < kSortOrderCount; ++order) {
            const auto t = Clock::now();
            list->orderMenu()->setCurrentIndex(order);
            const double ms = msSince(t);
            sortTotal += ms;
            state.counters[std::string("sort") + std::to_string(order) + "_ms"] = ms;
        }

        // Scroll end to end, one user per step.
        const int maximum = list->scrollBar()->maximum();
        double longestStepMs = 0;
        const auto scrollStart = Clock::now();
        for (int v = 0; v <= maximum; ++v) {
            const auto t = Clock::now();
            list->scrollBar()->setValue(v);
            longestStepMs = std::max(longestStepMs, msSince(t));
        }
        const double scrollMs = msSince(scrollStart);

        state.counters["fill_ms"] = fillMs;
        state.counters["open_ms"] = openMs;
        state.counters["read_100k_ms"] = readMs;
        state.counters["fill_longest_gui_step_ms"] = longestBatchMs;
        state.counters["sort_all_8_ms"] = sortTotal;
        state.counters["scroll_steps"] = maximum + 1;
        state.counters["scroll_total_ms"] = scrollMs;
        state.counters["scroll_step_avg_ms"] = scrollMs / (maximum + 1);
        state.counters["scroll_step_longest_ms"] = longestStepMs;
        state.counters["records_MB"] = double(recordBytes) / (1024.0 * 1024.0);
        state.counters["list_rss_growth_MB"] = rssAfter - rssBefore;
        state.counters["peak_rss_MB"] = peakMB();
        list.reset();
        DataFolder::setOverride(QString());
    }
}

BENCHMARK(BM_UserList100k)->Iterations(1)->Unit(benchmark::kSecond);

// Making a list of each role 468 pixels high, as a page's first open does,
// and filling it with its first screenful of users; medians of 20, in
// milliseconds.
void BM_UserListMade(benchmark::State &state)
{
    const auto role = ListRole(state.range(0));
    std::vector<ItemPtr> firstScreen;
    for (int i = 0; i < UserListView::kFirstBatch; ++i)
        firstScreen.push_back(
            makeItem(itemdata::Columns{QString::number(1000 + i), QStringLiteral("user_%1").arg(i)}));
    for (auto _ : state) {
        std::vector<double> made, filled;
        for (int n = 0; n < 20; ++n) {
            QWidget page;
            page.resize(600, 500);
            page.show();
            auto t = Clock::now();
            auto *list = new UserListView(role, &page);
            list->setGeometry(0, 0, 575, 468);
            made.push_back(msSince(t));
            t = Clock::now();
            list->setRecords(firstScreen);
            filled.push_back(msSince(t));
        }
        state.counters["made_ms"] = median(made);
        state.counters["first_screen_ms"] = median(filled);
    }
}

BENCHMARK(BM_UserListMade)
    ->DenseRange(0, int(ListRole::FollowBackCandidates))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

PLUMORA_WIDGETS_BENCHMARK_MAIN();
