#pragma once
// What the people pages (followers, friends, follow-later, follow-back,
// search results, the search pages) take from the shown account, in one
// place:
// - the account as the user lists act for it (ListAccount over the session's
//   connection and the window's global database);
// - reads on the account's reader (AccountReader), off the GUI
//   thread (a Task), for the loaders, whose statements may take long on big
//   lists; writes go on the account's ordered path (AccountSession::write);
//
// Thread: GUI thread only (the work handed to a task runs on its thread).
#include "account/accountreader.h"
#include "account/dbresult.h"
#include "lists/rowactions.h"
#include "platform/task.h"

#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class AccountSession;
class Database;
class GlobalDb;

// The session as a user list's account; null db until the session is open.
class SessionListAccount final : public ListAccount
{
public:
    SessionListAccount(AccountSession *session, GlobalDb *global);
    QString login() const override;
    GlobalDb &globalDb() override;
    // On the session's ordered path (AccountSession::write), on the queue's
    // own connection beside the reader.
    void write(std::function<DbStatus(Database &db)> work, QObject *context, WriteDone done) override;
    // AccountSession::listLoaded().
    void listLoaded() override;
    // False when a list must not act (no session, not open, no global db).
    bool usable() const;

private:
    QPointer<AccountSession> m_session;
    GlobalDb *m_global;
};

namespace PeopleAccess {

// Runs `work` on the account's reader, on a task of `tasks` under
// `slot`, and hands its result to `done` on the GUI thread (dropped when
// `context` is gone or a newer task of the slot started). A connection that
// cannot be opened gives its error. `done` may move the result on.
template <typename T>
void onConnection(TaskList &tasks, const QString &slot, QObject *context,
                  std::shared_ptr<AccountReader> connection,
                  std::function<DbResult<T>(Database &db, Task &task)> work,
                  std::function<void(DbResult<T> result)> done);

} // namespace PeopleAccess

template <typename T>
void PeopleAccess::onConnection(TaskList &tasks, const QString &slot, QObject *context,
                                std::shared_ptr<AccountReader> connection,
                                std::function<DbResult<T>(Database &db, Task &task)> work,
                                std::function<void(DbResult<T> result)> done)
{
    tasks.start(
        slot, context,
        [connection = std::move(connection), work = std::move(work)](Task &task) -> DbResult<T> {
            std::optional<DbResult<T>> result;
            const DbStatus st = connection->use(&task.stopFlag(), [&](Database &db) {
                result.emplace(work(db, task));
                return DbStatus();
            });
            if (!result)
                return st.error();
            return std::move(*result);
        },
        [done = std::move(done)](DbResult<T> result) { done(std::move(result)); });
}
