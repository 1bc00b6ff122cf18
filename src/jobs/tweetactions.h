#pragma once
#include <QString>

struct PostingContext;

// Posting status texts for one account: one post (DoTweet, also the window's
// "Tweet Now") and one step of the tweet-queue job (doTweets).
//
// Thread: that of the caller (the account worker's own thread for the job).
// DoTweet does not touch the database, so it may run on any thread whose
// context has a request builder usable there.
namespace Posting {

// Posts `text` unchanged (not trimmed, no length limit) as a new status and
// writes the outcome to the activity log: "Post Tweet: " + text, followed on
// failure by " FAILED - " and "Twitter Over Capacity" (503) or the service's
// message ("none" when the body holds none). True only for a 200 reply, which
// also counts the post (postAccepted). An empty text sends and logs nothing.
// Catches nothing: a fault of the request builder reaches the caller.
bool DoTweet(const PostingContext &ctx, const QString &text);

// One step of the tweet-queue job: takes the first queued text of
// `updatestosend` (a random one when `_tweetorder` is on), posts it with
// DoTweet, removes it from the queue (appends it again when `_tweetrecurring`
// is on) and records the attempt in `senttweets` with type 1, whatever the
// service answered; the database work is one transaction. False with the
// line "Tweet not posted - no tweets to post." when the queue is empty.
// Throws DbError when the database fails (the worker's loop reports it).
bool doTweets(const PostingContext &ctx);

} // namespace Posting
