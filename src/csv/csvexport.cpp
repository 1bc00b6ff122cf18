#include "csv/csvexport.h"

#include <QDir>
#include <QSaveFile>

namespace {

// The fields whose line breaks become blanks: display name, location,
// description and last tweet.
constexpr std::array<bool, UserRecord::columnCount> kReplaceLineBreaks{
    false, false, true,  false, false, false, false, true, true,
    false, false, false, false, false, false, true,  false};

QString lineBreaksToBlanks(QString value)
{
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value;
}

// A value that a spreadsheet would take for a formula, with an apostrophe in
// front; any other value as it stands. Spreadsheets skip tabs and carriage
// returns in front of a formula, so those do not hide one.
QString asText(const QString &value)
{
    qsizetype i = 0;
    while (i < value.size() && (value[i] == u'\t' || value[i] == u'\r'))
        ++i;
    if (i == value.size())
        return value;
    const QChar first = value[i];
    if (first == u'=' || first == u'+' || first == u'-' || first == u'@')
        return u'\'' + value;
    return value;
}

} // namespace

QString userListCsvHeader()
{
    QString header;
    for (const char *column : UserRecord::columnNames) {
        if (!header.isEmpty())
            header += u',';
        header += QLatin1String(column);
    }
    return header;
}

QString csvEncodeField(QString value, bool replaceLineBreaks)
{
    if (replaceLineBreaks)
        value = lineBreaksToBlanks(std::move(value));
    // A line feed is quoted too: unquoted, it would end the record when the
    // file is read back.
    const bool quote = value.contains(u'"') || value.contains(u',') || value.contains(u'\r') ||
                       value.contains(u'\n') || value.startsWith(u' ') || value.endsWith(u' ');
    if (!quote)
        return value;
    value.replace(QLatin1String("\""), QLatin1String("\"\""));
    return u'"' + value + u'"';
}

QString userListCsvLine(const UserRecord &record)
{
    QString line;
    const auto values = record.columns();
    for (int i = 0; i < UserRecord::columnCount; ++i) {
        if (i > 0)
            line += u',';
        // Line breaks first: a value that begins with one begins with a blank.
        const QString value = kReplaceLineBreaks[i] ? lineBreaksToBlanks(*values[i]) : *values[i];
        line += csvEncodeField(i == 0 ? value : asText(value), false);
    }
    return line;
}

namespace {

bool writeLines(QIODevice &out, qsizetype count, const std::function<UserRecord(qsizetype)> &record)
{
    if (out.write(userListCsvHeader().toUtf8() + '\n') < 0)
        return false;
    for (qsizetype i = 0; i < count; ++i) {
        if (out.write(userListCsvLine(record(i)).toUtf8() + '\n') < 0)
            return false;
    }
    return true;
}

} // namespace

bool writeUserListCsv(QIODevice &out, const QList<UserRecord> &records)
{
    return writeLines(out, records.size(), [&records](qsizetype i) { return records.at(i); });
}

QString suggestedExportFileName(const QString &listName, const QDate &today)
{
    return listName + u' ' + today.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1String(".csv");
}

bool csvexport(const QString &path, const QList<UserRecord> &records, QString *error)
{
    return csvexport(
        path, records.size(), [&records](qsizetype i) { return records.at(i); }, error);
}

bool csvexport(const QString &path, qsizetype count, const std::function<UserRecord(qsizetype index)> &record,
               QString *error)
{
    QSaveFile file(path);
    const auto fail = [&](const QString &reason) {
        file.cancelWriting();
        if (error)
            *error = QDir::toNativeSeparators(path) + QLatin1String(": ") + reason;
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (!writeLines(file, count, record))
        return fail(file.errorString());
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
