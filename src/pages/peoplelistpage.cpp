#include "pages/peoplelistpage.h"

#include "account/peoplelists.h"
#include "csv/csvexport.h"
#include "csv/filetypes.h"
#include "lists/userlistview.h"
#include "pages/contentaccess.h"
#include "pages/profilerefresh.h"
#include "platform/transaction.h"
#include "platform/widgets/pagepanel.h"
#include "program/searchcentre.h"
#include "text/catalogue.h"
#include "worker/accountsession.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>

PeopleListPage::PeopleListPage(const PageSetup &setup, ListRole role, const char *listName)
    : Page(setup), m_role(role), m_listName(listName), m_centre(setup.context->searches)
{
    m_slot = QStringLiteral("people page %1").arg(setup.value);
    m_exportSlot = QStringLiteral("people export %1").arg(setup.value);
}

void PeopleListPage::prepareList(const QString &className)
{
    controls().addFactory(className,
                          [role = m_role](QWidget *parent) { return new UserListView(role, parent); });
}

void PeopleListPage::adoptList(UserListView *list)
{
    m_list = list;
    m_list->setTaskList(&centre().tasks());
    m_list->setPictureFetcher(context().pictures);
    m_list->setPictureSwitch(context().settings);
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
    useAccount(session());
}

void PeopleListPage::useAccount(AccountSession *shown)
{
    // The cards' buttons act on the account once it is open: until then a
    // press has no account to act on.
    m_account = std::make_unique<SessionListAccount>(shown, context().db);
    if (m_list)
        m_list->setAccount(m_account->usable() ? m_account.get() : nullptr);
    if (shown && !shown->isReady())
        connect(shown, &AccountSession::ready, this, [this, shown] {
            if (session() == shown && m_list)
                m_list->setAccount(m_account->usable() ? m_account.get() : nullptr);
        });
}

void PeopleListPage::accountSwitched(AccountSession *shown)
{
    // A load waiting for the account left to open would run for this one.
    if (AccountSession *previous = session())
        disconnect(previous, nullptr, this, nullptr);
    Page::accountSwitched(shown);
    beginLoad();
    emptyList();
    useAccount(shown);
}

AccountSession *PeopleListPage::openSession() const
{
    return ContentAccess::isOpen(session()) ? session() : nullptr;
}

AccountSession *PeopleListPage::sessionToLoad()
{
    // accountSwitched() drops the wait when another account is shown first.
    ContentAccess::reloadWhenReady(session(), this);
    return openSession();
}

QString PeopleListPage::askImportFile() const
{
    if (!openSession())
        return {};
    return QFileDialog::getOpenFileName(context().window, QString(), QString(),
                                        FileTypes::listImportFilter());
}

namespace {

// What an import did, as sentences: the users added (`addedKey`) and those
// listed already when `all`, then the lines left out, when there were any.
QString importCounts(const ListImports::Outcome &outcome, const char16_t *addedKey, bool all)
{
    const ListImports::Counts &counts = outcome.counts;
    QStringList told;
    if (all)
        told << Text::count(addedKey, counts.added) << Text::count(u"App.kImport_listed", counts.duplicates);
    if (counts.rejected > 0)
        told << Text::count(outcome.kind == ListImports::Kind::Ids ? u"App.kImport_refused_ids"
                                                                   : u"App.kImport_refused_names",
                            counts.rejected);
    return told.join(QLatin1Char(' '));
}

} // namespace

bool PeopleListPage::importFailed(const ListImports::Outcome &outcome)
{
    return outcome.readFailed || outcome.error.isError();
}

QString PeopleListPage::importMessage(const ListImports::Outcome &outcome, const char16_t *addedKey,
                                      bool allCounts)
{
    if (outcome.readFailed)
        return Text::get(u"App.kImport_not_read_to_end").arg(outcome.readError) + QLatin1Char(' ') +
               importCounts(outcome, addedKey, true);
    if (outcome.error.isError()) {
        // The catalogue text ends the sentence before the counts follow.
        QString message = outcome.error.message().trimmed();
        while (message.endsWith(u'.'))
            message.chop(1);
        return Text::get(u"App.kImport_failed").arg(message) + QLatin1Char(' ') +
               importCounts(outcome, addedKey, true);
    }
    return importCounts(outcome, addedKey, allCounts);
}

