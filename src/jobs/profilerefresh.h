#pragma once
#include "platform/sqlstatement.h"

#include <QString>

#include <functional>
#include <optional>

class JsonNode;
struct PostingContext;

// The refresh of the stored profiles (table `userinfo`) of an account's
// followers and friends.
namespace Profiles {

// Which list a refresh works on.
enum class List { Followers, Friends };

// What a refresh needs besides the account's context.
struct RefreshHooks
{
    // True once the program is ending (Program::quitnow); read during the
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
