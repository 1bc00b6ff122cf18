#pragma once
#include "account/dbresult.h"

#include <QString>

#include <optional>
#include <vector>

class Database;

// The account's RSS feeds (table `autorss`: one row per feed address, taken
// in turn by `last`) and the feed items already posted (table `rsshist`, one
// row per title, link and date). Every statement on these tables lives here;
// every value is bound.
//
// Thread: any; each call works on the connection it is given.
namespace RssFeeds {

// One feed as stored. `title` and `description` hold "True"/"False" texts:
// whether the item's title / description goes into the tweet.
struct Feed
{
    QString url;
    QString title;
    QString description;
    QString prefix;
    QString suffix;
    QString last;
    qint64 rowid = 0;
};

// The feed whose turn it is (taken least recently); nullopt without feeds.
DbResult<std::optional<Feed>> nextFeed(Database &db);
// Marks the feed with `rowid` as taken at `stamp` (its turn ends).
DbStatus markTaken(Database &db, qint64 rowid, const QString &stamp);

// Records a posted item; fails with a constraint error when the same title,
// link and date were recorded before.
DbStatus recordItem(Database &db, const QString &title, const QString &link, const QString &pubDate);

// The page's statements.
//
// Every feed in the order it was added.
DbResult<std::vector<Feed>> all(Database &db);
// Adds a feed (its `last` stays empty); the new row's rowid. An address
// already listed fails with the database's message (the address is unique).
DbResult<qint64> add(Database &db, const Feed &feed);
DbStatus remove(Database &db, qint64 rowid);

} // namespace RssFeeds