void PeopleListPage::importList(const QString &path, ListImports::StoreBatch store, const char16_t *addedKey,
                                ImportReport report)
{
    AccountSession *shown = openSession();
    if (!shown)
        return;
    struct Result
    {
        QString readError;
        ListImports::Outcome outcome;
    };
    // One job of the queue, with a transaction per batch: a click queued
    // after it lands after the whole file, and the worker gets the file
    // between two batches.
    const bool queued = shown->write<Result>(
        [path, store = std::move(store), queue = std::weak_ptr<AccountWriteQueue>(shown->writeQueue()),
         login = shown->login()](Database &db) -> DbResult<Result> {
            Result result;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                result.readError = QDir::toNativeSeparators(path) + QLatin1String(": ") + file.errorString();
                return result;
            }
            // The account being removed ends the import at its next batch.
            const auto removed = [&queue] {
                const std::shared_ptr<AccountWriteQueue> held = queue.lock();
                return held && held->ending();
            };
            result.outcome = ListImports::run(db, file, store, removed);
            if (result.outcome.stopped && removed())
                return DbError(DbError::Kind::NotOpen, 0,
                               Text::get(u"App.kAccount_being_removed").arg(login));
            return result;
        },
        this,
        [this, account = QPointer<AccountSession>(shown), login = shown->login(), addedKey,
         report](DbResult<Result> result) {
            const bool shownNow = shows(account);
            const QString failedOn = shownNow ? QString() : login;
            if (!result)
                return showFailure(result.error(), u"App.kImport_not_done", failedOn);
            if (!result->readError.isEmpty())
                return tellFor(failedOn,
                               Text::get(u"App.kFile_not_read") + QLatin1Char(' ') + result->readError);
            const QString text = importMessage(result->outcome, addedKey, report == ImportReport::Counts);
            if (importFailed(result->outcome))
                tellFor(failedOn, text);
            else if (shownNow && !text.isEmpty())
                tell(text);
            if (shownNow)
                load();
        },
        Text::get(u"App.kClosing_import").arg(QFileInfo(path).fileName()));
    if (!queued)
        showFailure(
            DbError(DbError::Kind::NotOpen, 0, QStringLiteral("the account's connection is not open")),
            u"App.kImport_not_done");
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
    m_stepPending = false;
    tasks().stop(m_slot);
}

void PeopleListPage::loadRefreshed(
    std::function<DbResult<QStringList>(Database &db, std::optional<qint64> days)> stale, ListReader reader,
    std::function<void()> after, HeadReader head)
{
    beginLoad();
    emptyList();
    if (!sessionToLoad() || !m_list)
        return;
    const std::optional<qint64> days = ageLimit();
    // The stale-profile query runs once the list is filled, as a step of its
    // own on the same connection: on a file not read yet it reads the whole
    // profile table, and the list does not wait for that. Stale profiles are
    // then refreshed in the progress window and the list is filled again.
    m_afterFill = [this, days, stale = std::move(stale), reader, after, head] {
        step<QStringList>([stale, days](Database &db) { return stale(db, days); },
                          [this, reader, after, head](const QStringList &staleIds) {
                              if (staleIds.isEmpty()) {
                                  if (after)
                                      after();
                                  return;
                              }
                              refresh({.ids = staleIds}, [this, reader, after, head] {
                                  fill(reader, head);
                                  m_afterFill = after;
                              });
                          });
    };
    fill(std::move(reader), std::move(head));
}

DbStatus PeopleListPage::readHeaded(Database &db, const SpareConnections &spares, const HeadReader &head,
                                    const ListReader &reader, const Profiles::ProfileVisitor &first,
                                    const Profiles::ProfileVisitor &all, const std::atomic_bool &stop)
{
    // The head and a whole read share one read transaction on `db`, so the
    // full read begins with the rows shown. A split read (a large file) reads
    // on the spare connections instead, all at one moment of the file that
    // may come after the head's when a write came between; should the full
    // read then not begin with the rows shown, the list gives way to it. The
    // head only speeds the first screen up: a failure of it leaves the list
    // to the full read.
    std::optional<Transaction> snapshot;
    if (head) {
        snapshot.emplace(db, Transaction::Mode::Deferred);
        (void)head(db, UserListView::kFirstBatch, first);
    }
    return reader(db, spares, all, stop);
}

