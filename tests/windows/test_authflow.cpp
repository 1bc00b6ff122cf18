// The PIN authorization from a running worker's start to its login, with the
// real authorization code on the worker's thread and the window's controller.
#include "worker/workerharness.h"

#include "platform/endpoints.h"
#include "service/oauthconsumer.h"
#include "support/fakeoauth.h"
#include "windows/authwindowcontroller.h"
#include "worker/accountauth.h"

#include <QTest>

namespace {

// The authorization calls are the real ones; the jobs do nothing.
class AuthOnlyActions final : public NoAccountActions
{
public:
    explicit AuthOnlyActions(userthread &w) : m_auth(w) {}
    bool Setproxy() override { return m_auth.Setproxy(); }
    bool RequestToken() override { return m_auth.RequestToken(); }
    bool DoLogin(const QString &u, const QString &p) override { return m_auth.DoLogin(u, p); }
    void enableAcct() override { m_auth.enableAcct(); }
    void DisableAcct() override { m_auth.DisableAcct(); }

private:
    AccountAuth m_auth;
};

class AuthFlow : public WorkerHarness
{
protected:
    void SetUp() override
    {
        WorkerHarness::SetUp();
        useFakeService(m_service);
        m_oauth.addAccount({"123-accesstoken", "accesssecret", "someone"});
        prepare(QStringLiteral("someone"), {});
    }
    void TearDown() override
    {
        WorkerHarness::TearDown();
        leaveFakeService();
    }

    FakeService m_service;
    FakeOAuth m_oauth{m_service};
};

} // namespace

TEST_F(AuthFlow, ANewAccountIsAuthorizedWithItsPinAndLogsIn)
{
    WorkerEnvironment env = environment();
    env.makeActions = [](userthread &w) { return std::make_unique<AuthOnlyActions>(w); };
    m_table.addRow(QStringLiteral("someone"));
    auto worker = std::make_shared<userthread>(QStringLiteral("someone"), env);
    m_workers.push_back(worker);
    worker->start();

    // The worker finds no token and asks for the authorization window.
    ASSERT_TRUE(
        waitFor([&] { return m_window.calls.count(QStringLiteral("someone:startAuthorization")) == 1; }));
    EXPECT_TRUE(m_shared.oauthinprogress.load());
    EXPECT_FALSE(worker->isloggedin);

    AuthWindowController window{WorkerHandle(worker)};
    bool accepted = false;
    QObject::connect(&window, &AuthWindowController::accepted, [&] { accepted = true; });
    ASSERT_EQ(window.submit(QString::fromStdString(m_oauth.pin())),
              AuthWindowController::SubmitResult::Started);
    ASSERT_TRUE(QTest::qWaitFor([&] { return accepted; }, 10000));

    // Woken, the worker turns the account on and logs in on its own thread.
    EXPECT_TRUE(waitFor([&] { return worker->isloggedin.load(); }, 10000));
    EXPECT_TRUE(worker->isenabled);
    EXPECT_EQ(worker->gScreen_Name.get(), QStringLiteral("someone"));
    window.closed();
    EXPECT_FALSE(m_shared.oauthinprogress.load());
    EXPECT_TRUE(worker->isenabled); // the accepted PIN keeps the account on
    EXPECT_TRUE(m_oauth.failures().empty());
}
