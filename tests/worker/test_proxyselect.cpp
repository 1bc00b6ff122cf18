#include "authfixture.h"

#include "platform/mycurl.h"
#include "service/request.h"
#include "support/fakeproxy.h"
#include "text/catalogue.h"

#include <curl/curl.h>

namespace {

class ProxySelection : public AuthFixture
{
protected:
    void SetUp() override
    {
        AuthFixture::SetUp();
        FakeReply good;
        good.contentType = "text/plain";
        good.body = "GOOD";
        m_service.on("GET", "/proxycheck.php", good);
    }

    void useProxies() { m_worker->saveSetting(QStringLiteral("_useproxies"), QStringLiteral("true")); }

    void addProxy(int port, const SqlValue &user = {}, const SqlValue &pass = {})
    {
        Database db;
        ASSERT_TRUE(AccountDb::openConnection(db, QString::fromLatin1(kLogin)));
        ASSERT_TRUE(db.exec(QStringLiteral("insert into proxies (proxy,port,user,pass) values (?,?,?,?)"),
                            {QStringLiteral("127.0.0.1"), QString::number(port), user, pass}));
    }

    QStringList testingLines() const { return activity().filter(QStringLiteral("Testing Proxy")); }
};

} // namespace

TEST_F(ProxySelection, NothingHappensWhileTheAccountUsesNoProxies)
{
    m_worker->proxy.set(QStringLiteral("earlier"));
    m_worker->port = 99;
    addProxy(FakeProxy::deadPort());
    m_auth->Setproxy();
    EXPECT_TRUE(activity().isEmpty());
    EXPECT_EQ(m_worker->proxy.get(), QStringLiteral("earlier"));
    EXPECT_EQ(m_worker->port, 99);
    EXPECT_TRUE(m_worker->isenabled);
    EXPECT_EQ(status(QStringLiteral("someone")), QString());
}

TEST_F(ProxySelection, AnEmptyListTurnsTheAccountOff)
{
    useProxies();
    m_auth->Setproxy();
    EXPECT_EQ(activity(), QStringList{QStringLiteral("No working proxies found - Turning account off")});
    EXPECT_FALSE(m_worker->isenabled);
    EXPECT_EQ(stored(QStringLiteral("isenabled")), QStringLiteral("false"));
}

// A build without a proxy-check host tests no proxy: the log says why the
// account is turned off.
TEST_F(ProxySelection, WithoutAProxyCheckHostNoProxyIsTriedAndTheLogSaysWhy)
{
    useProxies();
    FakeProxy proxy;
    proxy.answerWith("GOOD");
    addProxy(proxy.port());
    EndpointSet hosts = Endpoints::get();
    hosts.proxyCheck = EndpointSet{}.proxyCheck;
    Endpoints::set(hosts);
    m_auth->Setproxy();
    EXPECT_EQ(activity(),
              QStringList{QStringLiteral("Proxy selection FAILED - ") + Text::get(u"App.kNo_such_service")});
    EXPECT_TRUE(proxy.seen().empty());
    EXPECT_FALSE(m_worker->isenabled);
    EXPECT_TRUE(m_worker->proxy.get().isEmpty());
}

TEST_F(ProxySelection, TheAnswerWordWithBlanksAroundIsAccepted)
{
    useProxies();
    FakeProxy proxy;
    proxy.answerWith(" GOOD \n");
    addProxy(proxy.port());
    m_auth->Setproxy();
    const QString where = QStringLiteral("127.0.0.1:") + QString::number(proxy.port());
    EXPECT_EQ(activity(), (QStringList{QStringLiteral("Testing Proxy1"),
                                       QStringLiteral("Proxy worked - using proxy ") + where}));
    EXPECT_EQ(status(QStringLiteral("someone")), QStringLiteral("Using Proxy ") + where);
    EXPECT_TRUE(m_worker->isenabled);
}

