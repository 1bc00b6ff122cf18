#pragma once
// The base of the pages that show one user list of the shown account (the
// followers, friends, follow-later, follow-back and search results pages):
// the list view bound to the account, the loader frame, the export.
//
// A loader runs in steps, none on the GUI thread: the statements on the
// account's reader (a task), the stale-profile refresh in its
// progress window (ProfileRefreshWindow), the fill through the list's own
// load, on the same connection. Whatever fails is shown as the database's message; an empty list
// then never stands for "nobody".
//
// Thread: GUI thread only.
#include "account/dbresult.h"
#include "account/listimports.h"
#include "account/profiles.h"
#include "lists/listrole.h"
#include "pages/contentaccess.h"
#include "pages/page.h"
#include "pages/peopleaccess.h"
#include "search/downloadprofiles.h"
#include "worker/accountsession.h"

#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class SearchCentre;
class UserListView;

class PeopleListPage : public Page
{
    Q_OBJECT
public:
    void accountSwitched(AccountSession *session) override;
    // Writes the users the list shows now as a CSV file at `path`, off the
    // GUI thread; a failure is told. exported() follows either way.
    void exportFile(const QString &path);

signals:
    void exported();

public:
    // Whether an import ended with a failure: a database error, or a read of
    // its file that failed part-way.
    static bool importFailed(const ListImports::Outcome &outcome);
    // What an import tells: a failure with every count of what was done
    // until then; otherwise the users added and listed already when
    // `allCounts`, and the lines left out when there were any (empty when
    // there is nothing to tell).
    static QString importMessage(const ListImports::Outcome &outcome, const char16_t *addedKey,
                                 bool allCounts);

public:
    // Loads run in this many steps at most; each step's result is dropped
    // when a newer load (or an account switch) overtook it.
    using StaleQuery = std::function<DbResult<QStringList>(Database &db)>;
    // A list's full read; `spares` may split it (PeopleLists::readFollowers).
    using ListReader =
        std::function<DbStatus(Database &db, const SpareConnections &spares,
                               const Profiles::ProfileVisitor &visit, const std::atomic_bool &stop)>;
    // The first `count` rows of a list in its order, read without waiting
    // for the whole list (PeopleLists::readFollowersHead).
    using HeadReader =
        std::function<DbStatus(Database &db, int count, const Profiles::ProfileVisitor &visit)>;

protected:
    PeopleListPage(const PageSetup &setup, ListRole role, const char *listName);

    // Registers the factory of the page's list under `className` before the
    // table is built; bind the list after building with adoptList().
    void prepareList(const QString &className);
    void adoptList(UserListView *list);
    UserListView *list() const { return m_list; }
    SearchCentre &centre() const { return *m_centre; }

    // The shown account when its connection is open; null otherwise.
    AccountSession *openSession() const;
    // The same for a loader: while the shown account still opens, the
    // page's load() runs again once it is open (a list opened right after
    // Open User fills itself then), and this gives null.
    AccountSession *sessionToLoad();
    // The account's age limit of stored profiles (`_datadays`).
    std::optional<qint64> ageLimit() const;

