/*
 * Uploads an MP3 file with its song details as one multipart form POST to the configured MP3 host,
 * and returns the short link the server answers with. upload first checks the service, the file
 * and its size. It then builds the form parts before and after the file in memory. StreamedUpload
 * feeds libcurl the head, the file bytes and the tail in turn, without loading the whole file. The
 * Outcome tells which check or step stopped the upload. The other functions support the form: the
 * genre list, the completeness test and the default texts.
 */
#include "windows/mp3upload.h"

#include "platform/curltransfer.h"
#include "platform/endpoints.h"

#include <QFile>
#include <QRandomGenerator>

namespace Mp3Upload {

namespace {

const QByteArray kCrLf = QByteArrayLiteral("\r\n");

// A boundary of its own for each upload: a fixed one could occur in the
// file, which would then end the file part early and corrupt the upload.
QByteArray makeBoundary()
{
    // The 12 random bytes become 24 hex characters after the fixed prefix, so the boundary is
    // plain ASCII, as a header needs.
    QByteArray random(12, Qt::Uninitialized);
    QRandomGenerator::system()->generate(random.begin(), random.end());
    return QByteArrayLiteral("PLUMORA") + random.toHex();
}

QByteArray textPart(const QByteArray &boundary, const char *name, const QString &value)
{
    // Builds one form field: the boundary line, the disposition header, a blank line, the value as
    // UTF-8 and a closing CRLF.
    return "--" + boundary + kCrLf + "Content-Disposition: form-data; name=\"" + name + "\"" + kCrLf + kCrLf +
           value.toUtf8() + kCrLf;
}

// The request body streamed from three pieces: the parts before the file,
// the file's bytes read as libcurl asks for them, and the parts after it.
class StreamedUpload final : public CurlTransfer
{
public:
    StreamedUpload(QByteArray head, QFile &file, qint64 fileSize, QByteArray tail)
        : m_head(std::move(head)), m_file(file), m_fileSize(fileSize), m_tail(std::move(tail))
    {
    }
    QByteArray reply;
    bool readFailed() const { return m_readFailed; }

protected:
    size_t Write(const char *piece, size_t size) override
    {
        // Every reply piece is kept; upload reads the whole reply once Perform returns.
        reply.append(piece, qsizetype(size));
        return size;
    }
    // This length is announced up front, so Read must deliver exactly this many bytes.
    qint64 uploadSize() const override { return m_head.size() + m_fileSize + m_tail.size(); }
    QByteArray Read(qsizetype count) override
    {
        // m_pos counts the bytes handed out across all three pieces, and each call serves from one
        // piece only. For example, with a 300-byte head and a count of 256, the calls return 256
        // bytes, then 44, then file bytes from offset 0.
        if (m_pos < m_head.size()) {
            const QByteArray piece = m_head.mid(m_pos, count);
            m_pos += piece.size();
            return piece;
        }
        const qint64 inFile = m_pos - m_head.size();
        if (inFile < m_fileSize) {
            // At most the rest of the size measured at open is read, so a file that grew sends no
            // extra bytes.
            const QByteArray piece = m_file.read(qMin<qint64>(count, m_fileSize - inFile));
            if (piece.isEmpty()) {
                // The file shrank or cannot be read any more: the request
                // would stay short of its announced length, so it ends here.
                m_readFailed = true;
                abort();
                return QByteArray();
            }
            m_pos += piece.size();
            return piece;
        }
        const qint64 inTail = inFile - m_fileSize;
        // Once the tail is used up, mid yields an empty piece.
        const QByteArray piece = m_tail.mid(inTail, count);
        m_pos += piece.size();
        return piece;
    }

private:
    const QByteArray m_head;
    // The QFile is borrowed, so the caller's file must stay open until the transfer ends.
    QFile &m_file;
    const qint64 m_fileSize;
    const QByteArray m_tail;
    qint64 m_pos = 0;
    bool m_readFailed = false;
};

} // namespace

QStringList genreItems()
{
    static const char *const genres[] = {
        "2-step",
        "A'cappella",
        "Acousmatic / Tape music",
        "Acoustic",
        "Afro-beat",
        "Alternative",
        "Ambient",
        "Americana",
        "Big Beat",
        "Black Metal",
        "Bluegrass",
        "Blues",
        "Bossa Nova",
        "Breakbeat",
        "Breakcore",
        "Celtic",
        "Chinese pop",
        "Chinese traditional",
        "Christian",
        "Christian Rap",
        "Classic Rock",
        "Classical",
        "Classical - Opera and Vocal",
        "Club",
        "Comedy",
        "Concrete",
        "Country",
        "Crunk",
        "Death Metal",
        "Disco House",
        "Down-tempo",
        "Drum & Bass",
        "Dub",
        "Dutch pop",
        "Electro",
        "Electroacoustic",
        "Electronica",
        "Emo",
        "Emotronic",
        "Experimental",
        "Flamenco",
        "Folk",
        "Folk Rock",
        "Freestyle",
        "French pop",
        "Funk",
        "Fusion",
        "Garage",
        "German pop",
        "Ghettotech",
        "Glam",
        "Gospel",
        "Gothic",
        "Grime",
        "Grindcore",
        "Grunge",
        "Happy Hardcore",
        "Hard House",
        "Hardcore",
        "Hawaiian",
        "Healing & EasyListening",
        "Hip Hop",
        "House",
        "Hyphy",
        "IDM",
        "Idol",
        "Indie",
        "Industrial",
        "Italian pop",
        "Jam Band",
        "Japanese Classic Music",
        "Jazz",
        "J-POP",
        "Jungle",
        "K-POP",
        "Latin",
        "Live Electronics",
        "Lounge",
        "Lyrical",
        "Melodramatic Popular Song",
        "Metal",
        "Minimalist",
        "Neo-soul",
        "New Wave",
        "Nu-Jazz",
        "Other",
        "Pop",
        "Pop Punk",
        "Post punk",
        "Powerpop",
        "Progressive",
        "Progrsv House",
        "Psychedelic",
        "Psychobilly",
        "Punk",
        "R&B",
        "Rap",
        "Reggae",
        "Reggaeton",
        "Regional Mexican",
        "Religious",
        "Rock",
        "Rockabilly",
        "Roots Music",
        "Salsa",
        "Samba",
        "Screamo",
        "Shoegaze",
        "Showtunes",
        "Ska",
        "Soul",
        "Southern Rock",
        "Spanish pop",
        "Surf",
        "Swing",
        "Tango",
        "Techno",
        "Thrash",
        "Trance",
        "Trance",
        "Trip Hop",
        "Tropical",
        "Turntablism",
        "Visual",
        "Western Swing",
        "Zouk",
    };
    // The list starts with an empty entry, and each genre is indented by two spaces: "Jazz"
    // becomes "  Jazz".
    QStringList items{QString()};
    for (const char *genre : genres)
        items << QStringLiteral("  ") + QString::fromLatin1(genre);
    return items;
}

bool complete(const Form &form)
{
    // Album and description may be empty, and login is not checked here.
    return !form.artist.isEmpty() && !form.song.isEmpty() && !form.filePath.isEmpty() &&
           !form.genre.isEmpty();
}

QString descriptionDefault(const QString &artist, const QString &song, const QString &album)
{
    // For example, "Ann", "Blue" and "Live" give "Ann - Blue Live"; with an empty album, the text
    // ends in a space.
    return artist + QStringLiteral(" - ") + song + QLatin1Char(' ') + album;
}

QString historyText(const Form &form)
{
    // For example, "Ann" and "Blue" give "Ann-Blue", with no spaces.
    return form.artist + QLatin1Char('-') + form.song;
}

Result upload(const Form &form, qint64 maxBytes)
{
    if (!Endpoints::hosted(Endpoints::get().mp3Host))
        return {Outcome::NoService, {}};
    QFile file(form.filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {Outcome::Unreadable, {}};
    const qint64 size = file.size();
    // A file of exactly maxBytes is accepted; the size read here also fixes the announced length.
    if (size > maxBytes)
        return {Outcome::TooLarge, {}};

    const QByteArray boundary = makeBoundary();
    const auto part = [&boundary](const char *name, const QString &value) {
        return textPart(boundary, name, value);
    };
    QByteArray head = part("user", form.login) + part("artistname", form.artist) +
                      part("songname", form.song) + part("albumname", form.album) +
                      part("description", form.description) + part("genre", form.genre) +
                      part("allowdownloads", form.allowDownloads ? QStringLiteral("1") : QStringLiteral("0"));
    // This is the file part's header; the file name sent is always song.mp3, whatever the local
    // name is.
    head += "--" + boundary + kCrLf +
            "Content-Disposition: form-data; name=\"Filedata\"; filename=\"song.mp3\"" + kCrLf +
            "Content-Type: audio/mpeg" + kCrLf + kCrLf;
    // The leading CRLF ends the file data, ahead of the submit field and the closing boundary.
    const QByteArray tail =
        kCrLf + part("submit", QStringLiteral("Upload")) + "--" + boundary + "--" + kCrLf + kCrLf;

    // file is declared before transfer, so it outlives every read made through the reference.
    StreamedUpload transfer(head, file, size, tail);
    transfer.setOptionURL(Endpoints::get().mp3Host + QStringLiteral("/savemp32.php"));
    transfer.setOptionHTTPHeader(
        {QStringLiteral("Content-Type: multipart/form-data; boundary=") + QString::fromLatin1(boundary)});
    transfer.setOptionTimeOut(kTimeOutSeconds);
    const int rc = transfer.Perform();
    // A failed file read is checked before rc and the reply, so it is reported as Unreadable
    // rather than Failed.
    if (transfer.readFailed())
        return {Outcome::Unreadable, {}};
    const QString link = QString::fromUtf8(transfer.reply).trimmed();
    // Success needs a libcurl result of 0, HTTP status 200 and a trimmed reply of 21 to 24
    // characters; anything else, even a 200 with other text, is Failed.
    if (rc != 0 || transfer.GetInfoResponseCode() != 200 || link.size() < 21 || link.size() > 24)
        return {Outcome::Failed, {}};
    return {Outcome::Uploaded, link};
}

} // namespace Mp3Upload
