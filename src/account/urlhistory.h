#pragma once
#include "account/dbresult.h"

#include <QString>

#include <vector>

class Database;

// The account's link history (table `urlhistory`: one row per link made by
// the URL shortener or the MP3 upload; no key of its own, so rows are told
// apart by their rowid). Every statement on the table lives here; every value
// is bound.
//
// Thread: any; each call works on the connection it is given.
namespace UrlHistory {

struct Link
{
    QString longurl;
    QString shorturl;
    qint64 rowid = 0;
};

// Every link, oldest first.
DbResult<std::vector<Link>> all(Database &db);
// Records a link.
DbStatus add(Database &db, const QString &longurl, const QString &shorturl);
// Deletes the one row `rowid` (an equal long link elsewhere stays).
DbStatus remove(Database &db, qint64 rowid);

} // namespace UrlHistory
