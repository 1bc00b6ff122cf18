// Writing search pages into a large account: 50 pages of 100 user objects
// (a users/lookup reply each) written as profile rows into `userinfo` and
// `tempsearch` of an account whose `userinfo` already holds 500,000 rows, one
// transaction per page as the searches make it; then the purge that ends
// every search, with `ids` at 200,000 rows. Prints the time per page split
// into parsing (JSON and the row mapping), SQL (the REPLACE statements) and
// the commit, and the purge time.
#include <benchmark/benchmark.h>

#include "account/accountdb.h"
#include "benchsupport.h"
#include "platform/database.h"
#include "platform/jsonnode.h"
#include "platform/transaction.h"
#include "qtbenchmarkmain.h"
#include "search/profilerow.h"
#include "store/datafolder.h"
#include "support/fakeservice_search.h"
#include "support/tempdatadir.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kStoredProfiles = 500000;
constexpr int kIds = 200000;
constexpr int kPages = 50;
constexpr int kPerPage = 100;

using namespace Bench;
using Bench::Clock; // not the program's own Clock

// Existing profiles 1..500,000; `ids` holds 200,000 users, every second one
// already acted on; 2,000 blacklisted users.
void fill(Database &db)
{
    Transaction tx(db);
    SqlStatement profile = db.prepare(QStringLiteral(
        "insert into userinfo (id,screenname,name,imageurl,joined,url,lang,location,description,followers,"
        "friends,updates,listed,protect,verified,lasttweet,lasttweetdate,lastupdated,txnid) "
        "values (?,?,?,'http://pbs.twimg.com/profile_images/1/a_normal.jpg','2010-01-02 03:04:05','','en',"
        "'Somewhere','A description of some length for a stored profile',?,?,?,3,0,0,'last words',"
        "'2019-07-12 10:00:00','2024-01-01 00:00:00','txn')"));
    for (int id = 1; id <= kStoredProfiles; ++id) {
        profile
            .bindAll({id, QStringLiteral("stored%1").arg(id), QStringLiteral("Stored %1").arg(id), id % 1000,
                      id % 500, id % 7000})
            .orThrow();
        profile.exec().orThrow();
        profile.reset().orThrow();
    }
    SqlStatement queued = db.prepare(QStringLiteral("insert into ids (id, txtid, status) values (?, ?, ?)"));
    for (int n = 0; n < kIds; ++n) {
        const int id = 400000 + n; // half of them among the stored profiles and the pages
        queued.bindAll({id, QStringLiteral("q%1").arg(id), n % 2}).orThrow();
        queued.exec().orThrow();
        queued.reset().orThrow();
    }
    SqlStatement black = db.prepare(QStringLiteral("insert into blacklist (txtid, id) values (?, ?)"));
    for (int n = 0; n < 2000; ++n) {
        black.bindAll({QStringLiteral("b%1").arg(n), QString::number(450000 + n * 3)}).orThrow();
        black.exec().orThrow();
        black.reset().orThrow();
    }
    tx.commit().orThrow();
}

// Page p: 100 users, the first half already stored (REPLACE of a stored row),
// the rest new; many of them are in `ids`.
QByteArray page(int p)
{
    std::string body = "[";
    for (int i = 0; i < kPerPage; ++i) {
        const long long id = i < kPerPage / 2 ? 450000 + p * kPerPage + i : 600000 + p * kPerPage + i;
        if (i)
            body += ",";
        body += FakeSearch::userJson(id, "user" + std::to_string(id));
    }
    return QByteArray::fromStdString(body + "]");
}

void BM_SearchPages(benchmark::State &state)
{
    TempDataDir tmp;
    DataFolder::setOverride(tmp.path() + QStringLiteral("/Plumora3"));
    Database db;
    if (!AccountDb::open(db, QStringLiteral("bench")).ok()) {
        state.SkipWithError("the account database could not be made");
        return;
    }
    fill(db);
    std::vector<QByteArray> pages;
    for (int p = 0; p < kPages; ++p)
        pages.push_back(page(p));

    double parseMs = 0, sqlMs = 0, commitMs = 0, purgeMs = 0;
    for (auto _ : state) {
        (void)Profiles::clearSearchResults(db);
        ProfileRowWriter writer(db);
        for (const QByteArray &body : pages) {
            auto start = Clock::now();
            const JsonDocument doc = JsonDocument::parse(body);
            std::vector<SqlParams> rows;
            for (const JsonNode user : doc.root().children()) {
                ProfileRowRead read =
                    ProfileRows::fromUser(user, QStringLiteral("2024-05-06 12:00:00"),
                                          QStringLiteral("abcdefghijklmnopqrstuvwxyz012345"));
                if (read.ok())
                    rows.push_back(std::move(read.values));
            }
            parseMs += msSince(start);

            start = Clock::now();
            Transaction tx(db);
            for (const SqlParams &row : rows)
                writer.write(row, ProfileRowWriter::Tables::UserinfoAndTempsearch).orThrow();
            sqlMs += msSince(start);

            start = Clock::now();
            tx.commit().orThrow();
            commitMs += msSince(start);
        }
        auto start = Clock::now();
        Transaction tx(db);
        Profiles::purgeSearchResults(db).orThrow();
        tx.commit().orThrow();
        purgeMs += msSince(start);
    }
    const double runs = double(state.iterations());
    const auto perPage = [&](double ms) { return ms / runs / kPages; };
    state.counters["parse_ms_per_page"] = perPage(parseMs);
    state.counters["sql_ms_per_page"] = perPage(sqlMs);
    state.counters["commit_ms_per_page"] = perPage(commitMs);
    state.counters["purge_ms"] = purgeMs / runs;
    std::printf("userinfo %lld rows, tempsearch %lld rows left after the purge\n",
                db.scalar(QStringLiteral("select count(*) from userinfo"))->toInt64(),
                db.scalar(QStringLiteral("select count(*) from tempsearch"))->toInt64());
    std::printf("per page: parse %.3f ms, SQL %.3f ms, commit %.3f ms; purge with ids at %d rows: %.3f ms\n",
                perPage(parseMs), perPage(sqlMs), perPage(commitMs), kIds, purgeMs / runs);
    db.close();
    DataFolder::setOverride(QString());
}
BENCHMARK(BM_SearchPages)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

PLUMORA_QT_BENCHMARK_MAIN();
