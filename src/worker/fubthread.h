#pragma once
#include "jobs/followactions.h"
#include "platform/clock.h"
#include "platform/workerthread.h"
#include "service/postingcontext.h"
#include "store/globaldb.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <optional>

class UserThreads;

// The queue worker: the one thread that carries out the follows,
// follow-backs, unfollows and blocks queued in the global table `fub`, for
// every account, one row at a time in the order they were queued.
//
// Each pass takes one row, hands it to its account's action (FollowActions),
// deletes the row whatever came of it, and sets the account's overview row to
// "Idle"; an empty queue is looked at again after a second. A follow refused
// because the account can follow no more people for now also drops that
// account's other queued follows and follow-backs.
//
// Rate limits: a reply refused with 429, or one that leaves no request
// (X-Rate-Limit-Remaining 0), holds back that account's queued rows until the
// reset the reply names (10 s after it), at least 60 s for a 429 or a reply
// that names none. The refused row stays queued and is carried out again
// after the wait (its line says that queued actions wait, not that it
// failed); other accounts' rows go on meanwhile, and a stop ends the wait. The waits count by the worker's
// clock (setClock).
//
// Unlike the rest of the program's work, nothing here ends the program:
// - a row whose login has no account any more is dropped with a line;
// - an error inside an action (or an account database that cannot be opened)
//   is written as the row's FAILED line, and the row is dropped.
//
// Databases: the worker opens its own connection to the global database and
// one to each account database it acts for (connections are not shared across
// threads). Account connections are kept while the queue is being drained
// and closed whenever it runs empty, so a removed or renamed account's file is
// not held open.
//
// Thread: construct, start, requestStop and wait on the owner's thread (the
// GUI thread); the lookup and the account hooks are called on the worker's
// thread. The owner stops and waits for it before the program ends
// (Program::setQueueWorker hands it to the shutdown).
class fubthread final : public WorkerThread
{
public:
    // What the worker needs of one account: the context its actions run with
    // (login, request builder and hooks; `userDB` is filled in by the worker
    // with its own connection) and the message box of the follow limit.
    struct Account
    {
        PostingContext context;
        FollowActions::MessageBox messageBox;
    };
    // The account of a login (Program::accounts(), letter case ignored), or
    // nullopt when there is none. Called on the worker's thread.
    using AccountLookup = std::function<std::optional<Account>(const QString &login)>;

    // The program's lookup: the account worker of the login in `accounts`
    // (letter case ignored; the registry outlives the worker). Its actions run with the context of
    // Posting::contextFor for another thread: the worker's login,
    // settings, clock and overview row, its signed requests (signing state
    // read for each request), `rawReply` for the raw-reply view (may be
    // empty) and its window's message box.
    static AccountLookup registryLookup(const UserThreads &accounts,
                                        std::function<void(const QByteArray &body)> rawReply = {});

    // `globalDbPath` and `key` open the global database (defaults: the data
    // folder's settings.pl3 and the program's key).
    explicit fubthread(AccountLookup lookup, QString globalDbPath = QString(), QByteArray key = QByteArray());
    ~fubthread() override;

    // Idle polling interval (tests shorten it).
    void setIdleMs(int ms) { m_idleMs = ms; }
    // The clock of the rate-limit waits (default: the system's). Before start().
    void setClock(Clock &clock) { m_clock = &clock; }

protected:
    // The thread body (Event_Run): drains the queue until a stop is requested.
    void run() override;

private:
    struct Connections;
    // False when the row was kept queued for a later pass (rate limit).
    bool serve(GlobalDb &queue, Connections &connections, const GlobalDb::QueueRow &row);
    // Holds back a login's rows for `seconds` from now.
    void holdBack(const QString &login, qint64 seconds);
    qint64 nowSeconds() const;

    AccountLookup m_lookup;
    QString m_path;
    QByteArray m_key;
    std::atomic_int m_idleMs{1000};
    Clock *m_clock;
    // Worker thread only: the logins (lower case) held back, and until when
    // (Unix time).
    std::map<QString, qint64> m_heldUntil;
};
