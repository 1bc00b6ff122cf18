// The Followers and Friends pages of a large account: 100,000 followers and
// 100,000 friends (20,000 of them mutual), every profile fresh, followers and
// friends added in an order other than their ids'.
//
// First screen: each page opened as the window opens it, cold and warm; the
// time until the first screenful shows, until the list is complete, and the
// longest GUI-thread step meanwhile; then each of the eight orders on the
// filled list (each after another order, so that every sort has work to do)
// with the longest GUI-thread step per sort. "Cold" is the first opening after
// start: a new session whose reader is open (its keyed open done at
// the session's start) with an empty SQLite cache, and the database file's
// pages dropped from the OS cache (posix_fadvise DONTNEED after a sync), so
// the file is read from the disk.
// "Warm" opens the page again on the same session.
//
// Sorts after a fill: a bare list filled by two statements that give the same
// rows in the same order, one sorting the whole list in SQL ("sorted") and
// one walking the follow-date index ("streamed"), each on a new connection
// and then again on the same one; the longest GUI-thread step of the eight
// sorts after each fill, and how spread out the records lie in memory.
//
// Statements: each statement of the two loads (the head, the stale-profile
// query, the full read) on a new reader, cold and then warm.
//
// Prints every figure and the medians of the rounds.
#include <benchmark/benchmark.h>

#include "benchpages.h"
#include "benchsupport.h"
#include "largeaccount.h"
#include "listfill.h"

#include "account/accountdb.h"
#include "account/accountreader.h"
#include "account/peoplelists.h"
#include "lists/userlistview.h"
#include "pages/followers.h"
#include "pages/friends.h"
#include "platform/database.h"
#include "platform/transaction.h"
#include "store/datafolder.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>

#include <fcntl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace {

constexpr int kRounds = 3;
const QString kLogin = QStringLiteral("bench");

using namespace Bench;
using Bench::Clock; // not the program's own Clock

struct Figures
{
    std::map<std::string, std::vector<double>> values;
    void add(const std::string &key, double v) { values[key].push_back(v); }
};

