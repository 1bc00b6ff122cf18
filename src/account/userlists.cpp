#include "account/userlists.h"

#include "platform/database.h"

namespace UserLists {
namespace {

// The entry-wise statements of one table; null where the table has no such
// column.
struct Statements
{
    Table table;
    const char *name;
    const char *deleteById;
    const char *deleteByName;
    const char *fillName; // the screen name by id
    const char *fillId;   // the id by screen name
};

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
    if (!sql)
        return {};
    return db.exec(QString::fromLatin1(sql), params);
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
    return (column == Column::Id ? s.deleteById : s.deleteByName) != nullptr;
}

DbStatus removeEntry(Database &db, Table table, Column column, const QString &entry)
{
    const Statements &s = statementsOf(table);
    return run(db, column == Column::Id ? s.deleteById : s.deleteByName, {entry});
}

DbStatus fillScreenName(Database &db, Table table, const QString &id, const QString &screenName)
{
    return run(db, statementsOf(table).fillName, {screenName, id});
}

DbStatus fillId(Database &db, Table table, const QString &screenName, const QString &id)
{
    return run(db, statementsOf(table).fillId, {id, screenName});
}

} // namespace UserLists
