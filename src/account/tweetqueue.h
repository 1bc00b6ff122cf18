#pragma once
#include "account/dbresult.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <random>
#include <vector>

class Database;

// The tweet queue of an account: the tweets waiting to be posted (table
// `updatestosend`) and the record of what was posted (table `senttweets`),
// which the daily limits count. Every statement on these tables lives here;
// every value is bound.
//
// Thread: any; each call works on the connection it is given, which belongs
// to the calling thread.
namespace TweetQueue {

// What a `senttweets` row records: the kind of post.
enum class SentType : int {
    Tweet = 1,   // a queued tweet
    Rss = 2,     // a feed item
    Retweet = 4, // a re-tweet of a chosen user
};

// One waiting tweet with the rowid that removes it.
struct QueuedTweet
{
    QString message;
    qint64 rowid = 0;
};

enum class Order {
    InTurn, // the oldest first
    Random, // any of them
};

// The next tweet to post; nullopt when the queue is empty.
DbResult<std::optional<QueuedTweet>> next(Database &db, Order order);
// Adds a tweet at the end of the queue.
DbStatus add(Database &db, const QString &message);
// add() for a run of tweets (an import): the insert is prepared once, and
// each call of the returned function adds one tweet. Used on `db`'s thread,
// while `db` is open.
std::function<DbStatus(const QString &message)> adder(Database &db);
// Removes the tweet with `rowid`.
DbStatus remove(Database &db, qint64 rowid);
// The number of waiting tweets.
DbResult<qint64> count(Database &db);

// Records one post with its local SQL date-time `stamp`.
DbStatus recordSent(Database &db, const QString &tweet, SentType type, const QString &stamp);
// The posts of `type` recorded on `day` (by the date part of their stamp).
DbResult<qint64> sentOn(Database &db, SentType type, const QDate &day);

// The page's statements. Writes of several rows are one transaction: on a
// failure nothing of it stays.
//
// Every waiting tweet in queue order.
DbResult<std::vector<QueuedTweet>> all(Database &db);
// Empties the queue.
DbStatus clear(Database &db);
// Puts the queue as it stands now in a random order: reads it, shuffles it
// and writes it back, all in one transaction, so a tweet the worker posted
// meanwhile does not come back and one added meanwhile is not lost.
DbStatus shuffle(Database &db, std::mt19937 &random);

} // namespace TweetQueue
