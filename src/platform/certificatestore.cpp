#include "platform/certificatestore.h"

#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

namespace {

constexpr std::chrono::hours kReloadAfter{24};

struct StoreFree
{
    void operator()(X509_STORE *s) const { X509_STORE_free(s); }
};
using StorePtr = std::unique_ptr<X509_STORE, StoreFree>;

struct Shared
{
    std::mutex mutex;
    StorePtr store;
    bool pinned = false; // trustOnly: never reloaded from the system
    std::chrono::steady_clock::time_point loadedAt;
    std::atomic<int> loads{0};
};

Shared &shared()
{
    static Shared s;
    return s;
}

StorePtr loadSystemStore(const QString &caFile, const QString &caPath)
{
    StorePtr store(X509_STORE_new());
    if (!store)
        return store;
    if (caFile.isEmpty() && caPath.isEmpty()) {
        X509_STORE_set_default_paths(store.get());
        return store;
    }
    // A missing file or folder leaves the store emptier: servers it cannot
    // vouch for are refused, as libcurl refused them with its own loading.
    if (!caFile.isEmpty())
        (void)X509_STORE_load_file(store.get(), caFile.toLocal8Bit().constData());
    if (!caPath.isEmpty())
        (void)X509_STORE_load_path(store.get(), caPath.toLocal8Bit().constData());
    return store;
}

} // namespace

X509_STORE *CertificateStore::acquire(const QString &caFile, const QString &caPath)
{
    Shared &s = shared();
    std::lock_guard lock(s.mutex);
    const auto now = std::chrono::steady_clock::now();
    if (!s.store || (!s.pinned && now - s.loadedAt > kReloadAfter)) {
        StorePtr fresh = loadSystemStore(caFile, caPath);
        if (!fresh)
            return nullptr;
        // Transfers that hold the old store keep it until they end.
        s.store = std::move(fresh);
        s.loadedAt = now;
        s.loads.fetch_add(1);
    }
    if (X509_STORE_up_ref(s.store.get()) != 1)
        return nullptr;
    return s.store.get();
}

bool CertificateStore::trustOnly(const QByteArray &pem)
{
    StorePtr store(X509_STORE_new());
    if (!store)
        return false;
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())),
                                                  &BIO_free);
    int added = 0;
    while (X509 *cert = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
        added += X509_STORE_add_cert(store.get(), cert) == 1;
        X509_free(cert);
    }
    if (added == 0)
        return false;
    Shared &s = shared();
    std::lock_guard lock(s.mutex);
    s.store = std::move(store);
    s.pinned = true;
    s.loads.fetch_add(1);
    return true;
}

void CertificateStore::reset()
{
    Shared &s = shared();
    std::lock_guard lock(s.mutex);
    s.store.reset();
    s.pinned = false;
}

int CertificateStore::loads()
{
    return shared().loads.load();
}