    // Empties the list (and stops a load in progress).
    void emptyList();
    // Step: `work` on a connection of the account's own, then `then` with its
    // result on the GUI thread (dropped when overtaken). A failure is shown
    // with the catalogue text `failedKey` (%1 the database's message) and
    // ends the load. A step only reads: the connection is the page
    // connection, which never writes (see queueUpkeep()).
    template <typename T>
    void step(std::function<DbResult<T>(Database &db)> work, std::function<void(const T &value)> then,
              const char16_t *failedKey = u"App.kList_not_read");
    // Step: a write the user asked for (an add, a clear), on the account's
    // one ordered path (AccountSession::write) behind its writes asked for
    // before: it is stored even when a newer load, a switch or the end comes
    // first. `then` gets its result while the load is still current; a
    // failure is shown with `failedKey` whatever the page shows by then
    // (after the account's name when another one is shown). False when
    // nothing was queued (the failure is shown). `ended` (if any) runs when
    // the write's result is back, whatever the page shows by then.
    template <typename T>
    bool store(std::function<DbResult<T>(Database &db)> work, std::function<void(const T &value)> then,
               const char16_t *failedKey, std::function<void()> ended = {});
    // Step: a long write of the list's users (Follow All Later), queued as
    // store() does, so that it is stored whole on its own account and a later
    // write of the account comes after it. `work` makes it in short
    // transactions one after the other, so that the account's other
    // connections (its worker's) get the file in between. Until it ends,
    // refuseWhileFilling() says that the users are still being added, also
    // after the page showed another account and this one again.
    template <typename T>
    void writeStep(std::function<DbResult<T>(Database &db)> work, std::function<void(const T &value)> then,
                   const char16_t *failedKey);
    // A write the loader makes of its own (the back-fills of a list's
    // entries), queued on the account's ordered path as a job of its own
    // and waited for by nothing: the loader's reads run on the page
    // connection, which never writes, and read the list as it stands once
    // the job ran. While one of the page's is still queued for the account,
    // none is queued again. A failure is told with `failedKey` (a write's
    // text, not the read's), after the account's name when another account
    // is shown by then.
    void queueUpkeep(std::function<DbStatus(Database &db)> work, const char16_t *failedKey);
    // Step: refreshes the stale entries (none: goes on at once).
    void refresh(DownloadRequest request, std::function<void()> then);
    // The same, telling `then` whether the user cancelled this refresh.
    void refresh(DownloadRequest request, std::function<void(bool cancelled)> then);
    // Step: fills the list through `reader`; with `head`, the list shows
    // its first screenful from it while `reader` still runs (both read one
    // state of the file, so the full read begins with the rows shown).
    void fill(ListReader reader, HeadReader head = {});
    // Starts a new load: later steps of earlier loads are dropped.
    void beginLoad();
    // The plain loader: empties the list, fills it, then refreshes the stale
    // profiles by id that `stale` names for the account's age limit and,
    // when there were any, fills the list again; `after` (if any) runs once
    // that is done. The stale-profile query runs after the fill, so the list
    // is complete without waiting for it (with nothing stale, the usual
    // case, the list is not read again).
    // With `head`, each fill shows its first screenful first (fill()).
    void loadRefreshed(std::function<DbResult<QStringList>(Database &db, std::optional<qint64> days)> stale,
                       ListReader reader, std::function<void()> after = {}, HeadReader head = {});

    // True while a load of the list is under way (a step, a refresh or the
    // fill itself): the list then holds only part of its users, or none yet.
    bool listFilling() const;
    // The actions on the whole list (Export, Follow All Later) refuse, with
    // a message, while it fills: they never act on the rows loaded so far.
    // While a write of the list's users runs (Follow All Later), the message
    // says that they are still being added.
    bool refuseWhileFilling() const;

    // Shows a database failure with the catalogue text `failedKey`, after
    // `login` and a colon when it is not empty (the failure of an account no
    // longer shown).
    void showFailure(const DbError &error, const char16_t *failedKey = u"App.kList_not_read",
                     const QString &login = QString()) const;
    // `text` as showFailure() tells it.
    void tellFor(const QString &login, const QString &text) const;
    // Whether the page shows `account` still (false once it is gone).
    bool shows(const QPointer<AccountSession> &account) const { return account && session() == account; }
    // Export: the list's users as a CSV file named after the account and the
    // list (no account name when `withLogin` is false), written off the GUI
    // thread (exportFile).
    void exportList(bool withLogin = true);
    // Import: the list file the user picks; empty when the account is not
    // open or the user cancelled.
    QString askImportFile() const;
    // What an import that ended well tells.
    enum class ImportReport {
        Counts,   // how many users were added (the catalogue text `addedKey`),
                  // were listed already, and lines were left out (when any)
        Refusals, // only how many lines were left out, and nothing when none
    };
    // Imports the list file at `path` into the shown account through `store`
    // (ListImports::run: a short transaction per batch, so that the account's
    // other connections get the file in between), queued on the account's
    // one ordered path (AccountSession::write): it is read and stored whole,
    // off the GUI thread, after the account's writes asked for before and
    // before those asked for later, even when the user shows another
    // account or quits meanwhile. While the page still shows that account,
    // it then tells what `report` says and reloads. A file that cannot be
    // opened, or a failure part-way, is told instead, whatever is shown by
    // then (with every count of what was done until then; after the
    // account's name when another one is shown).
    void importList(const QString &path, ListImports::StoreBatch store, const char16_t *addedKey,
                    ImportReport report);

