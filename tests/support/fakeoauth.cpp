/*
 * Verifies OAuth 1.0 HMAC-SHA1 signed requests and plays a PIN-based token exchange on a
 * FakeService. OAuthVerifier parses the Authorization header and rebuilds the signature base
 * string from the header fields, query and form body. It signs that with the consumer and token
 * secrets and rejects a nonce and timestamp pair it has seen before. FakeOAuth registers the
 * request-token, authorize, access-token and verify-credentials routes. Each signed route passes
 * through guarded, which finds the token's secret, runs the verifier, and either logs the failure
 * or counts the call before running the route's handler. An account must be added before an
 * access-token exchange can succeed.
 */
#include "support/fakeoauth.h"

#include "support/formtext.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

using Pair = std::pair<std::string, std::string>;

// Strips spaces and tabs from both ends; an all-blank string gives an empty one.
std::string trim(const std::string &s)
{
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::string base64(const unsigned char *data, size_t size)
{
    // Four characters per started 3-byte group plus the NUL that EVP_EncodeBlock writes. A 20-byte
    // SHA-1 digest gets 4*7+1 = 29 bytes of room and ends as 28 characters.
    std::string out(4 * ((size + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char *>(out.data()), data, int(size));
    out.resize(size_t(n));
    return out;
}

} // namespace

// Percent-encoding as the signature needs it: letters, digits and - . _ ~ pass through unchanged,
// and every other byte becomes % plus two uppercase hex digits. So a space is "%20" and a plus is
// "%2B".
std::string OAuthVerifier::encode(const std::string &bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string OAuthVerifier::decode(const std::string &text)
{
    return FormText::formDecode(text);
}

std::string OAuthVerifier::hmacSha1Base64(const std::string &key, const std::string &text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The base64 of the HMAC-SHA1 digest is the form that oauth_signature carries.
    HMAC(EVP_sha1(), key.data(), int(key.size()), reinterpret_cast<const unsigned char *>(text.data()),
         text.size(), digest, &length);
    return base64(digest, length);
}

std::map<std::string, std::string> OAuthVerifier::authorizationFields(const std::string &header)
{
    std::map<std::string, std::string> fields;
    const std::string scheme = "OAuth ";
    // Only a header beginning exactly with "OAuth " is parsed; anything else gives an empty map,
    // which check reports as having no header.
    if (header.compare(0, scheme.size(), scheme) != 0)
        return fields;
    size_t pos = scheme.size();
    while (pos < header.size()) {
        size_t end = header.find(',', pos);
        if (end == std::string::npos)
            end = header.size();
        // Items are split at commas and trimmed, and surrounding quotes are stripped from the
        // value. For example, `OAuth oauth_nonce="a%2Bb", realm=""` gives oauth_nonce "a+b" and
        // realm "". Items without '=' are skipped, and a repeated name keeps its last value.
        const std::string item = trim(header.substr(pos, end - pos));
        pos = end + 1;
        const size_t eq = item.find('=');
        if (eq == std::string::npos)
            continue;
        std::string value = trim(item.substr(eq + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // Header values are percent-encoded, not form-encoded: a '+' is a plus.
        const std::string decoded = FormText::percentDecode(value, false);
        fields[trim(item.substr(0, eq))] = decoded;
    }
    return fields;
}

OAuthCheck OAuthVerifier::check(const FakeRequest &request, const std::string &baseUrl,
                                const std::string &consumerSecret, const std::string &tokenSecret)
{
    // The checks run in order, and the first failure sets reason and returns with ok false.
    // baseString is filled only once the field checks pass, so it is empty in the failure log for
    // earlier rejections.
    OAuthCheck result;
    result.fields = authorizationFields(request.header("Authorization"));
    const auto &f = result.fields;
    const auto field = [&f](const char *name) {
        const auto it = f.find(name);
        return it == f.end() ? std::string() : it->second;
    };
    if (f.empty()) {
        result.reason = "no OAuth Authorization header";
        return result;
    }
    if (field("oauth_signature_method") != "HMAC-SHA1") {
        result.reason = "signature method is not HMAC-SHA1";
        return result;
    }
    // oauth_version may be left out, but when present it must be "1.0".
    if (f.count("oauth_version") && field("oauth_version") != "1.0") {
        result.reason = "version is not 1.0";
        return result;
    }
    const std::string timestamp = field("oauth_timestamp");
    if (timestamp.empty() || !std::all_of(timestamp.begin(), timestamp.end(), ::isdigit)) {
        result.reason = "time stamp is not a number";
        return result;
    }
    if (field("oauth_nonce").empty()) {
        result.reason = "no nonce";
        return result;
    }

    // Collects every header field except the signature and realm, then the query pairs. The body
    // is added only when the Content-Type begins with the form type, compared case-insensitively,
    // so a "; charset" suffix still counts.
    std::vector<Pair> params;
    for (const auto &[name, value] : f)
        if (name != "oauth_signature" && name != "realm")
            params.emplace_back(name, value);
    const size_t q = request.target.find('?');
    if (q != std::string::npos)
        FormText::appendForm(params, request.target.substr(q + 1));
    if (FormText::lower(request.header("Content-Type")).rfind("application/x-www-form-urlencoded", 0) == 0)
        FormText::appendForm(params, request.body);

    std::vector<Pair> encoded;
    for (const auto &[name, value] : params)
        encoded.emplace_back(encode(name), encode(value));
    // Pairs are sorted by encoded name and then by encoded value, then joined with '&' into the
    // normalized parameter string.
    std::sort(encoded.begin(), encoded.end());
    std::string joined;
    for (const auto &[name, value] : encoded)
        joined += (joined.empty() ? "" : "&") + name + "=" + value;

    // With no '?', q is npos and the whole target is the path.
    std::string path = request.target.substr(0, q);
    if (path.rfind("http://", 0) == 0 || path.rfind("https://", 0) == 0) {
        // A request forwarded by a proxy may carry the absolute address.
        const size_t slash = path.find('/', path.find("//") + 2);
        path = slash == std::string::npos ? "/" : path.substr(slash);
    }
    std::string method = request.method;
    std::transform(method.begin(), method.end(), method.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    // The base string is the upper-cased method, the encoded lower-cased base URL with the path,
    // and the encoded parameter string, joined by '&'. Only baseUrl is lower-cased, not the path.
    result.baseString = method + "&" + encode(FormText::lower(baseUrl) + path) + "&" + encode(joined);

    // The key is the two encoded secrets joined by '&'. On the request-token call the token secret
    // is empty, so the key ends in '&'.
    const std::string expected =
        hmacSha1Base64(encode(consumerSecret) + "&" + encode(tokenSecret), result.baseString);
    if (expected != field("oauth_signature")) {
        result.reason = "signature mismatch";
        return result;
    }
    std::lock_guard lock(m_mutex);
    // A nonce is recorded only after the signature matches, so a rejected request does not use it
    // up. The key pairs the nonce with the timestamp, so the same nonce under another timestamp
    // passes.
    if (!m_seenNonces.insert(field("oauth_nonce") + "|" + timestamp).second) {
        result.reason = "nonce used before";
        return result;
    }
    result.ok = true;
    return result;
}

FakeOAuth::FakeOAuth(FakeService &service) : m_service(service)
{
    // Handlers capture this, so the FakeOAuth must outlive any request the service serves through
    // them. This route is guarded as a request-token call: it must carry no oauth_token, and only
    // the callback "oob" is accepted. Every other callback gets a 403 JSON error.
    m_service.on("POST", "/oauth/request_token", [this](const FakeRequest &request) {
        return guarded(
            request,
            [this](const FakeRequest &, const OAuthCheck &check) {
                if (check.fields.count("oauth_callback") == 0 || check.fields.at("oauth_callback") != "oob")
                    return FakeReply::json(
                        R"({"errors":[{"code":415,"message":"Callback URL not approved."}]})", 403);
                std::lock_guard lock(m_mutex);
                // A counter makes each call issue a fresh "reqtoken"/"reqsecret" pair with the
                // same suffix.
                const std::string n = std::to_string(m_nextRequestToken++);
                const std::string token = "reqtoken" + n;
                const std::string secret = "reqsecret" + n;
                m_requestTokens[token] = secret;
                FakeReply reply;
                reply.contentType = "text/html;charset=utf-8";
                reply.body = "oauth_token=" + token + "&oauth_token_secret=" + secret +
                             "&oauth_callback_confirmed=true";
                return reply;
            },
            true);
    });
    // Unsigned. A known request token gets the page with m_pin in a code element; an unknown or
    // already exchanged token gets 403.
    m_service.on("GET", "/oauth/authorize", [this](const FakeRequest &request) {
        FakeReply reply;
        reply.contentType = "text/html;charset=utf-8";
        std::lock_guard lock(m_mutex);
        if (!m_requestTokens.count(request.queryValue("oauth_token"))) {
            reply.status = 403;
            reply.body = "<html><body>This page is no longer valid.</body></html>";
            return reply;
        }
        reply.body = "<html><body><p>Enter this PIN:</p><kbd aria-labelledby=\"code-desc\"><code>" + m_pin +
                     "</code></kbd></body></html>";
        return reply;
    });
    m_service.on("POST", "/oauth/access_token", [this](const FakeRequest &request) {
        return guarded(
            request,
            [this](const FakeRequest &req, const OAuthCheck &check) {
                FakeReply reply;
                reply.contentType = "text/html;charset=utf-8";
                // The request is signed with the request token, which tokenSecret looks up among
                // request tokens first.
                const std::string token =
                    check.fields.count("oauth_token") ? check.fields.at("oauth_token") : "";
                std::lock_guard lock(m_mutex);
                // This fails when the token is unknown or when no account has been added yet.
                if (!m_requestTokens.count(token) || m_accounts.empty()) {
                    reply.status = 401;
                    reply.body = "Invalid request token.";
                    return reply;
                }
                // The verifier is read from the query string only, and it must equal m_pin.
                if (req.queryValue("oauth_verifier") != m_pin) {
                    reply.status = 401;
                    reply.body = "Error processing your OAuth request: Invalid oauth_verifier parameter";
                    return reply;
                }
                // Erasing the request token makes a second exchange with it fail. The reply hands
                // out the most recently added account's credentials.
                m_requestTokens.erase(token);
                const Account &a = m_accounts.back();
                reply.body = "oauth_token=" + a.token + "&oauth_token_secret=" + a.secret +
                             "&user_id=" + a.userId + "&screen_name=" + a.screenName;
                return reply;
            },
            false);
    });
    onSigned("GET", "/1.1/account/verify_credentials.json", [this](const FakeRequest &request) {
        const auto fields = OAuthVerifier::authorizationFields(request.header("Authorization"));
        std::lock_guard lock(m_mutex);
        // A reply set through setVerifyReply answers every signed call to this route, whatever the
        // token.
        if (m_verifyReply)
            return *m_verifyReply;
        // guarded only lets through requests that carry a known oauth_token, so at() finds it
        // here. A token that matches no account, such as an unexchanged request token, gets 401.
        for (const Account &a : m_accounts)
            if (a.token == fields.at("oauth_token"))
                return FakeReply::json(R"({"id":)" + a.userId + R"(,"id_str":")" + a.userId +
                                       R"(","name":"Test","screen_name":")" + a.screenName +
                                       R"(","followers_count":)" + std::to_string(a.followers) +
                                       R"(,"friends_count":)" + std::to_string(a.friends) +
                                       R"(,"listed_count":0,"statuses_count":)" + std::to_string(a.statuses) +
                                       R"(,"url":null})");
        return unauthorized();
    });
}

void FakeOAuth::addAccount(const Account &account)
{
    std::lock_guard lock(m_mutex);
    // The last account added is the one that access_token hands out.
    m_accounts.push_back(account);
}

void FakeOAuth::setVerifyReply(FakeReply reply)
{
    std::lock_guard lock(m_mutex);
    // Stays in effect until it is replaced.
    m_verifyReply = std::move(reply);
}

void FakeOAuth::onSigned(const std::string &method, const std::string &path, FakeHandler handler)
{
    // The handler runs only after the request passes guarded; the check result is not passed on to
    // it.
    m_service.on(method, path, [this, handler = std::move(handler)](const FakeRequest &request) {
        return guarded(
            request, [&handler](const FakeRequest &req, const OAuthCheck &) { return handler(req); }, false);
    });
}

std::string FakeOAuth::tokenSecret(const std::string &token) const
{
    // Request tokens are searched first, then account tokens. An empty result means unknown, so
    // guarded also refuses a token whose secret is empty. It reads the maps unlocked, and guarded
    // calls it while holding m_mutex.
    if (const auto it = m_requestTokens.find(token); it != m_requestTokens.end())
        return it->second;
    for (const Account &a : m_accounts)
        if (a.token == token)
            return a.secret;
    return {};
}

FakeReply FakeOAuth::guarded(const FakeRequest &request,
                             const std::function<FakeReply(const FakeRequest &, const OAuthCheck &)> &next,
                             bool requestTokenCall)
{
    const auto fields = OAuthVerifier::authorizationFields(request.header("Authorization"));
    std::string secret;
    std::string failure;
    {
        // The lock covers only the lookups. It is released before the verifier runs and before
        // next, whose handlers lock m_mutex themselves; std::mutex is not recursive, so holding it
        // there would deadlock.
        std::lock_guard lock(m_mutex);
        const auto key = fields.find("oauth_consumer_key");
        const auto token = fields.find("oauth_token");
        // In order: the consumer key must match; a request-token call must carry no token; every
        // other call needs a token with a known secret.
        if (key == fields.end() || key->second != consumerKey)
            failure = "unknown consumer key";
        else if (requestTokenCall && token != fields.end())
            failure = "request-token call carries a token";
        else if (!requestTokenCall && (token == fields.end() || tokenSecret(token->second).empty()))
            failure = "unknown token";
        else if (!requestTokenCall)
            secret = tokenSecret(token->second);
    }
    OAuthCheck check;
    if (failure.empty()) {
        check = m_verifier.check(request, m_service.baseUrlStd(), consumerSecret, secret);
        failure = check.reason;
    }
    if (!failure.empty()) {
        std::lock_guard lock(m_mutex);
        // Each entry reads "METHOD path: reason [base string]", with the brackets empty when the
        // failure came before the base string was built.
        m_failures.push_back(request.method + " " + request.path + ": " + failure + " [" + check.baseString +
                             "]");
        return unauthorized();
    }
    {
        std::lock_guard lock(m_mutex);
        ++m_accepted;
    }
    return next(request, check);
}

std::vector<std::string> FakeOAuth::failures() const
{
    std::lock_guard lock(m_mutex);
    return m_failures;
}

int FakeOAuth::acceptedCount() const
{
    std::lock_guard lock(m_mutex);
    return m_accepted;
}

FakeReply FakeOAuth::unauthorized()
{
    // Every authentication failure gets this same 401 JSON reply with code 32.
    return FakeReply::json(R"({"errors":[{"code":32,"message":"Could not authenticate you."}]})", 401);
}
