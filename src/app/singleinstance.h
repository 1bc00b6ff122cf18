#pragma once
#include <QString>

#include <memory>

class QLockFile;

// The single-instance guard: a lock file named after the mutex ("mut.lock")
// in the data folder. The first process that takes it holds it until it ends
// (the operating system drops it with the process, so a crashed run leaves no
// lasting lock); a second process sees it taken and leaves at once.
//
// Thread: GUI (taken once at start).
class SingleInstance final
{
public:
    explicit SingleInstance(const QString &folder, const QString &name = QStringLiteral("mut"));
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // Takes the lock without waiting; false when another instance holds it.
    bool tryLock();
    bool isLocked() const { return m_locked; }

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_locked = false;
};
