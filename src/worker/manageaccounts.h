#pragma once
#include "platform/sqlstatement.h"
#include "store/loginentry.h"
#include "worker/accountrename.h"
#include "worker/accountsession.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class Database;
class TaskList;
class userthread;

// The commands of the manage-accounts screen over the account registry:
// Add User, Remove User and Export Users. (Update Username is AccountRename;
// the resets are AccountReset.)
//
// Every login that enters passes LoginEntry's rule; a login listed already in
// any letter case is refused. Remove never waits for the worker: the account
// leaves the registry, the overview and the accounts table at once, its
// worker is asked to stop, and its database file is deleted as the last job
// of the account's ordered path, once what was queued on it was ended and
// every connection of the process to the file is closed (AccountRemoval).
// Until then a new account of the login is not started (Add User says so).
//
// Thread: GUI thread (the registry and tables themselves are thread-safe).
namespace ManageAccounts {

// What the commands work on: the same as a rename's. `db` (the global
// database) may be null or closed: then nothing is stored between runs.
using Services = AccountRename::Services;

// Every login listed now: the registry's and the accounts table's.
QStringList listedLogins(const Services &services);

struct AddResult
{
    enum class Outcome {
        Added,
        BeingRemoved, // the login's removal has not finished: its file is still in use
        Refused,      // the login broke the rule (see verdict)
        NotStored,    // the accounts table refused the row: nothing was started
        NotStarted,   // the worker could not be made: the row was taken back
    };
    Outcome outcome = Outcome::Refused;
    LoginEntry::Verdict verdict = LoginEntry::Verdict::Ok;
    QString login;
    DbError error; // NotStored
    std::shared_ptr<userthread> worker;
};
// Add User: the typed text cleaned and checked, stored at the end of the
// accounts table, then its worker started. A file of the login that is
// there already is no listed account's: it is set aside (setAside()) and
// the account starts with a new one; when it cannot be moved the login is
// not added (NotStored). `beingRemoved` lists the logins
// whose removal has not finished: one of them is not added (BeingRemoved).
AddResult addUser(const QString &typed, const Services &services, const QStringList &beingRemoved = {});

// One account on its way out.
struct Removal
{
    QString login; // as the registry held it
    std::shared_ptr<userthread> worker;
    QString file;      // the database file to delete once the worker has ended
    DbError notStored; // the accounts-table row could not be deleted
    // The account's ordered path, taken from whoever held it (Services::
    // takeSession); null when there was none.
    std::unique_ptr<AccountSession> session;
};

// Remove User, first step: takes the account out of the registry, the
// overview table and the accounts table, asks its worker to stop (without
// waiting) and takes its session. Null when no worker is registered under
// the login ("no such account").
std::unique_ptr<Removal> beginRemove(const QString &login, const Services &services);

// True once the removal's worker thread has ended (or never ran).
bool workerEnded(const Removal &removal);

enum class DeleteOutcome {
    Deleted,
    NoFile,      // there was no file to delete
    Failed,      // the file (or one of its journal files) is still there
    WorkerAlive, // refused: the worker has not ended yet
};
// Remove User, last step: deletes the database file the worker opened (the
// file the login names when the worker never opened one) with its journal
// files.
DeleteOutcome deleteDatabase(const Removal &removal);
// The file with its journal files (no check of who holds it).
DeleteOutcome deleteFile(const QString &file);
// Moves the file with its journal files, in the same folder, to a name no
// login can take ("<name>-set-aside-<UTC time>.pl3"); gives that name, or ""
// when the file stays where it was.
QString setAside(const QString &file);

// The resets of a registered account, run as jobs of its ordered path on
// the path's connection `db`. Each turns the account off first
// (DisableAcct), then runs its statements in one transaction, which waits
// for the worker's writes. Off the GUI thread.
struct ResetResult
{
    DbStatus status;
    QString failedTable; // Reset User Data: the table whose statement failed
};
// Reset User Data; on success the worker's nine automation switches read as
// off from its cache too.
ResetResult resetUserData(userthread &worker, Database &db);
// Reset 0Auth: the stored token and the worker's token properties emptied.
ResetResult resetOAuth(userthread &worker, Database &db);

// Export Users: the logins, one per line ("\n"), written to `path` in one go
// (the file is replaced only when the whole text was written). False with
// the reason in `error` when the file cannot be written.
bool exportUsers(const QString &path, const QStringList &logins, QString *error);

} // namespace ManageAccounts

// Finishes removals: queues each as the last job of its account's ordered
// path (AccountSession::end), which ends the jobs queued before it (an
// import running stops; each is told `App.kAccount_being_removed`), closes
// the session's connections, waits for the worker and every other
// connection of the process to the file (AccountHandOver), deletes the file
// with its journal files, and reports on the GUI thread. Never blocks.
//
// Thread: GUI thread. Destroy it before the TaskList it is given.
class AccountRemoval final : public QObject
{
    Q_OBJECT
public:
    explicit AccountRemoval(TaskList &tasks, QObject *parent = nullptr);
    ~AccountRemoval() override;

    // Takes a removal made by beginRemove over.
    void add(std::unique_ptr<ManageAccounts::Removal> removal);
    // Logins whose files are not deleted yet.
    QStringList pending() const;
    bool isPending(const QString &login) const;

signals:
    // The removal of `login` is complete; `outcome` tells what became of its file.
    void finished(const QString &login, ManageAccounts::DeleteOutcome outcome);

private:
    struct Entry;
    void complete(const Entry *entry);

    TaskList &m_tasks;
    std::vector<std::shared_ptr<Entry>> m_removals;
};
