#pragma once
// What the overview and manage-accounts screens do to the program's accounts,
// without the account registry itself: Add User, the first step of Remove
// User, the turn-on, load-lists and turn-off commands, and the worker of one
// account for the resets and the context menu. Program implements it over
// its registry, overview table and global database.
//
// Thread: GUI thread, except where a member says "any thread".
#include "worker/accountsoverview.h"
#include "worker/manageaccounts.h"
#include "worker/workerhandle.h"

#include <QString>

#include <functional>
#include <memory>

class Database;
class QObject;

class AccountCommands
{
public:
    virtual ~AccountCommands() = default;

    // Add User (ManageAccounts::addUser).
    virtual ManageAccounts::AddResult addUser(const QString &typed) = 0;
    // Remove User, first step (ManageAccounts::beginRemove); null for no
    // such account.
    virtual std::unique_ptr<ManageAccounts::Removal> beginRemove(const QString &login) = 0;
    // The worker registered under `login`; empty when there is none.
    virtual WorkerHandle worker(const QString &login) const = 0;
    // Queues `work` (Reset User Data, Reset 0Auth, Optimize Database) on the
    // account's ordered path behind everything asked on it before (its
    // session; one is made and opened, not shown, when none is held); `done`
    // gets the status on the GUI thread unless `context` is gone. False (and
    // nothing queued) when there is no such account.
    using PathWork = std::function<DbStatus(Database &db)>;
    virtual bool onAccountPath(const QString &login, PathWork work, QObject *context,
                               std::function<void(const DbStatus &status)> done) = 0;
    // Turn Account On / Retry Login, and Update Followers/Following Lists
    // (AccountsOverview).
    virtual AccountsOverview::Outcome turnOn(const QString &login) = 0;
    virtual AccountsOverview::Outcome loadLists(const QString &login) = 0;
    // Turn Account Off (any thread: it writes the account's setting through a
    // connection of its own, which may take a while).
    virtual AccountsOverview::Outcome turnOff(const QString &login) = 0;

protected:
    AccountCommands() = default;
    AccountCommands(const AccountCommands &) = default;
    AccountCommands &operator=(const AccountCommands &) = default;
};
