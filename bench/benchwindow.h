#pragma once
// What the benchmarks that drive the program's real main window share: a
// large account, the window opened on one account with stand-ins for the
// queue worker and the account's actions, the figures of the rounds with
// their medians, and a plain read of rows to compare a list's fill with.
#include "benchsupport.h"

#include "account/accountdb.h"
#include "app/app.h"
#include "mainwindow/frmmain.h"
#include "platform/transaction.h"
#include "program/currentaccount.h"
#include "program/program.h"
#include "store/datafolder.h"
#include "store/globaldb.h"
#include "support/messagerecorder.h"
#include "worker/accountsession.h"
#include "worker/userthread.h"
#include "worker/workerservices.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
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

// The account `login`: followers F1..F100000 (the first 20,000 also
// friends), friends those and 80,000 others, every friend with an `ids` row (followed by the program at
// a date of its own, or already followed), every follower with a profile,
// 100,000 search results; every profile fresh. Followers joined in a
// shuffled order, so the lists' orders do not follow the tables' keys.
inline bool makeLargeAccount(const QString &login)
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

// The program and its main window with `login` shown and its session open;
// the account's worker runs without actions, with its lists marked loaded.
// What the window tells goes to `told`.
struct AccountWindow
{
    Program program;
    frmmain window{program};
    AccountSession *session = nullptr;
    QStringList told;
    MessageRecorder recorder{told};

    // Opens the window and the account; an error text when it could not.
    QString open(const QString &login)
    {
        recorder.answer = true;
        program.setQueueWorkerFactory([] { return std::shared_ptr<WorkerThread>(); });
        program.setActionsFactory([](userthread &) { return std::make_unique<NoAccountActions>(); });
        window.resize(1024, 700);
        window.show();
        openProgram(program, window);
        bool ok = false;
        guiGapUntil({}, [&] { return !program.isOpening(); }, &ok, 60000);
        if (!ok || !window.openAccount(login))
            return QStringLiteral("the window did not open the account");
        session = program.currentAccount().current();
        guiGapUntil({}, [&] { return session && session->isReady(); }, &ok, 60000);
        if (!ok)
            return QStringLiteral("the account's session did not open");
        const std::shared_ptr<userthread> worker = program.accounts().find(login);
        worker->followersloaded = true;
        worker->followingloaded = true;
        return QString();
    }
};

// The figures of the rounds by name; print() shows and counts their medians.
struct Figures
{
    std::map<std::string, std::vector<double>> values;
    void add(const std::string &key, double v) { values[key].push_back(v); }
    double medianOf(const std::string &key) const
    {
        const auto it = values.find(key);
        return it == values.end() ? 0 : median(it->second);
    }
    void print(benchmark::State &state) const
    {
        for (const auto &[key, v] : values) {
            const double m = median(v);
            state.counters[key] = m;
            std::printf("  %-44s %9.1f\n", key.c_str(), m);
        }
    }
};

// A plain read of `login`'s rows: a fresh keyed connection (its opening not
// counted), the statement stepped to its end, every column read as text;
// its time in milliseconds, -1 on failure.
inline double plainRead(const QString &login, const QString &sql, int &rows)
{
    sqlite3 *raw = nullptr;
    const QByteArray path = AccountDb::filePath(login).toLocal8Bit();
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
    const int columns = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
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

} // namespace Bench
