// The people pages on a large account, off the GUI thread as the pages run
// them:
// - the search results' filters over 100,000 results: each criterion alone,
//   each order, and all of them together (one statement each);
// - the follow-back load with 100,000 followers, 50,000 friends, 100,000
//   `ids` rows and 5,000 blacklist rows: the stale-profile query, the
//   candidate list and the hidden count, then the list filled through the
//   user list view, with the longest GUI-thread step while its rows arrive.
// Prints each time.
#include <benchmark/benchmark.h>

#include "benchsupport.h"
#include "listfill.h"

#include "account/accountdb.h"
#include "account/peoplelists.h"
#include "lists/userlistview.h"
#include "platform/database.h"
#include "platform/transaction.h"
#include "store/datafolder.h"
#include "support/tempdatadir.h"

#include <QDateTime>

#include <chrono>
#include <cstdio>
#include <functional>
#include <random>

namespace {

// Sizes of the generated account; makeAccount below derives every id range from them.
constexpr int kResults = 100000;
constexpr int kFollowers = 100000;
constexpr int kFriends = 50000;
constexpr int kIds = 100000;
constexpr int kBlacklist = 5000;

using namespace Bench;
using Bench::Clock; // not the program's own Clock

bool makeAccount(const QString &login)
{
    Database db;
    if (!AccountDb::open(db, login).ok())
        return false;
    // A fixed seed, so each run fills the profiles the same way and the filter timings stay
    // comparable between runs.
    std::mt19937 random(11);
    // One transaction around the whole fill; the early returns leave the function without reaching
    // commit().
    Transaction tx(db);
    if (!addProfiles(db, "tempsearch", idRange(1, kResults), random) ||
        !addProfiles(db, "userinfo", idRange(1000001, kFollowers), random))
        return false;
    // Followers get ids 1000001 through 1100000, the same range the userinfo profiles start from.
    for (int i = 0; i < kFollowers; ++i)
        if (!db.exec(
                QStringLiteral("insert into followers (id, status, dateadded) values (?, 1, '2024-01-01')"),
                {1000001 + i}))
            return false;
    // Half the friends follow back; the other half are not followers.
    for (int i = 0; i < kFriends; ++i)
        if (!db.exec(QStringLiteral("insert into following (id) values (?)"),
                     {1000001 + i * 2 + (i % 2) * 200000}))
            return false;
    // Every third id from 1000001: i = 99999 gives 1299998, and i up to 33333 (about 33,334 rows)
    // falls inside the follower range; status cycles 0, 1, 2, 3.
    for (int i = 0; i < kIds; ++i)
        if (!db.exec(QStringLiteral("insert into ids (id, status) values (?, ?)"), {1000001 + i * 3, i % 4}))
            return false;
    // Blacklist ids are 17 apart and stored as strings: i = 4999 gives 1084984, so all 5,000 lie
    // inside the follower range.
    for (int i = 0; i < kBlacklist; ++i)
        if (!db.exec(QStringLiteral("insert into blacklist (txtid, id) values (?, ?)"),
                     {QStringLiteral("b%1").arg(i), QString::number(1000001 + i * 17)}))
            return false;
    // The account is only usable when this commit succeeds; makeAccount's Database then goes out
    // of scope, and BM_PeoplePages opens its own connection.
    return bool(tx.commit());
}

// Every filter criterion alone, every order, and all criteria together.
std::vector<std::pair<std::string, ResultFilter>> filterCases()
{
    using F = ResultFilter;
    std::vector<std::pair<std::string, F>> out;
    // Each case starts from a default-constructed filter, applies its setter, and is stored by
    // value under its printed name.
    const auto add = [&](std::string name, const std::function<void(F &)> &set) {
        F f;
        set(f);
        out.emplace_back(std::move(name), f);
    };
    // The default filter, the baseline the other cases are compared with.
    add("none", [](F &) {});
    add("followers_range", [](F &f) {
        f.followersMin = 1000;
        f.followersMax = 500000;
    });
    add("friends_range", [](F &f) {
        f.friendsMin = 100;
        f.friendsMax = 4000;
    });
    add("tweets_range", [](F &f) {
        f.updatesMin = 100;
        f.updatesMax = 50000;
    });
    add("per_day", [](F &f) {
        f.perDayMin = 0.5;
        f.perDayMax = 50;
    });
    add("default_image", [](F &f) { f.defaultImage = F::YesNo::No; });
    add("url", [](F &f) { f.hasUrl = F::YesNo::Yes; });
    add("followers_vs_friends", [](F &f) { f.followersVsFriends = F::Compare::Greater; });
    add("hide_private", [](F &f) { f.hidePrivate = true; });
    add("language", [](F &f) { f.lang = QStringLiteral("en"); });
    add("last_tweet", [](F &f) {
        f.lastTweet = F::Compare::Less;
        f.days = 1000;
    });
    // Orders run from 1 through Order::Location by integer value, named order_1, order_2 and so
    // on; the value 0 gets no case of its own.
    for (int order = 1; order <= int(F::Order::Location); ++order)
        add("order_" + std::to_string(order), [order](F &f) { f.order = F::Order(order); });
    // Every criterion above at once, sorted by followers, so a single statement carries all the
    // conditions.
    add("all", [](F &f) {
        f.followersMin = 1000;
        f.followersMax = 500000;
        f.friendsMin = 100;
        f.friendsMax = 4000;
        f.updatesMin = 100;
        f.updatesMax = 50000;
        f.perDayMin = 0.5;
        f.perDayMax = 50;
        f.defaultImage = F::YesNo::No;
        f.hasUrl = F::YesNo::Yes;
        f.followersVsFriends = F::Compare::Greater;
        f.hidePrivate = true;
        f.lang = QStringLiteral("en");
        f.lastTweet = F::Compare::Less;
        f.days = 1000;
        f.order = F::Order::Followers;
    });
    return out;
}

void BM_PeoplePages(benchmark::State &state)
{
    for (auto _ : state) {
        TempDataDir dir;
        // Each iteration gets a fresh temporary data folder, so the account is rebuilt from
        // nothing and no earlier run's rows remain.
        DataFolder::setOverride(dir.path() + QStringLiteral("/Plumora3"));
        DataFolder::ensure();
        const QString login = QStringLiteral("bench");
        const auto build = Clock::now();
        if (!makeAccount(login)) {
            state.SkipWithError("account database could not be made");
            return;
        }
        std::printf("account built in %.0f ms\n", msSince(build));
        Database db;
        // A second connection, separate from the one makeAccount used to build and commit the
        // data.
        if (!AccountDb::openConnection(db, login)) {
            state.SkipWithError("account database could not be opened");
            return;
        }

        // Filters over the results: the statement and every row packed.
        double slowest = 0, total = 0;
        // Each case's time covers running the statement and passing every packed row to the
        // visitor, which only counts it.
        for (const auto &[name, filter] : filterCases()) {
            int rows = 0;
            const auto t = Clock::now();
            const DbStatus st =
                PeopleLists::readSearchResults(db, &filter, [&](Profiles::PackedProfile &&) { ++rows; });
            const double ms = msSince(t);
            // The status is checked only after the timing, so a failing statement still records
            // its time before the run is skipped.
            if (!st) {
                state.SkipWithError("a filter statement failed");
                return;
            }
            std::printf("filter %-22s %7d rows %8.1f ms\n", name.c_str(), rows, ms);
            slowest = std::max(slowest, ms);
            total += ms;
        }
        state.counters["filter_slowest_ms"] = slowest;
        state.counters["filter_all_cases_ms"] = total;

        // The follow-back load's statements, as its task runs them.
        auto t = Clock::now();
        // The three follow-back statements are timed one by one on this thread, in the order the
        // fill's task runs them below.
        const auto stale = PeopleLists::followBackStale(db, 7);
        const double staleMs = msSince(t);
        t = Clock::now();
        int candidates = 0;
        (void)PeopleLists::readFollowBack(db, nullptr, [&](Profiles::PackedProfile &&) { ++candidates; });
        const double readMs = msSince(t);
        t = Clock::now();
        const auto hidden = PeopleLists::hiddenFollowerCount(db);
        const double hiddenMs = msSince(t);
        // Each query's result is printed as -1 when it failed.
        std::printf("follow-back: stale %lld in %.1f ms, %d candidates in %.1f ms, hidden %lld in %.1f ms\n",
                    stale ? qint64(stale->size()) : -1LL, staleMs, candidates, readMs,
                    hidden ? *hidden : -1LL, hiddenMs);

        // The page's fill: a connection of its own and the rows read on a
        // task, handed to the list in batches; the GUI thread's longest step.
        auto list = std::make_unique<UserListView>(ListRole::FollowBackCandidates);
        list->resize(575, 441);
        // The view is shown before the fill, so its rows arrive in a visible widget.
        list->show();
        const auto fillStart = Clock::now();
        // The task opens its own connection and runs stale, hidden, then the list; the first
        // failing status is returned instead, and the stop flag is passed to readFollowBack.
        const double longestMs = fillMeasuringGuiSteps(
            *list, [login](const Profiles::ProfileVisitor &visit, const std::atomic_bool &stop) {
                Database own;
                if (DbStatus st = AccountDb::openConnection(own, login); !st)
                    return st;
                if (auto s = PeopleLists::followBackStale(own, 7); !s)
                    return s.status();
                if (auto h = PeopleLists::hiddenFollowerCount(own); !h)
                    return h.status();
                return PeopleLists::readFollowBack(own, nullptr, visit, &stop);
            });
        // Ready time spans the whole fill, including the task's own connection and its two
        // preliminary queries.
        const double readyMs = msSince(fillStart);
        std::printf("follow-back ready after %.0f ms (%d users); longest GUI step %.1f ms\n", readyMs,
                    list->count(), longestMs);
        state.counters["followback_stale_ms"] = staleMs;
        state.counters["followback_list_ms"] = readMs;
        state.counters["followback_hidden_ms"] = hiddenMs;
        state.counters["followback_ready_ms"] = readyMs;
        state.counters["followback_longest_gui_step_ms"] = longestMs;
        state.counters["followback_users"] = list->count();
        // The view is destroyed before the connection is closed and the folder override is
        // cleared.
        list.reset();
        db.close();
        DataFolder::setOverride(QString());
    }
}

// A single iteration, since each one rebuilds the whole account database first.
BENCHMARK(BM_PeoplePages)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

PLUMORA_WIDGETS_BENCHMARK_MAIN();
