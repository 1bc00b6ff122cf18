#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class GlobalDb;
class OverviewTable;
class UserThreads;
class userthread;

// Moving an account to a new login after its screen name changed on the
// service: the worker is stopped, its database copied to the new login's
// file, its rows of the accounts table and the action queue renamed, and a
// new worker started under the new login, which opens the copy. Nothing is
// sent to the service.
//
// The new login is the typed text trimmed, keeping its letter case (the file
// name is the login in lower case). It must be a screen name, and no other
// account may have it in any letter case; otherwise nothing changes.
//
// The copy is made only after the old worker's thread has ended (so of a
// closed database), through a temporary file in the data folder that is then
// renamed to the new name; an existing file of that name is never written
// over. The old file stays. When the copy fails the account is started again
// under its old login, so that it never loses its settings and token.
//
// Thread: GUI thread (it waits for the old worker to end).
class AccountRename final
{
public:
    enum class Outcome {
        Renamed,
        Blank,          // nothing but white space typed
        NotAScreenName, // letters, digits and underscore, 1 to 15
        Taken,          // another account has the login
        CopyFailed,     // the database could not be copied: the account stays under its old login
    };

    enum class Copy {
        Copied,
        SameFile,      // the logins differ only in letter case: one file serves both
        TargetExists,  // a file of the new name was there; it is kept and used as it is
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
    };

    // The login the typed text stands for.
    static QString cleaned(const QString &typed);
    // The checks alone: what rename() would refuse, or Renamed.
    static Outcome check(const QString &oldLogin, const QString &typed, const QStringList &otherLogins);
    // The logins of the other accounts (registry and accounts table).
    static QStringList otherLogins(const QString &oldLogin, const Services &services);

    // Copies the old login's database file to the new login's.
    static Copy copyDatabase(const QString &oldLogin, const QString &newLogin);

    static Result rename(const QString &oldLogin, const QString &typed, const Services &services);

    // The text with its first "@" removed (the New Username field takes no
    // e-mail address); the same text when it holds none.
    static QString withoutFirstAt(const QString &text);
};
