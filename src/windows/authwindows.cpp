#include "windows/authwindows.h"

#include "windows/authpageview.h"
#include "windows/frmoauth.h"
#include "windows/frmoauth1.h"

QDialog *makeAuthWindow(bool embedded, std::shared_ptr<userthread> account, QWidget *parent)
{
    if (!account)
        return nullptr;
    // Without the browser plug-in the window that opens the default browser
    // stands in for the embedded one.
    AuthWindowBase *window = embedded && AuthPageView::available()
                                 ? static_cast<AuthWindowBase *>(new frmoauth(std::move(account), {}, parent))
                                 : new frmoauth1(std::move(account), {}, parent);
    window->loadoauth();
    return window;
}
