#pragma once
// Accounts whose workers log in to the fake service and sync their follower
// and friend lists, for a test or benchmark that runs the real program: the
// fake service with its OAuth side and its id lists, the program's endpoints
// and consumer key pointed at it, each account's access token, and the
// actions that do only the log-in and the sync.
#include "account/accountsettings.h"
#include "platform/endpoints.h"
#include "service/oauthconsumer.h"
#include "store/globaldb.h"
#include "support/fakeoauth.h"
#include "support/fakeservice_lists.h"
#include "worker/accountactionsimpl.h"

#include <vector>

// An account's actions: the real log-in and list sync against the fake
// service; the jobs do nothing (they would post what the account queues).
class SyncOnlyActions final : public NoAccountActions
{
public:
    explicit SyncOnlyActions(userthread &w) : m_real(w) {}
    bool Setproxy() override { return m_real.Setproxy(); }
    bool RequestToken() override { return m_real.RequestToken(); }
    bool DoLogin(const QString &u, const QString &p) override { return m_real.DoLogin(u, p); }
    void enableAcct() override { m_real.enableAcct(); }
    void DisableAcct() override { m_real.DisableAcct(); }
    void loadlists() override { m_real.loadlists(); }

private:
    AccountActionsImpl m_real;
};

// The fake service serving every account the same `followers` follower ids
// (1, 2, 3, ...) and `friends` friend ids (1, 4, 7, ...), with the log-in of
// each account added. While it lives, the program's endpoints and consumer
// key are the fake's.
class SyncingService final
{
public:
    SyncingService(size_t followers, size_t friends)
    {
        std::vector<long long> ids(followers);
        for (size_t i = 0; i < ids.size(); ++i)
            ids[i] = static_cast<long long>(i + 1);
        m_lists.setFollowers(std::move(ids));
        ids.assign(friends, 0);
        for (size_t i = 0; i < ids.size(); ++i)
            ids[i] = static_cast<long long>(i * 3 + 1);
        m_lists.setFriends(std::move(ids));
        Endpoints::pointAllAt(m_service.baseUrl());
        OAuthConsumer::set(consumer());
    }
    ~SyncingService()
    {
        OAuthConsumer::set({});
        Endpoints::reset();
    }
    SyncingService(const SyncingService &) = delete;
    SyncingService &operator=(const SyncingService &) = delete;

    FakeService &service() { return m_service; }

    // The fake accepts the access token of `login` (user `userId`), as
    // loginSettings() stores it.
    void addAccount(const QString &login, int userId)
    {
        m_oauth.addAccount({token(login).toStdString(), secret(login).toStdString(), login.toStdString(),
                            std::to_string(userId)});
    }

    // The account settings with which `login` logs in with its access token
    // when its worker starts.
    static AccountSettings::Pairs loginSettings(const QString &login)
    {
        return {{QStringLiteral("gOAuth_Access_Token"), token(login)},
                {QStringLiteral("gOAuth_Access_Token_Secret"), secret(login)},
                {QStringLiteral("isenabled"), QStringLiteral("true")}};
    }

    // Stores the fake's consumer key and secret in the program's database
    // (the program's opening reads them from there).
    static bool saveConsumer(GlobalDb &db) { return OAuthConsumer::save(db, consumer()); }

private:
    static ConsumerCredentials consumer()
    {
        return {QString::fromLatin1(FakeOAuth::consumerKey), QString::fromLatin1(FakeOAuth::consumerSecret)};
    }
    static QString token(const QString &login)
    {
        return QStringLiteral("1-") + login + QStringLiteral("token");
    }
    static QString secret(const QString &login) { return login + QStringLiteral("secret"); }

    FakeService m_service;
    FakeOAuth m_oauth{m_service};
    FakeLists m_lists{m_service};
};
