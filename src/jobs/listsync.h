#pragma once
#include "jobs/profilerefresh.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>

struct PostingContext;

// The account's copy of its follower and friend id lists (tables `followers`,
// `following`, and `ids` for friends not yet acted on), brought into line with
// the service by loadlists.
namespace ListSync {

// The list flags and counts of one account (the worker's own properties),
// which the pages of the main window read while a download may be running.
//
// Thread: any (atomics).
struct ListFlags
{
    std::atomic_bool &followersloaded; // the follower list was read to its end
    std::atomic_bool &followingloaded; // the friend list was read to its end
    std::atomic_bool &listsloaded;     // some run completed both lists; never cleared here
    std::atomic<int> &followers;       // followers now (status 1)
    std::atomic<int> &following;       // friends
};

// What loadlists needs besides the account's context.
struct SyncHooks
{
    // The account's screen name (gScreen_Name), sent with every page request.
    QString screenName;
    // True once the program is ending (Program::quitnow); read during waits.
    std::function<bool()> quitting;
    // Message boxes of the profile refresh.
    std::function<void(const QString &text)> messageBox;
    // Told how long each list's database write (the apply transaction) took.
    std::function<void(std::chrono::nanoseconds)> databaseTime;
};

// loadlists: downloads the follower list, then (with `_dataonlogin` on)
// refreshes the followers' profiles, then the friend list and the friends'
// profiles, then stores the counts and sets `listsloaded` when both lists
// were read to their end, and rewrites the overview row ("Idle").
//
// Each list is gathered whole, page by page (GET followers/ids.json,
// friends/ids.json with `cursor` and `screen_name`), waiting out the
// service's rate limit between pages, and only then applied to the database
// in one transaction:
// - followers: every listed id is a follower now (status 1; new ones get the
//   run's time stamp as `dateadded`); every other stored follower is marked
//   lost (status 0) and gets the run's stamp as `datelost` if it has none;
// - friends: `following` becomes the list; each friend without an `ids` row
//   gets one (status 3, the run's stamp, source "N/A").
// A list whose page fails (an error reply, no id array, an id or cursor that
// is not a number) changes nothing and is reported; a list that comes back
// empty changes nothing either and counts as read. A cursor is taken only as
// digits with an optional leading minus.
//
// Never throws: a fault ends the run with the line "An error occurred while
// loading the following/followers lists". Quitting during a wait ends it at
// once without further texts.
//
// Context: `login`, `userDB`, `settings` and `request` are needed;
// `updatestatus`, `updateoverview`, `rawReply`, `setOAuthStatus`, `sleepMs`
// and `now` are used when set.
//
// Thread: the account worker's; `userDB` is its connection.
void loadlists(const PostingContext &ctx, const ListFlags &flags, const SyncHooks &hooks);

} // namespace ListSync
