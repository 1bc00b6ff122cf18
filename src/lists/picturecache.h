#pragma once
#include <QImage>
#include <QString>

// The profile-picture cache: the folder "icons" in the data folder, one file
// per user named by the user's id, shared by every list and every account.
//
// Names and paths: a user's file is named by the id only when the id is 1 to
// 20 ASCII digits; any other id has no file (the card shows the placeholder
// and nothing touches the disk). Paths are built inside the folder and
// checked to stay there; a folder or file that is a symbolic link is
// refused, neither read nor written.
//
// Writing: a picture is fetched over http or https only (redirects likewise)
// with a time-out, and stored only after a complete 2xx reply whose body is
// at most kMaxBytes and decodes as a picture: the body goes to a temporary
// file in the folder that is renamed into place, so a failed or cut transfer
// leaves the old state (no file) and may be tried again later. A file that
// exists is shown as it is and never fetched again.
//
// Thread: any; fetch() blocks for the transfer (worker threads only).
namespace PictureCache {

constexpr qint64 kMaxBytes = 1024 * 1024;
constexpr int kTimeOutSeconds = 3;

// The folder's path (not created).
QString folderPath();
// The cache file of a user id, or "" when the id is not 1-20 ASCII digits.
QString filePath(const QString &id);
// Creates the folder (owner-only) when missing; false when it is not a
// usable folder (a link included).
bool ensureFolder();

enum class Found {
    None,       // no file (or an id without one)
    Picture,    // a file that decodes as a picture
    NotPicture, // a file that does not (shown as the placeholder, not fetched again)
};
// Reads the user's cache file. `picture` gets the picture when there is one.
Found load(const QString &id, QImage *picture = nullptr);

enum class FetchResult {
    Stored,         // fetched, checked and renamed into place
    AlreadyThere,   // a file exists: nothing was fetched
    BadId,          // the id names no file
    BadAddress,     // not an http or https address
    TransferFailed, // no complete 2xx reply (time-out, error status, no connection, stop)
    TooLarge,       // the body passed kMaxBytes
    NotPicture,     // the body does not decode as a picture
    IoError,        // the folder or the file could not be made
};
// Fetches `url` into the cache file of `id` (see above). `picture` gets the
// picture on Stored and AlreadyThere.
FetchResult fetch(const QString &id, const QString &url, int timeOutSeconds = kTimeOutSeconds,
                  QImage *picture = nullptr);

} // namespace PictureCache
