#include "app/singleinstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What QLockFile writes, so that an earlier build that finds the file can
// tell whether its owner still runs.
QByteArray ownerText()
{
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
           QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
           QSysInfo::bootUniqueId() + '\n';
}

bool sameFile(int fd, const QByteArray &path)
{
    struct stat held = {};
    struct stat named = {};
    return ::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

} // namespace

SingleInstance::SingleInstance(const QString &folder, const QString &name)
    : m_path(folder + QLatin1Char('/') + name + QStringLiteral(".lock"))
{
}

SingleInstance::~SingleInstance()
{
    if (m_fd < 0)
        return;
    // Removed while still held: a process that opened the file meanwhile
    // finds it gone once it gets the lock, and opens the path again.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
}

bool SingleInstance::tryLock()
{
    if (m_fd >= 0)
        return true;
    const QByteArray path = QFile::encodeName(m_path);
    // A few turns: the file can be removed between the open and the lock by
    // the instance that held it ending, or by an earlier build clearing it
    // as stale; a lock on a removed file guards nothing.
    for (int turn = 0; turn < 5; ++turn) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return false;
        }
        if (!sameFile(fd, path)) {
            ::close(fd);
            continue;
        }
        // The text only says who holds the lock; the lock holds without it.
        const QByteArray text = ownerText();
        const bool written =
            ::ftruncate(fd, 0) == 0 && ::pwrite(fd, text.constData(), size_t(text.size()), 0) == text.size();
        Q_UNUSED(written);
        m_fd = fd;
        return true;
    }
    return false;
}
