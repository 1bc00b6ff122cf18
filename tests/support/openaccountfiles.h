#pragma once

#include "account/accountdb.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

// The links in /proc/self/fd that name the account's file or its journals:
// how many of them this process holds open.
inline int openAccountFiles(const QString &login)
{
    const QString file = AccountDb::filePath(login);
    int n = 0;
    for (const QFileInfo &fd :
         QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files)) {
        const QString target = fd.symLinkTarget();
        if (target == file || target == file + QLatin1String("-wal") ||
            target == file + QLatin1String("-shm"))
            ++n;
    }
    return n;
}
