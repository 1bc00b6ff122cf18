/*
 * Keeps one process-wide set of consumer credentials and a missing-credentials handler behind a
 * single mutex, all held in one function-local static. load and save both go through set, which
 * replaces the credentials and clears the asked flag. ready reads the credentials; when they are
 * not complete it marks asked and calls the handler. The handler is not called again until set,
 * setMissingHandler or askAgainLater clears the flag.
 */
#include "service/oauthconsumer.h"

#include "store/globaldb.h"

#include <mutex>

namespace {

struct State
{
    std::mutex mutex;
    ConsumerCredentials credentials;
    OAuthConsumer::MissingHandler handler;
    // Set by the first ready() that finds the credentials incomplete, so later calls return false
    // without calling the handler again.
    bool asked = false;
};

State &state()
{
    // Built on first use; C++ guarantees that a static local is initialised once, even when
    // several threads reach it.
    static State s;
    return s;
}

} // namespace

ConsumerCredentials OAuthConsumer::get()
{
    std::lock_guard lock(state().mutex);
    return state().credentials;
}

void OAuthConsumer::set(const ConsumerCredentials &credentials)
{
    std::lock_guard lock(state().mutex);
    state().credentials = credentials;
    state().asked = false;
}

ConsumerCredentials OAuthConsumer::builtIn()
{
    return {};
}

void OAuthConsumer::load(GlobalDb &db)
{
    // Nothing is written here: the rows exist once the user entered them.
    const ConsumerCredentials seed = builtIn();
    // A missing row falls back to builtIn()'s value; both values are trimmed before they reach
    // memory.
    const QString key = db.setting(QString::fromLatin1(keySetting)).value_or(seed.key);
    const QString secret = db.setting(QString::fromLatin1(secretSetting)).value_or(seed.secret);
    set({key.trimmed(), secret.trimmed()});
}

bool OAuthConsumer::save(GlobalDb &db, const ConsumerCredentials &credentials)
{
    const ConsumerCredentials trimmed{credentials.key.trimmed(), credentials.secret.trimmed()};
    set(trimmed);
    // Memory is updated before the write, so a refused write still leaves these credentials in use
    // for this run.
    return bool(db.saveSettings({{QString::fromLatin1(keySetting), trimmed.key},
                                 {QString::fromLatin1(secretSetting), trimmed.secret}}));
}

void OAuthConsumer::setMissingHandler(MissingHandler handler)
{
    std::lock_guard lock(state().mutex);
    state().handler = std::move(handler);
    state().asked = false;
}

bool OAuthConsumer::ready(const QString &login)
{
    MissingHandler handler;
    {
        std::lock_guard lock(state().mutex);
        if (state().credentials.isComplete())
            return true;
        if (state().asked)
            return false;
        state().asked = true;
        // Copied under the lock and called after the lock is released, so the handler can call set
        // or askAgainLater without deadlocking on the non-recursive mutex.
        handler = state().handler;
    }
    if (handler)
        handler(login);
    return false;
}

void OAuthConsumer::askAgainLater()
{
    std::lock_guard lock(state().mutex);
    state().asked = false;
}
