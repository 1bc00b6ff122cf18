#pragma once
#include <QString>

struct PostingContext;

// The retweet job of one account: each step takes the listed user whose turn
// it is (table `autoretweet`, least recently taken first), reads that user's
// latest status and retweets it once.
//
// Thread: the account worker's own thread (its database connection).
namespace Posting {

// One step of the retweet job. The user's turn (`autoretweet.last`) is used up
// and committed before anything else can fail. The status is skipped, with its
// activity-log line, when it lacks the row's keyword (letter case ignored),
// could not be read, is an @reply, or was taken before (`retweethist`, whose
// unique pair is the de-duplication); otherwise the pair is recorded, the
// status retweeted with DoReTweet and the attempt recorded in `senttweets`
// with type 4, whatever the service answered. The status text is used as the
// reply writes it (JSON escapes unresolved). A status without "id_str" has
// the id "none", which DoReTweet refuses with its invalid-id line.
// Catches every failure: the line "An error occurred while attempting to
// retweet a user " ends the step. Returns DoReTweet's result, false when the
// step stopped before it.
bool Retweet(const PostingContext &ctx);

// Retweets the status `id`; `text` only goes into the activity-log line
// "Post ReTweet: " + text, followed on failure by " FAILED - " and "Twitter
// Over Capacity" (503) or the service's message. True only for a 200 reply,
// which also counts the post (postAccepted). An empty id sends and logs
// nothing; an id that is not all digits is not put into the request's path:
// nothing is sent and the line ends in " FAILED - invalid status id".
bool DoReTweet(const PostingContext &ctx, const QString &id, const QString &text);

} // namespace Posting
