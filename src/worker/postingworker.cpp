#include "worker/postingworker.h"

#include "platform/clock.h"
#include "worker/userthread.h"

namespace Posting {

PostingContext contextFor(userthread &worker, RequestBuilder request)
{
    PostingContext ctx;
    ctx.login = worker.login();
    ctx.userDB = &worker.userDB();
    ctx.settings = &worker.settings;
    ctx.request = std::move(request);
    ctx.postAccepted = [&worker] { ++worker.updates; };
    ctx.updatestatus = [&worker](const QString &text) { worker.updatestatus(text); };
    ctx.updateoverview = [&worker](const QString &text) { worker.updateoverview(text); };
    ctx.sleepMs = [&worker](int ms) { return worker.pause(ms); };
    ctx.setOAuthStatus = [&worker](int result) { worker.gOAuthStatus = result; };
    const WorkerEnvironment &env = worker.environment();
    if (Clock *clock = env.clock)
        ctx.now = [clock] { return clock->now(); };
    if (std::shared_ptr<RandomSource> random = env.random)
        ctx.random = [random](int lo, int hi) { return random->between(lo, hi); };
    return ctx;
}

} // namespace Posting
