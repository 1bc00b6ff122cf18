#pragma once
#include "account/dbresult.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class Database;

// The account's follow lists: its followers (table `followers`, current and
// lost), the accounts it follows (table `following`), the users it dealt with
// (table `ids`: follow-later queue and follow history) and the users it
// unfollowed (table `unfollowhist`). Every statement on these tables lives
// here, with the reads that join them; every value is bound.
//
// Ids: `ids`, `followers`, `following` and `unfollowhist` hold integer ids.
// Functions that take an id as text bind it as the number when it is one
// (so that it meets the integer columns) and as the text otherwise.
//
// Writes that belong together (a follow's `ids` and `following` rows) run in
// the caller's transaction, if any; a whole-list replacement is one
// transaction of its own.
//
// Thread: any; each call works on the connection it is given.
namespace FollowLists {

// Column `status` of `ids`. The numbers are stored and fixed.
enum class IdStatus : int {
    FollowLater = 0,     // queued to follow later
    Followed = 1,        // followed by the program
    FollowedBack = 2,    // followed back by the program
    AlreadyFollowed = 3, // a friend when the friend list was loaded
    FollowFailed = 4,    // the service did not find the user or refused the follow
};

// An id text as it is bound: the number for plain digits, the text otherwise.
SqlValue idValue(const QString &id);

// --- follow results (`ids`, `following`, `followers`, `unfollowhist`)

// A successful follow or follow-back at `stamp`: the user's `ids` row gets
// `status` (Followed or FollowedBack), the stamp, the screen name and an
// empty source (an existing row keeps its source), and a `following` row is
// added.
DbStatus recordFollow(Database &db, const QString &id, const QString &screenName, IdStatus status,
                      const QString &stamp);
// A failed follow: the `ids` row of the user id, or of the screen name
// (letter case ignored), gets FollowFailed. No row: nothing changes.
DbStatus markFollowFailed(Database &db, const QString &id);
DbStatus markFollowFailedByName(Database &db, const QString &screenName);
// A failed follow of a user without an `ids` row: a row with the id alone and
// FollowFailed; a constraint error when the user has a row.
DbStatus addFailedFollow(Database &db, const QString &id);
// A successful unfollow at `stamp`: the first unfollow date of the user stays
// in `unfollowhist`, and its `following` row goes.
DbStatus recordUnfollow(Database &db, const QString &id, const QString &stamp);
// A successful block at `stamp`: the follower is lost (status 0, `datelost`
// the stamp) and its `following` row goes.
DbStatus recordBlock(Database &db, const QString &id, const QString &stamp);
// The follower no longer follows (status 0); `datelost` is left as it is.
DbStatus loseFollower(Database &db, const QString &id);

// A follow-later row: `ids` (id, screen name, FollowLater, empty source, no
// follow date). A constraint error when `ids` holds the id or the screen
// name already (the existing row is kept as it is).
DbStatus addFollowLater(Database &db, const QString &id, const QString &screenName);

// --- reads

// Whether the account follows the user (`following`).
DbResult<bool> isFollowing(Database &db, const QString &id);

// A current follower the account does not follow, not blacklisted and with
// no `ids` row other than a follow-later one; nullopt when there is none.
DbResult<std::optional<QString>> nextFollowBack(Database &db);
// How many such followers there are (the overview's follow-back count).
DbResult<qint64> followBackCount(Database &db);
// The current followers (status 1) and the accounts followed.
DbResult<qint64> followerCount(Database &db);
DbResult<qint64> followingCount(Database &db);
// The ids of the current followers / of the accounts followed whose stored
// profile (`userinfo`) is missing or was last updated before `freshSince`;
// without a date every one of them.
DbResult<QStringList> followersWithStaleProfile(Database &db, const std::optional<QDate> &freshSince);
DbResult<QStringList> followingWithStaleProfile(Database &db, const std::optional<QDate> &freshSince);

// --- whole lists, each one transaction that changes nothing when it fails

// The follower list as the service gave it at `stamp`: the listed ids follow
// now (new ones added with `dateadded` = stamp), every other stored follower
// is lost, and those lost without a `datelost` get the stamp. `ids` is sorted
// and freed of repeats on the way.
DbStatus replaceFollowers(Database &db, std::vector<qint64> &ids, const QString &stamp);
// The friend list as the service gave it at `stamp`: `following` becomes the
// list, and each friend without an `ids` row gets one (AlreadyFollowed, the
// stamp, `source`). `ids` is sorted and freed of repeats on the way.
DbStatus replaceFollowing(Database &db, std::vector<qint64> &ids, const QString &stamp,
                          const QString &source);

} // namespace FollowLists
