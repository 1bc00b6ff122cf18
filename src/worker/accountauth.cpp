/*
 * Carries one account's OAuth flow and login check, working directly on the worker's shared
 * fields. RequestToken clears and then fills the worker's request token pair. AccessToken trades
 * that pair and the verifier for the access token, secret and screen name, and stores them in
 * memory and in settings. DoLogin then verifies those credentials and records the enabled flag and
 * the account's counts. Each transfer's result code goes to gOAuthStatus through reportStatus, and
 * signing state is rebuilt from the worker for each request.
 */
#include "worker/accountauth.h"

#include "platform/endpoints.h"
#include "platform/mycurl.h"
#include "service/oauth.h"
#include "service/oauthconsumer.h"
#include "service/percentencoding.h"
#include "service/replytext.h"
#include "service/request.h"
#include "store/activitylog.h"
#include "store/timehelpers.h"
#include "text/catalogue.h"
#include "worker/userthread.h"

#include <QDateTime>

#include <algorithm>
#include <climits>
#include <exception>

namespace {

// The fields of a form-encoded reply, values decoded.
QString formField(const QByteArray &body, const QString &name)
{
    // Each piece is split at its first '=', so a value containing '=' stays whole. Names are
    // decoded before comparing, and the first matching piece wins. A missing name and an empty
    // value both give "".
    for (const QByteArray &piece : body.split('&')) {
        const qsizetype eq = piece.indexOf('=');
        if (eq < 0)
            continue;
        if (OAuth::formDecode(QString::fromUtf8(piece.left(eq))) == name)
            return OAuth::formDecode(QString::fromUtf8(piece.mid(eq + 1)));
    }
    return {};
}

// The leading whole number of a text after blanks (a sign and digits); 0
// when none, kept within the range of a 32-bit integer.
int leadingNumber(const QString &text)
{
    // Example: "  -12abc" reads "-12" and gives -12; "abc" or a lone "+" reads "" or "+", which
    // toLongLong turns into 0.
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+'))
        ++end;
    while (end < t.size() && t[end].isDigit())
        ++end;
    const qlonglong value = t.left(end).toLongLong();
    // Example: 5000000000 fits in 64 bits and is clamped to 2147483647.
    return int(std::clamp<qlonglong>(value, INT_MIN, INT_MAX));
}

// The number that follows `key` in a JSON reply, read up to the next comma.
int countAfter(const QString &body, const QString &key)
{
    // A missing key gives "" and so 0. Example: "\"friends_count\":42," gives "42" and then 42.
    return leadingNumber(ReplyText::gettextbetween(key, QStringLiteral(","), body).value_or(QString()));
}

} // namespace

AccountAuth::AccountAuth(userthread &worker) : AccountAuth(worker, Hooks{}) {}

AccountAuth::AccountAuth(userthread &worker, Hooks hooks) : m_worker(worker), m_hooks(std::move(hooks)) {}

SigningState AccountAuth::signingState(userthread &worker)
{
    SigningState s;
    s.login = worker.login();
    s.consumer = OAuthConsumer::get();
    s.token = worker.gOAuth_Access_Token.get();
    s.tokenSecret = worker.gOAuth_Access_Token_Secret.get();
    // The proxy fields are filled only when _useproxies is on; otherwise the state carries no
    // host, port or credentials.
    s.proxy.use = userthread::Str2Bool(worker.settings.value(QStringLiteral("_useproxies")));
    if (s.proxy.use) {
        s.proxy.host = worker.proxy.get();
        s.proxy.port = worker.port.load();
        s.proxy.user = worker.proxyuser.get();
        s.proxy.password = worker.proxypass.get();
    }
    return s;
}

RequestBuilder AccountAuth::signedRequests(std::shared_ptr<userthread> worker)
{
    return [worker](const QString &method, const QString &url, const QString &parameterText) {
        return ::GetTwitterCURL(signingState(*worker), method, url, parameterText);
    };
}

std::unique_ptr<MyCURL> AccountAuth::GetTwitterCURL(const QString &method, const QString &url,
                                                    const QString &parameterText) const
{
    return ::GetTwitterCURL(signingState(m_worker), method, url, parameterText);
}

QString AccountAuth::oauthUrl(const QString &path)
{
    return Endpoints::get().oauth + path;
}

QString AccountAuth::authorizeUrl(const QString &requestToken, const QString &login)
{
    // Token and login are encoded: neither may change the address's shape.
    return oauthUrl(QStringLiteral("/oauth/authorize")) + QStringLiteral("?oauth_token=") +
           PercentEncoding::oauthencode(requestToken) + QStringLiteral("&force_login=true&screen_name=") +
           PercentEncoding::oauthencode(login);
}

