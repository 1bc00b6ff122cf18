#pragma once
#include "support/accountfixture.h"
#include "support/fakeoauth.h"
#include "support/waitbound.h"
#include "workerfakes.h"

#include "account/accountdb.h"
#include "platform/endpoints.h"
#include "service/oauthconsumer.h"
#include "worker/userthread.h"

#include <QElapsedTimer>
#include <QStringList>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

// Calls made on the fakes, as "login:what", in order.
class CallLog
{
public:
    void add(const QString &login, const QString &what)
    {
        std::lock_guard lock(m_mutex);
        m_calls.append(login + QLatin1Char(':') + what);
    }
    QStringList all() const
    {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }
    int count(const QString &call) const
    {
        std::lock_guard lock(m_mutex);
        return int(m_calls.count(call));
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_calls;
};

// How the fake actions behave; shared by the workers of one test.
struct ActionScript
{
    CallLog calls;
    std::atomic_bool loginOk{true};
    std::atomic_bool requestToken{true};
    // Setproxy finds a working proxy (else it turns the account off).
    std::atomic_bool proxyWorks{true};
    // Runs inside DoLogin before it answers (to hold logins back).
    std::function<void(userthread &)> beforeLogin;
    // Runs inside loadlists before it ends (to keep the worker busy).
    std::function<void(userthread &)> duringLoadLists;
    // Runs as doManualDMs (a batch's steps on the worker's thread).
    std::function<void(userthread &)> duringManualDMs;
};

// The account actions as fakes that record their calls and change the
// worker's state the way the real ones do.
class FakeActions final : public AccountActions
{
public:
    FakeActions(userthread &worker, ActionScript &script) : m_w(worker), m_s(script) {}

    bool Setproxy() override
    {
        record("Setproxy");
        if (!m_s.proxyWorks)
            DisableAcct();
        return m_s.proxyWorks;
    }
    bool RequestToken() override
    {
        record("RequestToken");
        return m_s.requestToken;
    }
    bool DoLogin(const QString &, const QString &) override
    {
        record("DoLogin");
        if (m_s.beforeLogin)
            m_s.beforeLogin(m_w);
        const bool ok = m_s.loginOk;
        m_w.isenabled = ok;
        m_w.isloggedin = ok;
        return ok;
    }
    void enableAcct() override
    {
        record("enableAcct");
        m_w.isloggedin = DoLogin(QString(), QString());
    }
    void DisableAcct() override
    {
        record("DisableAcct");
        m_w.isenabled = false;
        m_w.isloggedin = false;
    }
    void doManualDMs() override
    {
        record("doManualDMs");
        if (m_s.duringManualDMs)
            m_s.duringManualDMs(m_w);
    }
    void loadlists() override
    {
        record("loadlists");
        if (m_s.duringLoadLists)
            m_s.duringLoadLists(m_w);
        m_w.listsloaded = true;
    }
    bool doTweets() override { return record("doTweets"); }
    bool doThanks() override { return record("doThanks"); }
    bool doRSS() override { return record("doRSS"); }
    bool Retweet() override { return record("Retweet"); }

private:
    bool record(const char *what)
    {
        m_s.calls.add(m_w.login(), QString::fromLatin1(what));
        return true;
    }
    userthread &m_w;
    ActionScript &m_s;
};

class FakeWindow final : public WindowServices
{
public:
    void startAuthorization(const std::shared_ptr<userthread> &worker) override
    {
        calls.add(worker->login(), QStringLiteral("startAuthorization"));
    }
    void Updatebutton() override { calls.add(QString(), QStringLiteral("Updatebutton")); }
    void showMessage(const QString &text) override
    {
        calls.add(QString(), QStringLiteral("message ") + text);
    }
    std::pair<int, int> loginDelayBounds() override { return {3, 6}; }

    CallLog calls;
};

// Points every endpoint at the fake service and signs with the fake's
// consumer key and secret, as a worker test against the fake needs;
// leaveFakeService() undoes both.
inline void useFakeService(const FakeService &service)
{
    Endpoints::pointAllAt(service.baseUrl());
    OAuthConsumer::set(
        {QString::fromLatin1(FakeOAuth::consumerKey), QString::fromLatin1(FakeOAuth::consumerSecret)});
}

inline void leaveFakeService()
{
    OAuthConsumer::set({});
    Endpoints::reset();
}

// Workers on fakes, each with an account database in a temporary data folder.
class WorkerHarness : public AccountFixture
{
protected:
    void TearDown() override
    {
        for (auto &w : m_workers)
            w->close();
        m_workers.clear();
        AccountFixture::TearDown();
    }

    // Writes settings into the account's database before its worker starts
    // (the defaults included, as a first start would).
    void prepare(const QString &login, const AccountSettings::Pairs &pairs)
    {
        Database db;
        ASSERT_TRUE(AccountDb::open(db, login).ok());
        AccountSettings store;
        store.writeDefaultsIfFew(db);
        ASSERT_TRUE(store.saveSettings(db, pairs));
    }

    // The fake actions on the fake window.
    WorkerEnvironment environment()
    {
        return environment(m_window,
                           [this](userthread &w) { return std::make_unique<FakeActions>(w, m_script); });
    }
    // The harness's clock, random source, overview table and shared state,
    // with the window and the actions given.
    WorkerEnvironment environment(WindowServices &window, WorkerEnvironment::ActionsFactory makeActions)
    {
        WorkerEnvironment env;
        env.clock = &m_clock;
        env.random = m_random;
        env.window = &window;
        env.overview = &m_table;
        env.shared = &m_shared;
        env.makeActions = std::move(makeActions);
        return env;
    }

    // A worker with its overview row, started.
    std::shared_ptr<userthread> start(const QString &login)
    {
        m_table.addRow(login);
        auto w = std::make_shared<userthread>(login, environment());
        m_workers.push_back(w);
        w->start();
        return w;
    }

    // Waits up to `ms` for the condition; true when it came.
    static bool waitFor(const std::function<bool()> &condition, int ms = 5000)
    {
        QElapsedTimer t;
        t.start();
        const int bound = waitBoundMs(ms);
        while (!condition()) {
            if (t.elapsed() > bound)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    QString status(const QString &login) const
    {
        const auto i = m_table.find(login);
        return i ? m_table.row(*i)->status : QStringLiteral("<no row>");
    }

    FakeClock m_clock;
    std::shared_ptr<FakeRandom> m_random = std::make_shared<FakeRandom>();
    FakeWindow m_window;
    OverviewTable m_table;
    SharedWorkerState m_shared;
    ActionScript m_script;
    std::vector<std::shared_ptr<userthread>> m_workers;
};
