#pragma once
#include "service/postingcontext.h"

class userthread;

namespace Posting {

// The context of the posting and message jobs of one account worker: its
// login, database connection, settings, clock, random source, interruptible
// pause, overview row and `updates` count, with `request` as its request
// builder (AccountAuth::GetTwitterCURL of the worker). The window hooks
// (rawReply, setOAuthStatus, autoretweetChanged, autorssChanged) are left to
// the caller.
//
// Thread: the worker's own (the context uses its database connection); the
// worker must outlive the context.
PostingContext contextFor(userthread &worker, RequestBuilder request);

} // namespace Posting
