/*
 * Runs one bound statement per call on `urlhistory` through the caller's connection. `all()` reads
 * the rows in rowid order and checks `failed()` only after the loop, so a statement error is never
 * taken for an empty history.
 */
#include "account/urlhistory.h"

#include "platform/database.h"

namespace UrlHistory {

DbResult<std::vector<Link>> all(Database &db)
{
    SqlStatement st =
        db.query(QStringLiteral("select longurl,shorturl,rowid from urlhistory order by rowid"));
    std::vector<Link> links;
    while (st.next())
        links.push_back({st.text(0), st.text(1), st.integer(2)});
    if (st.failed())
        return st.error();
    return links;
}

DbStatus add(Database &db, const QString &longurl, const QString &shorturl)
{
    return db.exec(QStringLiteral("insert into urlhistory (longurl,shorturl) values (?,?)"),
                   {longurl, shorturl});
}

DbStatus remove(Database &db, qint64 rowid)
{
    return db.exec(QStringLiteral("delete from urlhistory where rowid = ?"), {rowid});
}

} // namespace UrlHistory
