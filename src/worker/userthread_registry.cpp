// The registry of account workers.
#include "store/globaldb.h"
#include "worker/userthread.h"

#include <algorithm>

namespace {
// The comparison ignores letter case, so add(), find() and take() treat "User" and "user" as one
// login.
bool sameLogin(const std::shared_ptr<userthread> &w, const QString &login)
{
    return w->login().compare(login, Qt::CaseInsensitive) == 0;
}
} // namespace

// This returns null when the login is invalid or when a worker with the same login, in any case,
// is already registered.
std::shared_ptr<userthread> UserThreads::createuser(const QString &login, WorkerEnvironment env)
{
    if (!GlobalDb::isValidLogin(login))
        return nullptr;
    auto worker = std::make_shared<userthread>(login, std::move(env));
    if (!add(worker))
        return nullptr;
    OverviewTable &table = *worker->environment().overview;
    // The overview row is added only when it is missing, so a login whose row already exists keeps
    // its single row.
    if (!table.find(login))
        table.addRow(login);
    // The thread starts only after the worker is registered, so a worker refused by add() is
    // dropped without ever running.
    worker->start();
    return worker;
}

bool UserThreads::add(const std::shared_ptr<userthread> &worker)
{
    if (!worker || !GlobalDb::isValidLogin(worker->login()))
        return false;
    std::lock_guard lock(m_mutex);
    // The duplicate check and the push happen under one lock, so two threads adding the same login
    // cannot both succeed.
    if (std::any_of(m_workers.begin(), m_workers.end(),
                    [&](const auto &w) { return sameLogin(w, worker->login()); }))
        return false;
    m_workers.push_back(worker);
    return true;
}

std::shared_ptr<userthread> UserThreads::find(const QString &login) const
{
    std::lock_guard lock(m_mutex);
    for (const auto &w : m_workers)
        if (sameLogin(w, login))
            return w;
    return nullptr;
}

std::shared_ptr<userthread> UserThreads::take(const QString &login)
{
    std::lock_guard lock(m_mutex);
    const auto it =
        std::find_if(m_workers.begin(), m_workers.end(), [&](const auto &w) { return sameLogin(w, login); });
    if (it == m_workers.end())
        return nullptr;
    // The shared pointer is copied before erase(), so the caller receives the worker the registry
    // has just let go.
    std::shared_ptr<userthread> worker = *it;
    m_workers.erase(it);
    return worker;
}

std::vector<std::shared_ptr<userthread>> UserThreads::all() const
{
    std::lock_guard lock(m_mutex);
    // This returns a copy of the list, so callers can iterate over it without holding m_mutex.
    return m_workers;
}

int UserThreads::size() const
{
    std::lock_guard lock(m_mutex);
    return int(m_workers.size());
}
