/*
 * Stores an account's proxies in the `proxies` table and converts them to and from the lines of a
 * proxy list file. Every read goes through one helper that turns statement rows into ProxyEntry
 * values and turns a statement failure into nullopt plus the error. Every write goes through one
 * insert that binds NULL credentials for an entry without them, so a row read back keeps its
 * withCredentials flag. On the file side, IPv6 hosts are bracketed when written and unbracketed
 * when read, and entries that would not read back the same are left out of the text.
 */
#include "account/proxies.h"

#include "csv/textlines.h"
#include "platform/ipaddress.h"
#include "platform/transaction.h"

#include <QBuffer>
#include <QStringList>

namespace Proxies {

namespace {
SqlValue credential(const ProxyEntry &entry, const QString &value)
{
    // An entry without credentials binds SqlValue(nullptr) for both user and pass; rows() reads
    // exactly that pair of NULLs back as withCredentials false.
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
    // Credentials count as present unless both user and pass are NULL, so a row where only one of
    // them is NULL still reads as having credentials.
    while (st.next())
        out.append(
            ProxyEntry{st.text(0), st.text(1), st.text(2), st.text(3), !(st.isNull(2) && st.isNull(3))});
    // Rows already read are dropped on a failure: the caller gets nullopt and never a partial
    // list.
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
    // All inserts share this transaction, so an empty list just commits nothing. The first failing
    // insert stops the loop, and its status is returned without a commit.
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

namespace {

// The IPv6 address that `host` is, in brackets or not, without them; "" when
// it is none.
QString ipv6Address(QString host)
{
    host = host.trimmed();
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2).trimmed();
    return isIPv6Address(host) ? host : QString();
}

} // namespace

std::optional<ProxyEntry> parseLine(const QString &line)
{
    QStringList fields;
    // A bracketed IPv6 address is the host; the ":" after its "]" begins the port.
    const QString trimmed = line.trimmed();
    // close stays -1 when the line does not start with "[" or has no "]". Since "[" sits at 0, a
    // "]" that is found always lies past it.
    const qsizetype close = trimmed.startsWith(u'[') ? trimmed.indexOf(u']') : -1;
    // Example: "[::1]:8080:u:p" gives close 4 and host "::1", and ":8080:u:p" becomes three
    // fields, or four with the host prepended. A bracketed text that is not IPv6, such as
    // "[abc]:80", falls to the plain split and keeps its brackets in the host.
    if (const QString host = close > 0 ? ipv6Address(trimmed.left(close + 1)) : QString(); !host.isEmpty()) {
        const QString rest = trimmed.mid(close + 1).trimmed();
        // Nothing after the "]", or anything other than ":", rejects the line.
        if (!rest.startsWith(u':'))
            return std::nullopt;
        fields = rest.mid(1).split(QLatin1Char(':'));
        fields.prepend(host);
    } else {
        fields = line.split(QLatin1Char(':'));
    }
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
    // Only Text lines are parsed; every other kind the reader reports is passed over, and lines
    // that parseLine rejects are dropped without notice.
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
    // The contents go through the same line reader from memory; no read error is asked for.
    buffer.open(QIODevice::ReadOnly);
    return parse(buffer);
}

QString formatLine(const ProxyEntry &e)
{
    const QString ipv6 = ipv6Address(e.proxy);
    // Example: proxy "::1" or "[::1]" with port "80" gives "[::1]:80"; a host name or IPv4 address
    // is written unchanged.
    const QString host = ipv6.isEmpty() ? e.proxy : u'[' + ipv6 + u']';
    const QString hostPort = host + QLatin1Char(':') + e.port;
    // Only the user text decides whether credentials are written, not withCredentials. A user made
    // of blanks drops both user and password.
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
    // A host may hold ":" only when it is an IPv6 address, since formatLine brackets it. The
    // password is checked only when it would be written.
    return (plain(e.proxy) || !ipv6Address(e.proxy).isEmpty()) && plain(e.port) &&
           (!credentials || (plain(e.user) && plain(e.pass)));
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
        // Each kept line ends with "\n"; a skipped entry leaves no blank line behind.
        out += formatLine(e).toUtf8() + '\n';
    }
    if (left)
        *left = unfit;
    return out;
}

} // namespace ProxyListFile