void PeopleListPage::queueUpkeep(std::function<DbStatus(Database &db)> work, const char16_t *failedKey)
{
    AccountSession *shown = openSession();
    // One queued job does what a second one would: it runs on the file as it
    // stands by then.
    if (!shown || m_upkeep.value(shown) == shown)
        return;
    m_upkeep.removeIf([](const auto &entry) { return entry.value().isNull(); });
    m_upkeep.insert(shown, shown);
    const bool queued =
        shown->write(std::move(work), this,
                     [this, account = QPointer<AccountSession>(shown), key = shown, login = shown->login(),
                      failedKey](const DbStatus &status) {
                         m_upkeep.remove(key);
                         if (!status)
                             showFailure(status.error(), failedKey, shows(account) ? QString() : login);
                     });
    if (!queued)
        m_upkeep.remove(shown);
}

void PeopleListPage::refresh(DownloadRequest request, std::function<void()> then)
{
    refresh(std::move(request), std::function<void(bool)>([then = std::move(then)](bool) { then(); }));
}

void PeopleListPage::refresh(DownloadRequest request, std::function<void(bool cancelled)> then)
{
    AccountSession *shown = openSession();
    if (!shown)
        return;
    const quint64 load = m_load;
    m_stepPending = true;
    ProfileRefreshWindow::run(context().window ? context().window : window(), centre().accountOf(shown),
                              std::move(request), [this, load, then = std::move(then)](bool cancelled) {
                                  if (!current(load))
                                      return;
                                  m_stepPending = false;
                                  then(cancelled);
                              });
}

void PeopleListPage::fill(ListReader reader, HeadReader head)
{
    AccountSession *shown = openSession();
    if (!shown || !m_list)
        return;
    m_list->load(UserListView::HeadedReader(
        [connection = ContentAccess::reader(shown), reader = std::move(reader),
         head = std::move(head)](const Profiles::ProfileVisitor &first, const Profiles::ProfileVisitor &all,
                                 const std::atomic_bool &stop) -> DbStatus {
            return connection->useSplit(&stop, [&](Database &db, const SpareConnections &spares) {
                return readHeaded(db, spares, head, reader, first, all, stop);
            });
        }));
}

bool PeopleListPage::listFilling() const
{
    return m_stepPending || (m_list && m_list->loading());
}

bool PeopleListPage::refuseWhileFilling() const
{
    const bool writing = adding(session());
    if (!writing && !listFilling())
        return false;
    tell(Text::get(writing ? u"App.kUsers_still_being_added" : u"App.kList_still_loading"));
    return true;
}

bool PeopleListPage::adding(AccountSession *account) const
{
    return account && std::find(m_adding.begin(), m_adding.end(), account) != m_adding.end();
}

void PeopleListPage::addingEnded(AccountSession *account)
{
    // Entries of sessions gone (their results never come back) go too.
    std::erase_if(m_adding, [](const QPointer<AccountSession> &a) { return a.isNull(); });
    if (const auto it = std::find(m_adding.begin(), m_adding.end(), account); it != m_adding.end())
        m_adding.erase(it);
}

void PeopleListPage::showFailure(const DbError &error, const char16_t *failedKey, const QString &login) const
{
    tellFor(login, Text::get(failedKey).arg(error.message()));
}

void PeopleListPage::tellFor(const QString &login, const QString &text) const
{
    tell(login.isEmpty() ? text : login + QLatin1String(": ") + text);
}

void PeopleListPage::exportList(bool withLogin)
{
    if (!m_list || refuseWhileFilling())
        return;
    const QString name = withLogin ? loginOf(session()) + QLatin1Char(' ') + QLatin1String(m_listName)
                                   : QLatin1String(m_listName);
    const QString path = QFileDialog::getSaveFileName(
        context().window, QString(), suggestedExportFileName(name), FileTypes::filter({FileTypes::CSV()}));
    if (!path.isEmpty())
        exportFile(path);
}

void PeopleListPage::exportFile(const QString &path)
{
    if (!m_list)
        return;
    // The list's records are shared and never change once made: the task
    // writes them as the list held them when Export was pressed.
    const std::vector<ItemPtr> items = m_list->core().tidata();
    tasks().start(
        m_exportSlot, this,
        [path, items](Task &) {
            QString error;
            if (!csvexport(
                    path, qsizetype(items.size()),
                    [&items](qsizetype i) { return items[size_t(i)]->toUserRecord(); }, &error))
                return error;
            return QString();
        },
        [this](const QString &error) {
            if (!error.isEmpty())
                tell(Text::get(u"App.kFile_not_written").arg(error));
            emit exported();
        });
}
