/*
 * Runs each queue statement once on the caller's connection, with every value bound. Reads step
 * through the rows first and check `failed()` only afterwards, because `next()` returning false
 * means either the end or an error. `shuffle()` builds on `all()`, `clear()` and `adder()` inside
 * one Transaction, and any early return skips `commit()`, so its writes never land half done.
 */
#include "account/tweetqueue.h"

#include "platform/database.h"
#include "platform/transaction.h"

#include <algorithm>
#include <memory>

namespace TweetQueue {

DbResult<std::optional<QueuedTweet>> next(Database &db, Order order)
{
    // Random lets SQLite pick any row through `order by random() limit 1`. InTurn takes the row
    // with the lowest rowid.
    SqlStatement st =
        db.query(order == Order::Random
                     ? QStringLiteral("select message,rowid from updatestosend order by random() limit 1")
                     : QStringLiteral("select message,rowid from updatestosend order by rowid limit 1"));
    // When a row is found it is returned at once. With no row, `failed()` tells a statement error
    // apart from an empty queue, which gives an empty optional.
    if (st.next())
        return std::optional<QueuedTweet>(QueuedTweet{st.text(0), st.integer(1)});
    if (st.failed())
        return st.error();
    return std::optional<QueuedTweet>();
}

namespace {
// `add()` and `adder()` share one insert text, so single and batched adds store rows the same way.
const QString kAdd = QStringLiteral("insert into updatestosend (message) values (?)");
} // namespace

DbStatus add(Database &db, const QString &message)
{
    return db.exec(kAdd, {message});
}

std::function<DbStatus(const QString &message)> adder(Database &db)
{
    // A shared_ptr holds the prepared statement, so every copy of the returned function keeps it
    // alive. Each call rebinds the message and runs the statement again through `execAgain`. The
    // connection `db` must still be open.
    auto insert = std::make_shared<SqlStatement>(db.prepare(kAdd));
    return [insert](const QString &message) { return execAgain(*insert, {message}); };
}

DbStatus remove(Database &db, qint64 rowid)
{
    return db.exec(QStringLiteral("delete from updatestosend where rowid = ?"), {rowid});
}

DbResult<qint64> count(Database &db)
{
    return countOf(db.query(QStringLiteral("select count(*) from updatestosend")));
}

DbStatus recordSent(Database &db, const QString &tweet, SentType type, const QString &stamp)
{
    return db.exec(QStringLiteral("insert into senttweets (tweet,type,datesent) values (?,?,?)"),
                   {tweet, int(type), stamp});
}

DbResult<qint64> sentOn(Database &db, SentType type, const QDate &day)
{
    // `date(datesent)` takes the date part of the stored stamp and compares it as text with the
    // day written as yyyy-MM-dd. For this to match, stamps must start with that same form. The
    // type is bound as its int value (Tweet 1, Rss 2, Retweet 4).
    return countOf(
        db.query(QStringLiteral("select count(*) from senttweets where date(datesent) = ? and type = ?"),
                 {day.toString(QStringLiteral("yyyy-MM-dd")), int(type)}));
}

DbResult<std::vector<QueuedTweet>> all(Database &db)
{
    SqlStatement st = db.query(QStringLiteral("select message,rowid from updatestosend order by rowid"));
    std::vector<QueuedTweet> rows;
    while (st.next())
        rows.push_back({st.text(0), st.integer(1)});
    if (st.failed())
        return st.error();
    return rows;
}

DbStatus clear(Database &db)
{
    return db.exec(QStringLiteral("delete from updatestosend"));
}

DbStatus shuffle(Database &db, std::mt19937 &random)
{
    Transaction txn(db);
    if (!txn.ok())
        return txn.status();
    const DbResult<std::vector<QueuedTweet>> rows = all(db);
    if (!rows)
        return rows.status();
    std::vector<QString> messages;
    messages.reserve(rows->size());
    for (const QueuedTweet &row : *rows)
        messages.push_back(row.message);
    // Only the messages are shuffled. Reinserting them gives every tweet a new rowid in the
    // shuffled order, so InTurn then follows that order. Rowids read before the shuffle no longer
    // name these tweets.
    std::shuffle(messages.begin(), messages.end(), random);
    // The queue is emptied inside the open transaction before the reinserts. A failure here or in
    // any insert returns without `commit()`.
    if (DbStatus st = clear(db); !st.ok())
        return st;
    const auto addOne = adder(db);
    for (const QString &message : messages)
        if (DbStatus st = addOne(message); !st.ok())
            return st;
    return txn.commit();
}

} // namespace TweetQueue
