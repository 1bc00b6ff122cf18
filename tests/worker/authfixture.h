#pragma once
#include "workerharness.h"

#include "platform/endpoints.h"
#include "service/oauthconsumer.h"
#include "store/activitylog.h"
#include "support/fakeoauth.h"
#include "worker/accountauth.h"

#include <memory>

// An account worker (not started) against the fake service with its OAuth
// endpoints, and the authorization side of it. Calls are made from the test
// thread; the worker's settings go to its database through connections of
// their own.
class AuthFixture : public WorkerHarness
{
protected:
    static constexpr const char *kLogin = "someone";

    explicit AuthFixture(FakeService::Scheme scheme = FakeService::Scheme::Http) : m_service(scheme) {}

    void SetUp() override
    {
        WorkerHarness::SetUp();
        useFakeService(m_service);
        m_oauth.addAccount({"123-accesstoken", "accesssecret", kLogin});
        prepare(QString::fromLatin1(kLogin), {});
        m_table.addRow(QString::fromLatin1(kLogin));
        m_worker = std::make_shared<userthread>(QString::fromLatin1(kLogin), environment());
        m_worker->isenabled = true;
        AccountAuth::Hooks hooks;
        hooks.rawReply = [this](const QByteArray &body) { m_raw.append(body); };
        m_auth = std::make_unique<AccountAuth>(*m_worker, hooks);
        m_logStart = ActivityLog::instance().count();
    }

    void TearDown() override
    {
        m_auth.reset();
        m_worker->close();
        m_worker.reset();
        OAuthConsumer::setMissingHandler({});
        leaveFakeService();
        WorkerHarness::TearDown();
    }

    void giveToken()
    {
        m_worker->gOAuth_Access_Token.set(QStringLiteral("123-accesstoken"));
        m_worker->gOAuth_Access_Token_Secret.set(QStringLiteral("accesssecret"));
    }

    // The messages of the account's activity-log lines written since SetUp, oldest first.
    QStringList activity() const
    {
        QStringList out;
        const int n = ActivityLog::instance().count() - m_logStart;
        const QString prefix = QString::fromLatin1(kLogin) + QStringLiteral(" - ");
        for (const QString &line : ActivityLog::instance().newest(n)) {
            if (!line.startsWith(prefix))
                continue;
            // source - date time - message
            const qsizetype second = line.indexOf(QStringLiteral(" - "), prefix.size());
            out.prepend(line.mid(second + 3));
        }
        return out;
    }

    QStringList messages() const
    {
        QStringList out;
        for (const QString &call : m_window.calls.all())
            if (call.startsWith(QStringLiteral(":message ")))
                out.append(call.mid(9));
        return out;
    }

    // A setting as stored in the account's database.
    QString stored(const QString &key)
    {
        Database db;
        EXPECT_TRUE(AccountDb::openConnection(db, QString::fromLatin1(kLogin)));
        SqlStatement st = db.query(QStringLiteral("select setval from settings where setname = ?"), {key});
        return st.next() ? st.text(0) : QStringLiteral("<none>");
    }

    static std::string failures(const FakeOAuth &oauth)
    {
        std::string out;
        for (const std::string &f : oauth.failures())
            out += f + "\n";
        return out;
    }

    FakeService m_service;
    FakeOAuth m_oauth{m_service};
    std::shared_ptr<userthread> m_worker;
    std::unique_ptr<AccountAuth> m_auth;
    QList<QByteArray> m_raw;
    int m_logStart = 0;
};
