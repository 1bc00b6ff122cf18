#pragma once
#include "account/dbresult.h"

#include <QString>

#include <optional>

class Database;

// The account's lists of users as the list pages keep them: the follow queue
// and history (table `ids`), the whitelist and the blacklist (tables
// `whitelist` and `blacklist`, ids as text), and the accounts followed (table
// `following`, ids only). A row may carry only the id or only the screen name
// until a profile refresh fills in the other. Every statement on the
// whitelist and the blacklist lives here, with the entry-wise statements the
// profile refresh runs on any of the four; every value is bound, and table
// and column names come from a fixed list.
//
// Screen names match exactly, letter case ignored ("= ? COLLATE NOCASE"):
// a name is a name, never a pattern.
//
// Thread: any; each call works on the connection it is given.
namespace UserLists {

enum class Table { Ids, Whitelist, Blacklist, Following };
// Which column holds an entry.
enum class Column { Id, ScreenName };

// The table of a list by its table name ("ids", "whitelist", "blacklist",
// "following"); nullopt for any other text.
std::optional<Table> tableNamed(const QString &name);
// False for a column the table does not have (`following` has ids only).
bool hasColumn(Table table, Column column);

// Deletes the rows whose `column` holds `entry`. A column the table does not
// have: nothing happens.
DbStatus removeEntry(Database &db, Table table, Column column, const QString &entry);
// Sets the screen name of the rows with the id / the id of the rows with the
// screen name. A table without screen names: nothing happens. A row that
// would then clash with another's unique name or id fails with a constraint
// error and keeps its old value.
DbStatus fillScreenName(Database &db, Table table, const QString &id, const QString &screenName);
DbStatus fillId(Database &db, Table table, const QString &screenName, const QString &id);

} // namespace UserLists
