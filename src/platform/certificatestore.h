#pragma once
#include <QByteArray>
#include <QString>

typedef struct x509_store_st X509_STORE;

// The certificates that every HTTPS transfer verifies its server against,
// loaded once and shared by all transfers. Loading the system's certificates
// into a store of its own for each transfer cost about 840 KiB per transfer
// (50 transfers at once left the program 53 MiB larger); one store shared by
// reference costs that once.
//
// The system store is the CA file and folder libcurl was built to use (the
// caller passes them, as libcurl reports them), else OpenSSL's default places.
// It is loaded again when it is older than a day, so a long run picks up
// changes to the system's certificates.
//
// OpenSSL's crypto library is not linked: its functions are found the first
// time a store is needed, in the copy libcurl's TLS library has loaded.
//
// Thread: any. OpenSSL verifies many connections against one store at once.
class CertificateStore final
{
public:
    // Whether OpenSSL's crypto library and its functions used here are found
    // (they are looked for at the first call). When not, no store is given:
    // libcurl loads its certificates itself and verifies as strictly.
    static bool available();

    // A new reference to the store, for the caller to hand to a TLS context
    // (which takes it over) or release with X509_STORE_free; null only when
    // OpenSSL cannot make a store or is not available() (then the transfer
    // must fail, never go on unverified). An empty store refuses every server.
    static X509_STORE *acquire(const QString &caFile, const QString &caPath);

    // Tests: from now on trust only the certificates of `pem` (one or more PEM
    // blocks) in place of the system store. False when `pem` holds none or
    // OpenSSL is not available().
    static bool trustOnly(const QByteArray &pem);
    // Back to the system store.
    static void reset();
    // How many times a store was loaded since the program started.
    static int loads();
};
