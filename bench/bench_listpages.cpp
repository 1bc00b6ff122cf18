// The list pages of a large account in the real main window: an account with
// 100,000 followers, 100,000 friends (20,000 of them mutual) and 100,000
// search results, opened in the program's main window with its real pages.
// Three rounds, each opening the Followers, Friends, Follow Back, Not
// Following Back and Search Results pages as the side panel does; per page
// the time until the first screenful shows and until the list is complete
// ("ready"), and the longest gap between two ticks of a 0 ms timer on the GUI
// thread meanwhile ("GUI gap"). Then each of the eight orders on the
// Followers list (the time until the list shows the new order and the GUI
// gap), and switches Followers <-> Friends (the GUI gap of each switch and
// its reload). For comparison, in the same run: a plain read of the same
// rows (sqlite3_step over the page's statement on a fresh keyed connection,
// every column read as text) and the gap of a bare window left alone for a
// second. Prints every figure and the medians of the rounds.
//
// BM_ListsOpenedAndSorted: Followers, Friends and Follow Back List opened one
// after the other, each sorted by every order, with the longest GUI step.
#include <benchmark/benchmark.h>

#include "benchsupport.h"
#include "benchwindow.h"
#include "listfill.h"

#include "account/accountdb.h"
#include "account/accountreader.h"
#include "account/peoplelists.h"
#include "account/unfollowcandidates.h"
#include "lists/userlistview.h"
#include "pages/mainview.h"
#include "pages/navigation.h"
#include "pages/pageregistry.h"
#include "pages/searchresults.h"
#include "platform/database.h"
#include "platform/transaction.h"
#include "platform/widgets/pagepanel.h"
#include "store/datafolder.h"
#include "store/globaldb.h"
#include "support/tempdatadir.h"
#include "text/catalogue.h"

#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 3;
const QString kLogin = QStringLiteral("bench");

using namespace Bench;
using Bench::Clock; // not the program's own Clock

// --- the window

// The GUI gap while `start` runs and until `until` holds; false in `ok`
// when `until` did not come within `timeoutMs`.
double gapUntil(const std::function<void()> &start, const std::function<bool()> &until, bool &ok,
                int timeoutMs = 60000)
{
    return guiGapUntil(start, until, &ok, timeoutMs);
}

// The gap of a bare window of the same kind as the main window, left alone
// for `ms`.
double bareWindowGap(int ms)
{
    QMainWindow bare;
    bare.setCentralWidget(new QTableWidget(10, 5, &bare));
    bare.resize(800, 530);
    bare.show();
    QElapsedTimer t;
    t.start();
    bool ok = false;
    return gapUntil(
        {}, [&] { return t.elapsed() >= ms; }, ok);
}

struct PageCase
{
    const char *name;
    int page;             // Nav value
    const char16_t *node; // side-panel caption key; null: shown and loaded directly
    const char *list;     // the list's object name on the page
    QString sql;          // the same rows, for the plain read
};

std::vector<PageCase> pageCases()
{
    const QString cols = QString::fromLatin1(Profiles::kListColumns);
    return {
        {"followers", Nav::Followers, u"Module1.Followers", "blist1",
         QStringLiteral(
             "select userinfo.id, screenname, name, imageurl, joined, url, lang, location, description, "
             "followers, friends, updates, listed, protect, verified, lasttweet, lasttweetdate from "
             "userinfo, followers where followers.status=1 and userinfo.id = followers.id order by "
             "followers.dateadded")},
        {"friends", Nav::Friends, u"Module1.Following", "ulist1",
         QStringLiteral(
             "select userinfo.id, screenname, name, imageurl, joined, url, lang, location, description, "
             "followers, friends, updates, listed, protect, verified, lasttweet, lasttweetdate from "
             "userinfo, following, ids where following.id > 0 and userinfo.id = following.id and "
             "userinfo.id = ids.id order by ids.followdate")},
        {"follow_back", Nav::FollowBackList, u"App.kFollow_Back_List", "blist2",
         QStringLiteral(
             "select %1 from userinfo where id in (select id from followers where status=1 and id not "
             "in (select id from following) and id not in (select id from blacklist where id not null) "
             "and id not in (select id from ids where status != 0 and id is not null))")
             .arg(cols)},
        {"not_following_back", Nav::NotFollowingBack, u"App.kNot_Following_Back", "ulist2",
         // The page's default criteria: only users the program followed.
         QStringLiteral(
             "select %1 from userinfo where id in (select id from following where not exists (select 1 "
             "from followers f where f.id = following.id and f.status = 1) and id not in (select id "
             "from whitelist where id not null) and exists (select 1 from ids i where i.id = "
             "following.id and i.status != 3))")
             .arg(cols)},
        {"search_results", Nav::SearchResults, nullptr, "tlist1",
         QStringLiteral("select %1 from tempsearch").arg(cols)},
    };
}

