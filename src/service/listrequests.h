#pragma once
#include <QString>

#include <functional>

struct PostingContext;
namespace Posting {
struct ServiceReply;
}

// What the list download and the profile refresh share: the service's rate
// limit as it stands after a reply, and the wait for its reset.
//
// Thread: that of the caller (the account worker's).
namespace ListRequests {

// The rate-limit headers (X-Rate-Limit-Remaining, X-Rate-Limit-Reset) of a
// reply as whole numbers: each value's leading number (RateLimit's
// LeadingNumber reading), a missing header reading 0.
qint64 remaining(const Posting::ServiceReply &reply);
qint64 reset(const Posting::ServiceReply &reply);

// Waits for the limit to reset: one-second sleeps through the context's sleep
// until `extraSeconds` after `reset` (Unix time by the context's clock), and
// one more (none when that time has passed). False, at once, when `quitting`
// says so or the sleep reports a stop; true when the wait ran out.
bool waitForReset(const PostingContext &ctx, qint64 reset, qint64 extraSeconds,
                  const std::function<bool()> &quitting);

} // namespace ListRequests
