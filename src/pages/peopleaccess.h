#pragma once
// What the people pages (followers, friends, follow-later, follow-back,
// search results, the search pages) take from the shown account, in one
// place:
// - the account as the user lists act for it (ListAccount over the session's
//   connection and the window's global database);
// - reads and writes on a connection of their own, off the GUI thread (a
//   Task), for the loaders, whose statements may take long on big lists;
//
// Thread: GUI thread only (the work handed to a task runs on its thread).
#include "account/dbresult.h"
#include "lists/rowactions.h"
#include "platform/task.h"

#include <QPointer>

#include <functional>

class AccountSession;
class Database;
class GlobalDb;

// The session as a user list's account; null db until the session is open.
class SessionListAccount final : public ListAccount
{
public:
    SessionListAccount(AccountSession *session, GlobalDb *global);
    QString login() const override;
    Database &accountDb() override;
    GlobalDb &globalDb() override;
    // False when a list must not act (no session, not open, no global db).
    bool usable() const;

private:
    QPointer<AccountSession> m_session;
    GlobalDb *m_global;
};

namespace PeopleAccess {

// Runs `work` on a connection of the login's own, on a task of `tasks` under
// `slot`, and hands its result to `done` on the GUI thread (dropped when
// `context` is gone or a newer task of the slot started). A connection that
// cannot be opened gives its error.
template <typename T>
void onConnection(TaskList &tasks, const QString &slot, QObject *context, const QString &login,
                  std::function<DbResult<T>(Database &db, Task &task)> work,
                  std::function<void(const DbResult<T> &result)> done);

// Opens a connection of the login's own (for a task's thread).
DbStatus openOwn(Database &db, const QString &login);

} // namespace PeopleAccess

template <typename T>
void PeopleAccess::onConnection(TaskList &tasks, const QString &slot, QObject *context, const QString &login,
                                std::function<DbResult<T>(Database &db, Task &task)> work,
                                std::function<void(const DbResult<T> &result)> done)
{
    tasks.start(
        slot, context,
        [login, work = std::move(work)](Task &task) -> DbResult<T> {
            Database db;
            if (DbStatus st = openOwn(db, login); !st)
                return st.error();
            return work(db, task);
        },
        [done = std::move(done)](DbResult<T> result) { done(result); });
}
