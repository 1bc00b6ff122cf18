#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class AccountSession;
class GlobalDb;
class OverviewTable;
class UserThreads;
class userthread;

// Moving an account to a new login after its screen name changed on the
// service: the worker is stopped, its database copied to the new login's
// file, its rows of the accounts table and the action queue renamed, the old
// login's file deleted, and a new worker started under the new login, which
// opens the copy. Nothing is sent to the service.
//
// The new login is the typed text trimmed, keeping its letter case (the file
// name is the login in lower case). It must be a screen name other than the
// reserved "Settings", no other account may have it in any letter case, and
// no file of its name may exist (it would be a stale or foreign database
// without the account's token); otherwise nothing changes.
//
// The rename runs in three steps so that the window never waits for the old
// worker: begin() (GUI thread) checks, takes the worker out of the registry
// and asks it to stop; move() (any other thread, the last job of the
// account's ordered path) waits for it to end, copies the database through
// SQLite's backup interface into a temporary file, which is synced and then
// renamed to the new name, records the new login in the global database and
// deletes the old file; finish() (GUI thread) starts the worker. The program's
// shutdown waits for the ordered path, so a quit never leaves a rename half
// done: it is recorded before the end, or it failed and left the account
// under its old login. An existing file of the new name is never written
// over. A file outlives its account only when a listed account owns it: once
// the new login is recorded the old file goes, so that an account added
// later under the old login (or a rename back to it) starts from a file of
// its own. When the copy or the recording fails the copy goes, the old file
// stays, the account is started again under its old login, so that it never
// loses its settings and token, and the failure is the outcome.
class AccountRename final
{
public:
    enum class Outcome {
        Renamed,
        Blank,          // nothing but white space typed
        NotAScreenName, // letters, digits and underscore, 1 to 15
        Reserved,       // the service reserves the login ("Settings", any letter case)
        Taken,          // another account has the login
        BeingRemoved,   // an account of the login is being removed: its file is still in use
        FileExists,     // a file of the new login's name exists: the account stays under its old login
        CopyFailed,     // the database could not be copied: the account stays under its old login
        NotRecorded, // the accounts or queue rows could not be renamed: the account stays under its old login
    };

    enum class Copy {
        Copied,
        SameFile,      // the logins differ only in letter case: one file serves both
        TargetExists,  // a file of the new name was there; it is kept and not used
        SourceMissing, // the old login had no file
        Failed,        // reading or writing failed; nothing of the new name was left behind
    };

    struct Result
    {
        Outcome outcome = Outcome::Renamed;
        QString newLogin;
        Copy copy = Copy::Failed;
        std::shared_ptr<userthread> worker; // the new worker (Renamed)
    };

    // What the rename works on. `db` (the main window's global database) may
    // be null; `createuser` starts the new worker (the main window's
    // createuser: its overview row and the worker with the program's
    // environment).
    struct Services
    {
        UserThreads *threads = nullptr;
        OverviewTable *overview = nullptr;
        GlobalDb *db = nullptr;
        std::function<std::shared_ptr<userthread>(const QString &login)> createuser;
        // Takes the account's session (its ordered path) from whoever holds
        // it, or makes one (not opened) when none is held, and stops the
        // searches on its file. Empty: the commands run without one.
        std::function<std::unique_ptr<AccountSession>(const QString &login,
                                                      const std::shared_ptr<userthread> &worker)>
            takeSession;
        // The logins whose removal has not finished (may be empty).
        std::function<QStringList()> beingRemoved;
        // True once the program is quitting: no worker starts then (may be empty).
        std::function<bool()> quitting;
    };

    // The login the typed text stands for.
    static QString cleaned(const QString &typed);
    // The checks alone: what rename() would refuse, or Renamed.
    static Outcome check(const QString &oldLogin, const QString &typed, const QStringList &otherLogins,
                         const QStringList &beingRemoved = {});
    // The logins of the other accounts (registry and accounts table).
    static QStringList otherLogins(const QString &oldLogin, const Services &services);

    // Copies the old login's database file to the new login's. The old file
    // must not be written by the caller's thread meanwhile; other
    // connections may write to it.
    static Copy copyDatabase(const QString &oldLogin, const QString &newLogin);

    // A rename between its steps.
    struct Pending
    {
        QString oldLogin;
        QString newLogin;
        std::shared_ptr<userthread> old; // the stopping worker; null when none ran
        // The global database's file, on which move() records the new login
        // through a connection of its own; empty when none is open (nothing
        // is stored between runs then).
        QString globalDb;
    };

    // What move() did.
    struct Moved
    {
        Outcome outcome = Outcome::CopyFailed; // Renamed, CopyFailed, FileExists or NotRecorded
        Copy copy = Copy::Failed;
    };

    // Step 1, GUI thread: the checks, then the worker leaves the registry and
    // the overview and is asked to stop (without waiting). An outcome other
    // than Renamed changed nothing; `pending` is filled for Renamed only.
    static Result begin(const QString &oldLogin, const QString &typed, const Services &services,
                        Pending &pending);
    // Step 2, any thread but the GUI thread: takes the old login's file from
    // its owners (AccountHandOver: the old worker ended, no connection of the
    // process left on it, none opened meanwhile), copies it, renames the
    // accounts row and the queued rows in one transaction on a connection of
    // its own to `pending.globalDb`, and then deletes the old file with its
    // journal files. When the rows cannot be renamed the copy is deleted and
    // the old file stays. As the last job of the account's ordered path it
    // runs after everything asked before the rename, so the copy holds all of
    // it, and nothing is written to the old file after it.
    static Moved move(const Pending &pending);
    // Step 3, GUI thread: starts the worker of the login the account has now
    // (the new one when renamed, else the old one again), unless the program
    // is quitting (Services::quitting).
    static Result finish(const Pending &pending, const Moved &moved, const Services &services);

    // Deletes what a copy cut short (the program killed) left in the data
    // folder: its temporary files and their journal files, by the temporary
    // name's pattern, and nothing else. Call before any rename can run (at
    // the start). Gives how many files went.
    static int removeLeftovers();

    // All three steps at once, for a caller that may wait (not the GUI thread
    // of a running program).
    static Result rename(const QString &oldLogin, const QString &typed, const Services &services);

    // The text with its first "@" removed (the New Username field takes no
    // e-mail address); the same text when it holds none.
    static QString withoutFirstAt(const QString &text);
};
