#pragma once
#include "service/request.h"
#include "service/twittercurl.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

class Database;
class MyCURL;
class userthread;

// The authorization side of one account worker: signed requests
// (GetTwitterCURL), the PIN flow (RequestToken, AccessToken, GetOAuthPin),
// the login check (DoLogin, CheckAuth), turning the account on and off
// (enableAcct, DisableAcct) and the choice of a working proxy (Setproxy).
// The worker's AccountActions delegate these calls here.
//
// It keeps a reference to its worker and never outlives it. Messages go to
// the worker's WindowServices, activity lines to the program's log with the
// account's login as source, shared flags to its SharedWorkerState, and the
// transfer result code of each performed request to the worker's
// gOAuthStatus.
//
// Thread: Setproxy, RequestToken and DoLogin run on the worker's thread (the
// loop); AccessToken runs off the GUI thread for the authorization window (it
// performs a transfer); DisableAcct, GetTwitterCURL and GetOAuthPin on any
// thread. Secrets (tokens, consumer secret, proxy password) are never logged,
// and reply bodies of the token calls reach the raw-reply view only with
// their secrets masked.
class AccountAuth final
{
public:
    struct Hooks
    {
        // The raw reply body of each request (the raw-reply view).
        std::function<void(const QByteArray &body)> rawReply;
        // How long a proxy test waits for its answer.
        std::chrono::milliseconds proxyTestTimeOut{5000};
    };

    explicit AccountAuth(userthread &worker);
    AccountAuth(userthread &worker, Hooks hooks);

    // What signing one of the account's requests needs now: the consumer
    // credentials, the access token and the proxy of `_useproxies`.
    static SigningState signingState(userthread &worker);
    // The request builder of the account's signed requests (signing state
    // read for each request) for a caller off the worker's thread; it keeps
    // the worker alive.
    static RequestBuilder signedRequests(std::shared_ptr<userthread> worker);
    // An API request of the account, signed and configured, not performed.
    std::unique_ptr<MyCURL> GetTwitterCURL(const QString &method, const QString &url,
                                           const QString &parameterText) const;

    bool RequestToken();
    bool AccessToken();
    // The PIN an authorize page shows: the text between its first "<code>"
    // and the next "</code>"; "" when there is none.
    static QString GetOAuthPin(const QString &page);

    bool DoLogin(const QString &user = {}, const QString &password = {});
    bool CheckAuth(const QString &reply);
    void enableAcct();
    void DisableAcct();

    // With `_useproxies` on: tests the account's proxies in random order
    // (a tunnel through each to the API host, a verified TLS handshake and any
    // HTTP answer within Hooks::proxyTestTimeOut) and keeps the first that
    // works; when none does, the account is turned off and the result is
    // false. True in every other case.
    bool Setproxy();

    // The service's address of an OAuth path (API paths: Request::apiUrl).
    static QString oauthUrl(const QString &path);
    // The authorize page of the running flow for the account.
    static QString authorizeUrl(const QString &requestToken, const QString &login);

    // A form-encoded token reply with the values of oauth_token_secret and
    // oauth_token replaced by "[redacted]", for showing.
    static QByteArray redactTokenReply(const QByteArray &body);
    // "Basic " and the Base64 of user ":" password on one line.
    static QString basicCredentials(const QString &user, const QString &password);

private:
    void reportReply(const QByteArray &body) const;
    void reportStatus(int result) const;
    bool performDoLogin();
    void log(const QString &message) const;
    void message(const QString &text) const;

    userthread &m_worker;
    Hooks m_hooks;
};
