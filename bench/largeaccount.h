#pragma once
// The large account the window and list benchmarks read: 100,000 followers,
// 100,000 friends (20,000 of them mutual) and 100,000 search results.
#include "benchsupport.h"

#include "account/accountdb.h"
#include "platform/transaction.h"
#include "store/datafolder.h"
#include "store/globaldb.h"

#include <benchmark/benchmark.h>

#include <QDateTime>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace Bench {

// The large account of makeLargeAccount().
inline constexpr int kFollowers = 100000;
inline constexpr int kFriends = 100000;
inline constexpr int kMutual = 20000;
inline constexpr int kResults = 100000;
inline constexpr qint64 kFirstFollower = 1000001;
inline constexpr qint64 kFirstOtherFriend = 3000001;
inline constexpr qint64 kFirstResult = 5000001;

// How a large account is made: `sharedDate` followers (and friends) in a row
// share a date, as a list sync stamps its batch (1: each its own date);
// without `searchResults` the search results stay empty.
struct LargeAccountShape
{
    int sharedDate = 1;
    bool searchResults = true;
};

// The account `login`: followers F1..F100000 (the first 20,000 also
// friends), friends those and 80,000 others, every friend with an `ids` row
// (followed by the program at a date of its own, or already followed), every
// follower with a profile, 100,000 search results; every profile fresh.
// Followers joined in a shuffled order, so the lists' orders do not follow
// the tables' keys.
inline bool makeLargeAccount(const QString &login, LargeAccountShape shape = {})
{
    GlobalDb global;
    if (global.openDB(GlobalDb::defaultPath(), DataFolder::encryptionKey()) != GlobalDb::OpenResult::Ok ||
        !global.addAccount(login))
        return false;
    Database db;
    if (!AccountDb::open(db, login).ok())
        return false;
    std::mt19937 random(29);
    std::vector<qint64> followers, others, results;
    for (int i = 0; i < kFollowers; ++i)
        followers.push_back(kFirstFollower + i);
    for (int i = 0; i < kFriends - kMutual; ++i)
        others.push_back(kFirstOtherFriend + i);
    for (int i = 0; shape.searchResults && i < kResults; ++i)
        results.push_back(kFirstResult + i);
    Transaction tx(db);
    if (!addProfiles(db, "userinfo", followers, random) || !addProfiles(db, "userinfo", others, random) ||
        !addProfiles(db, "tempsearch", results, random))
        return false;
    std::vector<qint64> joined = followers;
    std::shuffle(joined.begin(), joined.end(), random);
    SqlStatement follower =
        db.prepare(QStringLiteral("insert into followers (id, status, dateadded) values (?, 1, ?)"));
    for (size_t i = 0; i < joined.size(); ++i) {
        (void)follower.reset();
        const QString date = QDateTime(QDate(2015, 1, 1), QTime(0, 0))
                                 .addSecs(qint64(i / shape.sharedDate) * 600)
                                 .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!follower.bindAll({joined[i], date}) || !follower.exec())
            return false;
    }
    std::vector<qint64> friends(followers.begin(), followers.begin() + kMutual);
    friends.insert(friends.end(), others.begin(), others.end());
    std::shuffle(friends.begin(), friends.end(), random);
    SqlStatement following = db.prepare(QStringLiteral("insert into following (id) values (?)"));
    SqlStatement idRow =
        db.prepare(QStringLiteral("insert into ids (id, status, followdate, source) values (?, ?, ?, '')"));
    for (size_t i = 0; i < friends.size(); ++i) {
        const QString date = QDateTime(QDate(2016, 1, 1), QTime(0, 0))
                                 .addSecs(qint64(i / shape.sharedDate) * 300)
                                 .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        (void)following.reset();
        (void)idRow.reset();
        if (!following.bindAll({friends[i]}) || !following.exec() ||
            !idRow.bindAll({friends[i], i % 2 ? 1 : 3, date}) || !idRow.exec())
            return false;
    }
    return bool(tx.commit());
}

// An account `login` with an empty file beside the large one.
inline bool makeSmallAccount(const QString &login)
{
    GlobalDb global;
    if (global.openDB(GlobalDb::defaultPath(), DataFolder::encryptionKey()) != GlobalDb::OpenResult::Ok ||
        !global.addAccount(login))
        return false;
    Database db;
    return AccountDb::open(db, login).ok();
}

// Makes the large account in the run's data folder and prints how long that
// took; false, with the benchmark skipped, when it could not be made.
inline bool makeLargeAccount(benchmark::State &state, const QString &login, LargeAccountShape shape = {})
{
    const auto build = Clock::now();
    if (!makeLargeAccount(login, shape)) {
        state.SkipWithError("the account could not be made");
        return false;
    }
    std::printf("account built in %.0f ms\n", msSince(build));
    return true;
}

} // namespace Bench
