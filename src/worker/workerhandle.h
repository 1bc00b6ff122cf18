#pragma once
#include "service/postingcontext.h"
#include "worker/workerrequest.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class Database;
class UserThreads;
class userthread;
namespace ManageAccounts {
struct ResetResult;
}

// What pages and windows may read of an account worker and ask of it: its
// login state, whether its follow lists are loaded, whether a manual
// direct-message run goes on, requests (the flag set and the worker woken,
// never a wait), the rewrite of its overview row, a posting context, the
// resets of its data, and the steps of an authorization. The worker itself
// stays out of their reach: only worker/ and program/ include userthread.h
// (the layer check refuses it elsewhere) and reach it through workerOf().
//
// A handle may be empty (an account shown without a worker): it reads as
// logged out with nothing loaded, and its requests fail. Copies share the
// worker and keep it alive.
//
// Thread: the reads and request() on any thread; the others where they say.
class WorkerHandle final
{
public:
    WorkerHandle() = default;
    explicit WorkerHandle(std::shared_ptr<userthread> worker);

    // The worker registered under `login` (letter case ignored); empty when
    // there is none.
    static WorkerHandle find(const UserThreads *accounts, const QString &login);
    // The secrets held by every worker of the registry (its tokens, its
    // shortener keys and its proxy password), for masking them in a report.
    static QStringList secrets(const UserThreads *accounts);

    explicit operator bool() const { return m_worker != nullptr; }
    bool operator==(const WorkerHandle &other) const = default;
    QString login() const;

    // --- status (any thread) ---
    bool loggedIn() const;
    // Both follow lists (followers and friends) have loaded.
    bool listsLoaded() const;
    // A manual direct-message run goes on.
    bool manualDmsRunning() const;

    // Sets the request's flag and wakes the worker; false without a worker or
    // when its thread has ended (userthread::request()).
    bool request(WorkerRequest request) const;

    // --- on a task's thread ---
    // Rewrites the account's overview row with `status`, its counts read on
    // `db` (a connection of the calling thread). Nothing without a worker.
    void updateOverview(const QString &status, Database &db) const;
    // A posting context for a thread other than the worker's; it keeps the
    // worker alive. Call only on a handle that holds a worker.
    PostingContext postingContext() const;
    // Reset User Data and Reset 0Auth on `db` (ManageAccounts).
    ManageAccounts::ResetResult resetUserData(Database &db) const;
    ManageAccounts::ResetResult resetOAuth(Database &db) const;

    // --- authorization (a worker obtained a request token) ---
    // The service's authorize page for the account's request token.
    QString authorizeUrl() const;
    // Stores the PIN the user typed as the account's verifier.
    void setVerifier(const QString &pin) const;
    // Exchanges the request token and verifier for the access token (a
    // transfer: off the GUI thread). False when refused.
    bool exchangePin() const;
    // Turns the account off through the authorization (any thread; it writes
    // the account's file, so off the GUI thread).
    void turnOff() const;
    // Turns the account off through the account's actions (any thread, off
    // the GUI thread).
    void turnOffByActions() const;
    // The authorization in progress has ended (the program's flag cleared).
    void endAuthorization() const;

private:
    friend const std::shared_ptr<userthread> &workerOf(const WorkerHandle &handle);

    std::shared_ptr<userthread> m_worker;
};
