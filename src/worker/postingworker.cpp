/*
 * Builds an account worker's posting context from its login, settings and hooks. For another
 * thread, only the parts that may be called from there are filled in.
 */
#include "worker/postingworker.h"

#include "platform/clock.h"
#include "worker/userthread.h"

namespace Posting {

PostingContext contextFor(userthread &worker, RequestBuilder request, ContextThread thread)
{
    PostingContext ctx;
    ctx.login = worker.login();
    ctx.settings = &worker.settings;
    ctx.request = std::move(request);
    ctx.setOAuthStatus = [&worker](int result) { worker.gOAuthStatus = result; };
    ctx.updateoverview = [&worker](const QString &text) { worker.updateoverview(text); };
    const WorkerEnvironment &env = worker.environment();
    // The hooks capture the worker by reference and the clock by raw pointer. Without a clock,
    // `now` stays unset.
    if (Clock *clock = env.clock)
        ctx.now = [clock] { return clock->now(); };
    if (thread == ContextThread::Other)
        return ctx;

    ctx.userDB = &worker.userDB();
    ctx.postAccepted = [&worker] { ++worker.updates; };
    ctx.updatestatus = [&worker](const QString &text) { worker.updatestatus(text); };
    ctx.sleepMs = [&worker](int ms) { return worker.pause(ms); };
    // The lambda holds a copy of the shared pointer, so the random source lives as long as the
    // context.
    if (std::shared_ptr<RandomSource> random = env.random)
        ctx.random = [random](int lo, int hi) { return random->between(lo, hi); };
    return ctx;
}

} // namespace Posting
