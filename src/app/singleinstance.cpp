#include "app/singleinstance.h"

#include <QLockFile>

SingleInstance::SingleInstance(const QString &folder, const QString &name)
    : m_lock(std::make_unique<QLockFile>(folder + QLatin1Char('/') + name + QStringLiteral(".lock")))
{
    // A lock left by a process that no longer runs is taken over at once.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryLock()
{
    if (!m_locked)
        m_locked = m_lock->tryLock(0);
    return m_locked;
}
