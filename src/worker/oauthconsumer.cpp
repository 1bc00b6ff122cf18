/*
 * Keeps the service's consumer key and secret process-wide behind one mutex. It loads them from
 * the global settings table, seeding rows that are missing, saves edited ones, and asks a
 * registered handler once when they are incomplete. The `asked` flag makes ready() call the
 * handler only once, until set(), setMissingHandler() or askAgainLater() clears the flag.
 */
#include "worker/oauthconsumer.h"

#include "platform/transaction.h"
#include "store/globaldb.h"

#include <mutex>

namespace {

// The global `settings` table has no general setter in GlobalDb; the two rows
// are written here with the same bound statement it uses.
const char kReplaceSetting[] = "REPLACE into settings (setname,setval) Values (?,?)";

struct State
{
    std::mutex mutex;
    ConsumerCredentials credentials;
    OAuthConsumer::MissingHandler handler;
    bool asked = false;
};

State &state()
{
    // A function-local static, so the state is built on first use, whatever the order of static
    // initialisation.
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
    const ConsumerCredentials seed = builtIn();
    std::optional<QString> key = db.setting(QString::fromLatin1(keySetting));
    std::optional<QString> secret = db.setting(QString::fromLatin1(secretSetting));
    if (!key || !secret) {
        Transaction tx(db.connection());
        if (tx.ok()) {
            bool written = true;
            if (!key)
                written = bool(db.connection().exec(QString::fromLatin1(kReplaceSetting),
                                                    {QString::fromLatin1(keySetting), seed.key}));
            if (written && !secret)
                written = bool(db.connection().exec(QString::fromLatin1(kReplaceSetting),
                                                    {QString::fromLatin1(secretSetting), seed.secret}));
            // Committed only when every missing row was written. Either way, a missing row falls
            // back to the seed in memory.
            if (written)
                (void)tx.commit();
        }
        key = key.value_or(seed.key);
        secret = secret.value_or(seed.secret);
    }
    set({key->trimmed(), secret->trimmed()});
}

bool OAuthConsumer::save(GlobalDb &db, const ConsumerCredentials &credentials)
{
    const ConsumerCredentials trimmed{credentials.key.trimmed(), credentials.secret.trimmed()};
    set(trimmed);
    Transaction tx(db.connection());
    if (!tx.ok())
        return false;
    if (!db.connection().exec(QString::fromLatin1(kReplaceSetting),
                              {QString::fromLatin1(keySetting), trimmed.key}))
        return false;
    if (!db.connection().exec(QString::fromLatin1(kReplaceSetting),
                              {QString::fromLatin1(secretSetting), trimmed.secret}))
        return false;
    return bool(tx.commit());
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
        handler = state().handler;
    }
    // Called after the lock is released, so the handler may call get(), set() or askAgainLater()
    // on this thread without deadlocking on the non-recursive mutex.
    if (handler)
        handler(login);
    return false;
}

void OAuthConsumer::askAgainLater()
{
    std::lock_guard lock(state().mutex);
    state().asked = false;
}
