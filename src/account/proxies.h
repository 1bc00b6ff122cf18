#pragma once
#include "platform/database.h"

#include <QByteArray>

class QIODevice;
#include <QList>
#include <QString>

#include <optional>

// One proxy of an account's proxy list. A proxy read from a two-field line of
// a proxy list file has no credentials (its user and pass are stored NULL).
struct ProxyEntry
{
    QString proxy; // host name or address, as entered
    QString port;  // as entered (text)
    QString user;
    QString pass;
    bool withCredentials = true;
    bool operator==(const ProxyEntry &) const = default;
};

// The `proxies` table of an account database: every statement on it. Values
// are bound; rows keep their insertion order and may repeat.
//
// Thread: the connection's thread.
namespace Proxies {

// Every row in insertion order (NULL reads as the empty text); nullopt on a
// database error, which `error` receives.
std::optional<QList<ProxyEntry>> list(Database &db, DbError *error = nullptr);
// The same in random order (the order in which the worker tries them).
std::optional<QList<ProxyEntry>> inRandomOrder(Database &db, DbError *error = nullptr);
// Adds one row.
DbStatus add(Database &db, const ProxyEntry &entry);
// Adds the rows in one transaction: all or none.
DbStatus addAll(Database &db, const QList<ProxyEntry> &entries);
// Deletes every row.
DbStatus clear(Database &db);

} // namespace Proxies

// The proxy list file: plain UTF-8 text, one proxy per line, either
// host ":" port or host ":" port ":" user ":" password, each field trimmed.
// There is no quoting: no field can hold ":", but a host that is an IPv6
// address is written in brackets ("[::1]:8080") and read without them (a
// line that begins with "[" and an IPv6 address up to its "]"). Any other
// line (empty, one field, three, five or more, or longer than kMaxLineBytes)
// is skipped on reading. Lines end with "\n" when written; "\n", "\r\n" and
// "\r" are read.
namespace ProxyListFile {

// The longest line read, in bytes: far above any host, port, user and
// password; a file of any size on one line costs no more than that.
constexpr qsizetype kMaxLineBytes = 4096;

// The proxy of one line, or nullopt for a line of another form.
std::optional<ProxyEntry> parseLine(const QString &line);
// The proxies of a file (open for reading), in order, other lines skipped;
// the file is read line by line. A read that fails part-way gives no
// proxies and the device's reason in `readError` (when given).
QList<ProxyEntry> parse(QIODevice &file, QString *readError = nullptr);
// The same for a file's contents in memory.
QList<ProxyEntry> parse(const QByteArray &contents);
// The line of one proxy: the two-field form when its user, trimmed, is empty
// (the password is then not written), else the four-field form.
QString formatLine(const ProxyEntry &entry);
// Whether the line of a proxy reads back as that proxy: none of the fields
// it writes holds ":" or a line break, but for a host that is an IPv6
// address (in brackets or not; it reads back without them).
bool fits(const ProxyEntry &entry);
// The whole file: the lines of the proxies that fit, in order, so that every
// line written is read back; `left` (when given) gets how many did not fit.
QByteArray format(const QList<ProxyEntry> &entries, int *left = nullptr);

} // namespace ProxyListFile
