#include "pages/peoplelistpage.h"

#include "account/accountdb.h"
#include "account/peoplelists.h"
#include "csv/csvexport.h"
#include "csv/filetypes.h"
#include "lists/userlistview.h"
#include "pages/contentaccess.h"
#include "pages/profilerefresh.h"
#include "pages/searchcentre.h"
#include "platform/widgets/pagepanel.h"
#include "text/catalogue.h"
#include "worker/accountsession.h"

#include <QFileDialog>

PeopleListPage::PeopleListPage(const PageSetup &setup, ListRole role, const char *listName)
    : Page(setup), m_role(role), m_listName(listName), m_centre(&SearchCentre::of(setup.panel, setup.context))
{
    m_slot = QStringLiteral("people page %1").arg(setup.value);
}

void PeopleListPage::prepareList(const QString &className)
{
    controls().addFactory(className, [role = m_role](QWidget *parent) { return new UserListView(role, parent); });
}

void PeopleListPage::adoptList(UserListView *list)
{
    m_list = list;
    m_list->setTaskList(&centre().tasks());
    m_list->setPictureFetcher(context().pictures);
    m_list->setOpener([this](const QUrl &url) { openUrl(url); });
    connect(m_list, &UserListView::loadFinished, this, [this](const DbStatus &status) {
        std::function<void()> after = std::exchange(m_afterFill, {});
        if (!status) {
            showFailure(status.error());
            return;
        }
        if (after)
            after();
    });
    connect(m_list, &UserListView::actionFailed, this, [](const QString &) {
        // The list shows the database's message itself.
    });
    m_account = std::make_unique<SessionListAccount>(session(), context().db);
    m_list->setAccount(m_account->usable() ? m_account.get() : nullptr);
}

void PeopleListPage::accountSwitched(AccountSession *shown)
{
    Page::accountSwitched(shown);
    beginLoad();
    emptyList();
    m_account = std::make_unique<SessionListAccount>(shown, context().db);
    if (m_list)
        m_list->setAccount(m_account->usable() ? m_account.get() : nullptr);
    if (shown && !shown->isReady())
        connect(shown, &AccountSession::ready, this, [this, shown] {
            if (session() == shown && m_list)
                m_list->setAccount(m_account->usable() ? m_account.get() : nullptr);
        });
}

AccountSession *PeopleListPage::openSession() const
{
    return ContentAccess::db(session()) ? session() : nullptr;
}

QString PeopleListPage::askImportFile() const
{
    if (!openSession())
        return {};
    return QFileDialog::getOpenFileName(context().window, QString(), QString(), FileTypes::listImportFilter());
}

std::optional<qint64> PeopleListPage::ageLimit() const
{
    AccountSession *shown = session();
    // Without a stored value the account's default applies.
    const QString days = shown ? shown->setting(QStringLiteral("_datadays")) : QString();
    return PeopleLists::ageLimit(days.isEmpty() ? QStringLiteral("7") : days);
}

QString PeopleListPage::loginOf(AccountSession *session)
{
    return session ? session->login() : QString();
}

std::shared_ptr<PageConnection> PeopleListPage::connectionOf(AccountSession *session)
{
    return session ? session->pageConnection() : nullptr;
}

TaskList &PeopleListPage::tasks() const
{
    return centre().tasks();
}

void PeopleListPage::emptyList()
{
    if (!m_list)
        return;
    m_list->Removeall();
    m_list->listupdate();
}

void PeopleListPage::beginLoad()
{
    ++m_load;
    m_afterFill = {};
    tasks().stop(m_slot);
}

void PeopleListPage::loadRefreshed(
    std::function<DbResult<QStringList>(Database &db, std::optional<qint64> days)> stale, ListReader reader,
    std::function<void()> after)
{
    beginLoad();
    emptyList();
    if (!openSession() || !m_list)
        return;
    const std::optional<qint64> days = ageLimit();
    // Written by the fill's task, read here after its end (loadFinished).
    auto staleIds = std::make_shared<QStringList>();
    m_afterFill = [this, staleIds, reader, after] {
        if (staleIds->isEmpty()) {
            if (after)
                after();
            return;
        }
        refresh({.ids = *staleIds}, [this, reader, after] {
            fill(reader);
            m_afterFill = after;
        });
    };
    fill([days, stale = std::move(stale), reader, staleIds](Database &db, const Profiles::ProfileVisitor &visit,
                                                              const std::atomic_bool &stop) -> DbStatus {
        const DbResult<QStringList> ids = stale(db, days);
        if (!ids)
            return ids.status();
        if (!ids->isEmpty()) {
            *staleIds = *ids;
            return {};
        }
        return reader(db, visit, stop);
    });
}

void PeopleListPage::refresh(DownloadRequest request, std::function<void()> then)
{
    AccountSession *shown = openSession();
    if (!shown)
        return;
    const quint64 load = m_load;
    ProfileRefreshWindow::run(
        context().window ? context().window : window(), centre().accountOf(shown), std::move(request),
        [this, load, then = std::move(then)] {
            if (current(load))
                then();
        },
        [this](const QString &message) { tell(message); });
}

void PeopleListPage::fill(ListReader reader)
{
    AccountSession *shown = openSession();
    if (!shown || !m_list)
        return;
    m_list->load([connection = connectionOf(shown), reader = std::move(reader)](
                     const Profiles::ProfileVisitor &visit, const std::atomic_bool &stop) -> DbStatus {
        return connection->use(&stop, [&](Database &db) { return reader(db, visit, stop); });
    });
}

void PeopleListPage::showFailure(const DbError &error) const
{
    tell(Text::get(u"App.kList_not_read").arg(error.message()));
}

void PeopleListPage::exportList(bool withLogin)
{
    if (!m_list)
        return;
    const QString name = withLogin ? loginOf(session()) + QLatin1Char(' ') + QLatin1String(m_listName)
                                   : QLatin1String(m_listName);
    const QString path =
        QFileDialog::getSaveFileName(context().window, QString(), suggestedExportFileName(name),
                                     FileTypes::filter({FileTypes::CSV()}));
    if (path.isEmpty())
        return;
    QString error;
    if (!csvexport(path, m_list->records(), &error))
        tell(Text::get(u"App.kFile_not_written").arg(error));
}
