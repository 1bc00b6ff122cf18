#include "service/twittercurl.h"

#include "platform/mycurl.h"

std::unique_ptr<MyCURL> makeSignedTransfer(const OAuth::SignedRequest &request, const ProxySettings &proxy)
{
    auto t = std::make_unique<MyCURL>();
    t->setOptionURL(request.url);
    if (request.hasBody)
        t->setOptionPostFields(request.body);
    t->setOptionCustomRequest(request.method);
    if (proxy.use) {
        t->setOptionProxy(proxy.host);
        t->setOptionProxyPort(proxy.port);
        if (!proxy.user.isEmpty() && !proxy.password.isEmpty()) {
            t->setOptionProxyUsername(proxy.user);
            t->setOptionProxyPassword(proxy.password);
        }
    }
    t->setOptionHTTPHeader(
        {QStringLiteral("Content-Type: application/x-www-form-urlencoded"), request.authorization});
    return t;
}

std::unique_ptr<MyCURL> GetTwitterCURL(const SigningState &state, const QString &method, const QString &url,
                                       const QString &parameterText, const OAuth::Nonce &nonce)
{
    if (!state.consumer.isComplete()) {
        auto t = std::make_unique<MyCURL>();
        t->abort();
        return t;
    }
    return makeSignedTransfer(OAuth::signApiRequest(method, url, parameterText, state.consumer, state.token,
                                                    state.tokenSecret, nonce),
                              state.proxy);
}

std::unique_ptr<MyCURL> GetTwitterCURL(const SigningState &state, const QString &method, const QString &url,
                                       const QString &parameterText)
{
    return GetTwitterCURL(state, method, url, parameterText, OAuth::freshNonce());
}