QByteArray AccountAuth::redactTokenReply(const QByteArray &body)
{
    QList<QByteArray> pieces = body.split('&');
    for (QByteArray &piece : pieces) {
        const qsizetype eq = piece.indexOf('=');
        if (eq < 0)
            continue;
        // Names are trimmed before comparing, and pieces without '=' pass unchanged. Example:
        // "oauth_token=a&oauth_token_secret=b&x=1" becomes
        // "oauth_token=[redacted]&oauth_token_secret=[redacted]&x=1".
        const QByteArray name = piece.left(eq).trimmed();
        if (name == "oauth_token_secret" || name == "oauth_token")
            piece = name + "=[redacted]";
    }
    return pieces.join('&');
}

QString AccountAuth::basicCredentials(const QString &user, const QString &password)
{
    // The joined text is encoded as UTF-8 before Base64. Example: user "a" and password "b" give
    // "Basic YTpi".
    return QStringLiteral("Basic ") + QString::fromLatin1((user + u':' + password).toUtf8().toBase64());
}

void AccountAuth::reportReply(const QByteArray &body) const
{
    if (m_hooks.rawReply)
        m_hooks.rawReply(body);
}

void AccountAuth::reportStatus(int result) const
{
    m_worker.gOAuthStatus = result;
}

void AccountAuth::log(const QString &text) const
{
    doActivity(text, m_worker.login());
}

void AccountAuth::message(const QString &text) const
{
    m_worker.environment().window->showMessage(text);
}

bool AccountAuth::RequestToken()
{
    // Cleared first, so a failed exchange leaves no stale pair from an earlier attempt for
    // AccessToken to use.
    m_worker.gOAuth_Request_Token.set(QString());
    m_worker.gOAuth_Request_Token_Secret.set(QString());
    if (!OAuthConsumer::ready(m_worker.login())) {
        log(Text::get(u"App.kAuthConsumerMissing"));
        return false;
    }
    const ConsumerCredentials consumer = OAuthConsumer::get();
    const OAuth::SignedRequest request = OAuth::signRequestTokenRequest(
        oauthUrl(QStringLiteral("/oauth/request_token")), consumer, OAuth::freshNonce());
    const std::unique_ptr<MyCURL> t = makeSignedTransfer(request, signingState(m_worker).proxy);
    reportStatus(t->Perform());
    // Only the copy sent to the raw-reply hook is masked; t->output is still parsed unmasked
    // below.
    reportReply(redactTokenReply(t->output));

    const QString token = formField(t->output, QStringLiteral("oauth_token"));
    const QString secret = formField(t->output, QStringLiteral("oauth_token_secret"));
    // Success needs a 200 status and both values; a 200 without them falls through to the error
    // messages below.
    if (t->GetInfoResponseCode() == 200 && !token.isEmpty() && !secret.isEmpty()) {
        m_worker.gOAuth_Request_Token.set(token);
        m_worker.gOAuth_Request_Token_Secret.set(secret);
        return true;
    }

    // An empty body turns the account off as well as reporting.
    if (t->output.isEmpty()) {
        message(Text::get(u"App.kAuthBlankPage"));
        DisableAcct();
        log(Text::get(u"App.kAuthBlankPageActivity"));
        return false;
    }
    // The clock message only when the reply's Date header could be read: an
    // unknown time says nothing about the computer's clock.
    const QDateTime serverTime = Module1::headertime(
        ReplyText::GetHeaderValue(QStringLiteral("date"), QString::fromLatin1(t->head)).value_or(QString()));
    // A gap of more than five minutes, in either direction, counts as a wrong clock. Example: a
    // server 301 seconds ahead gives the clock message, 300 seconds ahead does not.
    const bool clockOff =
        serverTime.isValid() && std::abs(serverTime.secsTo(QDateTime::currentDateTimeUtc())) > 5 * 60;
    message(clockOff ? Text::get(u"App.kAuthClock") : Text::get(u"App.kAuthConnection"));
    return false;
}

bool AccountAuth::AccessToken()
{
    // Unlike RequestToken, this fails without logging or showing a message.
    if (!OAuthConsumer::ready(m_worker.login()))
        return false;
    const OAuth::SignedRequest request = OAuth::signAccessTokenRequest(
        oauthUrl(QStringLiteral("/oauth/access_token")), OAuthConsumer::get(),
        m_worker.gOAuth_Request_Token.get(), m_worker.gOAuth_Request_Token_Secret.get(),
        m_worker.gOAuth_Verifier.get(), OAuth::freshNonce());
    const std::unique_ptr<MyCURL> t = makeSignedTransfer(request, signingState(m_worker).proxy);
    reportStatus(t->Perform());
    // A non-200 status, or a missing token or secret below, leaves the stored access token
    // untouched.
    if (t->GetInfoResponseCode() != 200)
        return false;
    const QString token = formField(t->output, QStringLiteral("oauth_token"));
    const QString secret = formField(t->output, QStringLiteral("oauth_token_secret"));
    if (token.isEmpty() || secret.isEmpty())
        return false;
    // A missing screen_name stores an empty name.
    const QString screenName = formField(t->output, QStringLiteral("screen_name"));
    m_worker.gOAuth_Access_Token.set(token);
    m_worker.gOAuth_Access_Token_Secret.set(secret);
    m_worker.gScreen_Name.set(screenName);
    m_worker.saveSetting(QStringLiteral("gOAuth_Access_Token"), token);
    m_worker.saveSetting(QStringLiteral("gOAuth_Access_Token_Secret"), secret);
    m_worker.saveSetting(QStringLiteral("gScreen_Name"), screenName);
    return true;
}

