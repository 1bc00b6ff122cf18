#include "authfixture.h"

#include "platform/certificatestore.h"
#include "platform/mycurl.h"
#include "service/request.h"
#include "support/connectproxy.h"
#include "support/fakeproxy.h"
#include "text/catalogue.h"

#include <curl/curl.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// The account's service over TLS, its certificate the one trusted.
class ProxySelection : public AuthFixture
{
public:
    ProxySelection() : AuthFixture(FakeService::Scheme::Https) {}

    void SetUp() override
    {
        AuthFixture::SetUp();
        ASSERT_TRUE(CertificateStore::trustOnly(QByteArray::fromStdString(m_service.certificatePem())));
    }

    // A proxy test that gets no answer ends after 300 ms instead of 5 s. Only
    // for proxies that never answer: a working one may take longer than that
    // on a busy machine.
    void shortenProxyTimeOut()
    {
        AccountAuth::Hooks hooks;
        hooks.proxyTestTimeOut = 300ms;
        m_auth = std::make_unique<AccountAuth>(*m_worker, hooks);
    }

    void TearDown() override
    {
        CertificateStore::reset();
        AuthFixture::TearDown();
    }

    void useProxies() { m_worker->saveSetting(QStringLiteral("_useproxies"), QStringLiteral("true")); }

    void addProxy(const QString &host, const QString &port, const SqlValue &user = {},
                  const SqlValue &pass = {})
    {
        Database db;
        ASSERT_TRUE(AccountDb::openConnection(db, QString::fromLatin1(kLogin)));
        ASSERT_TRUE(db.exec(QStringLiteral("insert into proxies (proxy,port,user,pass) values (?,?,?,?)"),
                            {host, port, user, pass}));
    }
    void addProxy(int port, const SqlValue &user = {}, const SqlValue &pass = {})
    {
        addProxy(QStringLiteral("127.0.0.1"), QString::number(port), user, pass);
    }

    QStringList testingLines() const { return activity().filter(QStringLiteral("Testing Proxy")); }
};

} // namespace

TEST_F(ProxySelection, NothingHappensWhileTheAccountUsesNoProxies)
{
    m_worker->proxy.set(QStringLiteral("earlier"));
    m_worker->port = 99;
    addProxy(FakeProxy::deadPort());
    EXPECT_TRUE(m_auth->Setproxy());
    EXPECT_TRUE(activity().isEmpty());
    EXPECT_EQ(m_worker->proxy.get(), QStringLiteral("earlier"));
    EXPECT_EQ(m_worker->port, 99);
    EXPECT_TRUE(m_worker->isenabled);
    EXPECT_EQ(status(QStringLiteral("someone")), QString());
}

TEST_F(ProxySelection, AnEmptyListTurnsTheAccountOff)
{
    useProxies();
    EXPECT_FALSE(m_auth->Setproxy());
    EXPECT_EQ(activity(), QStringList{QStringLiteral("No working proxies found - Turning account off")});
    EXPECT_FALSE(m_worker->isenabled);
    EXPECT_EQ(stored(QStringLiteral("isenabled")), QStringLiteral("false"));
}

// One proxy of each broken kind, alone in the list: it is tested, nothing
// reaches the service and the account is turned off.
struct BrokenProxy
{
    const char *name;
    // Adds the proxy to the list; returns what must live while it is tested.
    std::function<std::shared_ptr<void>(ProxySelection &)> add;
    // Why the row could not be tried, as the log says it (none: it was tried).
    const char *why = nullptr;
};

class BrokenProxies : public ProxySelection, public testing::WithParamInterface<BrokenProxy>
{
};

TEST_P(BrokenProxies, TurnTheAccountOff)
{
    useProxies();
    const std::shared_ptr<void> keep = GetParam().add(*this);
    EXPECT_FALSE(m_auth->Setproxy());
    QStringList expected{QStringLiteral("Testing Proxy1")};
    if (GetParam().why)
        expected << QStringLiteral("Testing Proxy1 FAILED - ") + QString::fromLatin1(GetParam().why);
    expected << QStringLiteral("No working proxies found - Turning account off");
    EXPECT_EQ(activity(), expected);
    EXPECT_FALSE(m_worker->isenabled);
    EXPECT_EQ(status(QStringLiteral("someone")), QStringLiteral("Turned Off"));
    EXPECT_EQ(m_service.requestCount(), 0u);
}

// A proxy on 127.0.0.1 in the given mode, added to the list with the given credentials.
std::function<std::shared_ptr<void>(ProxySelection &)>
connectProxy(ConnectProxy::Mode mode, std::string user = {}, std::string password = {},
             QString givenUser = {}, QString givenPassword = {})
{
    return [=](ProxySelection &t) {
        auto proxy = std::make_shared<ConnectProxy>(mode, user, password);
        t.addProxy(proxy->port(), givenUser, givenPassword);
        return std::shared_ptr<void>(proxy);
    };
}

