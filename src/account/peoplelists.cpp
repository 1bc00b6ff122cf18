#include "account/peoplelists.h"

#include "account/followlists.h"
#include "platform/asciidigits.h"
#include "platform/database.h"
#include "platform/transaction.h"

#include <QDate>

#include <algorithm>
#include <chrono>
#include <thread>

namespace PeopleLists {
namespace {

#define PROFILE_SELECT                                                                                       \
    "select userinfo.id, screenname, name, imageurl, joined, url, lang, location, description, followers, "  \
    "friends, updates, listed, protect, verified, lasttweet, lasttweetdate"

// The follow-back candidates: current followers not followed, not
// blacklisted by id, without an `ids` row other than a follow-later one.
#define CANDIDATES                                                                                           \
    "select id from followers where status=1 and id not in (select id from following) and id not in "        \
    "(select id from blacklist where id not null) and id not in (select id from ids where status != 0 "      \
    "and id is not null)"

// A stored profile counts as fresh when it was updated after the local date
// `?` days ago; a NULL day count gives a NULL date and every profile stale.
#define FRESH "(select id from userinfo where lastupdated > date('now', '-' || ? || ' days', 'localtime'))"

SqlValue daysValue(std::optional<qint64> days)
{
    return days ? SqlValue(*days) : SqlValue();
}

std::optional<QDate> freshSince(std::optional<qint64> days)
{
    if (!days)
        return std::nullopt;
    return QDate::currentDate().addDays(-*days);
}

} // namespace

// The followers and friends lists are read in their shown order, by follow
// date and then id, by a walk of the follow-date index that looks the other
// tables up by key ("cross join" fixes the outer table; the unary plus keeps
// the followers' status index, which would force a sort, out of the plan):
// the rows come as they are read, without a sort of the whole list first
// (which held every row of a 100,000-user list in memory before the first
// one came). The heads read the first rows of the same walk.
#define FOLLOWERS_IN_ORDER                                                                                   \
    " from followers cross join userinfo where +followers.status=1 and userinfo.id = followers.id order by " \
    "followers.dateadded, followers.id"
#define FRIENDS_IN_ORDER                                                                                     \
    " from ids cross join following cross join userinfo where following.id = ids.id and following.id > 0 "   \
    "and userinfo.id = ids.id order by ids.followdate, ids.id"

// The same walks in parts (Profiles::readProfilesSplit), with the order's
// keys last.
#define IN_PART " and (userinfo.rowid >> 8) % ? = ?"
#define FOLLOWERS_PART                                                                                       \
    ", followers.dateadded, followers.id from followers cross join userinfo where +followers.status=1 "      \
    "and userinfo.id = followers.id" IN_PART " order by followers.dateadded, followers.id"
#define FRIENDS_PART                                                                                         \
    ", ids.followdate, ids.id from ids cross join following cross join userinfo where following.id = "       \
    "ids.id and following.id > 0 and userinfo.id = ids.id" IN_PART " order by ids.followdate, ids.id"

namespace {

// A list read whole or in parts; the order has two keys.
DbStatus readList(Database &db, const char *whole, const char *part, const Visitor &visit,
                  const std::atomic_bool *stop, const SpareConnections &spares)
{
    return Profiles::readProfilesSplit(
        db, spares, {.whole = QString::fromLatin1(whole), .part = QString::fromLatin1(part), .keys = 2},
        visit, stop);
}

} // namespace

DbStatus readFollowers(Database &db, const Visitor &visit, const std::atomic_bool *stop,
                       const SpareConnections &spares)
{
    return readList(db, PROFILE_SELECT FOLLOWERS_IN_ORDER, PROFILE_SELECT FOLLOWERS_PART, visit, stop,
                    spares);
}

DbStatus readFollowersHead(Database &db, int count, const Visitor &visit)
{
    return Profiles::readProfiles(db, QStringLiteral(PROFILE_SELECT FOLLOWERS_IN_ORDER " limit ?"), {count},
                                  visit);
}

DbStatus readFriends(Database &db, const Visitor &visit, const std::atomic_bool *stop,
                     const SpareConnections &spares)
{
    return readList(db, PROFILE_SELECT FRIENDS_IN_ORDER, PROFILE_SELECT FRIENDS_PART, visit, stop, spares);
}

DbStatus readFriendsHead(Database &db, int count, const Visitor &visit)
{
    return Profiles::readProfiles(db, QStringLiteral(PROFILE_SELECT FRIENDS_IN_ORDER " limit ?"), {count},
                                  visit);
}

// The ids of the follow-later queue as they stand once backFillIds() and
// markQueuedFollowed() ran: the queued ids not followed, and for a queued
// entry known by screen name alone the id its back-fill would store (one
// that no other entry holds) when that is not followed either.
#define QUEUED_IDS                                                                                           \
    "select id from ids where status=0 and id notnull and id not in (select id from following) union all "   \
    "select x from (select (select u.id from userinfo u where u.screenname = i.txtid collate nocase and "    \
    "u.id notnull order by u.lastupdated desc limit 1) as x from ids i where i.status=0 and i.id isnull "    \
    "and i.txtid notnull) where x notnull and x not in (select id from ids where id notnull) and x not in "  \
    "(select id from following)"

DbStatus readFollowLater(Database &db, const Visitor &visit, const std::atomic_bool *stop)
{
    return Profiles::readProfiles(
        db, QStringLiteral(PROFILE_SELECT " from userinfo where id in (" QUEUED_IDS ")"), {}, visit, stop);
}

DbStatus readSearchResults(Database &db, const ResultFilter *filter, const Visitor &visit,
                           const std::atomic_bool *stop)
{
    QString sql = QStringLiteral(
        "select id, screenname, name, imageurl, joined, url, lang, location, description, followers, "
        "friends, "
        "updates, listed, protect, verified, lasttweet, lasttweetdate from tempsearch where 1");
    SqlParams params;
    if (filter) {
        const ResultFilter::Sql clauses = filter->sql(ResultFilter::Sequence::SearchResults);
        sql += clauses.text;
        params = clauses.params;
    }
    return Profiles::readProfiles(db, sql, params, visit, stop);
}

DbStatus readFollowBack(Database &db, const ResultFilter *filter, const Visitor &visit,
                        const std::atomic_bool *stop)
{
    QString sql = QStringLiteral(PROFILE_SELECT " from userinfo where id in (" CANDIDATES ")");
    SqlParams params;
    if (filter) {
        const ResultFilter::Sql clauses = filter->sql(ResultFilter::Sequence::FollowBack);
        sql += clauses.text;
        params = clauses.params;
    }
    return Profiles::readProfiles(db, sql, params, visit, stop);
}

DbResult<qint64> hiddenFollowerCount(Database &db)
{
    return countOf(db.query(QStringLiteral(
        "select count(*) from followers where status=1 and id not in (select id from following) and "
        "(id in (select id from blacklist where id not null) or id in (select id from ids where status != 0 "
        "and id is not null))")));
}

DbResult<QStringList> followersStale(Database &db, std::optional<qint64> days)
{
    return FollowLists::followersWithStaleProfile(db, freshSince(days));
}

DbResult<QStringList> friendsStale(Database &db, std::optional<qint64> days)
{
    return FollowLists::followingWithStaleProfile(db, freshSince(days));
}

DbResult<QStringList> followBackStale(Database &db, std::optional<qint64> days)
{
    return firstColumnOf(db.query(QStringLiteral(CANDIDATES " and id not in " FRESH), {daysValue(days)}));
}

DbResult<QStringList> followLaterStaleIds(Database &db, std::optional<qint64> days)
{
    return firstColumnOf(
        db.query(QStringLiteral("select id from ids where status=0 and id notnull and id not in (select id "
                                "from following) and id not in " FRESH),
                 {daysValue(days)}));
}

DbResult<QStringList> followLaterStaleNames(Database &db, std::optional<qint64> days)
{
    return firstColumnOf(
        db.query(QStringLiteral("select txtid from ids where status=0 and txtid notnull and (id isnull or id "
                                "not in (select id from following)) and "
                                "lower(txtid) not in (select lower(screenname) from userinfo "
                                "where lastupdated > date('now', '-' || ? || ' days', 'localtime'))"),
                 {daysValue(days)}));
}

DbStatus markQueuedFollowed(Database &db)
{
    return db.exec(
        QStringLiteral("update ids set status=1 where status=0 and id in (select id from following)"));
}

namespace {

// One back-fill: for every row of `select` (rowid, key), the value `lookup`
// finds for the key is written by `update` (value, rowid). A row whose
// update a unique key refuses keeps its gap. The lookups run in one read
// transaction, which holds no writer back; the writes run in short
// transactions with a pause between them, as the list imports do, so that
// the account's worker gets the database between two of them.
DbResult<int> backFill(Database &db, const char *select, const char *lookup, const char *update)
{
    std::vector<std::pair<qint64, SqlValue>> found;
    {
        Transaction read(db, Transaction::Mode::Deferred);
        if (!read.ok())
            return read.status().error();
        std::vector<std::pair<qint64, SqlValue>> rows;
        {
            SqlStatement st = db.query(QString::fromLatin1(select));
            while (st.next())
                rows.emplace_back(st.integer(0), st.value(1));
            if (st.failed())
                return st.error();
        }
        SqlStatement find = db.prepare(QString::fromLatin1(lookup));
        for (const auto &[rowid, key] : rows) {
            (void)find.reset();
            if (DbStatus st = find.bind(1, key); !st)
                return st.error();
            if (find.next())
                found.emplace_back(rowid, find.value(0));
            else if (find.failed())
                return find.error();
        }
        find = SqlStatement();
        (void)read.commit();
    }
    int filled = 0;
    for (size_t from = 0; from < found.size(); from += ListImports::kBatch) {
        if (from > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ListImports::kPauseMs));
        Transaction tx(db);
        if (!tx.ok())
            return tx.status().error();
        SqlStatement write = db.prepare(QString::fromLatin1(update));
        const size_t end = std::min(found.size(), from + ListImports::kBatch);
        for (size_t i = from; i < end; ++i) {
            (void)write.reset();
            DbStatus st = write.bindAll({found[i].second, found[i].first});
            if (st)
                st = write.exec();
            if (!st) {
                if (st.error().isConstraint())
                    continue;
                return st.error();
            }
            filled += db.changes();
        }
        write = SqlStatement();
        if (DbStatus st = tx.commit(); !st)
            return st.error();
    }
    return filled;
}

} // namespace

