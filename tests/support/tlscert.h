#pragma once
#include <memory>
#include <string>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

// A self-signed certificate and its private key, made at run time with
// OpenSSL, for a TLS test server that a verifying client must refuse.
class TlsCert final
{
public:
    // A certificate for `host` (an IP address or a DNS name), valid for a day.
    // Throws std::runtime_error when OpenSSL fails.
    explicit TlsCert(const std::string &host);
    ~TlsCert();
    TlsCert(const TlsCert &) = delete;
    TlsCert &operator=(const TlsCert &) = delete;

    // Owned by this object; a server that keeps them takes its own reference.
    X509 *cert() const { return m_cert.get(); }
    // The certificate as a PEM block (what a client that trusts it loads).
    std::string pem() const;
    EVP_PKEY *key() const { return m_key.get(); }

private:
    struct Free
    {
        void operator()(X509 *p) const;
        void operator()(EVP_PKEY *p) const;
    };
    std::unique_ptr<X509, Free> m_cert;
    std::unique_ptr<EVP_PKEY, Free> m_key;
};
