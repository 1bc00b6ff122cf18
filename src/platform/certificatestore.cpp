#include "platform/certificatestore.h"

#include "platform/librarysymbol.h"

#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

#include <dlfcn.h>

namespace {

constexpr std::chrono::hours kReloadAfter{24};

// OpenSSL's crypto library of the version the program is built against: the
// one libcurl's TLS library brings, so the stores made here are of the same
// copy that verifies the connections.
constexpr const char *kCryptoLibraryName = "libcrypto.so.3";

// The library's functions used here (the headers give their types only).
struct Crypto
{
    decltype(&::X509_STORE_new) storeNew = nullptr;
    decltype(&::X509_STORE_free) storeFree = nullptr;
    decltype(&::X509_STORE_up_ref) storeUpRef = nullptr;
    decltype(&::X509_STORE_set_default_paths) storeSetDefaultPaths = nullptr;
    decltype(&::X509_STORE_load_file) storeLoadFile = nullptr;
    decltype(&::X509_STORE_load_path) storeLoadPath = nullptr;
    decltype(&::X509_STORE_add_cert) storeAddCert = nullptr;
    decltype(&::X509_free) certFree = nullptr;
    decltype(&::BIO_new_mem_buf) bioNewMemBuf = nullptr;
    decltype(&::BIO_free) bioFree = nullptr;
    decltype(&::PEM_read_bio_X509) pemReadBioX509 = nullptr;
};

// The functions, found the first time a store is needed (on a transfer's
// thread, when libcurl has loaded the library already); null when the
// library or one of them cannot be found. Never unloaded.
const Crypto *crypto()
{
    static const Crypto *const found = []() -> const Crypto * {
        void *library = dlopen(kCryptoLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return nullptr;
        static Crypto c;
        bool ok = findLibraryFunction(library, "X509_STORE_new", c.storeNew);
        ok = findLibraryFunction(library, "X509_STORE_free", c.storeFree) && ok;
        ok = findLibraryFunction(library, "X509_STORE_up_ref", c.storeUpRef) && ok;
        ok = findLibraryFunction(library, "X509_STORE_set_default_paths", c.storeSetDefaultPaths) && ok;
        ok = findLibraryFunction(library, "X509_STORE_load_file", c.storeLoadFile) && ok;
        ok = findLibraryFunction(library, "X509_STORE_load_path", c.storeLoadPath) && ok;
        ok = findLibraryFunction(library, "X509_STORE_add_cert", c.storeAddCert) && ok;
        ok = findLibraryFunction(library, "X509_free", c.certFree) && ok;
        ok = findLibraryFunction(library, "BIO_new_mem_buf", c.bioNewMemBuf) && ok;
        ok = findLibraryFunction(library, "BIO_free", c.bioFree) && ok;
        ok = findLibraryFunction(library, "PEM_read_bio_X509", c.pemReadBioX509) && ok;
        return ok ? &c : nullptr;
    }();
    return found;
}

// Only made once crypto() has found the functions.
struct StoreFree
{
    void operator()(X509_STORE *s) const { crypto()->storeFree(s); }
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

StorePtr loadSystemStore(const Crypto &c, const QString &caFile, const QString &caPath)
{
    StorePtr store(c.storeNew());
    if (!store)
        return store;
    if (caFile.isEmpty() && caPath.isEmpty()) {
        c.storeSetDefaultPaths(store.get());
        return store;
    }
    // A missing file or folder leaves the store emptier: servers it cannot
    // vouch for are refused, as libcurl refused them with its own loading.
    if (!caFile.isEmpty())
        (void)c.storeLoadFile(store.get(), caFile.toLocal8Bit().constData());
    if (!caPath.isEmpty())
        (void)c.storeLoadPath(store.get(), caPath.toLocal8Bit().constData());
    return store;
}

} // namespace

bool CertificateStore::available()
{
    return crypto() != nullptr;
}

X509_STORE *CertificateStore::acquire(const QString &caFile, const QString &caPath)
{
    const Crypto *c = crypto();
    if (!c)
        return nullptr;
    Shared &s = shared();
    std::lock_guard lock(s.mutex);
    const auto now = std::chrono::steady_clock::now();
    if (!s.store || (!s.pinned && now - s.loadedAt > kReloadAfter)) {
        StorePtr fresh = loadSystemStore(*c, caFile, caPath);
        if (!fresh)
            return nullptr;
        // Transfers that hold the old store keep it until they end.
        s.store = std::move(fresh);
        s.loadedAt = now;
        s.loads.fetch_add(1);
    }
    if (c->storeUpRef(s.store.get()) != 1)
        return nullptr;
    return s.store.get();
}

bool CertificateStore::trustOnly(const QByteArray &pem)
{
    const Crypto *c = crypto();
    if (!c)
        return false;
    StorePtr store(c->storeNew());
    if (!store)
        return false;
    std::unique_ptr<BIO, decltype(c->bioFree)> bio(c->bioNewMemBuf(pem.constData(), int(pem.size())),
                                                   c->bioFree);
    if (!bio)
        return false;
    int added = 0;
    while (X509 *cert = c->pemReadBioX509(bio.get(), nullptr, nullptr, nullptr)) {
        added += c->storeAddCert(store.get(), cert) == 1;
        c->certFree(cert);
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
