#include "platform/endpoints.h"
#include "platform/mycurl.h"
#include "service/percentencoding.h"
#include "service/twittercurl.h"
#include "support/fakeoauth.h"
#include "support/fakeproxy.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

namespace {

std::string joined(const std::vector<std::string> &lines)
{
    std::string out;
    for (const std::string &l : lines)
        out += l + "\n";
    return out;
}

class SignedRequests : public ::testing::Test
{
protected:
    SignedRequests() : oauth(service)
    {
        oauth.addAccount({"123-accesstoken", "accesssecret", "someone"});
        state.consumer = {QString::fromLatin1(FakeOAuth::consumerKey),
                          QString::fromLatin1(FakeOAuth::consumerSecret)};
        state.token = QStringLiteral("123-accesstoken");
        state.tokenSecret = QStringLiteral("accesssecret");
        const auto echo = [](const FakeRequest &r) {
            return FakeReply::json("{\"ok\":\"" + r.method + "\"}");
        };
        oauth.onSigned("GET", "/1.1/users/show.json", echo);
        oauth.onSigned("POST", "/1.1/statuses/update.json", echo);
    }

    QString url(const char *path) const { return service.baseUrl() + QString::fromLatin1(path); }

    FakeService service;
    FakeOAuth oauth;
    SigningState state;
};

} // namespace

TEST_F(SignedRequests, ValuesWithAnyCharactersPassTheServicesCheck)
{
    const QStringList values = {QStringLiteral("plain"),          QStringLiteral("two words"),
                                QStringLiteral("a,b,c"),          QStringLiteral("*stars*"),
                                QStringLiteral("it's"),           QStringLiteral("100% + & = ? ~ / #"),
                                QStringLiteral("Grüße, 日本語 🎉")};
    for (const QString &value : values) {
        const QString params =
            QStringLiteral("screen_name=") + PercentEncoding::oauthencode(value) + QStringLiteral("&count=2");
        auto get = GetTwitterCURL(state, QStringLiteral("GET"), url("/1.1/users/show.json"), params);
        EXPECT_EQ(get->Perform(), CURLE_OK);
        EXPECT_EQ(get->GetInfoResponseCode(), 200) << value.toStdString();
        EXPECT_EQ(service.lastRequest().queryValue("screen_name"), value.toStdString());

        auto post = GetTwitterCURL(state, QStringLiteral("POST"), url("/1.1/statuses/update.json"),
                                   QStringLiteral("status=") + PercentEncoding::oauthencode(value));
        EXPECT_EQ(post->Perform(), CURLE_OK);
        EXPECT_EQ(post->GetInfoResponseCode(), 200) << value.toStdString();
        EXPECT_EQ(service.lastRequest().formValue("status"), value.toStdString());
        EXPECT_EQ(service.lastRequest().header("Content-Type"), "application/x-www-form-urlencoded");
    }
    EXPECT_TRUE(oauth.failures().empty()) << joined(oauth.failures());
    EXPECT_EQ(oauth.acceptedCount(), 2 * values.size());
}

TEST_F(SignedRequests, AWrongSecretIsRefusedWithTheServicesError)
{
    state.tokenSecret = QStringLiteral("not-the-secret");
    auto t = GetTwitterCURL(state, QStringLiteral("GET"), url("/1.1/users/show.json"),
                            QStringLiteral("screen_name=x"));
    EXPECT_EQ(t->Perform(), CURLE_OK);
    EXPECT_EQ(t->GetInfoResponseCode(), 401);
    EXPECT_NE(t->output.indexOf("Could not authenticate you."), -1);
    ASSERT_EQ(oauth.failures().size(), 1u);
    EXPECT_NE(oauth.failures()[0].find("signature mismatch"), std::string::npos);
}

TEST_F(SignedRequests, NoRequestGoesOutWithoutConsumerCredentials)
{
    state.consumer.secret.clear();
    auto t = GetTwitterCURL(state, QStringLiteral("GET"), url("/1.1/users/show.json"), QString());
    EXPECT_EQ(t->Perform(), CURLE_ABORTED_BY_CALLBACK);
    EXPECT_EQ(t->GetInfoResponseCode(), 0);
    EXPECT_EQ(service.requestCount(), 0u);
}

TEST_F(SignedRequests, ProxyCredentialsReachTheProxyOnly)
{
    FakeProxy proxy("proxyuser", "proxy:pass");
    state.proxy = {true, QStringLiteral("127.0.0.1"), proxy.port(), QStringLiteral("proxyuser"),
                   QStringLiteral("proxy:pass")};
    auto t = GetTwitterCURL(state, QStringLiteral("POST"), url("/1.1/statuses/update.json"),
                            QStringLiteral("status=via%20proxy"));
    EXPECT_EQ(t->Perform(), CURLE_OK);
    EXPECT_EQ(t->GetInfoResponseCode(), 200);
    ASSERT_EQ(proxy.seen().size(), 1u);
    EXPECT_TRUE(proxy.seen()[0].admitted);
    EXPECT_EQ(proxy.seen()[0].proxyAuthorization, "Basic cHJveHl1c2VyOnByb3h5OnBhc3M=");
    ASSERT_EQ(service.requestCount(), 1u);
    EXPECT_FALSE(service.lastRequest().hasHeader("Proxy-Authorization"));
    EXPECT_TRUE(oauth.failures().empty()) << joined(oauth.failures());
}

TEST_F(SignedRequests, ProxyIsIgnoredWhileTheAccountDoesNotUseProxies)
{
    FakeProxy proxy;
    state.proxy = {false, QStringLiteral("127.0.0.1"), proxy.port(), {}, {}};
    auto t = GetTwitterCURL(state, QStringLiteral("GET"), url("/1.1/users/show.json"),
                            QStringLiteral("screen_name=x"));
    EXPECT_EQ(t->Perform(), CURLE_OK);
    EXPECT_EQ(t->GetInfoResponseCode(), 200);
    EXPECT_TRUE(proxy.seen().empty());
}

// The proxy's host as the transfer takes it: an IPv6 address in brackets,
// which the transfer library refuses without them; every other host as it is.
TEST(ProxyHost, PutsAnIPv6AddressInBrackets)
{
    const struct
    {
        const char *host;
        const char *given;
    } cases[] = {
        {"::1", "[::1]"},
        {" 2001:db8::7 ", "[2001:db8::7]"},
        {"::ffff:10.0.0.1", "[::ffff:10.0.0.1]"},
        {"fe80::1%eth0", "[fe80::1%25eth0]"},
        {"[::1]", "[::1]"},
        {"127.0.0.1", "127.0.0.1"},
        {"proxy.example", "proxy.example"},
        {"h:80", "h:80"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(proxyHost(QString::fromLatin1(c.host)), QString::fromLatin1(c.given)) << c.host;
}
