#pragma once
#include "account/dbresult.h"
#include "account/profiles.h"

#include <QString>

#include <atomic>
#include <functional>
#include <vector>

// More connections to the file of a read's own connection, for one read
// split over threads: `count` of them, open, lent to the caller until its
// read returns; or the error that kept one from opening.
using SpareConnections = std::function<DbResult<std::vector<Database *>>(int count)>;

namespace Profiles {

// A list read that may be split. `whole` reads the list on one connection.
// `part` reads the same rows with the list's order keys after the 17 profile
// columns (`keys` of them, 1 to 3, together unique), restricted to one part
// of the profiles by two parameters: the number of parts and the part (from
// 0), as "(userinfo.rowid >> 8) % ? = ?". A part so holds runs of 256
// neighbouring profile rows, which lie on pages no other part reads.
struct SplitQuery
{
    QString whole;
    QString part;
    int keys = 0;
};

// The rows of `query`, each handed to `visit`, in the list's order; stops
// early when `stop` turns true.
//
// On a large file whose pages are not in `db`'s cache, a list read in its
// order looks every profile up at random and deciphers its page: that time
// is shared out. The parts run on spare connections, each on a thread of its
// own, and are merged here in the list's order as their rows come. They all
// read the file as it stood at one moment: a write that came between their
// starts is seen, and they start again (not necessarily at `db`'s moment).
// Otherwise (a small file, `db`'s cache holding most of it, no spares, or
// spares that fail to open) `whole` runs on `db`.
DbStatus readProfilesSplit(Database &db, const SpareConnections &spares, const SplitQuery &query,
                           const ProfileVisitor &visit, const std::atomic_bool *stop);

// How many parts a read is split into (1: it is not split), given the
// file's size and how much of it `db`'s cache holds. Tests lower the size.
int splitParts(Database &db);
void setSplitThresholdForTests(qint64 bytes);

} // namespace Profiles
