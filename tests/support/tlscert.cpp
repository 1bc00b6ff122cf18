/*
 * Builds a self-signed certificate and its key with OpenSSL. Each step is wrapped in check(),
 * which throws std::runtime_error naming the failed step. The certificate and key are held in
 * unique_ptrs whose Free deleters call the OpenSSL free functions.
 */
#include "support/tlscert.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace {

void check(bool ok, const char *what)
{
    if (!ok)
        throw std::runtime_error(std::string("TlsCert: ") + what);
}

bool isIpAddress(const std::string &host)
{
    return host.find_first_not_of("0123456789.") == std::string::npos || host.find(':') != std::string::npos;
}

} // namespace

TlsCert::TlsCert(const std::string &host)
{
    // A P-256 elliptic-curve key, quick to generate for each test.
    m_key.reset(EVP_EC_gen("P-256"));
    check(m_key != nullptr, "key generation failed");
    m_cert.reset(X509_new());
    check(m_cert != nullptr, "X509_new failed");
    X509 *cert = m_cert.get();

    // The version field counts from zero, so 2 makes an X.509 v3 certificate, which extensions
    // such as subjectAltName need.
    check(X509_set_version(cert, 2) == 1, "version");
    check(ASN1_INTEGER_set(X509_get_serialNumber(cert), 1) == 1, "serial");
    // Starting a minute in the past keeps a check made right away from finding the certificate not
    // yet valid.
    check(X509_gmtime_adj(X509_getm_notBefore(cert), -60) != nullptr, "notBefore");
    check(X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 60 * 60) != nullptr, "notAfter");
    check(X509_set_pubkey(cert, m_key.get()) == 1, "public key");

    X509_NAME *name = X509_get_subject_name(cert);
    check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                     reinterpret_cast<const unsigned char *>(host.c_str()), -1, -1, 0) == 1,
          "subject");
    // The issuer is the same name as the subject, which makes the certificate self-signed.
    check(X509_set_issuer_name(cert, name) == 1, "issuer");

    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is both the issuer and the subject in the context, so the extension is built
    // for a self-signed certificate.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    const std::string san = (isIpAddress(host) ? "IP:" : "DNS:") + host;
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, san.c_str());
    check(ext != nullptr, "subjectAltName");
    const int added = X509_add_ext(cert, ext, -1);
    // X509_add_ext stores its own copy, so this copy is freed whether or not the add succeeded.
    X509_EXTENSION_free(ext);
    check(added == 1, "add extension");

    check(X509_sign(cert, m_key.get(), EVP_sha256()) > 0, "sign");
}

TlsCert::~TlsCert() = default;

std::string TlsCert::pem() const
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    check(bio && PEM_write_bio_X509(bio.get(), m_cert.get()) == 1, "PEM");
    char *data = nullptr;
    // The memory BIO's data is not NUL-terminated, so the returned length bounds the string.
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, size_t(size));
}

void TlsCert::Free::operator()(X509 *p) const
{
    X509_free(p);
}

void TlsCert::Free::operator()(EVP_PKEY *p) const
{
    EVP_PKEY_free(p);
}
