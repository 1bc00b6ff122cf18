/*
 * Forwards each call of a handle to the account worker it holds, if it holds one. The status
 * reads, request(), login() and updateOverview() test for an empty handle first and answer false,
 * empty text or nothing. postingContext(), the resets and the authorization steps use the worker
 * directly, so they must only be called on a handle that holds one. secrets() and find() work on
 * the registry instead of on a worker.
 */
#include "worker/workerhandle.h"

#include "worker/accountauth.h"
#include "worker/manageaccounts.h"
#include "worker/postingworker.h"
#include "worker/userthread.h"

WorkerHandle::WorkerHandle(std::shared_ptr<userthread> worker) : m_worker(std::move(worker)) {}

// This returns a reference to the handle's own pointer, so it stays valid only while that handle
// lives.
const std::shared_ptr<userthread> &workerOf(const WorkerHandle &handle)
{
    return handle.m_worker;
}

WorkerHandle WorkerHandle::find(const UserThreads *accounts, const QString &login)
{
    // A null registry gives the same empty handle as a login that has no worker.
    return WorkerHandle(accounts ? accounts->find(login) : nullptr);
}

QStringList WorkerHandle::secrets(const UserThreads *accounts)
{
    QStringList secrets;
    if (!accounts)
        return secrets;
    // all() returns a copy of the list, so the registry's lock is not held while each worker's
    // settings are read.
    for (const std::shared_ptr<userthread> &worker : accounts->all()) {
        // Each worker adds five entries in a fixed order: these four settings values and then its
        // proxy password.
        for (const char *key : {"gOAuth_Access_Token", "gOAuth_Access_Token_Secret", "bitlyapi", "suprapi"})
            secrets << worker->settings.value(QString::fromLatin1(key));
        secrets << worker->proxypass.get();
    }
    return secrets;
}

QString WorkerHandle::login() const
{
    return m_worker ? m_worker->login() : QString();
}

bool WorkerHandle::loggedIn() const
{
    return m_worker && m_worker->isloggedin.load();
}

bool WorkerHandle::listsLoaded() const
{
    // Both flags must be set, so while either list is still loading this reads as not loaded.
    return m_worker && m_worker->followersloaded.load() && m_worker->followingloaded.load();
}

bool WorkerHandle::manualDmsRunning() const
{
    return m_worker && m_worker->manualDMs.load();
}

bool WorkerHandle::request(WorkerRequest request) const
{
    return m_worker && m_worker->request(request);
}

void WorkerHandle::updateOverview(const QString &status, Database &db) const
{
    if (m_worker)
        m_worker->updateoverview(status, db);
}

PostingContext WorkerHandle::postingContext() const
{
    // m_worker is dereferenced here without a test, so the handle must hold a worker.
    return Posting::contextFor(*m_worker, AccountAuth::signedRequests(m_worker),
                               Posting::ContextThread::Other);
}

ManageAccounts::ResetResult WorkerHandle::resetUserData(Database &db) const
{
    return ManageAccounts::resetUserData(*m_worker, db);
}

ManageAccounts::ResetResult WorkerHandle::resetOAuth(Database &db) const
{
    return ManageAccounts::resetOAuth(*m_worker, db);
}

QString WorkerHandle::authorizeUrl() const
{
    return AccountAuth::authorizeUrl(m_worker->gOAuth_Request_Token.get(), m_worker->login());
}

void WorkerHandle::setVerifier(const QString &pin) const
{
    m_worker->gOAuth_Verifier.set(pin);
}

bool WorkerHandle::exchangePin() const
{
    // Each call builds a new AccountAuth bound to the worker; no state is kept between calls.
    return AccountAuth(*m_worker).AccessToken();
}

void WorkerHandle::turnOff() const
{
    AccountAuth(*m_worker).DisableAcct();
}

void WorkerHandle::turnOffByActions() const
{
    m_worker->actions().DisableAcct();
}

void WorkerHandle::endAuthorization() const
{
    // Clearing the shared flag lets a worker waiting in its start's compare_exchange loop take the
    // authorization turn.
    m_worker->environment().shared->oauthinprogress = false;
}
