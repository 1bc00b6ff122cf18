/*
 * Keeps profile pictures as one file per numeric user id in the data folder's icons folder.
 * filePath and ensureFolder confine names and refuse links, and load reads and classifies an
 * existing file. fetch downloads through CappedTransfer and checks the status and decoding. It
 * then writes the body through QSaveFile only if no file has appeared meanwhile.
 */
#include "lists/picturecache.h"

#include "platform/curltransfer.h"
#include "store/datafolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

namespace PictureCache {
namespace {

// A transfer that keeps the body in memory up to the cap and ends the
// transfer as soon as the body would pass it.
class CappedTransfer final : public CurlTransfer
{
public:
    QByteArray body;
    bool overCap = false;

protected:
    size_t Write(const char *piece, size_t size) override
    {
        // The check comes before appending, so body never exceeds kMaxBytes. For example,
        // 1,048,000 bytes held plus a 1,000-byte piece sets overCap, and returning 0 instead of
        // size makes the transfer stop with an error.
        if (body.size() + qint64(size) > kMaxBytes) {
            overCap = true;
            return 0;
        }
        body.append(piece, qsizetype(size));
        return size;
    }
};

bool validId(const QString &id)
{
    // Twenty digits are enough for any unsigned 64-bit id.
    if (id.isEmpty() || id.size() > 20)
        return false;
    for (const QChar c : id) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

bool folderUsable(const QString &folder)
{
    const QFileInfo info(folder);
    return info.isDir() && !info.isSymLink();
}

} // namespace

QString folderPath()
{
    return DataFolder::filePath(QStringLiteral("icons"));
}

QString filePath(const QString &id)
{
    const QString folder = folderPath();
    if (!validId(id) || folder.isEmpty())
        return QString();
    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + id);
    // A digits-only name cannot leave the folder; the check keeps it so.
    if (QFileInfo(path).absolutePath() != QDir::cleanPath(folder))
        return QString();
    return path;
}

bool ensureFolder()
{
    const QString folder = folderPath();
    if (folder.isEmpty() || !DataFolder::ensure())
        return false;
    const QFileInfo info(folder);
    if (info.isSymLink())
        return false;
    if (!info.exists()) {
        if (!QDir().mkdir(folder))
            return folderUsable(folder); // made by another thread meanwhile
        // Owner read, write and search only, set just on a folder this call created.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return folderUsable(folder);
}

Found load(const QString &id, QImage *picture)
{
    const QString path = filePath(id);
    if (path.isEmpty())
        return Found::None;
    const QFileInfo info(path);
    // A dangling link fails exists() but is still a link, so it gives NotPicture rather than None
    // and is never fetched over.
    if (!info.exists() && !info.isSymLink())
        return Found::None;
    if (info.isSymLink() || !info.isFile() || !folderUsable(folderPath()))
        return Found::NotPicture;
    QImage image;
    // Checking the size before decoding keeps an oversized file from being read at all.
    if (info.size() > kMaxBytes || !image.load(path))
        return Found::NotPicture;
    if (picture)
        *picture = image;
    return Found::Picture;
}

FetchResult fetch(const QString &id, const QString &url, int timeOutSeconds, QImage *picture)
{
    const QString path = filePath(id);
    if (path.isEmpty())
        return FetchResult::BadId;
    const QString scheme = QUrl(url).scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return FetchResult::BadAddress;
    if (!ensureFolder())
        return FetchResult::IoError;
    if (load(id, picture) != Found::None)
        return FetchResult::AlreadyThere;

    CappedTransfer transfer;
    transfer.setOptionURL(url);
    transfer.setOptionTimeOut(timeOutSeconds);
    transfer.setOptionFollowLocation(true);
    const int rc = transfer.Perform();
    // Checked before rc, because the abort at the cap also ends the transfer with a nonzero code.
    if (transfer.overCap)
        return FetchResult::TooLarge;
    const int status = transfer.GetInfoResponseCode();
    if (rc != 0 || status < 200 || status > 299)
        return FetchResult::TransferFailed;
    QImage image;
    if (!image.loadFromData(transfer.body))
        return FetchResult::NotPicture;

    // Another fetch may have stored the file meanwhile: it stays as it is.
    if (load(id, picture) != Found::None)
        return FetchResult::AlreadyThere;
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and commit() renames it into place; if commit is never
    // reached, the target path stays untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(transfer.body) != transfer.body.size() ||
        !file.commit())
        return FetchResult::IoError;
    if (picture)
        *picture = image;
    return FetchResult::Stored;
}

} // namespace PictureCache
