/*
 * Checks a manual direct-message run's fields, hands them to the account's run state and asks the
 * worker to start, and turns each outcome into its message.
 */
#include "pages/manualrun.h"

#include "jobs/manualdms.h"
#include "service/postingcontext.h"
#include "text/catalogue.h"

namespace ManualRun {

Started start(ManualDmState *run, const Fields &fields, bool loggedIn, const std::function<bool()> &request)
{
    // The cap is checked before login, so asking for more than 250 is reported even when logged
    // out: 300 is refused, 250 passes.
    if (Posting::leadingNumber(fields.wanted) > 250)
        return Started::TooMany;
    if (!loggedIn || !run)
        return Started::NotLoggedIn;
    run->setWanted(fields.wanted);
    run->setPauseBounds(fields.pauseMin, fields.pauseMax);
    run->setSent(QStringLiteral("0"));
    return request && request() ? Started::Yes : Started::WorkerNotRunning;
}

QString message(Started started)
{
    switch (started) {
    case Started::Yes:
        return {};
    case Started::TooMany:
        return Text::get(u"App.kDMs_per_day_cap");
    case Started::NotLoggedIn:
        return Text::get(u"Module1.You_must_be_logged_in_to");
    case Started::WorkerNotRunning:
        return Text::get(u"App.kWorker_not_running");
    }
    return {};
}

} // namespace ManualRun
