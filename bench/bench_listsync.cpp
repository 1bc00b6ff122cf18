// The list download of a large account: 1,000,000 follower ids and 100,000
// friend ids served by the fake service in pages of 5,000 (no rate-limit
// waits), synchronised into a fresh account database. Reports the time spent
// writing to the database, the peak memory of the process, and, for
// comparison, the time of a plain insert of the same rows (prepared
// statements, one transaction) into another fresh account database.
#include <benchmark/benchmark.h>

#include "account/accountdb.h"
#include "account/accountsettings.h"
#include "jobs/listsync.h"
#include "platform/database.h"
#include "platform/endpoints.h"
#include "platform/mycurl.h"
#include "platform/transaction.h"
#include "qtbenchmarkmain.h"
#include "service/postingcontext.h"
#include "store/datafolder.h"
#include "support/fakeservice.h"
#include "support/fakeservice_lists.h"
#include "support/tempdatadir.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr size_t kFollowers = 1000000;
constexpr size_t kFriends = 100000;

// Distinct ids in no order, as the service lists them (newest first).
std::vector<long long> makeIds(size_t n, unsigned long long salt)
{
    std::vector<long long> ids(n);
    for (size_t i = 0; i < n; ++i) {
        // An odd multiplier is a bijection modulo 2^40: the ids stay distinct.
        const unsigned long long spread = ((i + salt) * 2654435761ULL) & ((1ULL << 40) - 1);
        ids[i] = 1000000000000000000LL + (long long)spread;
    }
    return ids;
}

std::unique_ptr<MyCURL> unsignedRequest(const QString &method, const QString &url, const QString &params)
{
    auto t = std::make_unique<MyCURL>();
    t->setOptionURL(method == u"POST" ? url : url + QLatin1Char('?') + params);
    if (method == u"POST")
        t->setOptionPostFields(params.toUtf8());
    t->setOptionCustomRequest(method);
    return t;
}

double seconds(std::chrono::nanoseconds ns)
{
    return std::chrono::duration<double>(ns).count();
}

// The same rows the sync writes, inserted one prepared statement per row in
// one transaction.
std::chrono::nanoseconds plainInsert(Database &db, const std::vector<long long> &followers,
                                     const std::vector<long long> &friends, const QString &stamp)
{
    const auto started = std::chrono::steady_clock::now();
    Transaction tx(db);
    SqlStatement follower =
        db.prepare(QStringLiteral("insert into followers (id,status,dateadded) values (?,1,?)"));
    (void)follower.bind(2, stamp);
    for (const long long id : followers) {
        (void)follower.reset();
        (void)follower.bind(1, id);
        (void)follower.exec();
    }
    SqlStatement friendRow = db.prepare(QStringLiteral("insert into following (id) values (?)"));
    SqlStatement idRow =
        db.prepare(QStringLiteral("insert into ids (id,status,followdate,source) values (?,3,?,'N/A')"));
    (void)idRow.bind(2, stamp);
    for (const long long id : friends) {
        (void)friendRow.reset();
        (void)friendRow.bind(1, id);
        (void)friendRow.exec();
        (void)idRow.reset();
        (void)idRow.bind(1, id);
        (void)idRow.exec();
    }
    follower = SqlStatement();
    friendRow = SqlStatement();
    idRow = SqlStatement();
    (void)tx.commit();
    return std::chrono::steady_clock::now() - started;
}

void BM_ListSyncLargeAccount(benchmark::State &state)
{
    const std::vector<long long> followers = makeIds(kFollowers, 0);
    std::vector<long long> friends = makeIds(kFriends / 2, 0);               // friends who follow back
    const std::vector<long long> others = makeIds(kFriends / 2, kFollowers); // and others
    friends.insert(friends.end(), others.begin(), others.end());

    FakeService service;
    FakeLists lists(service);
    FakeListOptions pages;
    pages.pageSize = 5000;
    lists.setFollowers(followers, pages);
    lists.setFriends(friends, pages);
    Endpoints::pointAllAt(service.baseUrl());

    for (auto _ : state) {
        TempDataDir tmp;
        DataFolder::setOverride(tmp.path());
        Database db;
        if (!AccountDb::open(db, QStringLiteral("bench")).ok()) {
            state.SkipWithError("account database could not be made");
            break;
        }
        AccountSettings settings;
        (void)settings.saveSetting(db, QStringLiteral("_dataonlogin"), QStringLiteral("false"));

        PostingContext ctx;
        ctx.login = QStringLiteral("bench");
        ctx.userDB = &db;
        ctx.settings = &settings;
        ctx.request = &unsignedRequest;
        std::atomic_bool followersloaded{false}, followingloaded{false}, listsloaded{false};
        std::atomic<int> followerCount{0}, followingCount{0};
        ListSync::SyncHooks hooks;
        hooks.screenName = QStringLiteral("bench");
        std::chrono::nanoseconds syncDb{0};
        hooks.databaseTime = [&syncDb](std::chrono::nanoseconds ns) { syncDb += ns; };

        const auto started = std::chrono::steady_clock::now();
        ListSync::loadlists(
            ctx, {followersloaded, followingloaded, listsloaded, followerCount, followingCount}, hooks);
        const auto total = std::chrono::steady_clock::now() - started;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        if (followerCount != int(kFollowers) || followingCount != int(kFriends))
            state.SkipWithError("the sync did not store the whole lists");

        // The plain insert, once with the ids in the order the service lists
        // them and once sorted (the best case of a plain insert).
        Database plain;
        (void)AccountDb::openPath(plain, tmp.file(QStringLiteral("plain.pl3")), DataFolder::encryptionKey());
        const auto insert = plainInsert(plain, followers, friends, ctx.stamp());
        plain.close();
        std::vector<long long> sortedFollowers = followers;
        std::vector<long long> sortedFriends = friends;
        std::sort(sortedFollowers.begin(), sortedFollowers.end());
        std::sort(sortedFriends.begin(), sortedFriends.end());
        (void)AccountDb::openPath(plain, tmp.file(QStringLiteral("sorted.pl3")), DataFolder::encryptionKey());
        const auto sortedInsert = plainInsert(plain, sortedFollowers, sortedFriends, ctx.stamp());
        plain.close();

        const double ratio = seconds(syncDb) / seconds(insert);
        const double ratioSorted = seconds(syncDb) / seconds(sortedInsert);
        state.counters["sync_total_s"] = seconds(total);
        state.counters["sync_db_s"] = seconds(syncDb);
        state.counters["plain_insert_s"] = seconds(insert);
        state.counters["plain_insert_sorted_s"] = seconds(sortedInsert);
        state.counters["ratio"] = ratio;
        state.counters["ratio_sorted"] = ratioSorted;
        state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
        std::printf(
            "list sync: %zu followers, %zu friends: total %.2f s, database %.2f s, peak memory %.1f MB\n"
            "plain insert: %.2f s in the service's order (ratio %.2f), %.2f s sorted (ratio %.2f)\n",
            kFollowers, kFriends, seconds(total), seconds(syncDb), double(usage.ru_maxrss) / 1024.0,
            seconds(insert), ratio, seconds(sortedInsert), ratioSorted);
        db.close();
        DataFolder::setOverride(QString());
    }
    Endpoints::reset();
}
BENCHMARK(BM_ListSyncLargeAccount)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

PLUMORA_QT_BENCHMARK_MAIN();
