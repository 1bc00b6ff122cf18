/*
 * Builds each site page's address by appending its fixed path to the web service's host, which is
 * read from Endpoints on every call, so a changed host applies at once.
 */
#include "pages/makerpages.h"

#include "platform/endpoints.h"

namespace {
QUrl onSite(const char *path)
{
    return QUrl(Endpoints::get().webService + QLatin1String(path));
}
} // namespace

namespace MakerPages {

QUrl home()
{
    return onSite("/");
}

QUrl tutorial()
{
    return onSite("/tutorial");
}

QUrl supportHome()
{
    return onSite("/support/home");
}

QUrl faq()
{
    return onSite("/faq");
}

QUrl proxyPartner()
{
    return onSite("/proxypartner.php");
}

QUrl vpsPartner()
{
    return onSite("/vpspartner.php");
}

} // namespace MakerPages
