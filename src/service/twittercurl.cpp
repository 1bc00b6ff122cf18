/*
 * Builds transfers for signed API requests without performing them. GetTwitterCURL checks the
 * consumer credentials and the proxy, signs the request with OAuth, and hands it to
 * makeSignedTransfer, which sets URL, body, method, headers and proxy. A transfer that must not go
 * out is still returned, marked refused, so callers always get an object to perform and own.
 */
#include "service/twittercurl.h"

#include "platform/ipaddress.h"
#include "platform/mycurl.h"
#include "store/activitylog.h"
#include "text/catalogue.h"

#include <QUrl>

QString proxyHost(const QString &host)
{
    const QString trimmed = host.trimmed();
    // Only the trimmed text is tested, and a host that is not a bare IPv6 address comes back
    // untrimmed, exactly as given.
    if (!isIPv6Address(trimmed))
        return host;
    // The zone's '%' is written as "%25" as in a URL, so "fe80::1%eth0" gives "[fe80::1%25eth0]";
    // without a '%' the address just gains brackets.
    const qsizetype zone = trimmed.indexOf(u'%');
    if (zone < 0)
        return u'[' + trimmed + u']';
    return u'[' + trimmed.left(zone) + QStringLiteral("%25") + trimmed.mid(zone + 1) + u']';
}

void setTransferProxy(CurlTransfer &t, const ProxySettings &proxy)
{
    t.setOptionProxy(proxyHost(proxy.host));
    t.setOptionProxyPort(proxy.port);
    // Credentials are set only as a pair; with either one empty the proxy gets neither.
    if (!proxy.user.isEmpty() && !proxy.password.isEmpty()) {
        t.setOptionProxyUsername(proxy.user);
        t.setOptionProxyPassword(proxy.password);
    }
}

std::unique_ptr<MyCURL> makeSignedTransfer(const OAuth::SignedRequest &request, const ProxySettings &proxy)
{
    auto t = std::make_unique<MyCURL>();
    // Checked before the URL or anything else is set, so a refused transfer has no target to reach
    // directly.
    if (proxy.use && proxy.host.trimmed().isEmpty()) {
        t->refuse(Text::get(u"App.kRequest_no_proxy"));
        return t;
    }
    t->setOptionURL(request.url);
    if (request.hasBody)
        t->setOptionPostFields(request.body);
    t->setOptionCustomRequest(request.method);
    if (proxy.use)
        setTransferProxy(*t, proxy);
    t->setOptionHTTPHeader(
        {QStringLiteral("Content-Type: application/x-www-form-urlencoded"), request.authorization});
    return t;
}

std::unique_ptr<MyCURL> GetTwitterCURL(const SigningState &state, const QString &method, const QString &url,
                                       const QString &parameterText, const OAuth::Nonce &nonce)
{
    if (!state.consumer.isComplete()) {
        auto t = std::make_unique<MyCURL>();
        t->refuse(Text::get(u"App.kRequest_no_consumer"));
        return t;
    }
    // This only writes the activity line; the refusal itself comes from makeSignedTransfer, which
    // tests the same empty host.
    if (state.proxy.use && state.proxy.host.trimmed().isEmpty())
        doActivity(QStringLiteral("Request to ") + QUrl(url).path() +
                       QStringLiteral(" FAILED - proxies are turned on but no working proxy is set; "
                                      "nothing was sent"),
                   state.login);
    return makeSignedTransfer(OAuth::signApiRequest(method, url, parameterText, state.consumer, state.token,
                                                    state.tokenSecret, nonce),
                              state.proxy);
}

std::unique_ptr<MyCURL> GetTwitterCURL(const SigningState &state, const QString &method, const QString &url,
                                       const QString &parameterText)
{
    return GetTwitterCURL(state, method, url, parameterText, OAuth::freshNonce());
}
