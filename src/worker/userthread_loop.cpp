// The account worker's thread body: start, staggered login, and the passes.
#include "worker/userthread.h"

#include "platform/clock.h"
#include "store/activitylog.h"
#include "text/catalogue.h"

namespace {
constexpr int kPassMs = 60000;
constexpr int kPassJitterMs = 5000;
constexpr int kAuthorizationPollMs = 1000;
} // namespace

void userthread::Event_Run()
{
    // A: start.
    settings.clearCache();
    if (!openDB()) {
        m_openFailed = true;
        startDone = true;
        if (!idleUntilOpened())
            return;
    }
    loadsettings();
    startDone = true;
    // The purge reads the whole profile table: it is left for later
    // (serveRequests()), so that the first list shown after the start is
    // read without it.
    m_purgePending = true;
    m_purgeDue = m_env.clock->now().addMSecs(kPurgeLaterMs);
    serveRequests();

    bool authorizationFailed = false;
    if (isenabled) {
        // No working proxy turns the account off: then nothing is sent.
        const bool proxyReady = m_actions->Setproxy();
        if (stopRequested())
            return;
        if (proxyReady && gOAuth_Access_Token.isEmpty()) {
            // Only one authorization runs at a time. An account without a token
            // waits for the one running to end instead of being turned off;
            // an account with a token goes straight on to its login below.
            bool announced = false;
            for (bool expected = false;
                 !m_env.shared->oauthinprogress.compare_exchange_strong(expected, true); expected = false) {
                if (!announced) {
                    updatestatus(Text::get(u"Module1.Waiting_to_login"));
                    announced = true;
                }
                if (!pause(kAuthorizationPollMs))
                    return;
            }
            if (m_actions->RequestToken()) {
                m_env.window->startAuthorization(shared_from_this());
            } else {
                m_env.shared->oauthinprogress = false;
                authorizationFailed = true;
            }
        }
    }
    if (stopRequested())
        return;

    // Without a request token the login and the drawing of targets are left
    // out here; the targets are drawn when the first sync runs after a later
    // login (runPass).
    if (!authorizationFailed) {
        if (!isloggedin) {
            if (isenabled && !gOAuth_Access_Token.isEmpty()) {
                staggeredLogin();
            } else {
                if (isenabled)
                    isloggedin = false;
                updateoverview(Text::get(u"Module1.Turned_Off"));
            }
        }
        m_scheduler.resetCounters();
        updatedelays();
    }

    while (runPass()) {
    }
}

void userthread::staggeredLogin()
{
    // B: the n-th account to enter the stagger waits n draws. Taking n and
    // raising the count is one step, so two workers never share an n.
    const auto [low, high] = m_env.window->loginDelayBounds();
    const int n = m_env.shared->numlogging.fetch_add(1);
    struct Leave
    {
        std::atomic<int> &count;
        ~Leave() { count.fetch_sub(1); }
    } leave{m_env.shared->numlogging};

    const int waitSeconds = n * m_env.random->between(low, high);
    updatestatus(Text::get(u"Module1.Waiting_to_login"));
    if (!pause(waitSeconds * 1000))
        return;
    if (isenabled)
        isloggedin = m_actions->DoLogin(QString(), QString());
    else
        updateoverview(Text::get(u"Module1.Turned_Off"));
}

bool userthread::runPass()
{
    // C.1 to C.4 repeat without a sleep while a manual request was served.
    for (;;) {
        if (stopRequested())
            return false;
        // Every request a wake() so far carried is looked at below, so that
        // wake must not cut a later pause short (a DM batch's first pause,
        // the end-of-pass sleep).
        takeWake();
        serveRequests();
        // Cleared before it is served, so a request made meanwhile is kept.
        if (manuallogin.exchange(false)) {
            // No working proxy: the account stays off and makes no login
            // attempt, which would only fail without its proxy.
            if (m_actions->Setproxy())
                m_actions->enableAcct();
            m_env.window->Updatebutton();
            listsloaded = false;
            if (stopRequested())
                return false;
        }
        if (!(isloggedin && isenabled))
            break;
        if (manualDMs) {
            m_actions->doManualDMs();
            manualDMs = false;
            continue;
        }
        if (manualloadlists.exchange(false)) {
            m_actions->loadlists();
            continue;
        }

        if (settings.flag(QStringLiteral("_bool_automatedtimes"))) {
            const QDateTime boundsAt = m_env.clock->now();
            if (!m_scheduler.insideAutomationHours(settings, boundsAt, m_env.clock->now())) {
                doActivity(Text::get(u"Module1.Automation_skipped_wron"), m_login);
                break;
            }
        }

        // A start without a request token (no consumer keys yet) drew no
        // targets. Left at 0, every countdown would fall due in this first
        // open pass: the lists fetched again right after this sync, and every
        // job at once.
        if (!m_targetsDrawn) {
            m_scheduler.resetCounters();
            updatedelays();
        }
        if (!listsloaded)
            m_actions->loadlists();
        if (stopRequested())
            return false;
        if (settings.flag(QStringLiteral("_updatelists")) &&
            m_scheduler.dueStep(Scheduler::Task::UpdateLists, settings, *m_env.random))
            m_actions->loadlists();

        jobBlock(Scheduler::Task::Tweet, "autotweet", "Module1.Tweet_skipped_because_da", "Module1.Tweeting",
                 &AccountActions::doTweets, true);
        jobBlock(Scheduler::Task::Thanks, "autothanks", nullptr, "Module1.Thanks_2",
                 &AccountActions::doThanks, false);
        jobBlock(Scheduler::Task::Rss, "autorss", "Module1.RSS_Tweet_skipped_becaus", "Module1.RSS_2",
                 &AccountActions::doRSS, true);
        jobBlock(Scheduler::Task::Retweet, "autoretweet", "Module1.ReTweet_skipped_because",
                 "Module1.Retweet_2", &AccountActions::Retweet, true);
        break;
    }
    return pause(kPassMs + m_env.random->between(-kPassJitterMs, kPassJitterMs));
}

void userthread::jobBlock(Scheduler::Task task, const char *switchKey, const char *skipKey,
                          const char *workingKey, bool (AccountActions::*method)(), bool wholeRow)
{
    if (stopRequested() || !settings.flag(QString::fromLatin1(switchKey)))
        return;
    if (!m_scheduler.dueStep(task, settings, *m_env.random))
        return;
    if (skipKey && Scheduler::dailyLimitReached(m_userDB, task, settings, m_env.clock->now().date())) {
        doActivity(Text::get(QString::fromLatin1(skipKey)), m_login);
        return;
    }
    updatestatus(Text::get(QString::fromLatin1(workingKey)));
    (void)(m_actions.get()->*method)();
    if (wholeRow)
        updateoverview(Text::get(u"Module1.Idle1"));
    else
        updatestatus(Text::get(u"Module1.Idle1"));
}

bool userthread::idleUntilOpened()
{
    // A worker whose database did not open does nothing until it is closed
    // or asked to open it again; any other wake() only starts the next long
    // sleep. A failed try is told again (openDB()).
    while (sleepMs(kPassMs)) {
        if (m_openAgainRequested.exchange(false) && openDB()) {
            m_openFailed = false;
            // The failure is over: the row shows what a starting worker's
            // row shows until the start writes a status of its own.
            updatestatus(QString());
            return true;
        }
    }
    return false;
}
