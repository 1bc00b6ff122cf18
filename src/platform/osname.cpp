/*
 * Finds the distribution's pretty name in an os-release file and builds the report's system line
 * from it and the kernel release. The parser takes the first PRETTY_NAME line, strips matching
 * quotes and, inside double quotes only, undoes backslash escapes.
 */
#include "platform/osname.h"

#include <QFile>
#include <QSysInfo>

#include <cstring>

namespace OsName {

QString prettyNameFromOsRelease(const QByteArray &osRelease)
{
    for (const QByteArray &rawLine : osRelease.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (!line.startsWith("PRETTY_NAME="))
            continue;
        QByteArray value = line.mid(int(strlen("PRETTY_NAME=")));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            const bool doubleQuoted = value.front() == '"';
            value = value.mid(1, value.size() - 2);
            if (doubleQuoted) {
                // Shell-style escapes inside double quotes.
                QByteArray plain;
                for (qsizetype i = 0; i < value.size(); ++i) {
                    if (value[i] == '\\' && i + 1 < value.size() &&
                        QByteArray("\"\\$`").contains(value[i + 1]))
                        ++i;
                    plain += value[i];
                }
                value = plain;
            }
        }
        // The first PRETTY_NAME line wins even when its value is empty.
        return QString::fromUtf8(value).trimmed();
    }
    return {};
}

QString getos()
{
#if defined(Q_OS_LINUX)
    QString name;
    for (const char *path : {"/etc/os-release", "/usr/lib/os-release"}) {
        QFile f(QString::fromLatin1(path));
        if (f.open(QIODevice::ReadOnly)) {
            name = prettyNameFromOsRelease(f.readAll());
            if (!name.isEmpty())
                break;
        }
    }
    if (name.isEmpty())
        name = QStringLiteral("Linux");
    return name + u' ' + QSysInfo::kernelVersion();
#else
    return QSysInfo::prettyProductName();
#endif
}

} // namespace OsName
