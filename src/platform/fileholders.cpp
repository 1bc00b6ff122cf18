/*
 * Keeps one process-wide registry, under a single mutex, of how many connections are open on each
 * path and which threads bar each path. hold() adds a count and returns a token whose deleter
 * removes it and wakes every waiter; waitUntilClosed() sleeps on that wake-up until the path's
 * count is zero. A Bar adds its thread to the path's owner list when made and removes one entry
 * when it ends. mayOpen() lets a path through when it has no owners or when the calling thread is
 * one of them.
 */
#include "platform/fileholders.h"

#include <QHash>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace FileHolders {

namespace {

struct Registry
{
    std::mutex lock;
    std::condition_variable released;
    QHash<QString, int> open;                               // by path
    // A thread that bars one path twice appears twice, and the end of each Bar removes only one
    // entry.
    QHash<QString, std::vector<std::thread::id>> barredFor; // by path: the bars' owners
};

Registry &registry()
{
    static Registry r;
    return r;
}

} // namespace

int count(const QString &path)
{
    Registry &r = registry();
    std::lock_guard lock(r.lock);
    return r.open.value(path);
}

std::shared_ptr<void> hold(const QString &path)
{
    Registry &r = registry();
    {
        std::lock_guard lock(r.lock);
        ++r.open[path];
    }
    // The token's only job is its end.
    return std::shared_ptr<void>(nullptr, [path](void *) {
        Registry &reg = registry();
        {
            std::lock_guard lock(reg.lock);
            const auto it = reg.open.find(path);
            // A count that reaches zero is erased, so open.value(path) is 0 for a path nobody
            // holds.
            if (it != reg.open.end() && --*it <= 0)
                reg.open.erase(it);
        }
        reg.released.notify_all();
    });
}

bool mayOpen(const QString &path)
{
    Registry &r = registry();
    std::lock_guard lock(r.lock);
    const auto it = r.barredFor.constFind(path);
    if (it == r.barredFor.constEnd())
        return true;
    for (const std::thread::id &owner : *it)
        if (owner == std::this_thread::get_id())
            return true;
    return false;
}

bool barred(const QString &path)
{
    Registry &r = registry();
    std::lock_guard lock(r.lock);
    return r.barredFor.contains(path);
}

Bar::Bar(QString path) : m_path(std::move(path))
{
    Registry &r = registry();
    std::lock_guard lock(r.lock);
    r.barredFor[m_path].push_back(std::this_thread::get_id());
}

Bar::~Bar()
{
    Registry &r = registry();
    std::lock_guard lock(r.lock);
    const auto it = r.barredFor.find(m_path);
    if (it == r.barredFor.end())
        return;
    std::vector<std::thread::id> &owners = *it;
    for (auto owner = owners.begin(); owner != owners.end(); ++owner)
        if (*owner == std::this_thread::get_id()) {
            owners.erase(owner);
            break;
        }
    if (owners.empty())
        r.barredFor.erase(it);
}

bool waitUntilClosed(const QString &path, const std::function<bool()> &stop)
{
    Registry &r = registry();
    std::unique_lock lock(r.lock);
    while (r.open.value(path) > 0) {
        if (stop && stop())
            return false;
        // The timed wait lets stop be asked every 50 ms even when nothing is released. The loop
        // checks the count again because a wake-up may be spurious or may belong to another path.
        r.released.wait_for(lock, std::chrono::milliseconds(50));
    }
    return true;
}

} // namespace FileHolders
