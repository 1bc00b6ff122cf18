#pragma once
#include <QUrl>

// The pages of the program's own web site that the window opens, in the
// system's browser or in the online help viewer. They live on the web
// service's host (Endpoints::webService), read at each call.
//
// Thread: any.
namespace MakerPages {
QUrl home();         // the site's home page: the main view's logo
QUrl tutorial();     // the toolbar's Help, the online help's home button
QUrl supportHome();  // the toolbar's Support: the help desk
QUrl faq();          // the support form's hint: common questions
QUrl proxyPartner(); // the private proxies offer: account settings, Pro Tools
QUrl vpsPartner();   // the virtual servers offer: Pro Tools
} // namespace MakerPages
