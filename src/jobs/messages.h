#pragma once
#include <QString>

#include <optional>

struct PostingContext;

// Direct messages of one account: one message (doDM) within the daily cap of
// 250 per local calendar day, one step of the thank-you job (doThanks) and one
// step of a message run to the followers (doDMs, the manual batch's step).
// `sentmessages` holds every message the service accepted and is the only
// counter of the cap; `thankyouhist` and `dmhist` hold who was picked.
//
// Thread: the account worker's own thread (its database connection).
namespace Posting {

// Messages an account may send per local calendar day.
inline constexpr int dailyMessageCap = 250;

// Sends `text` to the user with the numeric id `userId`. False without a
// request for an empty argument (nothing logged), when today's messages
// reach the cap ("Direct Message: @ID SKIPPED - API Limit Reached") or
// cannot be counted (the line says so). Every reply but 200 gives false and
// the line "Direct Message: @ID TEXT FAILED - " with "Twitter Over Capacity"
// (503) or the service's message; a 200 logs "Direct Message: @NAME TEXT"
// (NAME the reply's recipient_screen_name, "none" when absent), records the
// message in `sentmessages` and gives true.
bool doDM(const PostingContext &ctx, const QString &text, const QString &userId);

// One thank-you step: a follower gained within the last 24 hours and never
// picked before is recorded in `thankyouhist` (before anything is sent, so it
// is picked at most once) and sent a random text of `thankyoumessages`.
// Catches every failure ("An error occurred while attempting to send a thank
// you DM"). Returns doDM's result, false when the step stopped before it.
bool doThanks(const PostingContext &ctx);

// One step of a message run: the next current follower by `_dmorder` ("0"
// oldest first, "1" newest first, anything else random) who is neither
// blacklisted nor picked before gets a random text of `messagestosend`; the
// follower is recorded in `dmhist` just before the send (nothing is sent when
// that fails). Returns doDM's result, false when the step stopped before it;
// every stop has its line. Throws DbError when a message pool cannot be read.
bool doDMs(const PostingContext &ctx);

// The account's messages sent today (by the context's clock); nullopt when
// the count failed, with the database's message in `why`.
std::optional<qint64> messagesSentToday(const PostingContext &ctx, QString *why = nullptr);

} // namespace Posting
