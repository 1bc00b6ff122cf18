#pragma once
#include "service/postingcontext.h"
#include "worker/accountauth.h"
#include "worker/workerservices.h"

#include <memory>

class userthread;

// The account actions of the running program: each one delegates to the
// subsystem that carries it out, with the worker's posting context
// (Posting::contextFor) and the worker's signed requests
// (AccountAuth::GetTwitterCURL, signing state read for every request).
//
// The context's window hooks go to the worker's WindowServices: every reply
// body to rawReply, new `last` times of the Re-Tweets and RSS Feed rows to
// loadautoretweet and loadautorss with the worker's login. The transfer
// result code of each performed request goes to the worker's gOAuthStatus.
//
// Ownership: made by factory() for one worker, which owns it; it keeps a
// reference to that worker and never outlives it.
//
// Thread: as AccountActions (the worker's own thread, DisableAcct any
// thread). Exceptions of the jobs (a database failure of doTweets, doRSS or
// doManualDMs) pass to the caller: the worker's thread reports them.
class AccountActionsImpl final : public AccountActions
{
public:
    explicit AccountActionsImpl(userthread &worker);

    // The factory for WorkerEnvironment::makeActions.
    static WorkerEnvironment::ActionsFactory factory();

    bool Setproxy() override;
    bool RequestToken() override;
    bool DoLogin(const QString &user, const QString &password) override;
    void enableAcct() override;
    void DisableAcct() override;
    void doManualDMs() override;
    void loadlists() override;
    bool doTweets() override;
    bool doThanks() override;
    bool doRSS() override;
    bool Retweet() override;

    // The worker's authorization side (the authorization windows' PIN
    // exchange goes through AccountAuth::AccessToken).
    AccountAuth &auth() { return m_auth; }
    // The posting context the jobs run with (worker's thread only).
    const PostingContext &context() const { return m_context; }

private:
    userthread &m_worker;
    AccountAuth m_auth;
    PostingContext m_context;
};
