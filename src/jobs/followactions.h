#pragma once
#include <QString>

#include <functional>

struct PostingContext;

// Follow, follow back, unfollow and block: one request of the account to the
// service each, its outcome written to the account database and to the
// activity log ("Follow user: NAME", "... FAILED - reason").
//
// Every reply gets a line: 503 "Twitter Over Capacity", 404 "User Not Found",
// 403 a fixed text or the service's message, 200 the success line, and any
// other reply (401, 429, 5xx, or no reply at all) " FAILED - HTTP <status>"
// or the transfer's error; no line for a 429 when the context's
// `retriesRateLimited` says the caller sends the action again. Screen names are matched exactly, letter case
// ignored. Every value is bound. The database work of a success is one
// transaction; should it fail, a further line says so.
//
// Context: `login`, `userDB` and `request` are needed; `rawReply`,
// `setOAuthStatus` and `now` are used when set.
//
// Thread: that of the caller (the queue worker's), whose own connection
// `userDB` must be. An exception of the request builder reaches the caller.
namespace FollowActions {

// Shows a message box with the text (the follow limit, an empty follow-back
// list). Called on the action's thread: it must post to the GUI thread.
using MessageBox = std::function<void(const QString &text)>;

// The service's refusal text that ends every follow for now.
inline QString followLimitText()
{
    return QStringLiteral("unable to follow more people at this time");
}

// Follows `user`, a screen name when `key` is "screen_name", a numeric user
// id when it is "user_id". `kind` "1" is a follow, "2" a follow-back (the
// status stored in `ids` and the word of the line). False only when the
// service refused with the follow-limit text and `silent` is false: the
// message box has then shown the line. True in every other case, also for an
// empty `user`, which sends nothing.
bool doFollow(const PostingContext &ctx, const QString &user, const QString &kind, bool silent,
              const QString &key, const MessageBox &messageBox = {});

// Follows back one current follower whom the account neither follows, nor
// blacklisted, nor acted on (a queued `ids` row of status 0 does not count),
// silently and by id. True when a candidate was handed to doFollow; false
// with the line "Follow Back skipped - No more IDs to follow back" (and,
// unless silent, the message box) when there is none, and false with "An
// error occurred while attempting to follow back a user" on a fault.
bool doFollowBack(const PostingContext &ctx, bool silent, const MessageBox &messageBox = {});

// Stops following the user with this screen name; on success the user leaves
// `following` and `unfollowhist` keeps the first unfollow date. Always true.
bool doUnFollow(const PostingContext &ctx, const QString &user);

// Blocks the user with this screen name; on success the user leaves
// `following` and, if a follower, is marked lost with the time of the block.
// Always true.
bool doBlock(const PostingContext &ctx, const QString &user);

} // namespace FollowActions
