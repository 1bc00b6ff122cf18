#pragma once
#include "account/dbresult.h"
#include "account/profiles.h"

#include <QString>
#include <QStringList>

#include <atomic>

class Database;

// The reads of the unfollow lists: the accounts the account follows
// (`following`) that meet one criterion, with their stored profile
// (`userinfo`), never a whitelisted one (`whitelist`, ids as text). Each
// criterion is one statement evaluated by the database, made of fixed text
// and bound values; the loaders only read.
//
// Thread: any; each call works on the connection it is given.
namespace UnfollowCandidates {

enum class Criterion {
    NotFollowingBack, // no `followers` row of status 1
    NoProfileImage,   // picture address containing "default_profile" (any letter case)
    ForeignLanguage,  // language code other than `language`
    HighRatio,        // more friends than followers
    Inactive,         // last post before the day `inactiveDays` days ago
    Talkative,        // more posts per day since joining than `talkativePerDay`
    Quiet,            // fewer posts per day since joining than `quietPerDay`
    UnFollowedMe,     // followed the account and stopped (status 0 with a `datelost`)
};

// What the pages' criteria controls say, as the loaders read them.
struct Options
{
    // Not Following Back: only users the program followed (an `ids` row
    // whose status is not AlreadyFollowed) ...
    bool onlyFollowedByProgram = false;
    // ... and only users followed before the day `recentDays` days ago. The
    // text is bound inside the date expression as the field holds it: empty
    // (or no number) lets nobody pass.
    bool hideRecentlyFollowed = false;
    QString recentDays;
    QString language;        // Foreign Language: the code kept (exact, letter case counts)
    qint64 inactiveDays = 0; // Inactive
    qint64 talkativePerDay = 0;
    double quietPerDay = 0;
};

// The friends whose stored profile is missing or not newer than `dataDays`
// days before today (local time; the setting's text bound inside the date
// expression, so a text that is no number makes every profile stale). Not
// Following Back and UnFollowed Me cover their own candidates only, the
// other criteria every friend.
DbResult<QStringList> staleIds(Database &db, Criterion criterion, const Options &options,
                               const QString &dataDays);

// The candidates' stored profiles (Profiles::kListColumns): Not Following
// Back and UnFollowed Me by id, the first rows coming before the rest is
// read; the other criteria in the order the database gives them. Stops
// early when `stop` turns true.
DbStatus read(Database &db, Criterion criterion, const Options &options,
              const Profiles::ProfileVisitor &visit, const std::atomic_bool *stop = nullptr);

} // namespace UnfollowCandidates
