/*
 * Tests Posting::shortenURL, which sends a long link to one of three shortening services picked by
 * the setting's leading number and returns the short link or an empty string. The fixture's fake
 * answers each service, and the tests check the login and key each one receives. Error replies, an
 * unreachable host and a link reading 'none' all give nothing. No request goes out when the
 * setting, the credentials, the link length or a missing host rule it out. The m_ctx overload
 * reads the choice from account settings.
 */
#include "support/postingfixture.h"

#include "jobs/shortener.h"

namespace {

using Posting::ShortenerChoice;

class ShortenerTest : public PostingFixture
{
protected:
    // Builds a choice with padded credentials for service 1, so tests can see them trimmed, and
    // plain ones for service 2.
    static ShortenerChoice choice(const char *service)
    {
        ShortenerChoice c;
        c.shortener = QString::fromLatin1(service);
        c.bitlyLogin = QStringLiteral(" bitly user ");
        c.bitlyApiKey = QStringLiteral(" R_bitlykey ");
        c.suprLogin = QStringLiteral("supr");
        c.suprApiKey = QStringLiteral("suprkey");
        return c;
    }
};

class ShortenerServiceTest : public ShortenerTest, public ::testing::WithParamInterface<const char *>
{
};

// Each setting first yields shortLink(1), then, with the fake failing, an empty string; both
// attempts reach the fake, and the link with quotes, a backslash and a blank arrives unchanged.
TEST_P(ShortenerServiceTest, ReplyGivesTheShortLinkAndErrorReplyGivesNothing)
{
    const QString longUrl = QStringLiteral("http://example.com/a?q=\"x\"&b=\\c d");
    const ShortenerChoice c = choice(GetParam());

    EXPECT_EQ(Posting::shortenURL(c, longUrl), QString::fromStdString(FakePosting::shortLink(1)));
    m_fake.setShortenersFail(true);
    EXPECT_EQ(Posting::shortenURL(c, longUrl), QString());

    const auto made = m_fake.shortenings();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].service, int(Posting::leadingNumber(c.shortener)));
    EXPECT_EQ(QString::fromStdString(made[0].longUrl), longUrl);
    // Service 1 gets trimmed credentials and asks for an XML reply.
    if (made[0].service == 1) {
        EXPECT_EQ(made[0].login, "bitly user"); // trimmed
        EXPECT_EQ(made[0].apiKey, "R_bitlykey");
        EXPECT_EQ(m_service.lastRequest().queryValue("format"), "xml");
    } else if (made[0].service == 2) {
        EXPECT_EQ(made[0].login, "supr");
        EXPECT_EQ(made[0].apiKey, "suprkey");
    }
}

// ' 2 ' checks padding and 'abc' a non-number, which still shortens through whatever service
// leadingNumber gives it.
INSTANTIATE_TEST_SUITE_P(Services, ShortenerServiceTest, ::testing::Values("0", "1", " 2 ", "abc"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return "Setting" + std::to_string(info.index);
                         });

// A reply that holds the word "none" (in any letter case) where the short
// link belongs gives no link, as a reply without one does: it is not posted,
// appended or kept.
TEST_F(ShortenerTest, TheWordNoneForALinkGivesNothing)
{
    for (const std::string word : {"none", "NONE", "None"}) {
        m_service.on("POST", "/urlshortener/v1/url",
                     FakeReply::json(R"({"kind": "urlshortener#url", "id": ")" + word + R"("})"));
        m_service.on("GET", "/v3/shorten",
                     FakeReply::typed("application/xml",
                                      "<response><data><url> " + word + " </url></data></response>"));
        m_service.on("GET", "/api/shorten",
                     FakeReply::json(R"({"results":{"x":{"shortUrl":")" + word + R"("}}})"));
        for (const char *service : {"0", "1", "2"})
            EXPECT_EQ(Posting::shortenURL(choice(service), QStringLiteral("http://example.com/x")), QString())
                << service << ' ' << word;
    }
    // Three words times three services: nine requests, none yielding a link.
    EXPECT_EQ(m_service.requestCount(), 9u);
}

TEST_F(ShortenerTest, NoRequestWithoutWhatTheServiceNeeds)
{
    const QString url = QStringLiteral("http://example.com/x");
    // A seven-character link is too short to send, while the eight-character one at the end is
    // shortened.
    EXPECT_EQ(Posting::shortenURL(choice("0"), QStringLiteral("http://")), QString()); // 7 characters
    EXPECT_EQ(Posting::shortenURL(choice("3"), url), QString());
    // Neither 3 nor 1.5 names a service.
    EXPECT_EQ(Posting::shortenURL(choice("1.5"), url), QString());
    ShortenerChoice noLogin = choice("1");
    noLogin.bitlyLogin.clear();
    EXPECT_EQ(Posting::shortenURL(noLogin, url), QString());
    ShortenerChoice noKey = choice("2");
    noKey.suprApiKey.clear();
    EXPECT_EQ(Posting::shortenURL(noKey, url), QString());
    // A build without a host for the third service.
    EndpointSet hosts = Endpoints::get();
    hosts.shortener3 = EndpointSet{}.shortener3;
    Endpoints::set(hosts);
    // With that host emptied, service 2 is not asked even with full credentials.
    EXPECT_EQ(Posting::shortenURL(choice("2"), url), QString());
    EXPECT_EQ(m_service.requestCount(), 0u);

    EXPECT_EQ(Posting::shortenURL(choice("0"), QStringLiteral("http://a")), // 8 characters
              QString::fromStdString(FakePosting::shortLink(1)));
}

TEST_F(ShortenerTest, AccountSettingsChooseTheService)
{
    // A new account has "1" without a Bitly login or key: no link.
    EXPECT_EQ(m_settings.getsetting(m_db, QStringLiteral("shortener")), QStringLiteral("1"));
    EXPECT_EQ(Posting::shortenURL(m_ctx, QStringLiteral("http://example.com/long")), QString());
    EXPECT_EQ(m_service.requestCount(), 0u);

    set(QStringLiteral("shortener"), QStringLiteral("2"));
    set(QStringLiteral("suprlogin"), QStringLiteral("me"));
    set(QStringLiteral("suprapi"), QStringLiteral("key"));
    // After switching to service 2 with its login and key, the settings path produces a link.
    EXPECT_EQ(Posting::shortenURL(m_ctx, QStringLiteral("http://example.com/long")),
              QString::fromStdString(FakePosting::shortLink(1)));
}

TEST_F(ShortenerTest, UnreachableServiceGivesNothing)
{
    EndpointSet closed = Endpoints::get();
    // Points service 0 at an address that cannot be reached; the failure comes back as an empty
    // string.
    closed.googleShortener = QStringLiteral("http://127.0.0.1:1");
    Endpoints::set(closed);
    EXPECT_EQ(Posting::shortenURL(choice("0"), QStringLiteral("http://example.com/x")), QString());
}

} // namespace
