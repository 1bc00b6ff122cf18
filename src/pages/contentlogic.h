#pragma once
// What the content pages (tweet queue, thank-you and direct-message texts, RSS
// feeds, re-tweet users) do apart from their widgets: the tables behind the
// three text lists, the import and export of text files, the composer's
// counter and the checks of a new feed address and re-tweet user.
//
// Thread: any (no widgets; the database calls run on the caller's connection).
#include "account/dbresult.h"
#include "account/directmessages.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <random>
#include <vector>

class Database;
class QIODevice;

namespace Content {

// One row of a text list with the rowid that removes exactly it.
struct TextRow
{
    QString text;
    qint64 rowid = 0;
};

// The statements of one text list.
struct TextTable
{
    std::function<DbResult<std::vector<TextRow>>(Database &)> all;
    // Adds a text; the new row's rowid.
    std::function<DbResult<qint64>(Database &, const QString &)> add;
    // add() for a run of texts (an import): the insert is prepared once, and
    // each call of the adder adds one text. Used on the connection's thread.
    using Adder = std::function<DbStatus(const QString &text)>;
    std::function<Adder(Database &)> adder;
    std::function<DbStatus(Database &, qint64 rowid)> remove;
    std::function<DbStatus(Database &)> clear;
    // The tweet queue only: a new order in one transaction.
    std::function<DbStatus(Database &, std::mt19937 &)> shuffle;

    static TextTable tweetQueue();                    // `updatestosend`
    static TextTable pool(DirectMessages::Pool pool); // `thankyoumessages`, `messagestosend`
};

// The import of a text file: one text per line (any line end), each line
// trimmed, blank lines left out. A line that is not text is skipped and
// counted, never stored: bytes that are not UTF-8, a control character other
// than a tab (a NUL byte, say), or more than kMaxImportLineBytes bytes (no
// text the service takes comes near that: a direct message holds at most
// 10,000 characters). The file is read line by line, so a file of any size
// costs one line.
constexpr qsizetype kMaxImportLineBytes = 40000;

// The trimmed text of one line of an imported file (without its line end);
// nullopt when the line is not text.
std::optional<QString> importedText(QByteArrayView line, bool firstLine);

struct ImportCounts
{
    qint64 added = 0;
    qint64 skipped = 0;      // lines that were not text
    bool readFailed = false; // a read of the file failed part-way: the texts
    QString readError;       // before it were handed to `store`; the reason
};
// Reads `file` (open for reading) and hands each text to `store`, in file
// order. Ends at the first failure of `store` (its error) or when `stopped`
// (may be empty) turns true (an error too). A read of the file that fails
// part-way ends it too, told in the counts.
DbResult<ImportCounts> importTexts(QIODevice &file, const std::function<DbStatus(const QString &text)> &store,
                                   const std::function<bool()> &stopped = {});

// What the user is told of an import: a read that failed part-way, then the
// texts added and the lines left out; nothing when every line was read and
// none was left out.
QString importReport(const ImportCounts &counts);

// The texts as a file that importTexts reads back: UTF-8, one per line, each
// ending with a line feed.
QByteArray exportText(const QStringList &texts);

// The composer's counter: 140 minus the characters of the text as the service
// counts them (TextCharacters::count: code points after NFC normalization, so
// an emoji or "e" with a combining accent is one, a flag two), the count the
// composer's LimitText keeps to.
QString charactersLeft(const QString &text);

// What the RSS page makes of a typed feed address (trimmed). The scheme is
// compared without regard to letter case.
enum class FeedAddress {
    Nothing,  // empty, or "http://" alone: nothing to add and nothing to say
    Feed,     // an http or https address with a host: taken as typed
    NotWeb,   // another scheme or none (a file, ftp, a bare word): refused
    Malformed // http or https, but no host or not an address at all: refused
};
FeedAddress checkFeedAddress(const QString &address);
// The catalogue key of the message for a refused address; empty otherwise.
QString feedAddressMessage(FeedAddress check);

// The user-name field's cleaning: every "@" and the blanks at both ends
// removed; `valid` when what is left is a screen name or empty.
struct CleanedName
{
    QString text;
    bool valid = true;
};
CleanedName cleanUserName(const QString &typed);

} // namespace Content
