#pragma once
#include "worker/workerhandle.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class TaskList;

// What the two authorization windows (frmoauth with the embedded browser,
// frmoauth1 with the system browser) do, apart from their widgets: the
// authorize address, reading the PIN from a page, Submit with the exchange of
// the PIN for the access token, and what closing the window means.
//
// Flow: the window is made for an account whose request token the worker
// obtained (the authorization in progress is set). Submit trims the PIN,
// stores it as the account's verifier and runs the exchange as a Task, so the
// window stays responsive; its result comes back on the GUI thread as
// accepted() or refused(). A refused PIN leaves the window open for
// another try. After an accepted PIN the account is asked to log in
// (manuallogin and a wake, as the main window's login timer does) and closing
// no longer turns it off. Every close, whichever way, ends the authorization
// in progress (oauthinprogress false), and a close before an accepted PIN
// turns the account off, as a Task of the same list (it writes the account's
// file, which the GUI thread never waits on).
//
// Thread: GUI thread only. The exchange runs as a Task of the given list (the
// main window's, which the shutdown stops and joins) with its own reference
// to the account; closing the window stops it (its transfer aborts), and a
// result that arrives after the window is gone is dropped.
class AuthWindowController final : public QObject
{
    Q_OBJECT
public:
    enum class SubmitResult {
        Started,  // the exchange runs; accepted() or refused() follows
        EmptyPin, // nothing but white space: the window says so
        Busy,     // an exchange runs already, or the PIN was accepted
    };

    struct Hooks
    {
        // The exchange of the account's request token and verifier for its
        // access token (runs off the GUI thread). Default: AccountAuth::AccessToken.
        std::function<bool(const WorkerHandle &account)> exchange;
        // The account is to log in with its new token. Default: manuallogin
        // set and the worker woken.
        std::function<void(const WorkerHandle &account)> login;
        // Turns the account off (runs off the GUI thread). Default:
        // AccountAuth::DisableAcct.
        std::function<void(const WorkerHandle &account)> disable;
        // The list the exchange and the turning off run in. Without one the
        // controller keeps a list of its own, which stops and joins them when
        // it goes (so its owner waits for a turning off still running).
        TaskList *tasks = nullptr;
    };

    explicit AuthWindowController(WorkerHandle account, QObject *parent = nullptr);
    AuthWindowController(WorkerHandle account, Hooks hooks, QObject *parent = nullptr);
    ~AuthWindowController() override;

    const WorkerHandle &account() const { return m_account; }
    // The service's authorize page for the account's request token.
    QString authorizeUrl() const;
    // "Sign into Twitter with account: " and the login.
    QString signInText() const;
    // The PIN a page shows ("" when none).
    static QString pinFromPage(const QString &page);

    SubmitResult submit(const QString &pinText);
    bool exchanging() const { return m_exchanging; }
    // disableacct: closing now turns the account off.
    bool disableacct() const { return m_disableacct; }

    // The window closed (any way). Runs once; later calls do nothing.
    void closed();
    bool isClosed() const { return m_closed; }

signals:
    void accepted();
    void refused();

private:
    void finishExchange(bool ok);

    QString taskSlot() const;

    WorkerHandle m_account;
    Hooks m_hooks;
    bool m_exchanging = false;
    bool m_accepted = false;
    bool m_disableacct = true;
    bool m_closed = false;
};