TEST_F(ProxySelection, PicksTheWorkingProxyAndSendsItsCredentialsToItOnly)
{
    useProxies();
    FakeProxy wordAndMore;
    wordAndMore.answerWith("GOOD.");
    FakeProxy withCredentials("user", "p@ss:word");
    FakeProxy userWithoutPassword;
    addProxy(FakeProxy::deadPort());
    addProxy(wordAndMore.port(), QStringLiteral("someuser"), QString()); // half credentials: none sent
    addProxy(withCredentials.port(), QStringLiteral("user"), QStringLiteral("p@ss:word"));
    m_auth->Setproxy();

    EXPECT_TRUE(m_worker->isenabled);
    EXPECT_EQ(m_worker->port, withCredentials.port());
    EXPECT_EQ(m_worker->proxyuser.get(), QStringLiteral("user"));
    EXPECT_EQ(m_worker->proxyauth.get(), QStringLiteral("Proxy-Authorization: Basic dXNlcjpwQHNzOndvcmQ="));
    ASSERT_EQ(withCredentials.seen().size(), 1u);
    EXPECT_TRUE(withCredentials.seen()[0].admitted);
    for (const auto &seen : wordAndMore.seen())
        EXPECT_TRUE(seen.proxyAuthorization.empty());

    // The account's signed requests now go through that proxy, and the
    // credentials stop there.
    giveToken();
    m_service.clearRequests();
    ASSERT_TRUE(m_auth->DoLogin());
    EXPECT_EQ(withCredentials.seen().size(), 2u);
    for (const FakeRequest &r : m_service.requests())
        EXPECT_FALSE(r.hasHeader("Proxy-Authorization")) << r.path;
    EXPECT_TRUE(failures(m_oauth).empty()) << failures(m_oauth);
    for (const QString &line : activity())
        EXPECT_FALSE(line.contains(QStringLiteral("p@ss"))) << line.toStdString();
}

TEST_F(ProxySelection, WhenNoneAnswersTheAccountIsTurnedOff)
{
    useProxies();
    FakeProxy wrongWord;
    wrongWord.answerWith("another GOOD");
    FakeProxy needsCredentials("u", "p");
    const int dead = FakeProxy::deadPort();
    addProxy(dead);
    addProxy(wrongWord.port());
    addProxy(needsCredentials.port());
    m_auth->Setproxy();

    EXPECT_EQ(testingLines(), (QStringList{QStringLiteral("Testing Proxy1"), QStringLiteral("Testing Proxy2"),
                                           QStringLiteral("Testing Proxy3")}));
    EXPECT_EQ(activity().last(), QStringLiteral("No working proxies found - Turning account off"));
    EXPECT_FALSE(m_worker->isenabled);
    EXPECT_EQ(status(QStringLiteral("someone")), QStringLiteral("Turned Off"));
    const QList<int> ports{dead, wrongWord.port(), needsCredentials.port()};
    EXPECT_TRUE(ports.contains(m_worker->port.load()));
    EXPECT_EQ(needsCredentials.seen().size(), 1u);
    EXPECT_FALSE(needsCredentials.seen()[0].admitted);
}

// Proxies on, but the proxy list cannot be read (or no proxy was chosen yet):
// the account's requests are refused with a FAILED line instead of going out
// directly from the user's own address.
TEST_F(ProxySelection, WithoutAChosenProxyNoRequestGoesOutDirectly)
{
    useProxies();
    {
        Database db;
        ASSERT_TRUE(AccountDb::openConnection(db, QString::fromLatin1(kLogin)));
        ASSERT_TRUE(db.exec(QStringLiteral("drop table proxies")));
    }
    m_auth->Setproxy();
    EXPECT_EQ(activity(), QStringList{QStringLiteral(
                              "Proxy selection FAILED - the account's proxy list could not be read")});
    EXPECT_TRUE(m_worker->proxy.get().isEmpty());

    const size_t before = m_service.requestCount();
    auto t =
        m_auth->GetTwitterCURL(QStringLiteral("GET"), Request::apiUrl(QStringLiteral("/1.1/users/show.json")),
                               QStringLiteral("screen_name=x"));
    EXPECT_EQ(t->Perform(), CURLE_ABORTED_BY_CALLBACK);
    EXPECT_EQ(m_service.requestCount(), before);
    EXPECT_EQ(activity().last(),
              QStringLiteral("Request to /1.1/users/show.json FAILED - proxies are turned on "
                             "but no working proxy is set; nothing was sent"));
}
