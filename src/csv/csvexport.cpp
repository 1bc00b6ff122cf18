#include "csv/csvexport.h"

#include <QDir>
#include <QSaveFile>

namespace {

// The fields whose line breaks become blanks: display name, location,
// description and last tweet.
constexpr std::array<bool, UserRecord::columnCount> kReplaceLineBreaks{
    false, false, true,  false, false, false, false, true, true,
    false, false, false, false, false, false, true,  false};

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
    if (replaceLineBreaks) {
        value.replace(QLatin1String("\r\n"), QLatin1String(" "));
        value.replace(u'\r', u' ');
        value.replace(u'\n', u' ');
    }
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
        line += csvEncodeField(*values[i], kReplaceLineBreaks[i]);
    }
    return line;
}

bool writeUserListCsv(QIODevice &out, const QList<UserRecord> &records)
{
    if (out.write(userListCsvHeader().toUtf8() + '\n') < 0)
        return false;
    for (const UserRecord &record : records) {
        if (out.write(userListCsvLine(record).toUtf8() + '\n') < 0)
            return false;
    }
    return true;
}

QString suggestedExportFileName(const QString &listName, const QDate &today)
{
    return listName + u' ' + today.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1String(".csv");
}

bool csvexport(const QString &path, const QList<UserRecord> &records, QString *error)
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
    if (!writeUserListCsv(file, records))
        return fail(file.errorString());
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
