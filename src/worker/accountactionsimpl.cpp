/*
 * Implements the account actions by forwarding the authorization calls to the owned AccountAuth
 * and the posting jobs to Posting and ListSync. The jobs share one PostingContext built in the
 * constructor. Its request builder calls through a pointer to m_auth, so each job request is
 * signed with state read when the request is made. Its window hooks call the worker's
 * WindowServices with the login captured at construction.
 */
#include "worker/accountactionsimpl.h"

#include "jobs/listsync.h"
#include "jobs/manualdms.h"
#include "jobs/messages.h"
#include "jobs/retweet.h"
#include "jobs/rssjob.h"
#include "jobs/tweetactions.h"
#include "platform/mycurl.h"
#include "worker/postingworker.h"
#include "worker/userthread.h"

namespace {

AccountAuth::Hooks authHooks(userthread &worker)
{
    WindowServices *window = worker.environment().window;
    AccountAuth::Hooks hooks;
    hooks.rawReply = [window](const QByteArray &body) { window->rawReply(body); };
    return hooks;
}

} // namespace

// m_auth is declared before m_context, so it is fully built before its address is taken below;
// both live in this object, so the pointer stays valid as long as the context.
AccountActionsImpl::AccountActionsImpl(userthread &worker)
    : m_worker(worker), m_auth(worker, authHooks(worker))
{
    const AccountAuth *auth = &m_auth;
    m_context = Posting::contextFor(
        worker, [auth](const QString &method, const QString &url, const QString &parameterText) {
            return auth->GetTwitterCURL(method, url, parameterText);
        });
    WindowServices *window = worker.environment().window;
    // Copied once: a later change of the worker's login does not reach these hooks.
    const QString login = worker.login();
    m_context.rawReply = [window](const QByteArray &body) { window->rawReply(body); };
    m_context.autoretweetChanged = [window, login] { window->loadautoretweet(login); };
    m_context.autorssChanged = [window, login] { window->loadautorss(login); };
}

WorkerEnvironment::ActionsFactory AccountActionsImpl::factory()
{
    return [](userthread &worker) -> std::unique_ptr<AccountActions> {
        return std::make_unique<AccountActionsImpl>(worker);
    };
}

bool AccountActionsImpl::Setproxy()
{
    return m_auth.Setproxy();
}

bool AccountActionsImpl::RequestToken()
{
    return m_auth.RequestToken();
}

bool AccountActionsImpl::DoLogin(const QString &user, const QString &password)
{
    return m_auth.DoLogin(user, password);
}

void AccountActionsImpl::enableAcct()
{
    m_auth.enableAcct();
}

void AccountActionsImpl::DisableAcct()
{
    m_auth.DisableAcct();
}

void AccountActionsImpl::doManualDMs()
{
    Posting::doManualDMs(m_context, m_worker.manualDMs, m_worker.manualDmState);
}

void AccountActionsImpl::loadlists()
{
    ListSync::SyncHooks hooks;
    hooks.screenName = m_worker.gScreen_Name.get();
    WindowServices *window = m_worker.environment().window;
    // A null window falls back to WindowServices::none() instead of being dereferenced.
    hooks.messageBox = [window](const QString &text) {
        (window ? *window : WindowServices::none()).showMessage(text);
    };
    ListSync::loadlists(m_context,
                        {m_worker.followersloaded, m_worker.followingloaded, m_worker.listsloaded,
                         m_worker.followers, m_worker.following},
                        hooks);
}

bool AccountActionsImpl::doTweets()
{
    return Posting::doTweets(m_context);
}

bool AccountActionsImpl::doThanks()
{
    return Posting::doThanks(m_context);
}

bool AccountActionsImpl::doRSS()
{
    return Posting::doRSS(m_context);
}

bool AccountActionsImpl::Retweet()
{
    return Posting::Retweet(m_context);
}
