// The eight unfollow loaders over an account with 200,000 followers, 100,000
// friends and 100,000 stored profiles (all fresh, so no refresh runs): the
// time from the loader's start until the list's rows are read, as it runs
// off the GUI thread: a connection of its own, the stale-profile statement,
// the candidates' statement and each row packed for the list.
#include "qtbenchmarkmain.h"

#include "account/accountdb.h"
#include "account/unfollowcandidates.h"
#include "platform/database.h"
#include "platform/transaction.h"
#include "store/datafolder.h"
#include "support/tempdatadir.h"

#include <QDateTime>

#include <random>
#include <vector>

namespace {

using UnfollowCandidates::Criterion;

constexpr int kFriends = 100000;
constexpr int kFollowers = 200000;
const QString kLogin = QStringLiteral("bench");

// Prepares one statement and runs it once per row, resetting and rebinding each time. The results
// of reset and bindAll are discarded; only a failed exec throws, through orThrow.
void run(Database &db, const char *sql, const std::vector<SqlParams> &rows)
{
    SqlStatement st = db.prepare(QString::fromLatin1(sql));
    for (const SqlParams &values : rows) {
        (void)st.reset();
        (void)st.bindAll(values);
        st.exec().orThrow();
    }
}

// The account: friends 1..100,000 with profiles; followers 50,001..250,000
// (one in ten lost); a follow history row for every friend; 5,000 friends
// whitelisted.
void makeAccount()
{
    Database db;
    if (!AccountDb::open(db, kLogin).ok())
        throw std::runtime_error("cannot make the account");
    // A fixed seed, so every run builds the same account and the eight timings compare like with
    // like.
    std::mt19937 random(11);
    // Nine entries picked by random() % 9, with "en" in four of them.
    const char *langs[] = {"en", "en", "en", "de", "fr", "es", "ja", "en-gb", ""};
    const QDateTime now = QDateTime::currentDateTime();
    const auto daysAgo = [&](int days) {
        return now.addDays(-days).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };
    // All five bulk inserts below share this one transaction and become visible together at the
    // commit.
    Transaction tx(db);
    std::vector<SqlParams> following, profiles, ids, white, followers;
    for (int id = 1; id <= kFriends; ++id) {
        following.push_back({id});
        // About one profile in ten gets the default-image address; the rest get a per-id picture
        // address.
        const bool plain = random() % 10 == 0;
        profiles.push_back(
            {id, QStringLiteral("user_%1").arg(id), QStringLiteral("Person %1").arg(id),
             plain ? QStringLiteral(
                         "https://abs.example.com/sticky/default_profile_images/default_profile_normal.png")
                   : QStringLiteral("https://pbs.example.com/profile_images/%1/p_normal.jpg").arg(id),
             daysAgo(30 + int(random() % 3000)), QString(), QString::fromLatin1(langs[random() % 9]),
             QStringLiteral("Somewhere"), QStringLiteral("Some words about me"), int(random() % 5000),
             int(random() % 5000), int(random() % 50000), int(random() % 100), 0, 0,
             QStringLiteral("a tweet"), daysAgo(int(random() % 120)), daysAgo(0)});
        // About one row in three gets status 3, the rest status 1, each with a follow date 0 to 59
        // days back.
        ids.push_back(
            {id, QStringLiteral("user_%1").arg(id), random() % 3 == 0 ? 3 : 1, daysAgo(int(random() % 60))});
        // Ids 20, 40, … 100,000 give 5,000 whitelisted friends.
        if (id % 20 == 0)
            white.push_back({QStringLiteral("user_%1").arg(id), QString::number(id)});
    }
    // Runs from 50,001 to 250,000, so friends 50,001..100,000 (50,000 of them) follow back and
    // friends 1..50,000 do not.
    for (int id = kFriends / 2 + 1; id <= kFriends / 2 + kFollowers; ++id) {
        // A lost follower has status 0 and a loss date ten days back; the others have status 1 and
        // a null loss date.
        const bool lost = random() % 10 == 0;
        followers.push_back({id, lost ? 0 : 1, daysAgo(400), lost ? SqlValue(daysAgo(10)) : SqlValue()});
    }
    run(db, "insert into following (id) values (?)", following);
    run(db,
        "insert into userinfo (id, screenname, name, imageurl, joined, url, lang, location, description, "
        "followers, "
        "friends, updates, listed, protect, verified, lasttweet, lasttweetdate, lastupdated) values "
        "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
        profiles);
    run(db, "insert into ids (id, txtid, status, followdate) values (?,?,?,?)", ids);
    run(db, "insert into whitelist (txtid, id) values (?,?)", white);
    run(db, "insert into followers (id, status, dateadded, datelost) values (?,?,?,?)", followers);
    tx.commit().orThrow();
}

struct Setup
{
    TempDataDir dir;
    Setup()
    {
        // The override is set before makeAccount, so the account it opens is made under the
        // temporary directory.
        DataFolder::setOverride(dir.path() + QStringLiteral("/Plumora3"));
        makeAccount();
    }
};

void BM_UnfollowLoader(benchmark::State &state)
{
    // A function-local static, so the account is made once, on the first benchmark's first call,
    // and shared by all eight.
    static Setup setup;
    // The benchmark's argument is the index c from the registration loop. The name in kNames
    // matches the criterion only by position.
    const auto criterion = Criterion(state.range(0));
    // The options are the same for every criterion, so only the criterion differs between the
    // eight runs.
    UnfollowCandidates::Options options;
    options.onlyFollowedByProgram = true;
    options.hideRecentlyFollowed = true;
    options.recentDays = QStringLiteral("3");
    options.language = QStringLiteral("en");
    options.inactiveDays = 30;
    options.talkativePerDay = 20;
    options.quietPerDay = 1;
    qint64 listed = 0;
    for (auto _ : state) {
        // A new connection each iteration, closed at its end, so opening is timed every time.
        Database db;
        AccountDb::openConnection(db, kLogin).orThrow();
        const auto stale = UnfollowCandidates::staleIds(db, criterion, options, QStringLiteral("7"));
        stale.status().orThrow();
        std::vector<Profiles::PackedProfile> rows;
        UnfollowCandidates::read(db, criterion, options, [&](Profiles::PackedProfile &&row) {
            rows.push_back(std::move(row));
        }).orThrow();
        // Keeps the last iteration's row count for the counter reported after the loop.
        listed = qint64(rows.size());
        // Keeps the collected rows from being optimised away.
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["listed"] = double(listed);
}

const char *const kNames[] = {"NotFollowingBack", "NoProfileImage", "ForeignLanguage", "HighRatio",
                              "Inactive",         "Talkative",      "Quiet",           "UnFollowedMe"};

// Runs during static initialisation; the flag exists only to trigger the registration.
[[maybe_unused]] const bool registered = [] {
    // Eight registrations, one per entry of kNames, each fixed at three timed iterations.
    for (int c = 0; c < 8; ++c)
        benchmark::RegisterBenchmark((std::string("UnfollowLoader/") + kNames[c]).c_str(), BM_UnfollowLoader)
            ->Arg(c)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    return true;
}();

} // namespace

PLUMORA_QT_BENCHMARK_MAIN();
