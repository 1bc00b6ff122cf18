#pragma once
#include "account/dbresult.h"
#include "account/listimports.h"
#include "account/profiles.h"
#include "account/resultfilter.h"
#include "account/splitread.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>
#include <utility>
#include <vector>

// The statements of the people pages: the followers, friends, follow-later
// and follow-back lists and the search results, with the follow-later
// queue's own writes (import, Follow All Later, Remove All, the back-fills).
//
// Every value is bound. The age limit of stored profiles (the account's
// `_datadays`, parsed by the caller) sits as a bound value inside the date
// expression; without a number every profile counts as stale. Screen names
// are matched exactly, letter case ignored ("= ? collate nocase"), never
// with LIKE, whose "_" and "%" would match other names.
//
// Readers hand each row to `visit` as a packed profile (Profiles) and stop
// early when `stop` turns true.
//
// Thread: any; each call works on the connection it is given.
namespace PeopleLists {

using Visitor = Profiles::ProfileVisitor;

// --- the lists, in the order each page shows them
// Current followers with a stored profile, oldest follower first (equal
// dates by id), each row handed on as it is read. With `spares`, a large
// file is read in parts on them (Profiles::readProfilesSplit).
DbStatus readFollowers(Database &db, const Visitor &visit, const std::atomic_bool *stop = nullptr,
                       const SpareConnections &spares = {});
// Friends (id above 0) with a stored profile and an `ids` row, by follow
// date (equal dates by id), read as readFollowers.
DbStatus readFriends(Database &db, const Visitor &visit, const std::atomic_bool *stop = nullptr,
                     const SpareConnections &spares = {});
// The first `count` rows of readFollowers and readFriends, in the same
// order, read without a sort of the whole list (a first screenful at once).
DbStatus readFollowersHead(Database &db, int count, const Visitor &visit);
DbStatus readFriendsHead(Database &db, int count, const Visitor &visit);
// Queued follow-later entries with a stored profile, as the queue stands
// once backFillIds() and markQueuedFollowed() ran, read without their having
// run (a read never waits for a write): the entries the account follows
// already are left out, and an entry known by screen name alone is read by
// the id its back-fill would store.
DbStatus readFollowLater(Database &db, const Visitor &visit, const std::atomic_bool *stop = nullptr);
// The search results (`tempsearch`); with a filter, its clauses and order.
DbStatus readSearchResults(Database &db, const ResultFilter *filter, const Visitor &visit,
                           const std::atomic_bool *stop = nullptr);
// Follow-back candidates with a stored profile: current followers the
// account does not follow, not blacklisted by id, without an `ids` row other
// than a follow-later one. With a filter, its clauses and order.
DbStatus readFollowBack(Database &db, const ResultFilter *filter, const Visitor &visit,
                        const std::atomic_bool *stop = nullptr);
// Current followers not followed that are hidden from the follow-back list
// because they are blacklisted by id or have an `ids` row of another status.
DbResult<qint64> hiddenFollowerCount(Database &db);

// --- stale profiles (missing, or older than `days` days; none: all)
DbResult<QStringList> followersStale(Database &db, std::optional<qint64> days);
DbResult<QStringList> friendsStale(Database &db, std::optional<qint64> days);
DbResult<QStringList> followBackStale(Database &db, std::optional<qint64> days);
// The queued entries (not followed already) by id, and by screen name.
DbResult<QStringList> followLaterStaleIds(Database &db, std::optional<qint64> days);
DbResult<QStringList> followLaterStaleNames(Database &db, std::optional<qint64> days);

// --- the follow-later queue
// Queued entries the account follows already leave the queue (status 1).
DbStatus markQueuedFollowed(Database &db);
// Entries without a screen name get the stored profile's name of their id;
// entries without an id get the id of the stored profile whose screen name
// equals theirs without regard to letter case (the newest such profile).
// Row by row by rowid, in one transaction; an entry whose value another entry
// holds already keeps its gap. The number of entries filled.
DbResult<int> backFillScreenNames(Database &db);
DbResult<int> backFillIds(Database &db);

// Queues one batch of imported users (ListImports) as follow-later entries,
// in one transaction: ids with the source `idSource`, screen names with
// `nameSource`. A user already in `ids` (any status; a screen name in any
// letter case) is counted as a duplicate and left as it is. A failure other
// than a duplicate rolls the batch back and is returned.
DbStatus queueImported(Database &db, const std::vector<ListImports::User> &users, const QString &idSource,
                       const QString &nameSource, ListImports::Counts &counts);
// Puts users (id, screen name) on the follow-later queue in one transaction;
// users already in `ids` are left as they are. The number added. Follow All
// Later hands a long list over in batches of kFollowAllLaterBatch users, each
// its own transaction, with a pause of ListImports::kPauseMs after each, so
// that the account's other connections get the database in between.
DbResult<int> followAllLater(Database &db, const std::vector<std::pair<QString, QString>> &users);
constexpr int kFollowAllLaterBatch = 1000;
// Empties the follow-later queue (entries of other statuses stay).
DbStatus removeAllFollowLater(Database &db);

// The age limit of a `_datadays` text: a plain whole number of days, else
// none (every profile stale).
std::optional<qint64> ageLimit(const QString &datadays);

} // namespace PeopleLists
