#pragma once
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

// An account that the main window authorizes or logs in on a worker's behalf.
// The account worker implements it.
class AuthTarget
{
public:
    virtual ~AuthTarget() = default;
    virtual QString login() const = 0;
    // Sets the worker's manuallogin request flag and wakes it, so that its next
    // pass logs the account in. Any thread; never blocks.
    virtual void requestLogin() = 0;
    // Turns the account off (an authorization window closed without an
    // accepted PIN). Any thread.
    virtual void DisableAcct() = 0;
};

// The hand-over between account workers and the main window's authorization
// timers: a worker that needs the user to authorize its account stores itself
// as authuser and starts authtimer; an authorization window that got an
// accepted PIN starts authlogintimer. Starting a timer only posts its one
// firing to the GUI thread; nothing here waits.
//
// Thread: any. The main window installs the timer starters (GUI thread, once).
class AuthHandOff final
{
public:
    // Module1.oauthinprogress: an authorization is under way (at most one at a time).
    static std::atomic_bool &oauthinprogress();

    // frmmain.authuser.
    static void setAuthuser(std::shared_ptr<AuthTarget> target);
    static std::shared_ptr<AuthTarget> authuser();

    // Switch authtimer / authlogintimer to single shot. Without starters
    // installed (no main window) nothing happens.
    static void startAuthTimer();
    static void startAuthLoginTimer();
    static void setTimerStarters(std::function<void()> authtimer, std::function<void()> authlogintimer);
};
