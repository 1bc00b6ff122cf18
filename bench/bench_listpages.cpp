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
#include <benchmark/benchmark.h>

#include "benchsupport.h"
#include "listfill.h"

#include "account/accountdb.h"
#include "account/pageconnection.h"
#include "account/peoplelists.h"
#include "account/unfollowcandidates.h"
#include "lists/userlistview.h"
#include "program/currentaccount.h"
#include "app/app.h"
#include "mainwindow/frmmain.h"
#include "program/program.h"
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
#include "worker/accountsession.h"
#include "worker/userthread.h"
#include "worker/workerservices.h"

#include <sqlcipher/sqlite3.h>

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

constexpr int kFollowers = 100000;
constexpr int kFriends = 100000;
constexpr int kMutual = 20000;
constexpr int kResults = 100000;
constexpr int kRounds = 3;
constexpr qint64 kFirstFollower = 1000001;
constexpr qint64 kFirstOtherFriend = 3000001;
constexpr qint64 kFirstResult = 5000001;
const QString kLogin = QStringLiteral("bench");

using namespace Bench;
using Bench::Clock; // not the program's own Clock

// --- the account

// Followers F1..F100000 (the first 20,000 also friends), friends those and
// 80,000 others, every friend with an `ids` row (followed by the program at
// a date of its own, or already followed), every follower with a profile,
// 100,000 search results; every profile fresh. Followers joined in a
// shuffled order, so the lists' orders do not follow the tables' keys.
bool makeAccount()
{
    GlobalDb global;
    if (global.openDB(GlobalDb::defaultPath(), DataFolder::encryptionKey()) != GlobalDb::OpenResult::Ok ||
        !global.addAccount(kLogin))
        return false;
    Database db;
    if (!AccountDb::open(db, kLogin).ok())
        return false;
    std::mt19937 random(29);
    std::vector<qint64> followers, others, results;
    for (int i = 0; i < kFollowers; ++i)
        followers.push_back(kFirstFollower + i);
    for (int i = 0; i < kFriends - kMutual; ++i)
        others.push_back(kFirstOtherFriend + i);
    for (int i = 0; i < kResults; ++i)
        results.push_back(kFirstResult + i);
    Transaction tx(db);
    if (!addProfiles(db, "userinfo", followers, random) || !addProfiles(db, "userinfo", others, random) ||
        !addProfiles(db, "tempsearch", results, random))
        return false;
    std::vector<qint64> joined = followers;
    std::shuffle(joined.begin(), joined.end(), random);
    SqlStatement follower = db.prepare(QStringLiteral("insert into followers (id, status, dateadded) values (?, 1, ?)"));
    for (size_t i = 0; i < joined.size(); ++i) {
        (void)follower.reset();
        const QString date = QDateTime(QDate(2015, 1, 1), QTime(0, 0)).addSecs(qint64(i) * 600).toString(
            QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!follower.bindAll({joined[i], date}) || !follower.exec())
            return false;
    }
    std::vector<qint64> friends(followers.begin(), followers.begin() + kMutual);
    friends.insert(friends.end(), others.begin(), others.end());
    std::shuffle(friends.begin(), friends.end(), random);
    SqlStatement following = db.prepare(QStringLiteral("insert into following (id) values (?)"));
    SqlStatement idRow = db.prepare(QStringLiteral("insert into ids (id, status, followdate, source) values (?, ?, ?, '')"));
    for (size_t i = 0; i < friends.size(); ++i) {
        const QString date = QDateTime(QDate(2016, 1, 1), QTime(0, 0)).addSecs(qint64(i) * 300).toString(
            QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        (void)following.reset();
        (void)idRow.reset();
        if (!following.bindAll({friends[i]}) || !following.exec() ||
            !idRow.bindAll({friends[i], i % 2 ? 1 : 3, date}) || !idRow.exec())
            return false;
    }
    return bool(tx.commit());
}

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
    return gapUntil({}, [&] { return t.elapsed() >= ms; }, ok);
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
         QStringLiteral("select userinfo.id, screenname, name, imageurl, joined, url, lang, location, description, "
                        "followers, friends, updates, listed, protect, verified, lasttweet, lasttweetdate from "
                        "userinfo, followers where followers.status=1 and userinfo.id = followers.id order by "
                        "followers.dateadded")},
        {"friends", Nav::Friends, u"Module1.Following", "ulist1",
         QStringLiteral("select userinfo.id, screenname, name, imageurl, joined, url, lang, location, description, "
                        "followers, friends, updates, listed, protect, verified, lasttweet, lasttweetdate from "
                        "userinfo, following, ids where following.id > 0 and userinfo.id = following.id and "
                        "userinfo.id = ids.id order by ids.followdate")},
        {"follow_back", Nav::FollowBackList, u"App.kFollow_Back_List", "blist2",
         QStringLiteral("select %1 from userinfo where id in (select id from followers where status=1 and id not "
                        "in (select id from following) and id not in (select id from blacklist where id not null) "
                        "and id not in (select id from ids where status != 0 and id is not null))")
             .arg(cols)},
        {"not_following_back", Nav::NotFollowingBack, u"App.kNot_Following_Back", "ulist2",
         // The page's default criteria: only users the program followed.
         QStringLiteral("select %1 from userinfo where id in (select id from following where not exists (select 1 "
                        "from followers f where f.id = following.id and f.status = 1) and id not in (select id "
                        "from whitelist where id not null) and exists (select 1 from ids i where i.id = "
                        "following.id and i.status != 3))")
             .arg(cols)},
        {"search_results", Nav::SearchResults, nullptr, "tlist1", QStringLiteral("select %1 from tempsearch").arg(cols)},
    };
}

