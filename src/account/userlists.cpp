/*
 * Holds the SQL text for the user-list tables and runs it with bound values. The per-entry
 * statements of four tables sit in `kTables`; the whole-list statements of the whitelist and
 * blacklist come from one macro. Per-entry functions quietly do nothing where a table has no such
 * statement, while list functions return a Usage error for Ids and Following. Texts containing
 * `%1` are completed with `arg()` before they run, and the freshness day count is bound as the
 * setting's text. `importEntries` inserts a batch in one transaction and adds to the caller's
 * counts only after the commit succeeds.
 */
#include "account/userlists.h"

#include "platform/database.h"
#include "platform/transaction.h"

namespace UserLists {
namespace {

// The entry-wise statements of one table; null where the table has no such
// column.
struct Statements
{
    // `table` is the key that `statementsOf` searches for. `name` is the text that `tableNamed`
    // compares exactly, with letter case counting.
    Table table;
    const char *name;
    const char *deleteById;
    const char *deleteByName;
    const char *fillName; // the screen name by id
    const char *fillId;   // the id by screen name
};

// Screen-name matches use COLLATE NOCASE, so "Foo" removes or fills a row stored as "foo".
// Following has only a delete by id. Its null entries make `hasColumn` report no name column and
// turn `removeEntry` by name and both fills into no-ops.
const Statements kTables[] = {
    {Table::Ids, "ids", "delete from ids where id = ?", "delete from ids where txtid = ? COLLATE NOCASE",
     "update ids set txtid = ? where id = ?", "update ids set id = ? where txtid = ? COLLATE NOCASE"},
    {Table::Whitelist, "whitelist", "delete from whitelist where id = ?",
     "delete from whitelist where txtid = ? COLLATE NOCASE", "update whitelist set txtid = ? where id = ?",
     "update whitelist set id = ? where txtid = ? COLLATE NOCASE"},
    {Table::Blacklist, "blacklist", "delete from blacklist where id = ?",
     "delete from blacklist where txtid = ? COLLATE NOCASE", "update blacklist set txtid = ? where id = ?",
     "update blacklist set id = ? where txtid = ? COLLATE NOCASE"},
    {Table::Following, "following", "delete from following where id = ?", nullptr, nullptr, nullptr},
};

const Statements &statementsOf(Table table)
{
    for (const Statements &s : kTables)
        if (s.table == table)
            return s;
    return kTables[0]; // not reached: every table is listed
}

// Runs `sql` with `params`; a missing statement does nothing.
DbStatus run(Database &db, const char *sql, const SqlParams &params)
{
    // A null statement returns a default DbStatus, the same success value `importEntries` returns,
    // so a skipped statement looks like one that ran.
    if (!sql)
        return {};
    return db.exec(QString::fromLatin1(sql), params);
}

// The statements of the whitelist and the blacklist, which only differ in
// the table's name.
struct ListStatements
{
    const char *insert;
    const char *lookup;
    const char *clear;
    const char *staleIds;
    const char *staleNames;
    const char *fillNames;
    const char *fillIds;
    const char *profiles;
};

// The freshness test of the loaders: `lastupdated` after the date `days`
// days before today, the count bound as the setting holds it.
#define FRESH_PROFILES                                                                                       \
    "(select %1 from userinfo where lastupdated > date('now', '-' || ? || ' days', 'localtime'))"

// Per list: `insert` binds (txtid, id); `staleIds` and `staleNames` list entries whose profile is
// missing or not fresh, with names compared in lower case. `update or ignore` skips a row whose
// change would break a uniqueness constraint. `fillIds` sets an id only when exactly one profile
// has the name, ignoring case: "Foo" against a single "foo" gets its id, but against both "foo"
// and "FOO" it stays null. `profiles` unites stored ids with ids resolved that way. `id in`
// collapses duplicates, and the result is sorted by screen name, ignoring case.
#define LIST_STATEMENTS(T)                                                                                   \
    {                                                                                                        \
        "insert into " T " (txtid, id) values (?, ?)", "select 1 from " T " where id = ?", "delete from " T, \
            "select id from " T " where id not null and id not in " FRESH_PROFILES,                          \
            "select txtid from " T " where txtid not null and lower(txtid) not in " FRESH_PROFILES,          \
            "update or ignore " T " set txtid = (select u.screenname from userinfo u where u.id = " T        \
            ".id) "                                                                                          \
            "where txtid is null and id in (select id from userinfo)",                                       \
            "update or ignore " T " set id = (select u.id from userinfo u where u.screenname = " T           \
            ".txtid collate nocase) where id is null and (select count(*) from userinfo u where "            \
            "u.screenname = " T ".txtid collate nocase) = 1",                                                \
            "select %1 from userinfo where id in (select id from " T " union all select (select u.id from "  \
            "userinfo u where u.screenname = " T ".txtid collate nocase) from " T " where id is null and "   \
            "(select count(*) from userinfo u where u.screenname = " T ".txtid collate nocase) = 1) order "  \
            "by screenname collate nocase"                                                                   \
    }

const ListStatements kWhitelist = LIST_STATEMENTS("whitelist");
const ListStatements kBlacklist = LIST_STATEMENTS("blacklist");

#undef LIST_STATEMENTS

// Ids and Following have no list statements. The null returned for them makes every list function
// answer with `notAList()`.
const ListStatements *listStatements(Table table)
{
    switch (table) {
    case Table::Whitelist:
        return &kWhitelist;
    case Table::Blacklist:
        return &kBlacklist;
    case Table::Ids:
    case Table::Following:
        break;
    }
    return nullptr;
}

DbError notAList()
{
    return DbError(DbError::Kind::Usage, 0, QStringLiteral("not a user list table"));
}

SqlValue textOrNull(const QString &text)
{
    // An empty text is bound as NULL, so an entry added by screen name alone has a null id. The
    // backfills and the `not null` filters then treat it as missing.
    return text.isEmpty() ? SqlValue() : SqlValue(text);
}

} // namespace

std::optional<Table> tableNamed(const QString &name)
{
    for (const Statements &s : kTables)
        if (name == QLatin1String(s.name))
            return s.table;
    return std::nullopt;
}

bool hasColumn(Table table, Column column)
{
    const Statements &s = statementsOf(table);
    // Whether a column exists is read from whether the table has a delete statement for it.
    return (column == Column::Id ? s.deleteById : s.deleteByName) != nullptr;
}

DbStatus removeEntry(Database &db, Table table, Column column, const QString &entry)
{
    const Statements &s = statementsOf(table);
    return run(db, column == Column::Id ? s.deleteById : s.deleteByName, {entry});
}

DbStatus fillScreenName(Database &db, Table table, const QString &id, const QString &screenName)
{
    // The bind order (screen name, then id) follows "set txtid = ? where id = ?". `fillId` below
    // swaps them for "set id = ? where txtid = ?".
    return run(db, statementsOf(table).fillName, {screenName, id});
}

DbStatus fillId(Database &db, Table table, const QString &screenName, const QString &id)
{
    return run(db, statementsOf(table).fillId, {id, screenName});
}

DbStatus addEntry(Database &db, Table table, const QString &screenName, const QString &id)
{
    const ListStatements *s = listStatements(table);
    if (!s)
        return notAList();
    return db.exec(QString::fromLatin1(s->insert), {textOrNull(screenName), textOrNull(id)});
}

DbResult<bool> isListed(Database &db, Table table, const QString &id)
{
    const ListStatements *s = listStatements(table);
    if (!s)
        return notAList();
    SqlStatement st = db.query(QString::fromLatin1(s->lookup), {id});
    // Only whether a first row exists matters. `failed()` separates "not listed" from a statement
    // error.
    const bool found = st.next();
    if (st.failed())
        return st.error();
    return found;
}

DbStatus clear(Database &db, Table table)
{
    const ListStatements *s = listStatements(table);
    if (!s)
        return notAList();
    return db.exec(QString::fromLatin1(s->clear));
}

DbStatus importEntries(Database &db, Table table, const std::vector<ListImports::User> &users,
                       ListImports::Counts &counts)
{
    const ListStatements *s = listStatements(table);
    if (!s)
        return notAList();
    Transaction tx(db);
    if (!tx.ok())
        return tx.status();
    SqlStatement insert = db.prepare(QString::fromLatin1(s->insert));
    if (insert.failed())
        return insert.error();
    ListImports::Counts batch;
    for (const ListImports::User &user : users) {
        (void)insert.reset();
        // Each user fills either the screen-name or the id slot, and the other slot is NULL. The
        // insert is reset before every rebind, and the result of the reset is ignored.
        DbStatus st = insert.bindAll(
            {user.isId ? SqlValue() : SqlValue(user.value), user.isId ? SqlValue(user.value) : SqlValue()});
        if (st)
            st = insert.exec();
        // An error that `isDuplicate()` flags is counted, and the import goes on. For example,
        // three users, one already listed, end with added 2 and duplicates 1.
        if (st)
            ++batch.added;
        else if (st.error().isDuplicate())
            ++batch.duplicates;
        else
            return st; // the batch rolls back
    }
    // The batch counts are added to the caller's `counts` only after a successful commit, so a
    // failed import leaves them unchanged.
    if (DbStatus st = tx.commit(); !st)
        return st;
    counts.added += batch.added;
    counts.duplicates += batch.duplicates;
    return {};
}

DbResult<QStringList> staleIds(Database &db, Table table, const QString &days)
{
    const ListStatements *s = listStatements(table);
    if (!s)
        return notAList();
    // `arg` puts `id` into the freshness subquery's `%1`. The days text is the only bound value.
    return firstColumnOf(db.query(QString::fromLatin1(s->staleIds).arg(QLatin1String("id")), {days}));
}

DbResult<QStringList> staleScreenNames(Database &db, Table table, const QString &days)
{
    const ListStatements *s = listStatements(table);
    if (!s)
        return notAList();
    // Profiles are selected as `lower(screenname)` so that they compare with the list's
    // `lower(txtid)`.
    return firstColumnOf(
        db.query(QString::fromLatin1(s->staleNames).arg(QLatin1String("lower(screenname)")), {days}));
}

DbStatus backFillScreenNames(Database &db, Table table)
{
    const ListStatements *s = listStatements(table);
    if (!s)
        return notAList();
    return db.exec(QString::fromLatin1(s->fillNames));
}

DbStatus backFillIds(Database &db, Table table)
{
    const ListStatements *s = listStatements(table);
    if (!s)
        return notAList();
    return db.exec(QString::fromLatin1(s->fillIds));
}

DbStatus readProfiles(Database &db, Table table, const Profiles::ProfileVisitor &visit,
                      const std::atomic_bool *stop)
{
    const ListStatements *s = listStatements(table);
    if (!s)
        return notAList();
    // `%1` becomes the profile column list. The statement takes no bound values.
    return Profiles::readProfiles(
        db, QString::fromLatin1(s->profiles).arg(QLatin1String(Profiles::kListColumns)), {}, visit, stop);
}

} // namespace UserLists