    static QString loginOf(AccountSession *session);
    // The people pages' tasks (the centre's).
    TaskList &tasks() const;

private:
    // The account the cards' buttons act on: `shown` once it is open.
    void useAccount(AccountSession *shown);
    bool current(quint64 load) const { return load == m_load; }
    // Whether a write of the list's users (writeStep) of `account` is on its way.
    bool adding(AccountSession *account) const;
    void addingEnded(AccountSession *account);
    // A step of the load `load` ended: its failure is shown (`failedKey`),
    // its value goes to `then`; nothing when a newer load overtook it.
    template <typename T>
    void stepEnded(quint64 load, const DbResult<T> &result, const std::function<void(const T &value)> &then,
                   const char16_t *failedKey);
    // `head` (if any) into `first`, then `reader` into `all`.
    static DbStatus readHeaded(Database &db, const SpareConnections &spares, const HeadReader &head,
                               const ListReader &reader, const Profiles::ProfileVisitor &first,
                               const Profiles::ProfileVisitor &all, const std::atomic_bool &stop);

    ListRole m_role;
    const char *m_listName;
    SearchCentre *m_centre = nullptr;
    UserListView *m_list = nullptr;
    std::unique_ptr<SessionListAccount> m_account;
    quint64 m_load = 0;
    bool m_stepPending = false; // a step or refresh of the current load runs
    // The accounts with a write of the list's users on its way (writeStep),
    // one entry per write: a new load or a switch does not end them.
    std::vector<QPointer<AccountSession>> m_adding;
    QString m_slot;
    // What the current load does once its list is filled (beginLoad() drops it).
    std::function<void()> m_afterFill;
    QString m_exportSlot;
    // The accounts with an upkeep job of the page still queued.
    QHash<AccountSession *, QPointer<AccountSession>> m_upkeep;
};

template <typename T>
void PeopleListPage::stepEnded(quint64 load, const DbResult<T> &result,
                               const std::function<void(const T &value)> &then, const char16_t *failedKey)
{
    if (!current(load))
        return;
    m_stepPending = false;
    if (!result) {
        showFailure(result.error(), failedKey);
        return;
    }
    then(*result);
}

template <typename T>
void PeopleListPage::step(std::function<DbResult<T>(Database &db)> work,
                          std::function<void(const T &value)> then, const char16_t *failedKey)
{
    AccountSession *shown = openSession();
    if (!shown)
        return;
    const quint64 load = m_load;
    m_stepPending = true;
    PeopleAccess::onConnection<T>(
        tasks(), m_slot, this, ContentAccess::reader(shown),
        [work = std::move(work)](Database &db, Task &) { return work(db); },
        [this, load, then = std::move(then), failedKey](const DbResult<T> &result) {
            stepEnded(load, result, then, failedKey);
        });
}

template <typename T>
bool PeopleListPage::store(std::function<DbResult<T>(Database &db)> work,
                           std::function<void(const T &value)> then, const char16_t *failedKey,
                           std::function<void()> ended)
{
    AccountSession *shown = openSession();
    if (!shown)
        return false;
    const quint64 load = m_load;
    m_stepPending = true;
    const bool queued = shown->template write<T>(
        std::move(work), this,
        [this, load, account = QPointer<AccountSession>(shown), login = shown->login(),
         then = std::move(then), failedKey, ended = std::move(ended)](DbResult<T> result) {
            if (ended)
                ended();
            if (current(load))
                stepEnded(load, result, then, failedKey);
            else if (!result)
                showFailure(result.error(), failedKey, shows(account) ? QString() : login);
        });
    if (!queued) {
        m_stepPending = false;
        showFailure(
            DbError(DbError::Kind::NotOpen, 0, QStringLiteral("the account's connection is not open")),
            failedKey);
    }
    return queued;
}

template <typename T>
void PeopleListPage::writeStep(std::function<DbResult<T>(Database &db)> work,
                               std::function<void(const T &value)> then, const char16_t *failedKey)
{
    const QPointer<AccountSession> account(openSession());
    if (store<T>(std::move(work), std::move(then), failedKey, [this, account] { addingEnded(account); }))
        m_adding.push_back(account);
}
