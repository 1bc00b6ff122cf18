#pragma once
#include "account/dbresult.h"

#include <QString>

#include <optional>
#include <vector>

class Database;

// The users whose tweets the account re-tweets (table `autoretweet`: one row
// per user with an optional keyword, taken in turn by `last`) and the tweets
// already re-tweeted (table `retweethist`, one row per user and text). Every
// statement on these tables lives here; every value is bound.
//
// Thread: any; each call works on the connection it is given.
namespace RetweetUsers {

// One user as stored; `user` is trimmed.
struct RetweetUser
{
    QString user;
    QString keyword; // "" re-tweets any tweet
    qint64 rowid = 0;
};

// The user whose turn it is (taken least recently); nullopt without users.
DbResult<std::optional<RetweetUser>> nextUser(Database &db);
// Marks the user with `rowid` as taken at `stamp` (its turn ends).
DbStatus markTaken(Database &db, qint64 rowid, const QString &stamp);

// Records a re-tweeted text of `user`; fails with a constraint error when
// that text of that user was recorded before.
DbStatus recordRetweet(Database &db, const QString &user, const QString &text);

// The page's statements.
//
// One listed user as the page shows it.
struct ListedUser
{
    QString user;
    QString keyword;
    QString last; // when the job last took the user; "" not yet
    qint64 rowid = 0;
};
// Every user in the order they were added.
DbResult<std::vector<ListedUser>> all(Database &db);
// Adds a user; the new row's rowid. A user already listed fails with the
// database's message.
DbResult<qint64> add(Database &db, const QString &user, const QString &keyword);
DbStatus remove(Database &db, qint64 rowid);

} // namespace RetweetUsers
