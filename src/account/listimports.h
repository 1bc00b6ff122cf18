#pragma once
#include "account/dbresult.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class Database;
class QIODevice;

// The list imports (the follow-later queue, the whitelist, the blacklist)
// from a text or CSV file, of which the first cell of each record counts.
//
// Each value is judged on its own row: a run of ASCII digits (blanks around
// it dropped) is a user id when it is a number from 1 to 2^63-1; anything
// else is a screen name when, blanks and any "@" in front dropped, it is 1 to
// 15 letters, digits or underscores; every other value (words, NUL bytes,
// invalid UTF-8, a cell too long to be either) is refused and counted, never
// stored.
//
// The file is read in batches and each batch is stored in a transaction of
// its own, with a short pause after it, so that the account's other
// connections (its worker's, the window's) get the database between two
// batches instead of waiting for the whole file. Memory holds one batch. An
// import that fails or is stopped part-way keeps the batches stored before;
// the counts say how far it got.
//
// Thread: any; each call works on the connection it is given.
namespace ListImports {

// One value of a file that names a user.
struct User
{
    bool isId = false; // true: `value` is a user id (decimal, no leading zeros)
    QString value;     // the id, or the screen name without "@"
};

// The user that a value names, or nullopt when it names none.
std::optional<User> classify(const QString &value);

// What an import did with the values of a file (blank lines and a header
// are not counted).
struct Counts
{
    qint64 added = 0;      // stored
    qint64 duplicates = 0; // listed already
    qint64 rejected = 0;   // neither a user id nor a screen name
};

// The end of an import: its counts, and the failure that ended it early
// (error().isError()), or stopped when `stopped` asked it to end.
struct Outcome
{
    Counts counts;
    DbError error;
    bool stopped = false;
};

// Stores one batch of users in one transaction, adding to `counts`.
using StoreBatch = std::function<DbStatus(Database &db, const std::vector<User> &users, Counts &counts)>;

// Values per batch, and the pause after each batch.
constexpr int kBatch = 1000;
constexpr int kPauseMs = 5;

// Reads `file` (open for reading) and hands its users to `store` batch by
// batch; `stopped` (may be empty) is asked between batches.
Outcome run(Database &db, QIODevice &file, const StoreBatch &store, const std::function<bool()> &stopped = {});

} // namespace ListImports
