/*
 * Tests an account's OAuth authorization and login against a fake service. The PIN flow gets a
 * request token, reads the verifier from the authorize page and trades it for an access token.
 * Other tests cover the messages shown when the request token is refused, and the login, disabling
 * and re-checking of an account that already has a token. Each test drives m_auth on the fixture's
 * worker, then checks the worker's fields, the stored settings, the activity and message lists,
 * the window calls and the fake service's request count. Two parameterized suites run tables of
 * refusal replies and of large-account list delays.
 */
#include "authfixture.h"

#include "platform/endpoints.h"
#include "platform/mycurl.h"
#include "text/catalogue.h"

#include <QDateTime>
#include <QLocale>

namespace {

// Empty subclass that only gives the PIN-flow tests their own suite name.
class PinFlow : public AuthFixture
{
};

// The authorize page as the window would load it.
QString authorizePage(const QString &url)
{
    // Fetches the page through MyCURL and returns its body decoded as UTF-8. The transfer result
    // is not checked, so a failed fetch returns whatever output holds.
    MyCURL t;
    t.setOptionURL(url);
    t.Perform();
    return QString::fromUtf8(t.output);
}

QString httpDate(const QDateTime &utc)
{
    // QLocale::c() keeps the day and month abbreviations in English whatever the system locale.
    // The input must already be UTC, because " GMT" is appended without any conversion.
    return QLocale::c().toString(utc, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss")) + QStringLiteral(" GMT");
}

} // namespace

TEST_F(PinFlow, PinStoresTheAccessTokenAndTheAccountLogsIn)
{
    // With no access token yet, enableAcct is expected to fetch a request token and ask the window
    // once to start authorization, leaving the shared oauthinprogress flag set.
    m_auth->enableAcct();
    EXPECT_TRUE(m_shared.oauthinprogress.load());
    EXPECT_EQ(m_window.calls.count(QStringLiteral("someone:startAuthorization")), 1);
    EXPECT_EQ(m_worker->gOAuth_Request_Token.get(), QStringLiteral("reqtoken1"));

    const QString page =
        authorizePage(AccountAuth::authorizeUrl(m_worker->gOAuth_Request_Token.get(), m_worker->login()));
    // GetOAuthPin extracts the verifier from the served HTML; comparing it with m_oauth.pin()
    // proves the parse found the fake service's PIN.
    m_worker->gOAuth_Verifier.set(AccountAuth::GetOAuthPin(page));
    EXPECT_EQ(m_worker->gOAuth_Verifier.get().toStdString(), m_oauth.pin());
    // ASSERT stops the test here so the token checks below never run against a failed exchange.
    ASSERT_TRUE(m_auth->AccessToken());

    EXPECT_EQ(m_worker->gOAuth_Access_Token.get(), QStringLiteral("123-accesstoken"));
    EXPECT_EQ(stored(QStringLiteral("gOAuth_Access_Token")), QStringLiteral("123-accesstoken"));
    EXPECT_EQ(stored(QStringLiteral("gOAuth_Access_Token_Secret")), QStringLiteral("accesssecret"));
    EXPECT_EQ(stored(QStringLiteral("gScreen_Name")), QStringLiteral("someone"));

    // After the PIN the worker's manual login turns the account on with the token.
    m_auth->enableAcct();
    EXPECT_TRUE(m_worker->isloggedin);
    EXPECT_TRUE(m_worker->isenabled);
    EXPECT_EQ(stored(QStringLiteral("isenabled")), QStringLiteral("true"));
    // The overview row recounts followers and friends from the database; the
    // post count is the reply's.
    EXPECT_EQ(m_worker->updates, 30);
    EXPECT_EQ(activity(), QStringList{QStringLiteral("Logged in successfully")});
    // failures lists what the fake OAuth service found wrong in the requests it received; it is
    // printed when the check fails.
    EXPECT_TRUE(failures(m_oauth).empty()) << failures(m_oauth);

    // No token secret reaches the raw-reply view.
    for (const QByteArray &body : std::as_const(m_raw)) {
        // Each raw reply body is searched for both secrets; indexOf returns -1 only when the
        // secret is absent.
        EXPECT_EQ(body.indexOf("reqsecret"), -1) << body.toStdString();
        EXPECT_EQ(body.indexOf("accesssecret"), -1) << body.toStdString();
    }
}

// A wrong verifier must leave no access token in memory or in settings, yet keep the request
// token, so the same request token can then be traded with the right PIN.
TEST_F(PinFlow, AWrongPinStoresNothingAndASecondTrySucceeds)
{
    ASSERT_TRUE(m_auth->RequestToken());
    m_worker->gOAuth_Verifier.set(QStringLiteral("000"));
    EXPECT_FALSE(m_auth->AccessToken());
    EXPECT_TRUE(m_worker->gOAuth_Access_Token.isEmpty());
    EXPECT_EQ(stored(QStringLiteral("gOAuth_Access_Token")), QStringLiteral("<none>"));
    EXPECT_EQ(m_worker->gOAuth_Request_Token.get(), QStringLiteral("reqtoken1"));

    m_worker->gOAuth_Verifier.set(QString::fromStdString(m_oauth.pin()));
    EXPECT_TRUE(m_auth->AccessToken());
    EXPECT_EQ(stored(QStringLiteral("gOAuth_Access_Token")), QStringLiteral("123-accesstoken"));
    // Neither the failed attempt nor the successful one is expected to raise a user message.
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(PinFlow, NoSecondAuthorizationWhileOneRuns)
{
    // The flag is shared, so setting it here acts as if another authorization were running.
    // enableAcct must then send no request, make no window call and leave the flag set.
    m_shared.oauthinprogress = true;
    m_auth->enableAcct();
    EXPECT_EQ(m_service.requestCount(), 0u);
    EXPECT_TRUE(m_window.calls.all().isEmpty());
    EXPECT_TRUE(m_shared.oauthinprogress.load());
}

TEST_F(PinFlow, AFailedRequestTokenEndsTheAuthorization)
{
    // A 500 with an empty body fails the request token. The flag must be cleared again, or every
    // later try would be blocked as in the test above, and the window is never opened.
    m_service.on("POST", "/oauth/request_token", FakeReply::json("", 500));
    m_auth->enableAcct();
    EXPECT_FALSE(m_shared.oauthinprogress.load());
    EXPECT_EQ(m_window.calls.count(QStringLiteral("someone:startAuthorization")), 0);
}

// One row of the refusal table: the reply's status and body, how its Date header is built, the
// catalogue key of the single expected message, and whether the account ends up turned off.
struct RefusalCase
{
    const char *name;
    int status;
    std::string body;
    int dateOffsetSeconds; // 0: no Date header
    // Adds a Date header that cannot be parsed; the cases that use it leave dateOffsetSeconds at
    // 0, so it is the only Date header.
    bool unreadableDate;
    const char *expectedKey; // catalogue key of the message
    bool turnedOff;
};

class RequestTokenRefusal : public AuthFixture, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(RequestTokenRefusal, TellsTheUserWhatWentWrong)
{
    const RefusalCase &c = GetParam();
    FakeReply reply = FakeReply::json(c.body, c.status);
    // Because 0 means "no header", a zero clock skew cannot be expressed; the cases that set an
    // offset use at least four minutes.
    if (c.dateOffsetSeconds != 0)
        reply.headers.emplace_back(
            "date", httpDate(QDateTime::currentDateTimeUtc().addSecs(c.dateOffsetSeconds)).toStdString());
    if (c.unreadableDate)
        reply.headers.emplace_back("date", "yesterday");
    m_service.on("POST", "/oauth/request_token", reply);

    EXPECT_FALSE(m_auth->RequestToken());
    EXPECT_EQ(messages(), QStringList{Text::get(QString::fromLatin1(c.expectedKey))});
    // isenabled must stay true unless the case turns the account off, and the request token is
    // cleared in every case.
    EXPECT_EQ(m_worker->isenabled.load(), !c.turnedOff);
    EXPECT_TRUE(m_worker->gOAuth_Request_Token.isEmpty());
    if (c.turnedOff) {
        EXPECT_EQ(stored(QStringLiteral("isenabled")), QStringLiteral("false"));
        // A turned-off account gets the Activity variant of the blank-page text in its activity
        // list, while the message list gets the plain key.
        EXPECT_EQ(activity(), QStringList{Text::get(u"App.kAuthBlankPageActivity")});
    }
}

// An empty 500 body gives the blank-page message and turns the account off. A 401 without a usable
// Date, or with the server four minutes ahead, gives the connection message. A 401 six minutes
// behind gives the clock message. A 200 without tokens is a connection failure. Each case's name
// becomes the test name's suffix.
INSTANTIATE_TEST_SUITE_P(
    Replies, RequestTokenRefusal,
    ::testing::Values(RefusalCase{"EmptyBody", 500, "", 0, false, "App.kAuthBlankPage", true},
                      RefusalCase{"RefusedWithoutDate", 401, "Failed to validate oauth signature and token",
                                  0, false, "App.kAuthConnection", false},
                      RefusalCase{"UnreadableDate", 401, "Failed to validate", 0, true, "App.kAuthConnection",
                                  false},
                      // One second of slack each way for the time the test itself takes.
                      RefusalCase{"ClockFourMinutesOff", 401, "Failed to validate", 4 * 60, false,
                                  "App.kAuthConnection", false},
                      RefusalCase{"ClockSixMinutesBehind", 401, "Failed to validate", -6 * 60, false,
                                  "App.kAuthClock", false},
                      RefusalCase{"OkWithoutTokens", 200, "oauth_callback_confirmed=true", 0, false,
                                  "App.kAuthConnection", false}),
    [](const auto &info) { return std::string(info.param.name); });

// Empty subclass that groups the tests for accounts that already hold a token.
class Login : public AuthFixture
{
};

TEST_F(Login, RefusalWithAServiceMessageLogsThatMessage)
{
    giveToken();
    // The verify call is refused with a JSON error list. The service's own message text becomes
    // the activity line, the message list prefixes it with the login, and the account is turned
    // off both in memory and in settings.
    m_oauth.setVerifyReply(
        FakeReply::json(R"({"errors":[{"code":89,"message":"Invalid or expired token."}]})", 401));
    // isloggedin is set first so the test proves DoLogin clears it on refusal.
    m_worker->isloggedin = true;
    EXPECT_FALSE(m_auth->DoLogin());
    EXPECT_FALSE(m_worker->isloggedin);
    EXPECT_FALSE(m_worker->isenabled);
    EXPECT_EQ(stored(QStringLiteral("isenabled")), QStringLiteral("false"));
    EXPECT_EQ(activity(), QStringList{QStringLiteral("Invalid or expired token.")});
    EXPECT_EQ(messages(), QStringList{QStringLiteral("someone - Invalid or expired token.")});
    EXPECT_EQ(status(QStringLiteral("someone")), QStringLiteral("Turned Off"));
}

TEST_F(Login, RefusalWithoutABodyLogsTheFixedText)
{
    giveToken();
    // A 407 with no body has no service message, so the catalogue's fixed text is used in both
    // lists, prefixed with the login only in messages.
    m_oauth.setVerifyReply(FakeReply::json("", 407));
    EXPECT_FALSE(m_auth->DoLogin());
    EXPECT_EQ(activity(), QStringList{Text::get(u"App.kAuthUnableToLogin")});
    EXPECT_EQ(messages(), QStringList{QStringLiteral("someone - ") + Text::get(u"App.kAuthUnableToLogin")});
}

// Every performed request leaves its transfer result code in the worker's
// gOAuthStatus, a failed connection as well as an answered one.
TEST_F(Login, TransferResultCodeReachesTheWorker)
{
    giveToken();
    // Starting at -1 lets both checks prove the transfer wrote a fresh value: 0 for the answered
    // request, and a nonzero code other than -1 for the failed connection.
    m_worker->gOAuthStatus = -1;
    ASSERT_TRUE(m_auth->DoLogin());
    EXPECT_EQ(m_worker->gOAuthStatus.load(), 0); // answered

    Endpoints::pointAllAt(QStringLiteral("http://127.0.0.1:1")); // nothing listens there
    EXPECT_FALSE(m_auth->DoLogin());
    EXPECT_NE(m_worker->gOAuthStatus.load(), 0);
    EXPECT_NE(m_worker->gOAuthStatus.load(), -1);
}

// A follower count, with the two list-reload delay settings stored before login and the values
// expected after it.
struct LargeAccountCase
{
    const char *name;
    long long followers;
    const char *minBefore, *maxBefore;
    const char *minAfter, *maxAfter;
};

class LargeAccount : public AuthFixture, public ::testing::WithParamInterface<LargeAccountCase>
{
};

TEST_P(LargeAccount, ListReloadsAreSpacedAtLeastTwoHours)
{
    const LargeAccountCase &c = GetParam();
    // c.followers is the only field of the registered account that changes between cases.
    m_oauth.addAccount({"555-big", "bigsecret", kLogin, "2", 5, c.followers, 1});
    m_worker->gOAuth_Access_Token.set(QStringLiteral("555-big"));
    m_worker->gOAuth_Access_Token_Secret.set(QStringLiteral("bigsecret"));
    m_worker->saveSetting(QStringLiteral("_updatelistsmindelay"), QString::fromLatin1(c.minBefore));
    m_worker->saveSetting(QStringLiteral("_updatelistsmaxdelay"), QString::fromLatin1(c.maxBefore));
    // DoLogin is expected to rewrite the stored delays from the follower count it gets back.
    ASSERT_TRUE(m_auth->DoLogin());
    EXPECT_EQ(stored(QStringLiteral("_updatelistsmindelay")), QString::fromLatin1(c.minAfter));
    EXPECT_EQ(stored(QStringLiteral("_updatelistsmaxdelay")), QString::fromLatin1(c.maxAfter));
}

// At 75000 followers, 90/100 is left alone. At 75001, a minimum of 90 is raised to 120 and the
// maximum of 180 is kept. A stored minimum of 200 is not lowered, while the maximum of 100 is
// raised to 120.
INSTANTIATE_TEST_SUITE_P(Counts, LargeAccount,
                         ::testing::Values(LargeAccountCase{"Exactly75000", 75000, "90", "100", "90", "100"},
                                           LargeAccountCase{"Above75000", 75001, "90", "180", "120", "180"},
                                           LargeAccountCase{"MinAboveMax", 75001, "200", "100", "200",
                                                            "120"}),
                         [](const auto &info) { return std::string(info.param.name); });

// DisableAcct runs twice to show a repeat call changes nothing. Each call leaves the account
// logged out, disabled, stored as false and shown as Turned Off, while the access token stays and
// no request is sent.
TEST_F(Login, DisableTurnsTheAccountOffAndKeepsTheToken)
{
    giveToken();
    m_worker->isloggedin = true;
    for (int i = 0; i < 2; ++i) {
        m_auth->DisableAcct();
        EXPECT_FALSE(m_worker->isloggedin);
        EXPECT_FALSE(m_worker->isenabled);
        EXPECT_EQ(stored(QStringLiteral("isenabled")), QStringLiteral("false"));
        EXPECT_EQ(status(QStringLiteral("someone")), QStringLiteral("Turned Off"));
    }
    EXPECT_EQ(m_worker->gOAuth_Access_Token.get(), QStringLiteral("123-accesstoken"));
    EXPECT_EQ(m_service.requestCount(), 0u);
}

TEST_F(Login, CheckAuthLogsInAgainOnlyOnTheAuthenticationFailure)
{
    giveToken();
    // An ordinary reply body passes without any request. The authentication-failure body returns
    // false and sends exactly one request.
    EXPECT_TRUE(m_auth->CheckAuth(QStringLiteral("{\"id\":1}")));
    EXPECT_EQ(m_service.requestCount(), 0u);
    EXPECT_FALSE(m_auth->CheckAuth(QStringLiteral("{\"error\":\"Could not authenticate you.\"}")));
    EXPECT_EQ(m_service.requestCount(), 1u);
}

TEST_F(Login, MissingConsumerCredentialsAskOnceAndSendNothing)
{
    // With empty consumer credentials, two enableAcct calls reach the missing handler only once,
    // with the login, and no authorization starts. DoLogin then fails without sending anything.
    OAuthConsumer::set({});
    QStringList asked;
    OAuthConsumer::setMissingHandler([&asked](const QString &login) { asked.append(login); });
    m_auth->enableAcct();
    m_auth->enableAcct();
    EXPECT_EQ(asked, QStringList{QStringLiteral("someone")});
    EXPECT_FALSE(m_shared.oauthinprogress.load());
    giveToken();
    EXPECT_FALSE(m_auth->DoLogin());
    EXPECT_EQ(m_service.requestCount(), 0u);
    EXPECT_TRUE(m_worker->isenabled); // the user's choice stands until the credentials come
}
