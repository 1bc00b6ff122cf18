#pragma once
#include <QString>

// The single-instance guard: an advisory lock (flock) on a file named after
// the mutex ("mut.lock") in the data folder. The first process that takes it
// holds it until it ends (the operating system drops it with the process, so
// a crashed run leaves no lasting lock); a second process sees it taken and
// leaves at once.
//
// The file holds the owner's process id, program name, host name, machine id
// and boot id, one a line, as Qt's QLockFile writes them; QLockFile takes the
// same flock, so earlier builds that guard with QLockFile and this one
// exclude each other. Nothing is synced to disk: the lock lives in the kernel,
// the file's text only says who holds it.
//
// Thread: GUI (taken once at start).
class SingleInstance final
{
public:
    explicit SingleInstance(const QString &folder, const QString &name = QStringLiteral("mut"));
    // Removes the file when it holds the lock.
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // Takes the lock without waiting; false when another instance holds it
    // or the file cannot be opened.
    bool tryLock();
    bool isLocked() const { return m_fd >= 0; }

private:
    QString m_path;
    int m_fd = -1;
};
