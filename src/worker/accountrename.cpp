#include "worker/accountrename.h"

#include "account/accountdb.h"
#include "account/overviewrow.h"
#include "store/datafolder.h"
#include "store/globaldb.h"
#include "worker/userthread.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

QString AccountRename::cleaned(const QString &typed)
{
    return typed.trimmed();
}

QString AccountRename::withoutFirstAt(const QString &text)
{
    QString out = text;
    const qsizetype at = out.indexOf(u'@');
    if (at >= 0)
        out.remove(at, 1);
    return out;
}

AccountRename::Outcome AccountRename::check(const QString &oldLogin, const QString &typed,
                                            const QStringList &otherLogins)
{
    const QString login = cleaned(typed);
    if (login.isEmpty())
        return Outcome::Blank;
    if (!GlobalDb::isValidLogin(login))
        return Outcome::NotAScreenName;
    for (const QString &other : otherLogins)
        if (other.compare(oldLogin, Qt::CaseInsensitive) != 0 &&
            other.compare(login, Qt::CaseInsensitive) == 0)
            return Outcome::Taken;
    return Outcome::Renamed;
}

QStringList AccountRename::otherLogins(const QString &oldLogin, const Services &services)
{
    QStringList logins;
    if (services.threads)
        for (const auto &w : services.threads->all())
            logins.append(w->login());
    if (services.db && services.db->isOpen())
        logins += services.db->accounts();
    QStringList others;
    for (const QString &l : std::as_const(logins))
        if (l.compare(oldLogin, Qt::CaseInsensitive) != 0)
            others.append(l);
    return others;
}

AccountRename::Copy AccountRename::copyDatabase(const QString &oldLogin, const QString &newLogin)
{
    const QString from = AccountDb::filePath(oldLogin);
    const QString to = AccountDb::filePath(newLogin);
    if (from.isEmpty() || to.isEmpty())
        return Copy::Failed;
    if (from == to)
        return Copy::SameFile;
    if (QFileInfo::exists(to))
        return Copy::TargetExists;
    QFile source(from);
    if (!source.exists())
        return Copy::SourceMissing;
    // The file runs with a write-ahead log: what is still in the log is
    // written back first, or the copy would miss it.
    if (!AccountDb::checkpoint(oldLogin))
        return Copy::Failed;
    if (!source.open(QIODevice::ReadOnly))
        return Copy::Failed;

    QTemporaryFile temp(DataFolder::path() + QStringLiteral("/rename-XXXXXX.tmp"));
    if (!temp.open())
        return Copy::Failed;
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
            return Copy::Failed;
        if (temp.write(chunk) != chunk.size())
            return Copy::Failed;
    }
    if (!temp.flush())
        return Copy::Failed;
    temp.close();
    // QFile::rename never replaces an existing file: a file that appeared
    // meanwhile is kept and the temporary one goes.
    if (!QFile::rename(temp.fileName(), to))
        return QFileInfo::exists(to) ? Copy::TargetExists : Copy::Failed;
    temp.setAutoRemove(false);
    return Copy::Copied;
}

AccountRename::Result AccountRename::rename(const QString &oldLogin, const QString &typed,
                                            const Services &services)
{
    Result result;
    result.newLogin = cleaned(typed);
    result.outcome = check(oldLogin, typed, otherLogins(oldLogin, services));
    if (result.outcome != Outcome::Renamed)
        return result;

    // The worker ends before its file is copied: close() stops the thread,
    // waits for it and closes its database.
    if (services.threads)
        if (const std::shared_ptr<userthread> old = services.threads->take(oldLogin))
            old->close();
    if (services.overview)
        services.overview->removeLogin(oldLogin);

    result.copy = copyDatabase(oldLogin, result.newLogin);
    if (result.copy == Copy::Failed) {
        result.outcome = Outcome::CopyFailed;
        if (services.createuser)
            result.worker = services.createuser(oldLogin);
        return result;
    }

    if (services.db && services.db->isOpen()) {
        (void)services.db->renameAccount(oldLogin, result.newLogin);
        // The account's queued follows, unfollows and blocks go with it.
        (void)services.db->renameQueued(oldLogin, result.newLogin);
    }
    if (services.createuser)
        result.worker = services.createuser(result.newLogin);
    return result;
}
