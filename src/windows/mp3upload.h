#pragma once
#include <QString>
#include <QStringList>

// The MP3 upload, without a window: the form's rules and the upload itself.
//
// The upload is one multipart/form-data POST (boundary "PLUMORA" and 24 random
// hex digits, so that no file can hold it by chance) to the MP3
// host of Endpoints (https, verified): the text fields user, artistname,
// songname, albumname, description, genre, allowdownloads, the file as
// "Filedata" (file name "song.mp3", type audio/mpeg) and submit=Upload. The
// file is streamed from disk, never held in memory whole; a file larger than
// the limit is refused before anything is sent. The upload succeeded only on
// a 200 reply whose trimmed body (the link) has 21 to 24 characters. In a
// build without an MP3 host (Endpoints::hosted) nothing is sent.
//
// Thread: upload() on a worker thread (it waits for the network); a stop of
// that thread aborts it. The rest: any.
namespace Mp3Upload {

struct Form
{
    QString login;       // the account's login ("user")
    QString artist;      // required
    QString song;        // required
    QString album;       // may be empty
    QString description; // may be empty
    QString genre;       // the menu item's whole text, leading blanks included; required
    bool allowDownloads = true;
    QString filePath; // required
};

// The genre menu: an empty first item, then each genre after two blanks.
QStringList genreItems();
// The required fields are filled (blanks count as filled).
bool complete(const Form &form);
// The description offered when its field is entered empty.
QString descriptionDefault(const QString &artist, const QString &song, const QString &album);
// The link history's long text for an upload: artist "-" song.
QString historyText(const Form &form);

// The largest file accepted (100 MiB).
constexpr qint64 kMaxFileBytes = 100LL * 1024 * 1024;
constexpr int kTimeOutSeconds = 1800;

enum class Outcome {
    NoService,  // this build has no MP3 host: nothing sent
    Uploaded,   // `link` holds the link
    TooLarge,   // above the limit: nothing sent
    Unreadable, // the file could not be opened or read: nothing (or not all) sent
    Failed,     // no reply, another status, or a reply that is no link
};
struct Result
{
    Outcome outcome = Outcome::Failed;
    QString link;
};

Result upload(const Form &form, qint64 maxBytes = kMaxFileBytes);

} // namespace Mp3Upload
