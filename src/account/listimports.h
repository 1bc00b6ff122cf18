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
// One file holds either user ids or screen names, never both: the kind is
// decided once for the whole file, from its second record (the first after
// an "id" header, the export's; blank lines are no records). When the
// first cell there is numeric, a run of ASCII digits (blanks around it
// dropped), the file holds ids; otherwise screen names. A file with a
// single value is judged by that value. So a screen name made of digits
// stays a screen name in a file of names, and never names the user who
// happens to have that number as id.
//
// Then each value must be what its file holds: in a file of ids a number
// from 1 to 2^63-1, in a file of names 1 to 15 letters, digits or
// underscores (blanks and any "@" in front dropped). Every other value
// (words, NUL bytes, invalid UTF-8, a cell too long to be either, a name in
// a file of ids) is refused and counted, never stored.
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

// What the values of one file name.
enum class Kind { Ids, Names };

// One value of a file that names a user.
struct User
{
    bool isId = false; // true: `value` is a user id (decimal, no leading zeros)
    QString value;     // the id, or the screen name without "@"
};

// The kind of a file whose deciding value (see above) is `value`.
Kind kindOf(QStringView value);

// The user that a value of a file of `kind` names, or nullopt when it names
// none.
std::optional<User> classify(const QString &value, Kind kind);

// What an import did with the values of a file (blank lines and a header
// are not counted).
struct Counts
{
    qint64 added = 0;      // stored
    qint64 duplicates = 0; // listed already
    qint64 rejected = 0;   // neither a user id nor a screen name
};

// The end of an import: its counts, the kind of its file (Names for a file
// without values), and the failure that ended it early: a database error
// (error.isError()), or a read of the file that failed part-way (readFailed,
// with the device's reason in readError; the batches read before it are
// stored); or stopped when `stopped` asked it to end.
struct Outcome
{
    Counts counts;
    Kind kind = Kind::Names;
    DbError error;
    bool readFailed = false;
    QString readError;
    bool stopped = false;
};

// Stores one batch of users in one transaction, adding to `counts`.
using StoreBatch = std::function<DbStatus(Database &db, const std::vector<User> &users, Counts &counts)>;

// Values per batch (at least 2: the first batch holds the deciding value),
// and the pause after each batch.
constexpr int kBatch = 1000;
static_assert(kBatch >= 2);
constexpr int kPauseMs = 5;

// Reads `file` (open for reading) and hands its users to `store` batch by
// batch; `stopped` (may be empty) is asked between batches.
Outcome run(Database &db, QIODevice &file, const StoreBatch &store,
            const std::function<bool()> &stopped = {});

} // namespace ListImports
