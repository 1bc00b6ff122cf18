#include "account/proxies.h"

#include "csv/textlines.h"
#include "platform/transaction.h"

#include <QBuffer>
#include <QStringList>

namespace Proxies {

namespace {
SqlValue credential(const ProxyEntry &entry, const QString &value)
{
    return entry.withCredentials ? SqlValue(value) : SqlValue(nullptr);
}

DbStatus insert(Database &db, const ProxyEntry &e)
{
    return db.exec(QStringLiteral("insert into proxies (proxy, port, user, pass) values (?, ?, ?, ?)"),
                   {e.proxy, e.port, credential(e, e.user), credential(e, e.pass)});
}
} // namespace

namespace {

std::optional<QList<ProxyEntry>> rows(SqlStatement st, DbError *error)
{
    QList<ProxyEntry> out;
    while (st.next())
        out.append(
            ProxyEntry{st.text(0), st.text(1), st.text(2), st.text(3), !(st.isNull(2) && st.isNull(3))});
    if (st.failed()) {
        if (error)
            *error = st.error();
        return std::nullopt;
    }
    return out;
}

} // namespace

std::optional<QList<ProxyEntry>> list(Database &db, DbError *error)
{
    return rows(db.query(QStringLiteral("select proxy, port, user, pass from proxies order by rowid")),
                error);
}

std::optional<QList<ProxyEntry>> inRandomOrder(Database &db, DbError *error)
{
    return rows(db.query(QStringLiteral("select proxy,port,user,pass from proxies order by random()")),
                error);
}

DbStatus add(Database &db, const ProxyEntry &entry)
{
    return insert(db, entry);
}

DbStatus addAll(Database &db, const QList<ProxyEntry> &entries)
{
    Transaction tx(db);
    if (!tx.ok())
        return tx.status();
    for (const ProxyEntry &e : entries)
        if (const DbStatus st = insert(db, e); !st)
            return st; // rolled back
    return tx.commit();
}

DbStatus clear(Database &db)
{
    return db.exec(QStringLiteral("delete from proxies"));
}

} // namespace Proxies

namespace ProxyListFile {

std::optional<ProxyEntry> parseLine(const QString &line)
{
    QStringList fields = line.split(QLatin1Char(':'));
    for (QString &f : fields)
        f = f.trimmed();
    if (fields.size() == 2)
        return ProxyEntry{fields[0], fields[1], QString(), QString(), false};
    if (fields.size() == 4)
        return ProxyEntry{fields[0], fields[1], fields[2], fields[3], true};
    return std::nullopt;
}

QList<ProxyEntry> parse(QIODevice &file, QString *readError)
{
    QList<ProxyEntry> out;
    TextLineReader reader(file, kMaxLineBytes);
    QByteArray line;
    for (TextLineReader::Line kind; (kind = reader.next(line)) != TextLineReader::Line::End;) {
        if (kind != TextLineReader::Line::Text)
            continue;
        if (std::optional<ProxyEntry> entry = parseLine(QString::fromUtf8(line)))
            out.append(*entry);
    }
    // Part of a list is not the list: nothing is taken from a damaged file.
    if (reader.failed()) {
        out.clear();
        if (readError)
            *readError = reader.error();
    }
    return out;
}

QList<ProxyEntry> parse(const QByteArray &contents)
{
    QBuffer buffer;
    buffer.setData(contents);
    buffer.open(QIODevice::ReadOnly);
    return parse(buffer);
}

QString formatLine(const ProxyEntry &e)
{
    const QString hostPort = e.proxy + QLatin1Char(':') + e.port;
    if (e.user.trimmed().isEmpty())
        return hostPort;
    return hostPort + QLatin1Char(':') + e.user + QLatin1Char(':') + e.pass;
}

bool fits(const ProxyEntry &e)
{
    const auto plain = [](const QString &field) {
        return !field.contains(QLatin1Char(':')) && !field.contains(QLatin1Char('\n')) &&
               !field.contains(QLatin1Char('\r'));
    };
    const bool credentials = !e.user.trimmed().isEmpty();
    return plain(e.proxy) && plain(e.port) && (!credentials || (plain(e.user) && plain(e.pass)));
}

QByteArray format(const QList<ProxyEntry> &entries, int *left)
{
    QByteArray out;
    int unfit = 0;
    for (const ProxyEntry &e : entries) {
        if (!fits(e)) {
            ++unfit;
            continue;
        }
        out += formatLine(e).toUtf8() + '\n';
    }
    if (left)
        *left = unfit;
    return out;
}

} // namespace ProxyListFile
