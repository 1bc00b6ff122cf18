#pragma once
#include "service/oauth.h"

#include <QString>

#include <memory>

class CurlTransfer;
class MyCURL;

// The proxy an account's requests go through.
struct ProxySettings
{
    bool use = false; // the account setting _useproxies
    QString host;
    int port = 0;
    QString user;     // both empty when the proxy needs no credentials
    QString password; // never shown or logged
};

// A proxy's host as the transfer library reads it: an IPv6 address in
// brackets ("::1" gives "[::1]", a zone as "%25" and its name, as in an
// address), anything else (a name, an IPv4 address, a host in brackets
// already) as it is. Without brackets the library refuses an IPv6 address.
QString proxyHost(const QString &host);
// Sends the transfer through `proxy`: its host (proxyHost), its port, and its
// user and password when it has both (else none).
void setTransferProxy(CurlTransfer &t, const ProxySettings &proxy);

// What signing an account's request needs: the application's consumer
// credentials, the account's access token and its proxy.
struct SigningState
{
    QString login; // the account: the source of a refusal's line
    ConsumerCredentials consumer;
    QString token;
    QString tokenSecret;
    ProxySettings proxy;
};

// A transfer configured from a signed request and not performed: method, URL,
// the body of a POST, the headers "Content-Type:
// application/x-www-form-urlencoded" and the Authorization line, and the
// proxy when proxy.use is set. Proxy credentials go to libcurl's proxy user
// and password options, so they reach the proxy only, never the service.
// With proxy.use set but no proxy host (the proxy query failed, or no proxy
// was chosen yet) the transfer is returned refused (CurlTransfer::refuse,
// with a message saying so): the request never goes out directly, which
// would show the user's own address.
std::unique_ptr<MyCURL> makeSignedTransfer(const OAuth::SignedRequest &request, const ProxySettings &proxy);

// GetTwitterCURL: an API request signed for the account (OAuth::signApiRequest
// with a fresh nonce and time stamp) on a configured transfer, not performed.
// Without complete consumer credentials, or with proxies on but no proxy
// chosen, the transfer is returned refused: performing it sends nothing and
// yields CURLE_ABORTED_BY_CALLBACK with no reply and the reason as its error
// text. A refusal for
// the proxy also writes a FAILED line for `state.login`.
//
// Thread: any; the caller owns the transfer.
std::unique_ptr<MyCURL> GetTwitterCURL(const SigningState &state, const QString &method, const QString &url,
                                       const QString &parameterText);
// The same with a given nonce and time stamp (tests).
std::unique_ptr<MyCURL> GetTwitterCURL(const SigningState &state, const QString &method, const QString &url,
                                       const QString &parameterText, const OAuth::Nonce &nonce);