// Where a load's time goes, on a connection as the pages' one (its opening
// timed too): each page's stale-profile query and its read into packed rows.
void statementTimes()
{
    const auto open = Clock::now();
    AccountReader connection(kLogin);
    (void)connection.use(nullptr, [](Database &) { return DbStatus(); });
    std::printf("reader opened in %.0f ms\n", msSince(open));
    const std::optional<qint64> days = 7;
    const auto time = [&](const char *what, const std::function<DbStatus(Database &)> &work) {
        const auto t = Clock::now();
        const DbStatus st = connection.use(nullptr, work);
        std::printf("  %-34s %7.0f ms%s\n", what, msSince(t), st ? "" : "  (failed)");
    };
    int rows = 0;
    const Profiles::ProfileVisitor count = [&rows](Profiles::PackedProfile &&) { ++rows; };
    for (int pass = 1; pass <= 2; ++pass) {
        std::printf("pass %d (cache %s)\n", pass, pass == 1 ? "cold" : "warm");
        time("followers stale", [&](Database &db) { return PeopleLists::followersStale(db, days).status(); });
        time("followers read", [&](Database &db) { return PeopleLists::readFollowers(db, count); });
        time("friends stale", [&](Database &db) { return PeopleLists::friendsStale(db, days).status(); });
        time("friends read", [&](Database &db) { return PeopleLists::readFriends(db, count); });
        time("follow-back stale",
             [&](Database &db) { return PeopleLists::followBackStale(db, days).status(); });
        time("follow-back read",
             [&](Database &db) { return PeopleLists::readFollowBack(db, nullptr, count); });
        time("follow-back hidden count",
             [&](Database &db) { return PeopleLists::hiddenFollowerCount(db).status(); });
        UnfollowCandidates::Options byProgram;
        byProgram.onlyFollowedByProgram = true;
        time("not-following-back stale", [&](Database &db) {
            return UnfollowCandidates::staleIds(db, UnfollowCandidates::Criterion::NotFollowingBack,
                                                byProgram, QStringLiteral("7"))
                .status();
        });
        time("not-following-back read", [&](Database &db) {
            return UnfollowCandidates::read(db, UnfollowCandidates::Criterion::NotFollowingBack, byProgram,
                                            count);
        });
        time("search results read",
             [&](Database &db) { return PeopleLists::readSearchResults(db, nullptr, count); });
    }
}

