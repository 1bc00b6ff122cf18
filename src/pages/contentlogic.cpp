/*
 * Turns the account modules' text tables into sets of lambdas the pages can call, and handles the
 * content pages' plain text logic. Each table reads its rows as TextRow values with their rowids.
 * An import reads lines through TextLineReader, checks and decodes each one with importedText(),
 * hands the texts that are left to `store`, and importReport() turns the counts into what the user
 * is told. The export writes the one-text-per-line layout that the import reads back.
 */
#include "pages/contentlogic.h"

#include "account/tweetqueue.h"
#include "csv/textlines.h"
#include "platform/database.h"
#include "platform/textcharacters.h"
#include "store/screenname.h"
#include "text/catalogue.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace Content {
namespace {

// The rows of a module's read as the page's text rows.
template <typename Row> DbResult<std::vector<TextRow>> textRows(const DbResult<std::vector<Row>> &rows)
{
    // An error read passes its error through unchanged, so the page sees the database's own
    // reason.
    if (!rows)
        return rows.error();
    std::vector<TextRow> out;
    for (const Row &row : *rows)
        out.push_back({row.message, row.rowid});
    return out;
}

} // namespace

TextTable TextTable::tweetQueue()
{
    TextTable t;
    t.all = [](Database &db) { return textRows(TweetQueue::all(db)); };
    t.add = [](Database &db, const QString &text) { return insertedRow(db, TweetQueue::add(db, text)); };
    t.adder = [](Database &db) -> Adder { return TweetQueue::adder(db); };
    t.remove = [](Database &db, qint64 rowid) { return TweetQueue::remove(db, rowid); };
    t.clear = [](Database &db) { return TweetQueue::clear(db); };
    t.shuffle = [](Database &db, std::mt19937 &random) { return TweetQueue::shuffle(db, random); };
    return t;
}

TextTable TextTable::pool(DirectMessages::Pool pool)
{
    // A pool's table leaves `shuffle` empty; only the tweet queue sets it.
    TextTable t;
    t.all = [pool](Database &db) { return textRows(DirectMessages::texts(db, pool)); };
    t.add = [pool](Database &db, const QString &text) {
        return insertedRow(db, DirectMessages::addText(db, pool, text));
    };
    t.adder = [pool](Database &db) -> Adder { return DirectMessages::textAdder(db, pool); };
    t.remove = [pool](Database &db, qint64 rowid) { return DirectMessages::removeText(db, pool, rowid); };
    t.clear = [pool](Database &db) { return DirectMessages::clearTexts(db, pool); };
    return t;
}

std::optional<QString> importedText(QByteArrayView line, bool firstLine)
{
    // The length is checked before decoding, so a line that is too long is skipped without being
    // decoded.
    if (line.size() > kMaxImportLineBytes)
        return std::nullopt;
    // The byte order mark is cut only from the file's first line. ConvertInitialBom makes the
    // decoder keep a mark at the start of any later line as a character instead of dropping it.
    if (firstLine && line.startsWith("\xEF\xBB\xBF"))
        line = line.sliced(3);
    // Stateless: each line is decoded on its own, and no state carries over from the line before.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = utf8.decode(line);
    if (utf8.hasError())
        return std::nullopt;
    for (const QChar c : text) {
        // One control character rejects the whole line. A NUL byte does, for example, while a tab
        // is kept.
        if (c.category() == QChar::Other_Control && c != u'\t')
            return std::nullopt;
    }
    return text.trimmed();
}

DbResult<ImportCounts> importTexts(QIODevice &file, const std::function<DbStatus(const QString &text)> &store,
                                   const std::function<bool()> &stopped)
{
    ImportCounts counts;
    TextLineReader reader(file, kMaxImportLineBytes);
    QByteArray line;
    bool first = true;
    for (TextLineReader::Line kind; (kind = reader.next(line)) != TextLineReader::Line::End;) {
        if (stopped && stopped())
            return DbError(DbError::Kind::NotOpen, 0, QStringLiteral("the import was stopped"));
        const std::optional<QString> text = kind == TextLineReader::Line::Text
                                                ? importedText(line, std::exchange(first, false))
                                                : std::nullopt;
        // This also clears `first` for a line that is not text, so a mark on the second line is
        // never cut.
        first = false;
        if (!text) {
            ++counts.skipped;
            continue;
        }
        // A line that is blank after trimming counts neither as added nor as skipped.
        if (text->isEmpty())
            continue;
        // The first failure of `store` ends the import with its error, and the counts so far are
        // not returned.
        if (DbStatus st = store(*text); !st)
            return st.error();
        ++counts.added;
    }
    counts.readFailed = reader.failed();
    counts.readError = reader.error();
    return counts;
}

QString importReport(const ImportCounts &counts)
{
    if (!counts.readFailed && counts.skipped == 0)
        return {};
    QStringList told;
    if (counts.readFailed)
        told << Text::get(u"App.kImport_not_read_to_end").arg(counts.readError);
    // Once there is anything to report, the added count is always part of it, even when it is
    // zero.
    told << Text::count(u"App.kText_import_added", counts.added);
    if (counts.skipped > 0)
        told << Text::count(u"App.kText_import_skipped", counts.skipped);
    return told.join(QLatin1Char(' '));
}

QByteArray exportText(const QStringList &texts)
{
    QByteArray out;
    for (const QString &text : texts)
        out += text.toUtf8() + '\n';
    return out;
}

QString charactersLeft(const QString &text)
{
    // The result can go below zero. A text of 150 characters gives "-10".
    return QString::number(140 - TextCharacters::count(text));
}

FeedAddress checkFeedAddress(const QString &address)
{
    const QString typed = address.trimmed();
    if (typed.isEmpty() || typed.compare(u"http://", Qt::CaseInsensitive) == 0)
        return FeedAddress::Nothing;
    static const QRegularExpression schemePart(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    // Without a scheme, the capture is empty, so "example.com" is NotWeb.
    const QString scheme = schemePart.match(typed).captured(1).toLower();
    if (scheme != u"http" && scheme != u"https")
        return FeedAddress::NotWeb;
    // Tolerant: a blank, "|", "{", "}" or "^" in the path or query is encoded
    // when the feed is fetched, so it does not make the address wrong.
    const QUrl url(typed, QUrl::TolerantMode);
    return url.isValid() && !url.host().isEmpty() ? FeedAddress::Feed : FeedAddress::Malformed;
}

QString feedAddressMessage(FeedAddress check)
{
    switch (check) {
    case FeedAddress::NotWeb:
        return QStringLiteral("App.kFeed_address_refused");
    case FeedAddress::Malformed:
        return QStringLiteral("App.kFeed_address_malformed");
    case FeedAddress::Nothing:
    case FeedAddress::Feed:
        break;
    }
    // Nothing and Feed have no message and give an empty key.
    return {};
}

CleanedName cleanUserName(const QString &typed)
{
    CleanedName out;
    // Every "@" is removed before trimming, so " @@bob " gives "bob".
    out.text = QString(typed).remove(u'@').trimmed();
    out.valid = ScreenName::isPrefix(out.text);
    return out;
}

} // namespace Content
