/*
 * Reads and writes the autorss and rsshist tables with bound values. nextFeed returns the feed
 * whose `last` sorts lowest, and markTaken stamps it so that turns rotate. recordItem relies on
 * the table refusing a repeated item, and the page's all, add and remove work by rowid.
 */
#include "account/rssfeeds.h"

#include "platform/database.h"

namespace RssFeeds {

DbResult<std::optional<Feed>> nextFeed(Database &db)
{
    SqlStatement st = db.query(QStringLiteral(
        "select url,title,description,prefix,suffix,last,rowid from autorss order by last asc limit 1"));
    // Columns are read in the select's order into Feed's fields in declaration order; all() uses
    // the same mapping.
    if (st.next())
        return std::optional<Feed>(
            Feed{st.text(0), st.text(1), st.text(2), st.text(3), st.text(4), st.text(5), st.integer(6)});
    if (st.failed())
        return st.error();
    // An empty table gives an empty optional, not an error.
    return std::optional<Feed>();
}

DbStatus markTaken(Database &db, qint64 rowid, const QString &stamp)
{
    return db.exec(QStringLiteral("update autorss set last = ? where rowid = ?"), {stamp, rowid});
}

DbStatus recordItem(Database &db, const QString &title, const QString &link, const QString &pubDate)
{
    return db.exec(QStringLiteral("insert into rsshist (title,link,pubdate) values (?,?,?)"),
                   {title, link, pubDate});
}

DbResult<std::vector<Feed>> all(Database &db)
{
    SqlStatement st = db.query(
        QStringLiteral("select url,title,description,prefix,suffix,last,rowid from autorss order by rowid"));
    std::vector<Feed> feeds;
    while (st.next())
        feeds.push_back(
            {st.text(0), st.text(1), st.text(2), st.text(3), st.text(4), st.text(5), st.integer(6)});
    if (st.failed())
        return st.error();
    return feeds;
}

DbResult<qint64> add(Database &db, const Feed &feed)
{
    // The insert's status goes to insertedRow, which yields the new rowid. The given feed's `last`
    // and `rowid` are not written.
    return insertedRow(
        db, db.exec(QStringLiteral(
                        "insert into autorss (url,title,description,prefix,suffix) values (?,?,?,?,?)"),
                    {feed.url, feed.title, feed.description, feed.prefix, feed.suffix}));
}

DbStatus remove(Database &db, qint64 rowid)
{
    return db.exec(QStringLiteral("delete from autorss where rowid = ?"), {rowid});
}

} // namespace RssFeeds
