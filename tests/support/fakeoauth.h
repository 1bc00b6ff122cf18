#pragma once
#include "support/fakeservice.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The outcome of checking one request's OAuth signature.
struct OAuthCheck
{
    bool ok = false;
    std::string reason;                        // why it failed ("" when ok)
    std::string baseString;                    // the base string the checker rebuilt
    std::map<std::string, std::string> fields; // the Authorization fields, decoded
};

// An OAuth 1.0a verifier written apart from the program's signing code (RFC
// 5849): it decodes the Authorization header, the query and a form body,
// encodes every name and value again, sorts by name then value, rebuilds the
// base string from the address the request reached and checks the HMAC-SHA1
// signature with the secrets it knows.
//
// Thread: any (the secrets are set before requests arrive; the nonce record
// takes a lock).
class OAuthVerifier final
{
public:
    // The RFC 3986 encoding of a byte string (unreserved kept, %XX upper case).
    static std::string encode(const std::string &bytes);
    // Form decoding ('+' a blank, %XX a byte).
    static std::string decode(const std::string &text);
    static std::string hmacSha1Base64(const std::string &key, const std::string &text);

    // Checks `request` as it reached `baseUrl` ("http://127.0.0.1:PORT"),
    // signed with `consumerSecret` and `tokenSecret`. A nonce seen before
    // with the same time stamp fails (replay).
    OAuthCheck check(const FakeRequest &request, const std::string &baseUrl,
                     const std::string &consumerSecret, const std::string &tokenSecret);

    // The Authorization header's fields, decoded; empty when the header is
    // missing or not an OAuth header.
    static std::map<std::string, std::string> authorizationFields(const std::string &header);

private:
    std::mutex m_mutex;
    std::set<std::string> m_seenNonces;
};

// The service's OAuth endpoints and the signed-request check, on a FakeService:
//   POST /oauth/request_token  (oob only) -> a new request token and secret
//   GET  /oauth/authorize      -> a page showing the token's PIN in <code>..</code>
//   POST /oauth/access_token   -> the access token, its secret, user id and screen name
//                                 when the verifier is the PIN of that request token
//   GET  /1.1/account/verify_credentials.json -> the account's profile
// Every request to these and to routes added with signed() must carry a
// valid signature; otherwise the reply is 401 with the service's error body
// and the failure is recorded.
//
// Thread: configure from the test thread before requests are sent.
class FakeOAuth final
{
public:
    struct Account
    {
        std::string token;
        std::string secret;
        std::string screenName;
        std::string userId = "1";
        long long friends = 10;
        long long followers = 20;
        long long statuses = 30;
    };

    // The consumer credentials the fake accepts.
    static constexpr const char *consumerKey = "fakeConsumerKey0123456";
    static constexpr const char *consumerSecret = "fakeConsumerSecret0123456789abcdefghijklmno";

    explicit FakeOAuth(FakeService &service);

    // An account whose access token the fake accepts. An accepted PIN hands
    // out the account added last.
    void addAccount(const Account &account);
    // The PIN the authorize page shows and access_token accepts.
    void setPin(const std::string &pin) { m_pin = pin; }
    const std::string &pin() const { return m_pin; }
    // Replaces the reply of verify_credentials (still only after a valid signature).
    void setVerifyReply(FakeReply reply);

    // Adds a route whose requests must be signed with a known access token.
    void onSigned(const std::string &method, const std::string &path, FakeHandler handler);

    // The checks that failed so far (reason and base string), for test output.
    std::vector<std::string> failures() const;
    // The number of requests whose signature was checked and accepted.
    int acceptedCount() const;

    // The service's reply to a request that fails the signature check.
    static FakeReply unauthorized();

private:
    FakeReply guarded(const FakeRequest &request,
                      const std::function<FakeReply(const FakeRequest &, const OAuthCheck &)> &next,
                      bool requestTokenCall);
    std::string tokenSecret(const std::string &token) const;

    FakeService &m_service;
    OAuthVerifier m_verifier;
    std::string m_pin = "1234567";
    std::optional<FakeReply> m_verifyReply;

    mutable std::mutex m_mutex;
    int m_nextRequestToken = 1;
    std::map<std::string, std::string> m_requestTokens; // token -> secret
    std::vector<Account> m_accounts;
    std::vector<std::string> m_failures;
    int m_accepted = 0;
};