INSTANTIATE_TEST_SUITE_P(
    Proxies, BrokenProxies,
    testing::Values(
        BrokenProxy{"NothingListens",
                    [](ProxySelection &t) {
                        t.addProxy(FakeProxy::deadPort());
                        return std::shared_ptr<void>();
                    }},
        BrokenProxy{"NeedsCredentialsItDidNotGet", connectProxy(ConnectProxy::Mode::Tunnel, "u", "p")},
        BrokenProxy{"RefusesTheCredentials", connectProxy(ConnectProxy::Mode::Tunnel, "u", "p",
                                                          QStringLiteral("u"), QStringLiteral("x"))},
        BrokenProxy{"RefusesTheTunnel", connectProxy(ConnectProxy::Mode::Refuse)},
        BrokenProxy{"AnswersWithAnErrorStatus", connectProxy(ConnectProxy::Mode::ErrorStatus)},
        BrokenProxy{"NeverAnswers",
                    [](ProxySelection &t) {
                        t.shortenProxyTimeOut();
                        return connectProxy(ConnectProxy::Mode::Stall)(t);
                    }},
        // A forwarding proxy that cannot tunnel.
        BrokenProxy{"CannotTunnel",
                    [](ProxySelection &t) {
                        auto proxy = std::make_shared<FakeProxy>();
                        t.addProxy(proxy->port());
                        return std::shared_ptr<void>(proxy);
                    }},
        // No host: libcurl would take an empty proxy for none and go direct.
        BrokenProxy{"HasNoHost",
                    [](ProxySelection &t) {
                        auto proxy = std::make_shared<ConnectProxy>();
                        t.addProxy(QString(), QString::number(proxy->port()));
                        return std::shared_ptr<void>(proxy);
                    },
                    "the proxy has no address"},
        // A port that is no number reads as 0, which is no port.
        BrokenProxy{"PortIsNoNumber",
                    [](ProxySelection &t) {
                        t.addProxy(QStringLiteral("127.0.0.1"), QStringLiteral("port"));
                        return std::shared_ptr<void>();
                    },
                    "the proxy's port is not a number from 1 to 65535"},
        BrokenProxy{"PortOutOfRange",
                    [](ProxySelection &t) {
                        t.addProxy(QStringLiteral("127.0.0.1"), QStringLiteral("65536"));
                        return std::shared_ptr<void>();
                    },
                    "the proxy's port is not a number from 1 to 65535"},
        // An address libcurl cannot read.
        BrokenProxy{"HostIsNoAddress",
                    [](ProxySelection &t) {
                        auto proxy = std::make_shared<ConnectProxy>();
                        t.addProxy(QStringLiteral("no proxy"), QString::number(proxy->port()));
                        return std::shared_ptr<void>(proxy);
                    },
                    "the proxy's address could not be resolved"}),
    [](const testing::TestParamInfo<BrokenProxy> &info) { return std::string(info.param.name); });

// The tunnel reaches a server whose certificate is not trusted: the TLS
// handshake fails, so the proxy does not count as working.
TEST_F(ProxySelection, AFailedHandshakeBehindTheTunnelIsNoWorkingProxy)
{
    useProxies();
    FakeService untrusted(FakeService::Scheme::Https);
    EndpointSet hosts = Endpoints::get();
    hosts.api = untrusted.baseUrl();
    Endpoints::set(hosts);
    ConnectProxy proxy;
    addProxy(proxy.port());
    EXPECT_FALSE(m_auth->Setproxy());
    EXPECT_EQ(proxy.tunnels(), 1u);
    EXPECT_EQ(untrusted.requestCount(), 0u);
    EXPECT_FALSE(m_worker->isenabled);
}

