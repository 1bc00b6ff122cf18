#pragma once
#include "account/dbresult.h"
#include "account/listimports.h"

#include "account/profiles.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>
#include <vector>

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

// --- the whitelist and the blacklist (`table` is Whitelist or Blacklist; any
// other table fails with a usage error and changes nothing)

// Adds a row (screen name, id); an empty text is stored as null. Fails with a
// constraint error when the table holds that screen name (same letter case)
// or that id already.
DbStatus addEntry(Database &db, Table table, const QString &screenName, const QString &id);
// Whether the table holds the id.
DbResult<bool> isListed(Database &db, Table table, const QString &id);
// Deletes every row.
DbStatus clear(Database &db, Table table);

// Stores one batch of imported users (ListImports) in one transaction: ids
// in `id`, screen names in `txtid`. A value the table holds already (refused
// by its unique constraints) is counted as a duplicate; any other failure
// (a locked database, a full disk) rolls the batch back and is returned.
DbStatus importEntries(Database &db, Table table, const std::vector<ListImports::User> &users,
                       ListImports::Counts &counts);

// The refresh a list loader runs before showing the list: the entries whose
// stored profile (`userinfo`) is missing or not newer than `days` days
// before today (local time; `days` bound inside the date expression as the
// setting holds it, so a text that is no number makes every profile stale),
// by id, and by screen name (letter case ignored).
DbResult<QStringList> staleIds(Database &db, Table table, const QString &days);
DbResult<QStringList> staleScreenNames(Database &db, Table table, const QString &days);
// Fills in the screen name of the rows without one from the stored profile
// of their id, and the id of the rows without one from the one stored
// profile of exactly that screen name (letter case ignored; a name is never
// a pattern). A row that would then clash with another row's unique name or
// id keeps its null. One statement each.
DbStatus backFillScreenNames(Database &db, Table table);
DbStatus backFillIds(Database &db, Table table);
// The stored profiles of the table's ids, by screen name, letter case
// ignored, with those of the rows without an id that backFillIds() would
// give one: the list as it stands after the back-fill, read without it
// having run (a read never waits for a write). Rows without a stored
// profile are not read.
DbStatus readProfiles(Database &db, Table table, const Profiles::ProfileVisitor &visit,
                      const std::atomic_bool *stop = nullptr);

} // namespace UserLists
