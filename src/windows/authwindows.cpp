#include "windows/authwindows.h"

#include "windows/authpageview.h"
#include "windows/frmoauth.h"
#include "windows/frmoauth1.h"

QDialog *makeAuthWindow(bool embedded, WorkerHandle account, QWidget *parent, TaskList *tasks)
{
    if (!account)
        return nullptr;
    AuthWindowController::Hooks hooks;
    hooks.tasks = tasks;
    // Without the browser plug-in the window that opens the default browser
    // stands in for the embedded one.
    AuthWindowBase *window =
        embedded && AuthPageView::available()
            ? static_cast<AuthWindowBase *>(new frmoauth(std::move(account), hooks, parent))
            : new frmoauth1(std::move(account), hooks, parent);
    window->loadoauth();
    return window;
}
