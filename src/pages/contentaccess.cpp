#include "pages/contentaccess.h"

#include "pages/automationswitch.h"
#include "pages/page.h"
#include "platform/task.h"
#include "worker/accountsession.h"

#include <QPointer>

namespace ContentAccess {

bool isOpen(AccountSession *session)
{
    return session && session->isReady();
}

std::shared_ptr<AccountReader> reader(AccountSession *session)
{
    return isOpen(session) ? session->reader() : nullptr;
}

bool loggedIn(AccountSession *session)
{
    return session && session->worker().loggedIn();
}

void showStatus(TaskList *tasks, AccountSession *session, const QString &status)
{
    std::shared_ptr<AccountReader> connection = reader(session);
    if (!tasks || !connection || !session->worker())
        return;
    // The counts read whole follow lists (a few hundred milliseconds at
    // 100,000 users), so they run on the reader; the row reaches
    // the window through the overview table's listener. A newer request of
    // the account overtakes one still waiting for the connection.
    tasks->start(
        QStringLiteral("overview row %1").arg(session->login().toLower()), nullptr,
        [worker = session->worker(), connection = std::move(connection), status](Task &task) {
            bool counted = false;
            (void)connection->use(&task.stopFlag(), [&](Database &db) {
                counted = true;
                worker.updateOverview(status, db);
                return DbStatus();
            });
            if (!counted && !task.stopRequested()) {
                // No connection: the rewrite fails as a count on a closed one
                // does, and says so in the activity log.
                Database closed;
                worker.updateOverview(status, closed);
            }
        },
        [] {});
}

std::optional<PostingContext> postingContext(AccountSession *session)
{
    if (!session || !session->worker())
        return std::nullopt;
    return session->worker().postingContext();
}

void reloadWhenReady(AccountSession *session, Page *page)
{
    if (session && !session->isReady())
        QObject::connect(session, &AccountSession::ready, page, &Page::load, Qt::UniqueConnection);
}

void attach(AutomationSwitch &sw, AccountSession *session)
{
    if (!session) {
        sw.save = nullptr;
        sw.show(nullptr, QString(), false);
        return;
    }
    const QPointer<AccountSession> on(session);
    sw.save = [on](const QString &key, const QString &value, AutomationSwitch::Saved saved) {
        return on && on->saveSetting(key, value, nullptr, std::move(saved));
    };
    // The write's outcome reaches the switch whichever account it shows by
    // then: a failure is told, and the switch shows the stored value.
    sw.show(session, session->login(), session->flag(sw.key()));
}

} // namespace ContentAccess