void BM_ListPages(benchmark::State &state)
{
    for (auto _ : state) {
        Folder folder;
        if (!makeLargeAccount(state, kLogin))
            return;
        statementTimes();

        Figures fig;
        QStringList told;
        {
            AccountWindow opened;
            if (const QString failed = opened.open(kLogin); !failed.isEmpty()) {
                state.SkipWithError(qPrintable(failed));
                return;
            }
            bool ok = false;
            frmmain &w = opened.window;
            MainViewPage *view = w.mainView();

            // Opens one page as the side panel does and waits for its list.
            const auto openPage = [&](const PageCase &p, const std::string &tag) -> UserListView * {
                Page *page = view->workPages().ensure(p.page);
                auto *list = page->findChild<UserListView *>(QString::fromLatin1(p.list));
                if (!list)
                    return nullptr;
                bool finished = false;
                const QMetaObject::Connection c = QObject::connect(
                    list, &UserListView::loadFinished, [&](const DbStatus &) { finished = true; });
                Clock::time_point t;
                double firstMs = -1;
                const double gap = gapUntil(
                    [&] {
                        t = Clock::now();
                        if (p.node)
                            view->openNodeByKey(QStringView(p.node));
                        else {
                            view->showWorkPage(p.page);
                            page->load();
                        }
                    },
                    [&] {
                        if (firstMs < 0 && list->count() > 0)
                            firstMs = msSince(t);
                        return finished;
                    },
                    ok);
                const double readyMs = msSince(t);
                QObject::disconnect(c);
                fig.add(std::string(p.name) + "_first_screen_ms" + tag, firstMs);
                fig.add(std::string(p.name) + "_ready_ms" + tag, readyMs);
                fig.add(std::string(p.name) + "_gui_gap_ms" + tag, gap);
                fig.add(std::string(p.name) + "_users", list->count());
                std::printf("%-20s ready %7.0f ms (first screen %6.0f ms), %6d users, GUI gap %6.1f ms%s\n",
                            p.name, readyMs, firstMs, list->count(), gap, ok ? "" : "  (timed out)");
                return list;
            };

            const std::vector<PageCase> cases = pageCases();
            for (int round = 0; round < kRounds; ++round) {
                std::printf("round %d\n", round + 1);
                for (const PageCase &p : cases) {
                    if (!openPage(p, "")) {
                        state.SkipWithError("a page has no list");
                        return;
                    }
                    int rows = 0;
                    const double plain = plainRead(kLogin, p.sql, rows);
                    fig.add(std::string(p.name) + "_plain_read_ms", plain);
                    std::printf("%-20s plain read %5.0f ms (%d rows)\n", "", plain, rows);
                }
            }

            // The eight orders on the followers list.
            UserListView *followers = openPage(cases[0], "_before_sorts");
            for (int round = 0; round < kRounds; ++round) {
                for (int order = 1; order < kSortOrderCount; ++order) {
                    // Another order first, so that each sort has work to do.
                    const int other = order == 1 ? 2 : 1;
                    gapUntil([&] { followers->orderMenu()->setCurrentIndex(other); },
                             [&] {
                                 return followers->core().order() == SortOrder(other) &&
                                        !followers->core().sorting();
                             },
                             ok);
                    Clock::time_point t;
                    const double gap = gapUntil(
                        [&] {
                            t = Clock::now();
                            followers->orderMenu()->setCurrentIndex(order);
                        },
                        [&] {
                            return followers->core().order() == SortOrder(order) &&
                                   !followers->core().sorting();
                        },
                        ok);
                    const double ms = msSince(t);
                    fig.add("sort" + std::to_string(order) + "_ms", ms);
                    fig.add("sort" + std::to_string(order) + "_gui_gap_ms", gap);
                    fig.add("sort_gui_gap_ms", gap);
                    std::printf("sort %d: shown after %6.1f ms, GUI gap %6.1f ms\n", order, ms, gap);
                }
            }

            // Followers <-> Friends, each switch reloading its page.
            for (int round = 0; round < kRounds; ++round)
                for (const PageCase *p : {&cases[1], &cases[0]})
                    openPage(*p, "_switch");
            for (const std::string name : {"followers", "friends"})
                for (double gap : fig.values[name + "_gui_gap_ms_switch"])
                    fig.add("switch_gui_gap_ms", gap);
            told = opened.told;
        }
        for (int round = 0; round < kRounds; ++round)
            fig.add("bare_window_gap_ms", bareWindowGap(1000));

        std::printf("\nmedians of %d:\n", kRounds);
        fig.print(state);
        for (const PageCase &p : pageCases()) {
            const double ratio = fig.medianOf(std::string(p.name) + "_ready_ms") /
                                 fig.medianOf(std::string(p.name) + "_plain_read_ms");
            state.counters[std::string(p.name) + "_ready_vs_plain"] = ratio;
            std::printf("  %-40s %9.2f\n", (std::string(p.name) + "_ready_vs_plain").c_str(), ratio);
        }
        if (!told.isEmpty())
            std::printf("messages: %s\n", qPrintable(told.join(QStringLiteral(" | "))));
    }
}

BENCHMARK(BM_ListPages)->Iterations(1)->Unit(benchmark::kSecond);

