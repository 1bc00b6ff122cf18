#pragma once
#include "platform/sqlstatement.h"
#include "store/loginentry.h"
#include "worker/accountrename.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTimer;
class userthread;

// The commands of the manage-accounts screen over the account registry:
// Add User, Remove User and Export Users. (Update Username is AccountRename;
// the resets are AccountReset.)
//
// Every login that enters passes LoginEntry's rule; a login listed already in
// any letter case is refused. Remove never waits for the worker: the account
// leaves the registry, the overview and the accounts table at once, its
// worker is asked to stop, and its database file is deleted only once the
// worker's thread has ended (AccountRemoval).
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
        Refused,    // the login broke the rule (see verdict)
        NotStored,  // the accounts table refused the row: nothing was started
        NotStarted, // the worker could not be made: the row was taken back
    };
    Outcome outcome = Outcome::Refused;
    LoginEntry::Verdict verdict = LoginEntry::Verdict::Ok;
    QString login;
    DbError error; // NotStored
    std::shared_ptr<userthread> worker;
};
// Add User: the typed text cleaned and checked, stored at the end of the
// accounts table, then its worker started.
AddResult addUser(const QString &typed, const Services &services);

// One account on its way out.
struct Removal
{
    QString login; // as the registry held it
    std::shared_ptr<userthread> worker;
    QString file;      // the database file to delete once the worker has ended
    DbError notStored; // the accounts-table row could not be deleted
};

// Remove User, first step: takes the account out of the registry, the
// overview table and the accounts table and asks its worker to stop (without
// waiting). Null when no worker is registered under the login ("no such
// account").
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

// The resets of a registered account. Each turns the account off first
// (DisableAcct), then runs its statements in one transaction on a connection
// of its own to the account's file, which waits for the worker's writes.
// Opening a keyed connection takes a while: call these off the GUI thread.
struct ResetResult
{
    DbStatus status;
    QString failedTable; // Reset User Data: the table whose statement failed
};
// Reset User Data; on success the worker's nine automation switches read as
// off from its cache too.
ResetResult resetUserData(userthread &worker);
// Reset 0Auth: the stored token and the worker's token properties emptied.
ResetResult resetOAuth(userthread &worker);

// Export Users: the logins, one per line ("\n"), written to `path` in one go
// (the file is replaced only when the whole text was written). False with
// the reason in `error` when the file cannot be written.
bool exportUsers(const QString &path, const QStringList &logins, QString *error);

} // namespace ManageAccounts

// Finishes removals on the GUI thread: watches each worker until its thread
// has ended, then deletes its database file and reports. Never blocks.
class AccountRemoval final : public QObject
{
    Q_OBJECT
public:
    explicit AccountRemoval(QObject *parent = nullptr);
    ~AccountRemoval() override;

    // Takes a removal made by beginRemove over.
    void add(std::unique_ptr<ManageAccounts::Removal> removal);
    // Logins whose files are not deleted yet.
    QStringList pending() const;

signals:
    // The removal of `login` is complete; `outcome` tells what became of its file.
    void finished(const QString &login, ManageAccounts::DeleteOutcome outcome);

private:
    void poll();

    std::vector<std::unique_ptr<ManageAccounts::Removal>> m_removals;
    QTimer *m_timer = nullptr;
};
