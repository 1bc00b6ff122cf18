/*
 * Keeps one process-wide EndpointSet behind a mutex. get() copies the set out under the lock and
 * set() replaces it whole, so a reader never sees half of an update; pointAllAt() and reset() both
 * go through set().
 */
#include "platform/endpoints.h"

#include <QUrl>

#include <mutex>

namespace {
std::mutex g_mutex;
EndpointSet &current()
{
    static EndpointSet e;
    return e;
}
} // namespace

EndpointSet Endpoints::get()
{
    std::lock_guard lock(g_mutex);
    return current();
}

void Endpoints::set(const EndpointSet &e)
{
    std::lock_guard lock(g_mutex);
    current() = e;
}

void Endpoints::pointAllAt(const QString &base)
{
    EndpointSet e;
    e.api = e.oauth = e.web = e.profileSearch = e.googleShortener = e.bitly = e.shortener3 = e.geocoder =
        e.mp3Host = e.webService = base;
    set(e);
}

void Endpoints::reset()
{
    set(EndpointSet{});
}

bool Endpoints::hosted(const QString &address)
{
    // QUrl gives the host in lower case.
    QString host = QUrl(address).host();
    // A trailing dot, as in "x.invalid.", is dropped so the name is judged like the same name
    // without it.
    if (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    // An address QUrl cannot parse gives an empty host and so counts as not hosted.
    return !host.isEmpty() && host != QLatin1String("invalid") && !host.endsWith(QLatin1String(".invalid"));
}
