#pragma once
#include "platform/sqlstatement.h"

#include <QString>

#include <functional>
#include <optional>

class JsonNode;
struct PostingContext;

// The stored profiles (table `userinfo`) of an account's followers and
// friends, and the mapping from one user object of the service to one
// profile row, which every writer of that table uses.
namespace Profiles {

// "REPLACE INTO userinfo (...) values (?, ... ?)" with the 19 columns in the
// order of rowValues(). A row with the same id or the same screen name is
// replaced.
const QString &replaceSql();

// The values of one profile row for `replaceSql()`, from a user object of the
// service: id, screen name, name, picture address, join date, web address,
// language, location, description, the four counts, protected and verified
// (1 or 0), the latest post's text and date ("" and "" without a "status"
// member), then `lastupdated` and `txnid` as given. Dates are SQL date-time
// texts in local time (a date that cannot be read gives the current time).
// A missing text member reads "none" (null reads ""); a count or flag that
// is not a number is stored as null instead of failing the row. nullopt when
// the object has no "id_str" (an error reply).
std::optional<SqlParams> rowValues(const JsonNode &user, const QString &lastupdated, const QString &txnid);

// Which list a refresh works on.
enum class List { Followers, Friends };

// What a refresh needs besides the account's context.
struct RefreshHooks
{
    // True once the program is ending (frmmain.quitnow); read during the
    // rate-limit waits.
    std::function<bool()> quitting;
    // Shows a message box (a profile row the database refused); called on the
    // refresh's thread, so it must post to the GUI thread.
    std::function<void(const QString &text)> messageBox;
};

// loadfollowerdata / loadfollowingdata: asks the service (users/lookup, 100
// ids a request, POST) for the profiles of the list's users whose row is
// missing or older than the account setting `_datadays` days, and stores
// them, one transaction per request. Waits out the service's rate limit
// between requests; a reply without any user object ends the refresh early.
// Texts: the status cell and a line at the start, a line at each wait, a
// line and the overview row ("Idle") at the end.
//
// Returns false, at once and without the end texts, when the program quit
// (or the worker was stopped) during a wait. Throws DbError when the
// selection or a transaction fails.
//
// Context: `login`, `userDB`, `settings` and `request` are needed; the hooks
// are used when set; `now` gives the clock for the waits.
bool refresh(const PostingContext &ctx, List list, const RefreshHooks &hooks = {});
inline bool loadfollowerdata(const PostingContext &ctx, const RefreshHooks &hooks = {})
{
    return refresh(ctx, List::Followers, hooks);
}
inline bool loadfollowingdata(const PostingContext &ctx, const RefreshHooks &hooks = {})
{
    return refresh(ctx, List::Friends, hooks);
}

} // namespace Profiles
