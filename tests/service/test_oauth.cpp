/*
 * Checks OAuth 1.0 request signing: building the signature base string from method, URL and
 * normalised parameters, computing the HMAC-SHA1 signature, and splitting a signed request into
 * URL, body and Authorization header. A fixed consumer, token and Nonce make every output
 * deterministic, so results can be compared with worked examples from the service and from RFC
 * 5849. Parameter text goes through parseParameterText or rawParams into encoded Params, which
 * signatureBaseString sorts and encodes once more. The last test checks the random strings used
 * for nonces.
 */
#include "service/oauth.h"
#include "service/percentencoding.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

using namespace OAuth;

namespace {

// The service's published "Creating a signature" example.
const ConsumerCredentials kExampleConsumer{QStringLiteral("xvz1evFS4wEEPTGEFPHBog"),
                                           QStringLiteral("kAcSOqF21Fu85e7zjz7ZN2U4ZRhfV3WpwPAoE3Z7kBw")};
const QString kExampleToken = QStringLiteral("379629081-TrCcUDmFiGpMDrEGElAFRpVFFO2IwXVlP3tqZFKd");
const QString kExampleTokenSecret = QStringLiteral("LsukesMgRwP8rfpOu3erTl4C94tRXMEQjU6YOh0gV");
// Nonce pairs the nonce value with the timestamp, as the base strings below show; fixing both
// makes the base string and signature reproducible.
const Nonce kExampleNonce{QStringLiteral("kYjzVBB8Y0ZFabxSWbWovY3uYSQ2pTgmZeNu2VS4cg"),
                          QStringLiteral("1318622958")};

// Percent-encodes each name and value before storing them, giving the same encoded form
// parseParameterText produces; the base string then encodes them a second time, which is why
// encoded values show up as %25 sequences there.
Params rawParams(std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    Params out;
    for (const auto &[n, v] : pairs)
        out.append({PercentEncoding::oauthencode(QString::fromUtf8(n)),
                    PercentEncoding::oauthencode(QString::fromUtf8(v))});
    return out;
}

} // namespace

TEST(OAuthSigning, ReproducesTheServicesPublishedExample)
{
    // The caller passes its query text already encoded, so blanks, '+' and ',' reach
    // signApiRequest as %20, %2B and %2C.
    const QString params =
        QStringLiteral("include_entities=true&status=") +
        PercentEncoding::oauthencode(QStringLiteral("Hello Ladies + Gentlemen, a signed OAuth request!"));
    const SignedRequest r = signApiRequest(
        QStringLiteral("POST"), QStringLiteral("https://api.twitter.com/1.1/statuses/update.json"), params,
        kExampleConsumer, kExampleToken, kExampleTokenSecret, kExampleNonce);

    // Expected base string: upper-case method, encoded URL, then caller and protocol pairs sorted
    // by name and joined with encoded ampersands; the status value, encoded once by the caller,
    // appears encoded twice.
    EXPECT_EQ(
        r.baseString,
        "POST&https%3A%2F%2Fapi.twitter.com%2F1.1%2Fstatuses%2Fupdate.json&include_entities%3Dtrue%26oauth_"
        "consumer_key%3Dxvz1evFS4wEEPTGEFPHBog%26oauth_nonce%3DkYjzVBB8Y0ZFabxSWbWovY3uYSQ2pTgmZeNu2VS4cg%"
        "26oauth_"
        "signature_method%3DHMAC-SHA1%26oauth_timestamp%3D1318622958%26oauth_token%3D370773112-"
        "GmHxMAgYyLbNEtIKZeRNFsMKPR9EyMZeS9weJAEb%26oauth_version%3D1.0%26status%3DHello%2520Ladies%2520%"
        "252B%"
        "2520Gentlemen%252C%2520a%2520signed%2520OAuth%2520request%2521");
    // Signing the base string on its own must give the same value the header carries below in
    // percent-encoded form.
    EXPECT_EQ(signature(r.baseString, kExampleConsumer.secret, kExampleTokenSecret),
              "hCtSmYh+iHYCEqBWrE7C7hYmtUk=");
    // Field order and the signature percent-encoded in the header.
    EXPECT_EQ(r.authorization, "Authorization: OAuth oauth_consumer_key=\"xvz1evFS4wEEPTGEFPHBog\", "
                               "oauth_nonce=\"kYjzVBB8Y0ZFabxSWbWovY3uYSQ2pTgmZeNu2VS4cg\", "
                               "oauth_signature=\"hCtSmYh%2BiHYCEqBWrE7C7hYmtUk%3D\", "
                               "oauth_signature_method=\"HMAC-SHA1\", oauth_timestamp=\"1318622958\", "
                               "oauth_token=\"379629081-TrCcUDmFiGpMDrEGElAFRpVFFO2IwXVlP3tqZFKd\", "
                               "oauth_version=\"1.0\"");
    // A POST puts the caller's parameter text in the body unchanged and leaves the URL without a
    // query.
    EXPECT_TRUE(r.hasBody);
    EXPECT_EQ(
        r.body,
        "include_entities=true&status=Hello%20Ladies%20%2B%20Gentlemen%2C%20a%20signed%20OAuth%20request%21");
    EXPECT_EQ(r.url, "https://api.twitter.com/1.1/statuses/update.json");
}

