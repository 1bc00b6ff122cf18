#pragma once
#include "service/postingcontext.h"

class userthread;

namespace Posting {

// The thread a posting context of an account worker runs on.
enum class ContextThread {
    // The worker's own thread: the whole context, with the worker's database
    // connection, pause, `updates` count, status cell and random source.
    Worker,
    // Another thread (the queue worker): only what may be called from there:
    // login, settings, requests, transfer result, overview row and clock. The
    // caller sets `userDB` to a connection of its own thread.
    Other,
};

// The context of the jobs of one account worker: its login, settings, clock,
// overview row and transfer result (gOAuthStatus), with `request` as its
// request builder (the worker's signed requests), and on the worker's own
// thread also its database connection, random source, interruptible pause,
// status cell and `updates` count. The window hooks (rawReply,
// autoretweetChanged, autorssChanged) are left to the caller.
//
// Thread: that of `thread`; the worker must outlive the context (a caller on
// another thread keeps it alive through `request`).
PostingContext contextFor(userthread &worker, RequestBuilder request,
                          ContextThread thread = ContextThread::Worker);

} // namespace Posting
