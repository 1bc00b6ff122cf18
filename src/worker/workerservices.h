#pragma once
#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

class Clock;
class GlobalSettings;
class OverviewTable;
class RandomSource;
class userthread;

// What the account worker's loop calls in the other subsystems: the account's
// own actions (authorization, login, proxy, list download, the automatic
// jobs), the main window, and the state all workers share.

// The account actions one worker calls from its loop. One object per worker,
// made for it by WorkerEnvironment::makeActions; it may keep a reference to
// its worker (it never outlives it).
//
// Thread: the loop calls them on the worker's own thread; DisableAcct may be
// called from any thread. They report their own failures (activity log,
// overview row); the loop ignores their results except DoLogin's and
// RequestToken's. A long action returns soon after the worker is stopped
// (transfers abort on the thread's stop flag; sleeps use userthread::pause).
class AccountActions
{
public:
    virtual ~AccountActions() = default;

    // Tries the account's proxies when `_useproxies` is on; keeps the first
    // that works, or turns the account off when none does and returns false
    // (the account then makes no login attempt).
    virtual bool Setproxy() = 0;
    // Asks the service for a request token for the PIN authorization; false
    // after any failure (which it reports).
    virtual bool RequestToken() = 0;
    // Checks the account's authorization with the service; sets isenabled and
    // isloggedin, stores `isenabled`, rewrites the overview row. The two texts
    // are unused (always empty).
    virtual bool DoLogin(const QString &user, const QString &password) = 0;
    // Turns the account on: logs in with a token, or starts the authorization
    // without one (unless another one is running).
    virtual void enableAcct() = 0;
    // Turns the account off and stores `isenabled` "false".
    virtual void DisableAcct() = 0;
    // The manual direct-message batch; runs while userthread::manualDMs stays true.
    virtual void doManualDMs() = 0;
    // Downloads the follower and friend lists.
    virtual void loadlists() = 0;
    // One step of each automatic job.
    virtual bool doTweets() = 0;
    virtual bool doThanks() = 0;
    virtual bool doRSS() = 0;
    virtual bool Retweet() = 0;
};

// Account actions that do nothing: no proxy, no request token, no login (the
// account never logs in), no jobs. A stand-in for a worker made without
// actions, and a base for one that does only some of them.
class NoAccountActions : public AccountActions
{
public:
    bool Setproxy() override { return true; }
    bool RequestToken() override { return false; }
    bool DoLogin(const QString &, const QString &) override { return false; }
    void enableAcct() override {}
    void DisableAcct() override {}
    void doManualDMs() override {}
    void loadlists() override {}
    bool doTweets() override { return false; }
    bool doThanks() override { return false; }
    bool doRSS() override { return false; }
    bool Retweet() override { return false; }
};

// What the worker asks of the main window. Called on the worker's thread:
// an implementation posts to the GUI thread (UiBridge) and returns at once.
class WindowServices
{
public:
    WindowServices() = default;
    // The stagger bounds come from `settings` (the program's settings model,
    // read on the worker's thread; it outlives these services).
    explicit WindowServices(const GlobalSettings *settings) : m_settings(settings) {}
    virtual ~WindowServices() = default;

    // An authorization started for `worker`: the main window makes `worker` its
    // authuser, then authtimer fires once and opens the authorization window.
    virtual void startAuthorization(const std::shared_ptr<userthread> &worker) { (void)worker; }
    // The overview page's Updatebutton: the overview's on/off button follows the selected row.
    virtual void Updatebutton() {}
    // A message box with the text.
    virtual void showMessage(const QString &text);
    // The login stagger's bounds in seconds (the settings screen's fields
    // "Time Delay Between Account Logins"; the layout's values without
    // settings).
    virtual std::pair<int, int> loginDelayBounds();
    // The raw reply body of a service request, for the raw-reply view
    // screen. Bodies of token requests arrive with their
    // secrets masked.
    virtual void rawReply(const QByteArray &body) { (void)body; }
    // loadautoretweet / loadautorss: the account `login`
    // changed the `last` times of its Re-Tweets or RSS Feed rows; the window
    // refills that page when `login` is its current account.
    virtual void loadautoretweet(const QString &login) { (void)login; }
    virtual void loadautorss(const QString &login) { (void)login; }

    // Without a window or settings: the stagger bounds of the layout's
    // values, messages to the activity log, nothing else.
    static WindowServices &none();

private:
    const GlobalSettings *m_settings = nullptr;
};

// State every account worker shares.
// Thread: any (atomics).
struct SharedWorkerState
{
    // Workers now in their login stagger (numlogging).
    std::atomic<int> numlogging{0};
    // True while one account's authorization runs (Module1.oauthinprogress);
    // taken with compare_exchange so that only one runs at a time.
    std::atomic_bool oauthinprogress{false};
};

// Everything a worker is given from outside (Program::startAccount gives
// every account worker the program's overview table and shared state). The
// overview table and the shared state must be given: a worker made without
// them is a fault (std::logic_error). The other members left empty take a
// default (system clock, a generator of the worker's own, no window, no
// actions). The pointed-to objects must outlive the worker.
struct WorkerEnvironment
{
    using ActionsFactory = std::function<std::unique_ptr<AccountActions>(userthread &worker)>;

    Clock *clock = nullptr;
    std::shared_ptr<RandomSource> random;
    WindowServices *window = nullptr;
    OverviewTable *overview = nullptr;
    SharedWorkerState *shared = nullptr;
    ActionsFactory makeActions;
};