TEST_F(ProxySelection, PicksTheWorkingProxyAndEveryRequestGoesThroughIt)
{
    useProxies();
    ConnectProxy refusing(ConnectProxy::Mode::Refuse);
    ConnectProxy halfCredentials(ConnectProxy::Mode::ErrorStatus);
    ConnectProxy withCredentials(ConnectProxy::Mode::Tunnel, "user", "p@ss:word");
    addProxy(FakeProxy::deadPort());
    addProxy(refusing.port(), QStringLiteral("user"), QStringLiteral("p@ss:word"));
    addProxy(halfCredentials.port(), QStringLiteral("someuser"), QString()); // half credentials: none sent
    addProxy(withCredentials.port(), QStringLiteral("user"), QStringLiteral("p@ss:word"));
    EXPECT_TRUE(m_auth->Setproxy());

    const QString where = QStringLiteral("127.0.0.1:") + QString::number(withCredentials.port());
    const QStringList log = activity();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.last(), QStringLiteral("Proxy worked - using proxy ") + where);
    EXPECT_EQ(log.mid(0, log.size() - 1), testingLines());
    EXPECT_EQ(status(QStringLiteral("someone")), QStringLiteral("Using Proxy ") + where);
    EXPECT_TRUE(m_worker->isenabled);
    EXPECT_EQ(m_worker->port, withCredentials.port());
    EXPECT_EQ(m_worker->proxyuser.get(), QStringLiteral("user"));
    EXPECT_EQ(m_worker->proxyauth.get(), QStringLiteral("Proxy-Authorization: Basic dXNlcjpwQHNzOndvcmQ="));
    ASSERT_EQ(withCredentials.seen().size(), 1u);
    EXPECT_TRUE(withCredentials.seen()[0].admitted);
    EXPECT_EQ(withCredentials.seen()[0].target, "127.0.0.1:" + std::to_string(m_service.port()));
    for (const auto &seen : halfCredentials.seen())
        EXPECT_TRUE(seen.proxyAuthorization.empty());

    // The login and the account's other requests each go through a tunnel of
    // that proxy; its credentials stop there.
    giveToken();
    m_service.clearRequests();
    ASSERT_TRUE(m_auth->DoLogin());
    auto show =
        m_auth->GetTwitterCURL(QStringLiteral("GET"), Request::apiUrl(QStringLiteral("/1.1/users/show.json")),
                               QStringLiteral("screen_name=x"));
    EXPECT_EQ(show->Perform(), CURLE_OK);
    EXPECT_EQ(m_service.requestCount(), 2u);
    EXPECT_EQ(withCredentials.tunnels(), 1u + m_service.requestCount());
    for (const FakeRequest &r : m_service.requests())
        EXPECT_FALSE(r.hasHeader("Proxy-Authorization")) << r.path;
    EXPECT_TRUE(failures(m_oauth).empty()) << failures(m_oauth);
    for (const QString &line : activity())
        EXPECT_FALSE(line.contains(QStringLiteral("p@ss"))) << line.toStdString();
}

// A proxy stored as an IPv6 address (as typed, without brackets) is tried
// and used: the account's requests go through it.
TEST_F(ProxySelection, AProxyGivenAsAnIPv6AddressWorks)
{
    std::unique_ptr<ConnectProxy> proxy;
    try {
        proxy = std::make_unique<ConnectProxy>(ConnectProxy::Mode::Tunnel, "u", "p",
                                               ConnectProxy::Loopback::IPv6);
    } catch (const std::runtime_error &e) {
        GTEST_SKIP() << e.what();
    }
    useProxies();
    addProxy(QStringLiteral("::1"), QString::number(proxy->port()), QStringLiteral("u"), QStringLiteral("p"));
    EXPECT_TRUE(m_auth->Setproxy()) << activity().join(u'|').toStdString();
    const QString where = QStringLiteral("[::1]:") + QString::number(proxy->port());
    EXPECT_EQ(activity(), (QStringList{QStringLiteral("Testing Proxy1"),
                                       QStringLiteral("Proxy worked - using proxy ") + where}));
    EXPECT_TRUE(m_worker->isenabled);

    giveToken();
    m_service.clearRequests();
    auto show =
        m_auth->GetTwitterCURL(QStringLiteral("GET"), Request::apiUrl(QStringLiteral("/1.1/users/show.json")),
                               QStringLiteral("screen_name=x"));
    EXPECT_EQ(show->Perform(), CURLE_OK) << show->errorText().toStdString();
    EXPECT_EQ(m_service.requestCount(), 1u);
    EXPECT_EQ(proxy->tunnels(), 2u);
    for (const auto &seen : proxy->seen())
        EXPECT_TRUE(seen.admitted);
}

TEST_F(ProxySelection, WhenNoneWorksEveryRowIsTestedOnce)
{
    useProxies();
    ConnectProxy refusing(ConnectProxy::Mode::Refuse);
    ConnectProxy needsCredentials(ConnectProxy::Mode::Tunnel, "u", "p");
    const int dead = FakeProxy::deadPort();
    addProxy(dead);
    addProxy(refusing.port());
    addProxy(needsCredentials.port());
    EXPECT_FALSE(m_auth->Setproxy());

    EXPECT_EQ(testingLines(), (QStringList{QStringLiteral("Testing Proxy1"), QStringLiteral("Testing Proxy2"),
                                           QStringLiteral("Testing Proxy3")}));
    EXPECT_EQ(activity().last(), QStringLiteral("No working proxies found - Turning account off"));
    const QList<int> ports{dead, refusing.port(), needsCredentials.port()};
    EXPECT_TRUE(ports.contains(m_worker->port.load()));
    EXPECT_EQ(refusing.seen().size(), 1u);
    EXPECT_EQ(needsCredentials.seen().size(), 1u);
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
    EXPECT_TRUE(m_auth->Setproxy());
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