// The Followers, Friends and Follow Back List pages opened one after the
// other in the real window as the side panel opens them, each list then
// sorted by every order (each after another order, so that every sort has
// work to do); three rounds. Per step (an opening until the list is ready, a
// sort until the list shows it): the longest gap between two ticks of a 0 ms
// timer on the GUI thread and the most processor time the GUI thread spent
// in one such step; then the longest of all. With PLUMORA_BENCH_TRACE set,
// the GUI thread's events of 8 ms or more in each step.
void BM_ListsOpenedAndSorted(benchmark::State &state)
{
    for (auto _ : state) {
        Folder folder;
        if (!makeLargeAccount(state, kLogin))
            return;
        Figures fig;
        AccountWindow opened;
        if (const QString failed = opened.open(kLogin); !failed.isEmpty()) {
            state.SkipWithError(qPrintable(failed));
            return;
        }
        MainViewPage *view = opened.window.mainView();
        std::unique_ptr<EventTrace> trace;
        if (qEnvironmentVariableIsSet("PLUMORA_BENCH_TRACE")) {
            trace = std::make_unique<EventTrace>();
            qApp->installEventFilter(trace.get());
        }
        double longestGap = 0, longestCpu = 0;
        // One step: `start`, then until `until`; its figures under `key`.
        const auto step = [&](const std::string &key, const std::function<void()> &start,
                              const std::function<bool()> &until) {
            bool ok = false;
            double cpu = 0;
            const auto t = Clock::now();
            const double gap = guiGapUntil(start, until, &ok, 120000, &cpu);
            fig.add(key + "_gui_gap_ms", gap);
            fig.add(key + "_gui_cpu_ms", cpu);
            longestGap = std::max(longestGap, gap);
            longestCpu = std::max(longestCpu, cpu);
            std::printf("  %-24s %7.0f ms, GUI gap %5.1f ms, GUI step CPU %5.1f ms%s\n", key.c_str(),
                        msSince(t), gap, cpu, ok ? "" : "  (timed out)");
            if (trace) {
                trace->printSteps(t, 8);
                if (key == "followers_open")
                    trace->printLongestGap();
                trace->entries.clear();
            }
        };
        const std::vector<PageCase> cases = pageCases();
        for (int round = 0; round < kRounds; ++round) {
            std::printf("round %d\n", round + 1);
            for (const PageCase &p : {cases[0], cases[1], cases[2]}) {
                Page *page = view->workPages().ensure(p.page);
                auto *list = page->findChild<UserListView *>(QString::fromLatin1(p.list));
                if (!list) {
                    state.SkipWithError("a page has no list");
                    return;
                }
                bool finished = false;
                const QMetaObject::Connection c = QObject::connect(
                    list, &UserListView::loadFinished, [&](const DbStatus &) { finished = true; });
                step(
                    std::string(p.name) + "_open", [&] { view->openNodeByKey(QStringView(p.node)); },
                    [&] { return finished; });
                QObject::disconnect(c);
                const auto sorted = [list](int o) {
                    return
                        [list, o] { return list->core().order() == SortOrder(o) && !list->core().sorting(); };
                };
                for (int order = 1; order < kSortOrderCount; ++order) {
                    const int other = order == 1 ? 2 : 1;
                    bool ok = false;
                    guiGapUntil([&] { list->orderMenu()->setCurrentIndex(other); }, sorted(other), &ok);
                    if (trace)
                        trace->entries.clear();
                    step(
                        std::string(p.name) + "_sort" + std::to_string(order),
                        [&] { list->orderMenu()->setCurrentIndex(order); }, sorted(order));
                }
            }
        }
        if (trace)
            qApp->removeEventFilter(trace.get());
        std::printf("\nmedians of %d:\n", kRounds);
        fig.print(state);
        state.counters["longest_gui_gap_ms"] = longestGap;
        state.counters["longest_gui_cpu_ms"] = longestCpu;
        std::printf("longest GUI gap of all %.1f ms, longest GUI step CPU %.1f ms\n", longestGap, longestCpu);
        if (!opened.told.isEmpty())
            std::printf("messages: %s\n", qPrintable(opened.told.join(QStringLiteral(" | "))));
    }
}

BENCHMARK(BM_ListsOpenedAndSorted)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

PLUMORA_WIDGETS_BENCHMARK_MAIN();