DbResult<int> backFillScreenNames(Database &db)
{
    return backFill(db, "select rowid, id from ids where txtid isnull and id notnull",
                    "select screenname from userinfo where id = ? and screenname notnull",
                    "update ids set txtid = ? where rowid = ?");
}

DbResult<int> backFillIds(Database &db)
{
    return backFill(db, "select rowid, txtid from ids where id isnull and txtid notnull",
                    "select id from userinfo where screenname = ? collate nocase and id notnull "
                    "order by lastupdated desc limit 1",
                    "update ids set id = ? where rowid = ?");
}

DbStatus queueImported(Database &db, const std::vector<ListImports::User> &users, const QString &idSource,
                       const QString &nameSource, ListImports::Counts &counts)
{
    Transaction tx(db);
    if (!tx.ok())
        return tx.status();
    SqlStatement byId = db.prepare(QStringLiteral("insert into ids (id, status, source) values (?, 0, ?)"));
    // A name queued already in another letter case is the same user; the
    // index on the names without letter case finds it.
    SqlStatement known =
        db.prepare(QStringLiteral("select 1 from ids where txtid = ? collate nocase limit 1"));
    SqlStatement byName =
        db.prepare(QStringLiteral("insert into ids (txtid, status, source) values (?, 0, ?)"));
    for (SqlStatement *st : {&byId, &known, &byName})
        if (st->failed())
            return st->error();
    ListImports::Counts batch;
    for (const ListImports::User &user : users) {
        if (!user.isId) {
            (void)known.reset();
            if (DbStatus st = known.bind(1, user.value); !st)
                return st;
            const bool listed = known.next();
            if (known.failed())
                return known.error();
            if (listed) {
                ++batch.duplicates;
                continue;
            }
        }
        SqlStatement &insert = user.isId ? byId : byName;
        (void)insert.reset();
        DbStatus st = insert.bindAll({user.isId ? SqlValue(user.value.toLongLong()) : SqlValue(user.value),
                                      user.isId ? idSource : nameSource});
        if (st)
            st = insert.exec();
        if (!st) {
            if (!st.error().isConstraint())
                return st;
            ++batch.duplicates;
            continue;
        }
        ++batch.added;
    }
    if (DbStatus st = tx.commit(); !st)
        return st;
    counts.added += batch.added;
    counts.duplicates += batch.duplicates;
    return {};
}

DbResult<int> followAllLater(Database &db, const std::vector<std::pair<QString, QString>> &users)
{
    Transaction tx(db);
    if (!tx.ok())
        return tx.status().error();
    SqlStatement insert =
        db.prepare(QStringLiteral("insert into ids (id, txtid, status, source) values (?, ?, 0, '')"));
    if (insert.failed())
        return insert.error();
    int added = 0;
    for (const auto &[id, screenname] : users) {
        (void)insert.reset();
        DbStatus st = insert.bindAll({FollowLists::idValue(id), screenname});
        if (st)
            st = insert.exec();
        if (!st) {
            if (!st.error().isConstraint())
                return st.error();
            continue;
        }
        ++added;
    }
    if (DbStatus st = tx.commit(); !st)
        return st.error();
    return added;
}

DbStatus removeAllFollowLater(Database &db)
{
    return db.exec(QStringLiteral("delete from ids where status=0"));
}

std::optional<qint64> ageLimit(const QString &datadays)
{
    return asciiDigitsValue(datadays.trimmed());
}

} // namespace PeopleLists