// A plain read: a fresh keyed connection (its opening not counted), the
// statement stepped to its end, every column read as text.
double plainRead(const QString &sql, int &rows)
{
    sqlite3 *raw = nullptr;
    const QByteArray path = AccountDb::filePath(kLogin).toLocal8Bit();
    const QByteArray key = DataFolder::encryptionKey();
    if (sqlite3_open_v2(path.constData(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        sqlite3_key(raw, key.constData(), int(key.size())) != SQLITE_OK ||
        sqlite3_exec(raw, "select count(*) from sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(raw);
        return -1;
    }
    const auto t = Clock::now();
    sqlite3_stmt *st = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(raw, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
        sqlite3_close(raw);
        return -1;
    }
    rows = 0;
    size_t bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < 17; ++c) {
            (void)sqlite3_column_text(st, c);
            bytes += size_t(sqlite3_column_bytes(st, c));
        }
        ++rows;
    }
    sqlite3_finalize(st);
    const double ms = msSince(t);
    sqlite3_close(raw);
    benchmark::DoNotOptimize(bytes);
    return ms;
}

// Where a load's time goes, on a connection as the pages' one (its opening
// timed too): each page's stale-profile query and its read into packed rows.
void statementTimes()
{
    const auto open = Clock::now();
    PageConnection connection(kLogin);
    (void)connection.use(nullptr, [](Database &) { return DbStatus(); });
    std::printf("page connection opened in %.0f ms\n", msSince(open));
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
        time("follow-back stale", [&](Database &db) { return PeopleLists::followBackStale(db, days).status(); });
        time("follow-back read", [&](Database &db) { return PeopleLists::readFollowBack(db, nullptr, count); });
        time("follow-back hidden count",
             [&](Database &db) { return PeopleLists::hiddenFollowerCount(db).status(); });
        UnfollowCandidates::Options byProgram;
        byProgram.onlyFollowedByProgram = true;
        time("not-following-back stale", [&](Database &db) {
            return UnfollowCandidates::staleIds(db, UnfollowCandidates::Criterion::NotFollowingBack, byProgram,
                                                QStringLiteral("7"))
                .status();
        });
        time("not-following-back read", [&](Database &db) {
            return UnfollowCandidates::read(db, UnfollowCandidates::Criterion::NotFollowingBack, byProgram, count);
        });
        time("search results read",
             [&](Database &db) { return PeopleLists::readSearchResults(db, nullptr, count); });
    }
}

struct Figures
{
    std::map<std::string, std::vector<double>> values;
    void add(const std::string &key, double v) { values[key].push_back(v); }
};