QString AccountAuth::GetOAuthPin(const QString &page)
{
    return ReplyText::gettextbetween(QStringLiteral("<code>"), QStringLiteral("</code>"), page)
        .value_or(QString());
}

// User and password are ignored; the check uses the signed access token.
bool AccountAuth::DoLogin(const QString &, const QString &)
{
    if (!OAuthConsumer::ready(m_worker.login())) {
        log(Text::get(u"App.kAuthConsumerMissing"));
        m_worker.isloggedin = false;
        m_worker.updateoverview(Text::get(u"Module1.Login_Failed"));
        return false;
    }
    // Only std::exception is caught here; other exception types reach the caller.
    try {
        return performDoLogin();
    } catch (const std::exception &) {
        log(Text::get(u"App.kAuthLoginError"));
        message(Text::get(u"App.kAuthLoginErrorAccount") + m_worker.login());
        return false;
    }
}

bool AccountAuth::performDoLogin()
{
    const std::unique_ptr<MyCURL> t =
        GetTwitterCURL(QStringLiteral("GET"),
                       Request::apiUrl(QStringLiteral("/1.1/account/verify_credentials.json")), QString());
    reportStatus(t->Perform());
    reportReply(t->output);
    const QString body = QString::fromUtf8(t->output);

    // On 200 the account is enabled and saved before the counts are read; counts missing from the
    // body read as 0.
    if (t->GetInfoResponseCode() == 200) {
        m_worker.isenabled = true;
        m_worker.saveSetting(QStringLiteral("isenabled"), QStringLiteral("true"));
        m_worker.isloggedin = true;
        log(Text::get(u"Module1.Logged_in_successfully"));
        m_worker.following = countAfter(body, QStringLiteral("\"friends_count\":"));
        m_worker.followers = countAfter(body, QStringLiteral("\"followers_count\":"));
        m_worker.updates = countAfter(body, QStringLiteral("\"statuses_count\":"));
        // Large accounts reload their lists at most every two hours.
        if (m_worker.following > 75000 || m_worker.followers > 75000) {
            for (const QString &key :
                 {QStringLiteral("_updatelistsmindelay"), QStringLiteral("_updatelistsmaxdelay")})
                if (leadingNumber(m_worker.settings.value(key)) < 120)
                    m_worker.saveSetting(key, QStringLiteral("120"));
        }
        m_worker.updateoverview(Text::get(u"Module1.Loggin_Successful"));
        return true;
    }

    m_worker.isenabled = false;
    m_worker.isloggedin = false;
    m_worker.saveSetting(QStringLiteral("isenabled"), QStringLiteral("false"));
    // A message from the service is preferred over the generic text, both in the log and in the
    // message prefixed with the login.
    if (const std::optional<QString> serviceMessage = Request::serviceMessage(body)) {
        log(*serviceMessage);
        message(m_worker.login() + QStringLiteral(" - ") + *serviceMessage);
    } else {
        log(Text::get(u"App.kAuthUnableToLogin"));
        message(m_worker.login() + QStringLiteral(" - ") + Text::get(u"App.kAuthUnableToLogin"));
    }
    m_worker.updateoverview(Text::get(u"Module1.Login_Failed"));
    return false;
}

bool AccountAuth::CheckAuth(const QString &reply)
{
    // Only this exact error text starts a re-login. The false result then marks the reply as an
    // authentication failure, whatever DoLogin returns.
    if (!reply.contains(QStringLiteral("{\"error\":\"Could not authenticate you.\"")))
        return true;
    (void)DoLogin();
    return false;
}

void AccountAuth::DisableAcct()
{
    m_worker.isloggedin = false;
    m_worker.isenabled = false;
    m_worker.saveSetting(QStringLiteral("isenabled"), QStringLiteral("false"));
    m_worker.updateoverview(Text::get(u"Module1.Turned_Off"));
}

void AccountAuth::enableAcct()
{
    // With an access token already stored, only a login check is needed.
    if (!m_worker.gOAuth_Access_Token.isEmpty()) {
        m_worker.isloggedin = DoLogin();
        return;
    }
    SharedWorkerState &shared = *m_worker.environment().shared;
    bool expected = false;
    // The shared flag is set only if it was false, so at most one account runs the PIN flow at a
    // time.
    if (!shared.oauthinprogress.compare_exchange_strong(expected, true))
        return; // another account's authorization is running
    // When RequestToken fails, the flag is released here; when it succeeds, the flag is left set.
    if (RequestToken())
        m_worker.environment().window->startAuthorization(m_worker.shared_from_this());
    else
        shared.oauthinprogress = false;
}
