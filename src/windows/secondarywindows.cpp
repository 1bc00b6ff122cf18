/*
 * Fills the pages' window hooks with lambdas that build the secondary windows on demand, each
 * lambda holding its own copy of Services. Composer tools go through openComposerTool, which
 * checks the service, then the account, then the task list, before it builds the window and points
 * its composer target at the page's field. A window tied to an account closes when that session
 * object is destroyed.
 */
#include "windows/secondarywindows.h"

#include "pages/page.h"
#include "platform/usermessages.h"
#include "text/catalogue.h"
#include "windows/frmchars.h"
#include "windows/frmhelp.h"
#include "windows/frmlocation.h"
#include "windows/frmmp3.h"
#include "windows/frmurl.h"
#include "windows/frmurlhistory.h"
#include "windows/frmurlsettings.h"
#include "worker/accountsession.h"

#include <QLineEdit>

namespace SecondaryWindows {

namespace {

// The account a tool works on, or null after telling the user there is none.
AccountSession *openAccount(QWidget *parent, AccountSession *session)
{
    // A session that exists but is not ready counts as none. The user is told, and the caller gets
    // null.
    if (session && session->isReady())
        return session;
    UserMessages::show(parent, Text::get(u"Windows.No_account"));
    return nullptr;
}

// Shows a window that works on `session` and closes it when the session goes.
void showFor(ToolWindow *window, AccountSession *session)
{
    // The window is the connection's context, so the connection drops if the window is deleted
    // first; closing also stops the window's tasks.
    if (session)
        QObject::connect(session, &QObject::destroyed, window, &QWidget::close);
    window->showModal();
}

void openComposerTool(const Services &s, ComposerTool tool, QLineEdit *composer, AccountSession *session)
{
    // The symbol picker needs neither an account nor the task list, so it opens before those
    // checks.
    if (tool == ComposerTool::Symbols) {
        auto *window = new frmChars(s.parent);
        window->target.fieldtoedit = composer;
        window->showModal();
        return;
    }
    if (tool == ComposerTool::Mp3 && !frmmp3::serviceHosted()) {
        // Said before the user fills in a form that could go nowhere.
        UserMessages::show(s.parent, Text::displayText(u"App.kNo_such_service"));
        return;
    }
    AccountSession *account = openAccount(s.parent, session);
    // Without a task list the call returns silently for every tool below, the link history too,
    // though that window is not given the list.
    if (!account || !s.tasks)
        return;
    switch (tool) {
    case ComposerTool::UrlShortener: {
        auto *window = new frmurl(account, *s.tasks, s.openUrl, s.parent);
        window->target.fieldtoedit = composer;
        showFor(window, account);
        break;
    }
    case ComposerTool::LinkHistory: {
        auto *window = new frmurlhistory(account, s.parent);
        window->target.fieldtoedit = composer;
        showFor(window, account);
        break;
    }
    case ComposerTool::Mp3: {
        auto *window = new frmmp3(account, *s.tasks, s.parent);
        window->target.fieldtoedit = composer;
        showFor(window, account);
        break;
    }
    // Already handled above; it is listed so that the switch names every value.
    case ComposerTool::Symbols:
        break;
    }
}

} // namespace

void install(PageContext &context, Services services)
{
    context.showHelp = [parent = services.parent](const QString &text) { frmhelp::showText(parent, text); };
    context.openComposerTool = [services](ComposerTool tool, QLineEdit *composer, AccountSession *session) {
        openComposerTool(services, tool, composer, session);
    };
    // The place search ignores the session: it needs no account, only the task list.
    context.pickPlace = [services](QLineEdit *input, AccountSession *) {
        if (!services.tasks)
            return;
        auto *window = new frmlocation(*services.tasks, services.parent);
        window->input = input;
        window->rawReply = services.rawReply;
        window->openUrl = services.openUrl;
        window->showModal();
    };
    context.openShortenerSettings = [services](AccountSession *session) {
        if (AccountSession *account = openAccount(services.parent, session))
            showFor(new frmurlsettings(account, services.openUrl, services.parent), account);
    };
}

} // namespace SecondaryWindows