void BM_ListPages(benchmark::State &state)
{
    for (auto _ : state) {
        TempDataDir dir;
        DataFolder::setOverride(dir.path() + QStringLiteral("/Plumora3"));
        DataFolder::ensure();
        const auto build = Clock::now();
        if (!makeAccount()) {
            state.SkipWithError("the account could not be made");
            return;
        }
        std::printf("account built in %.0f ms\n", msSince(build));
        statementTimes();

        Figures fig;
        QStringList told;
        {
            Program program;
            frmmain w(program);
            w.setMessages({[](const QString &, const QString &) { return true; },
                           [&told](const QString &text) { told.append(text); }});
            program.setQueueWorkerFactory([] { return std::shared_ptr<WorkerThread>(); });
            program.setActionsFactory([](userthread &) { return std::make_unique<NoAccountActions>(); });
            w.resize(1024, 700);
            w.show();
            openProgram(program, w);
            bool ok = false;
            gapUntil({}, [&] { return !program.isOpening(); }, ok);
            if (!ok || !w.openAccount(kLogin)) {
                state.SkipWithError("the window did not open the account");
                return;
            }
            AccountSession *session = program.currentAccount().current();
            gapUntil({}, [&] { return session && session->isReady(); }, ok);
            if (!ok) {
                state.SkipWithError("the account's session did not open");
                return;
            }
            const std::shared_ptr<userthread> worker = program.accounts().find(kLogin);
            worker->followersloaded = true;
            worker->followingloaded = true;
            MainViewPage *view = w.mainView();

            // Opens one page as the side panel does and waits for its list.
            const auto openPage = [&](const PageCase &p, const std::string &tag) -> UserListView * {
                Page *page = view->workPages().ensure(p.page);
                auto *list = page->findChild<UserListView *>(QString::fromLatin1(p.list));
                if (!list)
                    return nullptr;
                bool finished = false;
                const QMetaObject::Connection c =
                    QObject::connect(list, &UserListView::loadFinished, [&](const DbStatus &) { finished = true; });
                Clock::time_point t;
                double firstMs = -1;
                const double gap = gapUntil(
                    [&] {
                        t = Clock::now();
                        if (p.node)
                            view->openNode(Text::get(QStringView(p.node)));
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
                std::printf("%-20s ready %7.0f ms (first screen %6.0f ms), %6d users, GUI gap %6.1f ms%s\n", p.name,
                            readyMs, firstMs, list->count(), gap, ok ? "" : "  (timed out)");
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
                    const double plain = plainRead(p.sql, rows);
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
                             [&] { return followers->core().order() == SortOrder(other) && !followers->core().sorting(); }, ok);
                    Clock::time_point t;
                    const double gap = gapUntil(
                        [&] {
                            t = Clock::now();
                            followers->orderMenu()->setCurrentIndex(order);
                        },
                        [&] { return followers->core().order() == SortOrder(order) && !followers->core().sorting(); }, ok);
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
        }
        for (int round = 0; round < kRounds; ++round)
            fig.add("bare_window_gap_ms", bareWindowGap(1000));

        std::printf("\nmedians of %d:\n", kRounds);
        for (const auto &[key, values] : fig.values) {
            const double m = median(values);
            state.counters[key] = m;
            std::printf("  %-40s %9.1f\n", key.c_str(), m);
        }
        for (const PageCase &p : pageCases()) {
            const double ratio = median(fig.values[std::string(p.name) + "_ready_ms"]) /
                                 median(fig.values[std::string(p.name) + "_plain_read_ms"]);
            state.counters[std::string(p.name) + "_ready_vs_plain"] = ratio;
            std::printf("  %-40s %9.2f\n", (std::string(p.name) + "_ready_vs_plain").c_str(), ratio);
        }
        if (!told.isEmpty())
            std::printf("messages: %s\n", qPrintable(told.join(QStringLiteral(" | "))));
        DataFolder::setOverride(QString());
    }
}

BENCHMARK(BM_ListPages)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

PLUMORA_WIDGETS_BENCHMARK_MAIN();
