#include "platform/curllibrary.h"

#include "platform/librarysymbol.h"

#include <dlfcn.h>

namespace {

// The library's ABI name: version 4 is the one the headers describe.
constexpr const char *kLibraryName = "libcurl.so.4";
// OpenSSL's TLS library of the version the program is built against: the
// one libcurl brings when it uses OpenSSL, so the same copy is found.
constexpr const char *kTlsLibraryName = "libssl.so.3";

struct Loaded
{
    CurlLibrary table;
    bool ok = false;
    QString error;
};

template <typename F> bool resolve(void *library, const char *name, F &out, QString &error)
{
    const bool found = findLibraryFunction(library, name, out);
    if (!found && error.isEmpty())
        error = QStringLiteral("%1 has no %2").arg(QLatin1String(kLibraryName), QLatin1String(name));
    return found;
}

const Loaded &loaded()
{
    static const Loaded result = [] {
        Loaded l;
        // Never unloaded: libcurl keeps global state for the whole run.
        void *library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char *why = dlerror();
            l.error = QStringLiteral("%1 could not be loaded: %2")
                          .arg(QLatin1String(kLibraryName), QString::fromLocal8Bit(why ? why : ""));
            return l;
        }
        CurlLibrary &t = l.table;
        CURLcode (*globalInit)(long) = nullptr;
        bool ok = resolve(library, "curl_global_init", globalInit, l.error);
        ok = resolve(library, "curl_easy_setopt", t.easy_setopt, l.error) && ok;
        ok = resolve(library, "curl_easy_getinfo", t.easy_getinfo, l.error) && ok;
        ok = resolve(library, "curl_easy_init", t.easy_init, l.error) && ok;
        ok = resolve(library, "curl_easy_perform", t.easy_perform, l.error) && ok;
        ok = resolve(library, "curl_easy_cleanup", t.easy_cleanup, l.error) && ok;
        ok = resolve(library, "curl_easy_strerror", t.easy_strerror, l.error) && ok;
        ok = resolve(library, "curl_slist_append", t.slist_append, l.error) && ok;
        ok = resolve(library, "curl_slist_free_all", t.slist_free_all, l.error) && ok;
        if (!ok)
            return l;
        if (void *tls = dlopen(kTlsLibraryName, RTLD_NOW | RTLD_LOCAL))
            t.ssl_ctx_set_cert_store =
                reinterpret_cast<void (*)(void *, void *)>(dlsym(tls, "SSL_CTX_set_cert_store"));
        // Once, before any handle exists; static initialisation runs this
        // lambda on one thread while any others wait.
        if (const CURLcode init = globalInit(CURL_GLOBAL_DEFAULT); init != CURLE_OK) {
            l.error = QStringLiteral("curl_global_init failed: ") + QString::fromUtf8(t.easy_strerror(init));
            return l;
        }
        l.ok = true;
        return l;
    }();
    return result;
}

} // namespace

const CurlLibrary *CurlLibrary::get()
{
    const Loaded &l = loaded();
    return l.ok ? &l.table : nullptr;
}

QString CurlLibrary::loadError()
{
    return loaded().error;
}

QString curlErrorText(int result)
{
    if (const CurlLibrary *curl = CurlLibrary::get())
        return QString::fromUtf8(curl->easy_strerror(CURLcode(result)));
    return QStringLiteral("libcurl error %1 (%2)").arg(result).arg(CurlLibrary::loadError());
}
