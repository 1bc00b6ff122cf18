/*
 * Resolves the data folder, trying in order the setOverride() path, the environment variable and
 * the standard config location. It creates the folder owner-only on demand, builds file paths
 * confined to it, and reads or first writes the key file there.
 */
#include "store/datafolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <mutex>

namespace {
std::mutex g_mutex;
QString g_override;

// The key the databases of the program have always been encrypted with; it is
// only ever written to a new key file, never used from here directly.
const char kDefaultKey[] = "Ob4 Vanilla Sprout";
const char kKeyFileName[] = "database.key";

constexpr QFileDevice::Permissions kOwnerOnlyDir =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
} // namespace

QString DataFolder::path()
{
    {
        std::lock_guard lock(g_mutex);
        // An empty override falls through to the environment variable.
        if (!g_override.isEmpty())
            return QDir(g_override).absolutePath();
    }
    const QString env = qEnvironmentVariable("PLUMORA_DATA_DIR");
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Plumora3");
}

bool DataFolder::ensure()
{
    const QString dir = path();
    if (!QFileInfo(dir).isDir()) {
        if (!QDir().mkpath(dir))
            return false;
        // Permissions are set only on a folder this call creates; an existing folder is left as it
        // is.
        QFile::setPermissions(dir, kOwnerOnlyDir);
    }
    return QFileInfo(dir).isDir();
}

QString DataFolder::filePath(const QString &name)
{
    // Refuses any name that could reach another folder or cut the path short: "a/b", "..\x", "."
    // and a name holding NUL all give "".
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return QString();
    return path() + QLatin1Char('/') + name;
}

QString DataFolder::keyFilePath()
{
    return filePath(QString::fromLatin1(kKeyFileName));
}

QByteArray DataFolder::encryptionKey()
{
    const QString file = keyFilePath();
    QFile in(file);
    if (in.exists()) {
        // An existing key file that cannot be read gives an empty key; it is never overwritten
        // with the default.
        if (!in.open(QIODevice::ReadOnly))
            return QByteArray();
        QByteArray key = in.readAll();
        // Strips every trailing CR and LF, so a key saved with "\r\n" reads the same as one saved
        // without.
        while (key.endsWith('\n') || key.endsWith('\r'))
            key.chop(1);
        return key;
    }
    if (!ensure())
        return QByteArray();
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return QByteArray();
    out.setPermissions(kOwnerOnlyFile);
    const QByteArray key(kDefaultKey);
    // QSaveFile writes to a temporary file and renames it only on commit(), so a short write
    // leaves no partial key file behind.
    if (out.write(key) != key.size() || !out.commit())
        return QByteArray();
    QFile::setPermissions(file, kOwnerOnlyFile);
    return key;
}

void DataFolder::setOverride(const QString &path)
{
    std::lock_guard lock(g_mutex);
    g_override = path;
}
