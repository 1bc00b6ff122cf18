#pragma once
#include "account/dbresult.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class Database;

// The account's direct messages: the texts to send (tables `messagestosend`
// and `thankyoumessages`), the messages sent (table `sentmessages`, which the
// daily cap counts), and the followers already messaged or thanked (tables
// `dmhist` and `thankyouhist`, one row per user id). Every statement on these
// tables lives here, with the picks of the next follower to message; every
// value is bound.
//
// Thread: any; each call works on the connection it is given.
namespace DirectMessages {

enum class Pool {
    ThankYou, // `thankyoumessages`
    Messages, // `messagestosend`
};

// In which order followers get a direct message (the `_dmorder` setting).
enum class FollowerOrder {
    Oldest, // "0": the longest following first
    Newest, // "1": the newest first
    Random, // anything else
};

// A random text of a pool; nullopt when the pool is empty.
DbResult<std::optional<QString>> randomMessage(Database &db, Pool pool);

// The messages sent on `day` (by the date part of their stamp).
DbResult<qint64> sentOn(Database &db, const QDate &day);
// Records a sent message to user id `user` with its local SQL date-time stamp.
DbStatus recordSent(Database &db, const QString &user, const QString &message, const QString &stamp);

// A current follower added after `since` (SQL date-time text) and not yet
// thanked; nullopt when there is none.
DbResult<std::optional<QString>> nextToThank(Database &db, const QString &since);
// Records that user id `user` was thanked; a constraint error when it was before.
DbStatus recordThanked(Database &db, const QString &user);

// A current follower neither blacklisted nor messaged before, in `order`;
// nullopt when there is none.
DbResult<std::optional<QString>> nextToMessage(Database &db, FollowerOrder order);
// Records that user id `user` was messaged; a constraint error when it was before.
DbStatus recordMessaged(Database &db, const QString &user);

// The pages' statements on the text pools. Writes of several rows are one
// transaction: on a failure nothing of it stays.
//
// One text of a pool with the rowid that removes it.
struct PoolText
{
    QString message;
    qint64 rowid = 0;
};
// Every text of a pool in the order it was added.
DbResult<std::vector<PoolText>> texts(Database &db, Pool pool);
DbStatus addText(Database &db, Pool pool, const QString &message);
// addText() for a run of texts (an import): the insert is prepared once, and
// each call of the returned function adds one text. Used on `db`'s thread,
// while `db` is open.
std::function<DbStatus(const QString &message)> textAdder(Database &db, Pool pool);
DbStatus removeText(Database &db, Pool pool, qint64 rowid);
DbStatus clearTexts(Database &db, Pool pool);
// Forgets which followers the manual runs messaged (`dmhist`).
DbStatus clearMessaged(Database &db);

} // namespace DirectMessages