// Drops the account file's pages from the OS cache (after writing out what
// the cache holds of it), so that its next read comes from the disk.
void dropFromOsCache()
{
    const QString path = AccountDb::filePath(kLogin);
    const QDir folder = QFileInfo(path).dir();
    for (const QString &name :
         folder.entryList({QFileInfo(path).fileName() + QLatin1Char('*')}, QDir::Files)) {
        const int fd = ::open(QFile::encodeName(folder.filePath(name)).constData(), O_RDONLY);
        if (fd < 0)
            continue;
        (void)::fdatasync(fd);
        (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

// The calling thread's CPU time and minor page faults so far.
struct ThreadUse
{
    double cpuMs = 0;
    long faults = 0;
};
ThreadUse threadUse()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return {threadCpuMs(), usage.ru_minflt};
}

// The eight orders on `list`, each after another one; the most CPU time the
// GUI thread spent in one step of any of them.
double sortGaps(UserListView &list, Figures &fig, const std::string &tag)
{
    double longest = 0;
    for (int order = 1; order < kSortOrderCount; ++order) {
        const int other = order == 1 ? 2 : 1;
        bool ok = false;
        const auto settled = [&](int o) {
            return [&list, o] { return list.core().order() == SortOrder(o) && !list.core().sorting(); };
        };
        guiGapUntil([&] { list.orderMenu()->setCurrentIndex(other); }, settled(other), &ok);
        // The longest GUI step, and the most CPU time and page faults the
        // GUI thread itself spent in one step (these two do not count the
        // time the thread waited for a processor on a busy machine).
        double gap = 0, cpu = 0, faults = 0;
        ThreadUse last = threadUse();
        guiGapUntil([&] { list.orderMenu()->setCurrentIndex(order); },
                    [&] {
                        const ThreadUse now = threadUse();
                        cpu = std::max(cpu, now.cpuMs - last.cpuMs);
                        faults = std::max(faults, double(now.faults - last.faults));
                        last = now;
                        return settled(order)();
                    },
                    &ok);
        gap = guiGapUntil([&] { list.orderMenu()->setCurrentIndex(other); }, settled(other), &ok);
        gap = guiGapUntil([&] { list.orderMenu()->setCurrentIndex(order); }, settled(order), &ok);
        fig.add(tag + "_sort_gui_gap_ms", gap);
        fig.add(tag + "_sort_gui_step_cpu_ms", cpu);
        fig.add(tag + "_sort_gui_step_faults", faults);
        longest = std::max(longest, cpu);
    }
    return longest;
}

// How spread out the records lie in memory: the number of 4 KiB pages that
// hold a record (the part a copy of the list's array touches: the shared
// pointer's count), in thousands.
double recordPagesK(const UserListView &list)
{
    std::vector<quintptr> pages;
    pages.reserve(size_t(list.count()));
    for (const ItemPtr &item : list.core().tidata())
        pages.push_back(quintptr(item.get()) >> 12);
    std::sort(pages.begin(), pages.end());
    return double(std::unique(pages.begin(), pages.end()) - pages.begin()) / 1000.0;
}

// The plan SQLite picks for `sql`.
void printPlan(const char *name, const QString &sql)
{
    Database db;
    if (!AccountDb::openConnection(db, kLogin))
        return;
    SqlStatement plan = db.query(QStringLiteral("explain query plan ") + sql);
    std::printf("plan of %s:\n", name);
    while (plan.next())
        std::printf("  %s\n", qPrintable(plan.text(3)));
}

void sortsAfterFill(Figures &fig)
{
    const char *select =
        "select userinfo.id, screenname, name, imageurl, joined, url, lang, location, description, "
        "followers, friends, updates, listed, protect, verified, lasttweet, lasttweetdate";
    const std::vector<std::pair<std::string, QString>> statements{
        {"sorted", QStringLiteral("%1 from userinfo, followers where followers.status=1 and userinfo.id = "
                                  "followers.id order by +followers.dateadded, +followers.id")
                       .arg(QLatin1String(select))},
        {"streamed", QStringLiteral("%1 from followers cross join userinfo where +followers.status=1 and "
                                    "userinfo.id = followers.id order by followers.dateadded, followers.id")
                         .arg(QLatin1String(select))},
    };
    static bool planned = false;
    for (const auto &[name, sql] : statements)
        if (!planned)
            printPlan(name.c_str(), sql);
    planned = true;
    for (const auto &[name, sql] : statements) {
        auto connection = std::make_shared<AccountReader>(kLogin);
        for (const char *pass : {"new_connection", "same_connection"}) {
            UserListView list(ListRole::Followers);
            list.resize(575, 441);
            list.show();
            const double fillGap = fillMeasuringGuiSteps(
                list, [connection, sql](const Profiles::ProfileVisitor &visit, const std::atomic_bool &stop) {
                    return connection->use(&stop, [&](Database &db) {
                        return Profiles::readProfiles(db, sql, {}, visit, &stop);
                    });
                });
            const std::string tag = name + "_" + pass;
            const double span = recordPagesK(list);
            const double longest = sortGaps(list, fig, tag);
            fig.add(tag + "_record_pages_k", span);
            std::printf(
                "%-26s %6d users, fill GUI gap %5.1f ms, records on %5.1fk pages, longest sort GUI step "
                "%5.1f ms\n",
                tag.c_str(), list.count(), fillGap, span, longest);
        }
    }
}

// Opens `page` (its list `list`) and waits for the list; records the figures
// under `tag`.
void openPage(Page &page, UserListView &list, Figures &fig, const std::string &tag)
{
    bool finished = false;
    const QMetaObject::Connection c =
        QObject::connect(&list, &UserListView::loadFinished, [&](const DbStatus &) { finished = true; });
    Clock::time_point t;
    double firstMs = -1;
    bool ok = false;
    const double gap = guiGapUntil(
        [&] {
            t = Clock::now();
            page.load();
        },
        [&] {
            if (firstMs < 0 && list.count() > 0)
                firstMs = msSince(t);
            return finished;
        },
        &ok, 120000);
    const double readyMs = msSince(t);
    QObject::disconnect(c);
    fig.add(tag + "_first_screen_ms", firstMs);
    fig.add(tag + "_ready_ms", readyMs);
    fig.add(tag + "_gui_gap_ms", gap);
    std::printf("%-20s first screen %6.1f ms, ready %6.0f ms, %6d users, GUI gap %5.1f ms%s\n", tag.c_str(),
                firstMs, readyMs, list.count(), gap, ok ? "" : "  (timed out)");
}

template <class P> void pageRound(const char *name, int nav, Figures &fig)
{
    PageBench pages(kLogin);
    if (!pages.open())
        return;
    // The session opened its reader at start; the page comes later.
    (void)pages.session.reader()->use(nullptr, [](Database &) { return DbStatus(); });
    dropFromOsCache();
    P page(pages.setupOf(nav));
    page.resize(Nav::kWorkPanelRect.size());
    page.show();
    UserListView &list = *page.c.userList;
    openPage(page, list, fig, std::string(name) + "_cold");
    openPage(page, list, fig, std::string(name) + "_warm");
    const double longest = sortGaps(list, fig, name);
    std::printf("%-20s longest sort GUI step CPU %5.1f ms\n", name, longest);
}

// Builds the account, runs `round` kRounds times, and prints the medians.
void runRounds(benchmark::State &state, const std::function<void(Figures &)> &round)
{
    for (auto _ : state) {
        Folder folder;
        // Groups of 50 share a date, as a list sync stamps its batch.
        if (!makeLargeAccount(state, kLogin, {.sharedDate = 50, .searchResults = false}))
            return;
        Figures fig;
        for (int r = 0; r < kRounds; ++r) {
            std::printf("round %d\n", r + 1);
            round(fig);
        }
        std::printf("\nmedians of %d rounds:\n", kRounds);
        for (const auto &[key, values] : fig.values) {
            const double m = median(values);
            state.counters[key] = m;
            std::printf("  %-44s %9.1f  (max %.1f)\n", key.c_str(), m,
                        *std::max_element(values.begin(), values.end()));
        }
    }
}

void BM_FirstScreen(benchmark::State &state)
{
    runRounds(state, [](Figures &fig) {
        pageRound<FollowersPage>("followers", Nav::Followers, fig);
        pageRound<FriendsPage>("friends", Nav::Friends, fig);
    });
}

void BM_SortsAfterFill(benchmark::State &state)
{
    runRounds(state, sortsAfterFill);
}

// Where a load's time goes: each statement of the Followers and Friends
// loads on a new reader, cold (the file out of the OS cache) and
// then warm.
void BM_Statements(benchmark::State &state)
{
    runRounds(state, [](Figures &fig) {
        AccountReader connection(kLogin);
        (void)connection.use(nullptr, [](Database &) { return DbStatus(); });
        dropFromOsCache();
        const std::optional<qint64> days = 7;
        int rows = 0;
        const Profiles::ProfileVisitor count = [&rows](Profiles::PackedProfile &&) { ++rows; };
        const auto time = [&](const std::string &what, const std::function<DbStatus(Database &)> &work) {
            rows = 0;
            const auto t = Clock::now();
            const DbStatus st = connection.use(nullptr, work);
            const double ms = msSince(t);
            fig.add(what + "_ms", ms);
            std::printf("  %-28s %8.1f ms %7d rows%s\n", what.c_str(), ms, rows, st ? "" : "  (failed)");
        };
        for (const char *pass : {"cold", "warm"}) {
            const std::string p = pass;
            time("followers_head_" + p,
                 [&](Database &db) { return PeopleLists::readFollowersHead(db, 15, count); });
            time("followers_stale_" + p,
                 [&](Database &db) { return PeopleLists::followersStale(db, days).status(); });
            time("followers_read_" + p, [&](Database &db) { return PeopleLists::readFollowers(db, count); });
            time("friends_head_" + p,
                 [&](Database &db) { return PeopleLists::readFriendsHead(db, 15, count); });
            time("friends_stale_" + p,
                 [&](Database &db) { return PeopleLists::friendsStale(db, days).status(); });
            time("friends_read_" + p, [&](Database &db) { return PeopleLists::readFriends(db, count); });
        }
    });
}

BENCHMARK(BM_Statements)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_FirstScreen)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_SortsAfterFill)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

PLUMORA_WIDGETS_BENCHMARK_MAIN();
