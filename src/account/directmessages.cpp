/*
 * Runs the SQL for the account's direct messages on the connection it is given. It picks a random
 * text from one of two pools and the next follower to thank or to message. It also counts and
 * records sent messages and edits the pools. Reads go through firstText, countOf or a row loop
 * that stops at a failure and returns the statement's error, and writes return the status of a
 * single exec. Table names come from Pool through poolTable and the follower order from fixed SQL
 * fragments, so outside text reaches only the bound parameters.
 */
#include "account/directmessages.h"

#include "platform/database.h"

#include <memory>

namespace DirectMessages {
namespace {

// The first column of the first row as text; nullopt without rows.
DbResult<std::optional<QString>> firstText(SqlStatement st)
{
    // A row is checked first; only when next() gives none does failed() tell a query error apart
    // from an empty result, which yields an empty optional.
    if (st.next())
        return std::optional<QString>(st.text(0));
    if (st.failed())
        return st.error();
    return std::optional<QString>();
}

// Table names come from this fixed pair only.
QString poolTable(Pool pool)
{
    return pool == Pool::ThankYou ? QStringLiteral("thankyoumessages") : QStringLiteral("messagestosend");
}

QString addTextSql(Pool pool)
{
    return QStringLiteral("insert into %1 (message) values (?)").arg(poolTable(pool));
}

} // namespace

DbResult<std::optional<QString>> randomMessage(Database &db, Pool pool)
{
    return firstText(
        db.query(pool == Pool::ThankYou
                     ? QStringLiteral("select message from thankyoumessages order by random() limit 1")
                     : QStringLiteral("select message from messagestosend order by random() limit 1")));
}

DbResult<qint64> sentOn(Database &db, const QDate &day)
{
    // The day is bound in ISO form (year-month-day), the form SQLite's date() gives for the stamp,
    // so only the date part of datesent is compared.
    return countOf(db.query(QStringLiteral("select count(*) from sentmessages where date(datesent) = ?"),
                            {day.toString(Qt::ISODate)}));
}

DbStatus recordSent(Database &db, const QString &user, const QString &message, const QString &stamp)
{
    return db.exec(QStringLiteral("insert into sentmessages (user,message,datesent) values (?,?,?)"),
                   {user, message, stamp});
}

DbResult<std::optional<QString>> nextToThank(Database &db, const QString &since)
{
    // dateadded > ? compares text, so `since` must be in the same date-time format as the stored
    // stamps for the order to hold.
    return firstText(
        db.query(QStringLiteral("select id from followers where status=1 and dateadded > ? and id "
                                "not in (select user from thankyouhist) limit 1"),
                 {since}));
}

DbStatus recordThanked(Database &db, const QString &user)
{
    return db.exec(QStringLiteral("insert into thankyouhist (user) values (?)"), {user});
}

DbResult<std::optional<QString>> nextToMessage(Database &db, FollowerOrder order)
{
    // The order is one of three fixed texts, never a value.
    QString sql = QStringLiteral("select id from followers where status = 1 and id not in (select id from "
                                 "blacklist where id not null) and id not in (select user from dmhist) ");
    // The blacklist subquery drops null ids because a NOT IN list holding a null matches no row,
    // which would leave nobody to message.
    switch (order) {
    case FollowerOrder::Oldest:
        sql += QStringLiteral("order by dateadded asc limit 1");
        break;
    case FollowerOrder::Newest:
        sql += QStringLiteral("order by dateadded desc limit 1");
        break;
    case FollowerOrder::Random:
        sql += QStringLiteral("order by random() limit 1");
        break;
    }
    return firstText(db.query(sql));
}

DbStatus recordMessaged(Database &db, const QString &user)
{
    return db.exec(QStringLiteral("insert into dmhist (user) values (?)"), {user});
}

DbResult<std::vector<PoolText>> texts(Database &db, Pool pool)
{
    SqlStatement st =
        db.query(QStringLiteral("select message,rowid from %1 order by rowid").arg(poolTable(pool)));
    std::vector<PoolText> rows;
    // Rows come in rowid order, and each keeps its rowid for removeText. A failure part-way
    // returns the error, and the rows already read are dropped.
    while (st.next())
        rows.push_back({st.text(0), st.integer(1)});
    if (st.failed())
        return st.error();
    return rows;
}

DbStatus addText(Database &db, Pool pool, const QString &message)
{
    return db.exec(addTextSql(pool), {message});
}

std::function<DbStatus(const QString &message)> textAdder(Database &db, Pool pool)
{
    // The statement sits in a shared_ptr, so the lambda and every copy of the returned
    // std::function use the one prepared insert, which lives as long as the last copy.
    auto insert = std::make_shared<SqlStatement>(db.prepare(addTextSql(pool)));
    return [insert](const QString &message) { return execAgain(*insert, {message}); };
}

DbStatus removeText(Database &db, Pool pool, qint64 rowid)
{
    // An unknown rowid deletes nothing and still returns the exec's status.
    return db.exec(QStringLiteral("delete from %1 where rowid = ?").arg(poolTable(pool)), {rowid});
}

DbStatus clearTexts(Database &db, Pool pool)
{
    return db.exec(QStringLiteral("delete from %1").arg(poolTable(pool)));
}

DbStatus clearMessaged(Database &db)
{
    // Afterwards nextToMessage may pick followers it picked before.
    return db.exec(QStringLiteral("delete from dmhist"));
}

} // namespace DirectMessages
