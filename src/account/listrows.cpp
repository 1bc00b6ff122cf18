/*
 * Runs the row-level statements of the list pages: adding and removing follow-later, blacklist and
 * whitelist rows, deleting search results, membership checks, and streaming stored profiles. The
 * blacklist and whitelist statements come from a fixed pair chosen by ListTable. readProfiles
 * steps a query and hands each row to the caller's visitor as a PackedProfile, one buffer holding
 * every column end to end with their end offsets.
 */
#include "account/listrows.h"

namespace ListRows {
namespace {

// The two list tables and their statements, by enum: no table name comes from text.
struct ListStatements
{
    const char *insert;
    const char *remove;
    const char *lookup;
};
const ListStatements &statements(ListTable table)
{
    // Function-local statics are built once, on the first call, and the returned reference and its
    // string pointers stay valid for the rest of the program.
    static const ListStatements black{"insert into blacklist (txtid, id) values (?, ?)",
                                      "delete from blacklist where id = ?", "select 1 from blacklist where id = ?"};
    static const ListStatements white{"insert into whitelist (txtid, id) values (?, ?)",
                                      "delete from whitelist where id = ?", "select 1 from whitelist where id = ?"};
    return table == ListTable::Blacklist ? black : white;
}

std::optional<bool> exists(Database &db, const QString &sql, const SqlValue &value)
{
    SqlStatement st = db.query(sql, {value});
    // A nullopt means the query failed, so callers can tell an error apart from a missing row
    // (false).
    const bool found = st.next();
    if (st.failed())
        return std::nullopt;
    return found;
}

} // namespace

DbStatus deleteSearchResult(Database &db, qint64 id)
{
    return db.exec(QStringLiteral("delete from tempsearch where id = ?"), {id});
}

DbStatus addFollowLater(Database &db, qint64 id, const QString &screenname)
{
    // The literal 0 is the follow-later status in ids.
    return db.exec(QStringLiteral("insert into ids (id, txtid, status, source) values (?, ?, 0, '')"), {id, screenname});
}

DbStatus deleteFollowLater(Database &db, qint64 id)
{
    return db.exec(QStringLiteral("delete from ids where id = ?"), {id});
}

DbStatus addToList(Database &db, ListTable table, const QString &screenname, const QString &id)
{
    // Bound in column order: the screen name to txtid, then the id.
    return db.exec(QString::fromLatin1(statements(table).insert), {screenname, id});
}

DbStatus removeFromList(Database &db, ListTable table, const QString &id)
{
    return db.exec(QString::fromLatin1(statements(table).remove), {id});
}

std::optional<bool> isListed(Database &db, ListTable table, const QString &id)
{
    return exists(db, QString::fromLatin1(statements(table).lookup), id);
}

std::optional<bool> isFollowing(Database &db, qint64 id)
{
    return exists(db, QStringLiteral("select 1 from following where id = ?"), id);
}

PackedProfile packProfile(const SqlStatement &row)
{
    PackedProfile packed;
    // A first pass collects every column and the total length, so the buffer is reserved once.
    std::array<QByteArrayView, PackedProfile::kColumns> columns;
    qsizetype total = 0;
    for (int i = 0; i < PackedProfile::kColumns; ++i) {
        columns[size_t(i)] = row.utf8(i);
        total += columns[size_t(i)].size();
    }
    packed.text.reserve(total);
    for (int i = 0; i < PackedProfile::kColumns; ++i) {
        packed.text.append(columns[size_t(i)]);
        // Each entry is the end offset of its column; a column runs from the previous end (0 for
        // the first) to its own. Example: columns 12, bob and empty give text 12bob and ends 2, 5,
        // 5.
        packed.ends[size_t(i)] = quint32(packed.text.size());
    }
    return packed;
}

DbStatus readProfiles(Database &db, const QString &sql, const SqlParams &params, const ProfileVisitor &visit,
                      const std::atomic_bool *stop)
{
    SqlStatement st = db.query(sql, params);
    while (st.next()) {
        // The row is handed over before the stop flag is read, so each row read reaches the
        // visitor, and a set flag ends the loop after it.
        visit(packProfile(st));
        if (stop && stop->load(std::memory_order_relaxed))
            break;
    }
    // The statement's status tells whether the query or a step failed.
    return st.status();
}

DbStatus readUserinfo(Database &db, const ProfileVisitor &visit, const std::atomic_bool *stop)
{
    // The columns selected here, in this order, are the ones packProfile packs by index.
    return readProfiles(db,
                        QStringLiteral("select id, screenname, name, imageurl, joined, url, lang, location, "
                                       "description, followers, friends, updates, listed, protect, verified, "
                                       "lasttweet, lasttweetdate from userinfo order by rowid"),
                        {}, visit, stop);
}

} // namespace ListRows