// One example request: its method, URL and encoded pairs, the token secret, and the signature it
// must produce.
struct RfcCase
{
    const char *name;
    const char *method;
    const char *url;
    Params params;
    const char *tokenSecret;
    const char *expected;
};

class RfcExamples : public ::testing::TestWithParam<RfcCase>
{
};

TEST_P(RfcExamples, SignatureMatches)
{
    const RfcCase &c = GetParam();
    const QString base =
        signatureBaseString(QString::fromLatin1(c.method), QString::fromLatin1(c.url), c.params);
    // All three cases share the same consumer secret and only the token secret varies; the
    // temporary-credentials case signs with an empty one because no token exists yet at that step.
    EXPECT_EQ(signature(base, QStringLiteral("kd24iq12o263ja94"), QString::fromLatin1(c.tokenSecret)),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rfc5849, RfcExamples,
    ::testing::Values(RfcCase{"TemporaryCredentials", "POST", "https://photos.example.net/initiate",
                              rawParams({{"oauth_consumer_key", "dpf43f3p2l4k3l03"},
                                         {"oauth_signature_method", "HMAC-SHA1"},
                                         {"oauth_timestamp", "137131200"},
                                         {"oauth_nonce", "wIjqoS"},
                                         {"oauth_callback", "http://printer.example.com/ready"}}),
                              "", "74KNZJeDHnMBp0EMJ9ZHt/XKycU="},
                      RfcCase{"TokenCredentials", "POST", "https://photos.example.net/token",
                              rawParams({{"oauth_consumer_key", "dpf43f3p2l4k3l03"},
                                         {"oauth_token", "hh8y41x9cueuliin"},
                                         {"oauth_signature_method", "HMAC-SHA1"},
                                         {"oauth_timestamp", "137131201"},
                                         {"oauth_nonce", "walatlh"},
                                         {"oauth_verifier", "hfdp7dh39dks9884"}}),
                              "hdhd0244k9j7ao03", "gKgrFCywp7rO0OXSjdot/IHF7IU="},
                      RfcCase{"ProtectedResource", "GET", "http://photos.example.net/photos",
                              rawParams({{"file", "vacation.jpg"},
                                         {"size", "original"},
                                         {"oauth_consumer_key", "dpf43f3p2l4k3l03"},
                                         {"oauth_token", "nnpp935s01sl7vtp"},
                                         {"oauth_signature_method", "HMAC-SHA1"},
                                         {"oauth_timestamp", "137131202"},
                                         {"oauth_nonce", "chapoH"}}),
                              "pfkkdhi9sl3r4s00", "MdpQcU8iPSUjWoN/UDMsK2sui9I="}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(OAuthSigning, NormalisesParametersLikeTheRfcBaseStringExample)
{
    // RFC 5849 3.4.1.1: query and body pieces, repeated names, a name needing
    // encoding, a piece without '=', '+' as a blank.
    Params params = parseParameterText(QStringLiteral("b5=%3D%253D&a3=a&c%40=&a2=r%20b"));
    // Text without '=' such as c2 becomes a pair with an empty value, and '+' in a3=2+q is read as
    // a blank.
    params += parseParameterText(QStringLiteral("c2&a3=2+q"));
    params += rawParams({{"oauth_consumer_key", "9djdj82h48djs9d2"},
                         {"oauth_token", "kkg2d1bg8f75shh5"},
                         {"oauth_signature_method", "HMAC-SHA1"},
                         {"oauth_timestamp", "137131201"},
                         {"oauth_nonce", "7d8f3e4a"}});
    // The method post is upper-cased. Pairs sort by encoded name, then by value, so a3=2%20q
    // precedes a3=a because '2' sorts before 'a', and c%40 precedes c2 because '%' sorts before
    // '2'. The already-encoded b5 and c%40 are encoded again.
    EXPECT_EQ(
        signatureBaseString(QStringLiteral("post"), QStringLiteral("http://example.com/request"), params),
        "POST&http%3A%2F%2Fexample.com%2Frequest&a2%3Dr%2520b%26a3%3D2%2520q%26a3%3Da%26b5%3D%253D%25253D%"
        "26c%"
        "2540%3D%26c2%3D%26oauth_consumer_key%3D9djdj82h48djs9d2%26oauth_nonce%3D7d8f3e4a%26oauth_signature_"
        "method%3DHMAC-SHA1%26oauth_timestamp%3D137131201%26oauth_token%3Dkkg2d1bg8f75shh5");
}

TEST(OAuthSigning, CallerEncodingsAreBroughtToOneForm)
{
    // A caller's %7E, lower-case hex digits and raw blanks all end up as the
    // service re-encodes them, on the wire and in the signature alike.
    EXPECT_EQ(joinParameters(parseParameterText(QStringLiteral("a=%7Ex&b=1%2c2&c=x y&d=%e2%82%ac&&e"))),
              "a=~x&b=1%2C2&c=x%20y&d=%E2%82%AC&e=");
    // Empty text yields no pairs at all rather than one empty pair.
    EXPECT_TRUE(parseParameterText(QString()).isEmpty());
}

TEST(OAuthSigning, GetWithoutParametersSignsOnlyTheProtocolPairs)
{
    const SignedRequest r = signApiRequest(
        QStringLiteral("GET"), QStringLiteral("https://api.example/1.1/account/verify_credentials.json"),
        QString(), kExampleConsumer, kExampleToken, kExampleTokenSecret, kExampleNonce);
    // A GET with no parameters still ends its URL with '?'.
    EXPECT_EQ(r.url, "https://api.example/1.1/account/verify_credentials.json?");
    EXPECT_FALSE(r.hasBody);
    // section(u'&', 2) takes everything after the second ampersand, the encoded parameter part,
    // whose own ampersands are all %26.
    const QString paramPart = r.baseString.section(u'&', 2);
    EXPECT_TRUE(paramPart.startsWith(QStringLiteral("oauth_consumer_key%3D"))) << paramPart.toStdString();
    // Five encoded separators mean exactly six pairs: consumer key, nonce, signature method,
    // timestamp, token and version.
    EXPECT_EQ(paramPart.count(QStringLiteral("%26")), 5);
}

TEST(OAuthSigning, PostWithoutParametersSendsAnEmptyBody)
{
    const SignedRequest r = signApiRequest(
        QStringLiteral("POST"), QStringLiteral("https://api.example/1.1/statuses/retweet/1.json"), QString(),
        kExampleConsumer, kExampleToken, kExampleTokenSecret, kExampleNonce);
    // Unlike the GET above, the empty POST is marked as having a body and its URL gets no '?'.
    EXPECT_TRUE(r.hasBody);
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_EQ(r.url, "https://api.example/1.1/statuses/retweet/1.json");
}

TEST(OAuthSigning, CallerPiecesSortAmongTheProtocolPairs)
{
    const SignedRequest r =
        signApiRequest(QStringLiteral("GET"), QStringLiteral("https://api.example/1.1/followers/ids.json"),
                       QStringLiteral("screen_name=abc&cursor=-1&user_id=1%2C2"), kExampleConsumer,
                       kExampleToken, kExampleTokenSecret, kExampleNonce);
    // Decoding the parameter part once shows the sorted pairs: cursor before the oauth_ names,
    // screen_name and user_id after oauth_version.
    const QString part = QByteArray::fromPercentEncoding(r.baseString.section(u'&', 2).toLatin1());
    EXPECT_TRUE(part.startsWith(QStringLiteral("cursor=-1&oauth_consumer_key=")));
    EXPECT_TRUE(part.contains(QStringLiteral("oauth_version=1.0&screen_name=abc&user_id=1%2C2")));
    // Inside the base string the caller's %2C is encoded again to %252C.
    EXPECT_TRUE(r.baseString.endsWith(QStringLiteral("user_id%3D1%252C2")));
    // The URL keeps the caller's own order; only the base string is sorted.
    EXPECT_TRUE(r.url.endsWith(QStringLiteral("?screen_name=abc&cursor=-1&user_id=1%2C2")));
}

TEST(OAuthSigning, EmptyTokenIsStillSent)
{
    const SignedRequest r =
        signApiRequest(QStringLiteral("GET"), QStringLiteral("https://api.example/x.json"), QString(),
                       kExampleConsumer, QString(), QString(), kExampleNonce);
    // An empty token is sent as an empty value, not left out, both in the header and in the base
    // string.
    EXPECT_TRUE(r.authorization.contains(QStringLiteral("oauth_token=\"\"")));
    EXPECT_TRUE(r.baseString.contains(QStringLiteral("oauth_token%3D%26")));
}

TEST(OAuthSigning, RequestTokenCallStartsWithTheCallback)
{
    const Nonce n{QStringLiteral("abc"), QStringLiteral("100")};
    const SignedRequest r = signRequestTokenRequest(QStringLiteral("https://api.example/oauth/request_token"),
                                                    kExampleConsumer, n);
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.url, "https://api.example/oauth/request_token");
    EXPECT_TRUE(r.body.isEmpty());
    // oauth_callback sorts first among the protocol names, so it opens the header; with no token
    // yet, oauth_token appears nowhere.
    EXPECT_TRUE(r.authorization.startsWith(QStringLiteral("Authorization: OAuth oauth_callback=\"oob\", "
                                                          "oauth_consumer_key=\"xvz1evFS4wEEPTGEFPHBog\", "
                                                          "oauth_nonce=\"abc\", oauth_signature=\"")));
    EXPECT_FALSE(r.authorization.contains(QStringLiteral("oauth_token")));
    EXPECT_EQ(r.baseString,
              "POST&https%3A%2F%2Fapi.example%2Foauth%2Frequest_token&oauth_callback%3Doob%26oauth_"
              "consumer_key%3Dxvz1evFS4wEEPTGEFPHBog%26oauth_nonce%3Dabc%26oauth_signature_method%"
              "3DHMAC-SHA1%26oauth_timestamp%3D100%26oauth_version%3D1.0");
}

TEST(OAuthSigning, AccessTokenCallCarriesTheVerifierEncodedInTheQuery)
{
    const Nonce n{QStringLiteral("abc"), QStringLiteral("100")};
    // The verifier holds a blank and an ampersand, showing it is encoded once in the URL query and
    // twice in the base string.
    const SignedRequest r = signAccessTokenRequest(QStringLiteral("https://api.example/oauth/access_token"),
                                                   kExampleConsumer, QStringLiteral("reqtok"),
                                                   QStringLiteral("reqsecret"), QStringLiteral("12 4&x"), n);
    EXPECT_EQ(r.url, "https://api.example/oauth/access_token?oauth_verifier=12%204%26x");
    EXPECT_TRUE(r.baseString.endsWith(
        QStringLiteral("oauth_token%3Dreqtok%26oauth_verifier%3D12%25204%2526x%26oauth_version%3D1.0")));
    // The verifier is signed and sent in the query but kept out of the Authorization header, which
    // still carries the request token.
    EXPECT_FALSE(r.authorization.contains(QStringLiteral("oauth_verifier")));
    EXPECT_TRUE(r.authorization.contains(QStringLiteral("oauth_token=\"reqtok\", oauth_version=\"1.0\"")));
}

TEST(OAuthNonce, LengthAndAlphabet)
{
    // Zero and negative lengths are raised to one character.
    EXPECT_EQ(RandomString(0).size(), 1);
    EXPECT_EQ(RandomString(-5).size(), 1);
    // A fresh nonce is 32 characters of digits and lower-case letters.
    const QRegularExpression shape(QStringLiteral("^[0-9a-z]{32}$"));
    QSet<QString> seen;
    for (int i = 0; i < 50; ++i) {
        const QString nonce = freshNonce().nonce;
        EXPECT_TRUE(shape.match(nonce).hasMatch()) << nonce.toStdString();
        seen.insert(nonce);
    }
    // Fifty draws with no repeat; any collision would shrink the set below 50.
    EXPECT_EQ(seen.size(), 50);
}
