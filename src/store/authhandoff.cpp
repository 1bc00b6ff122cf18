/*
 * Holds the process-wide hand-over state behind one mutex: the account awaiting authorization and
 * the two timer starters the main window installs. The in-progress flag is a separate atomic that
 * needs no lock.
 */
#include "store/authhandoff.h"

#include <mutex>

namespace {
std::mutex g_mutex;
std::shared_ptr<AuthTarget> g_authuser;
std::function<void()> g_startAuth;
std::function<void()> g_startAuthLogin;
} // namespace

std::atomic_bool &AuthHandOff::oauthinprogress()
{
    static std::atomic_bool flag{false};
    return flag;
}

void AuthHandOff::setAuthuser(std::shared_ptr<AuthTarget> target)
{
    std::lock_guard lock(g_mutex);
    g_authuser = std::move(target);
}

std::shared_ptr<AuthTarget> AuthHandOff::authuser()
{
    std::lock_guard lock(g_mutex);
    return g_authuser;
}

void AuthHandOff::startAuthTimer()
{
    std::function<void()> start;
    {
        std::lock_guard lock(g_mutex);
        start = g_startAuth;
    }
    // The starter is copied out and called after the lock is released, so a starter that calls
    // back into this module cannot deadlock on the mutex.
    if (start)
        start();
}

void AuthHandOff::startAuthLoginTimer()
{
    std::function<void()> start;
    {
        std::lock_guard lock(g_mutex);
        start = g_startAuthLogin;
    }
    if (start)
        start();
}

void AuthHandOff::setTimerStarters(std::function<void()> authtimer, std::function<void()> authlogintimer)
{
    std::lock_guard lock(g_mutex);
    g_startAuth = std::move(authtimer);
    g_startAuthLogin = std::move(authlogintimer);
}
