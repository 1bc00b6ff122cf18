#include "worker/accountrename.h"

#include "account/accountdb.h"
#include "account/overviewrow.h"
#include "store/datafolder.h"
#include "store/globaldb.h"
#include "worker/accounthandover.h"
#include "worker/userthread.h"

#include "platform/database.h"
#include "platform/transaction.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Flushes a file's (or a folder's) contents to the disk.
bool syncFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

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
                                            const QStringList &otherLogins, const QStringList &beingRemoved)
{
    const QString login = cleaned(typed);
    if (login.isEmpty())
        return Outcome::Blank;
    if (GlobalDb::isReservedLogin(login))
        return Outcome::Reserved;
    if (!GlobalDb::isValidLogin(login))
        return Outcome::NotAScreenName;
    for (const QString &other : otherLogins)
        if (other.compare(oldLogin, Qt::CaseInsensitive) != 0 &&
            other.compare(login, Qt::CaseInsensitive) == 0)
            return Outcome::Taken;
    if (login.compare(oldLogin, Qt::CaseInsensitive) != 0 &&
        beingRemoved.contains(login, Qt::CaseInsensitive))
        return Outcome::BeingRemoved;
    const QString to = AccountDb::filePath(login);
    if (to != AccountDb::filePath(oldLogin) && QFileInfo::exists(to))
        return Outcome::FileExists;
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
    if (!QFileInfo::exists(from))
        return Copy::SourceMissing;
    // The backup reads the file as its connections see it, the write-ahead
    // log included, so nothing still in the log is missed.
    const QByteArray key = DataFolder::encryptionKey();
    Database source;
    source.forbidGuiThread(); // account files, as every connection to one
    if (!source.open(from, key, Database::OpenMode::OpenExisting))
        return Copy::Failed;

    // The copy is made under a name of its own (owner-only from the start)
    // and only takes the new name once it is complete and on disk.
    QTemporaryFile temp(DataFolder::path() + QStringLiteral("/rename-XXXXXX.tmp"));
    if (!temp.open())
        return Copy::Failed;
    temp.close();
    {
        Database target;
        target.forbidGuiThread();
        if (!target.open(temp.fileName(), key) || !source.backupTo(target))
            return Copy::Failed;
    }
    source.close();
    if (!syncFile(temp.fileName()))
        return Copy::Failed;
    // QFile::rename never replaces an existing file: a file that appeared
    // meanwhile is kept and the temporary one goes.
    if (!QFile::rename(temp.fileName(), to))
        return QFileInfo::exists(to) ? Copy::TargetExists : Copy::Failed;
    temp.setAutoRemove(false);
    (void)syncFile(DataFolder::path()); // the new name itself
    return Copy::Copied;
}

AccountRename::Result AccountRename::begin(const QString &oldLogin, const QString &typed,
                                           const Services &services, Pending &pending)
{
    Result result;
    result.newLogin = cleaned(typed);
    result.outcome = check(oldLogin, typed, otherLogins(oldLogin, services),
                           services.beingRemoved ? services.beingRemoved() : QStringList());
    if (result.outcome != Outcome::Renamed)
        return result;
    pending = {oldLogin, result.newLogin, nullptr};
    if (services.threads)
        pending.old = services.threads->take(oldLogin);
    if (pending.old)
        pending.old->requestStop();
    if (services.overview)
        services.overview->removeLogin(oldLogin);
    return result;
}

AccountRename::Copy AccountRename::stopAndCopy(const Pending &pending)
{
    Copy copy = Copy::Failed;
    AccountHandOver::run(AccountDb::filePath(pending.oldLogin), pending.old,
                         [&] { copy = copyDatabase(pending.oldLogin, pending.newLogin); });
    return copy;
}

AccountRename::Result AccountRename::finish(const Pending &pending, Copy copy, const Services &services)
{
    Result result;
    result.newLogin = pending.newLogin;
    result.copy = copy;
    const auto keepOld = [&](Outcome outcome) {
        result.outcome = outcome;
        if (services.createuser)
            result.worker = services.createuser(pending.oldLogin);
        return result;
    };
    if (copy == Copy::Failed)
        return keepOld(Outcome::CopyFailed);
    if (copy == Copy::TargetExists)
        return keepOld(Outcome::FileExists);

    if (services.db && services.db->isOpen()) {
        // The account's row and its queued follows, unfollows and blocks
        // move together or not at all.
        Database &db = services.db->connection();
        DbStatus st;
        {
            Transaction tx(db);
            st = tx.status();
            if (st)
                st = services.db->renameAccount(pending.oldLogin, pending.newLogin);
            if (st && db.changes() == 0)
                st = DbError(DbError::Kind::Usage, 0, QStringLiteral("the account has no row"));
            if (st)
                st = services.db->renameQueued(pending.oldLogin, pending.newLogin);
            if (st)
                st = tx.commit();
        }
        if (!st) {
            if (copy == Copy::Copied)
                QFile::remove(AccountDb::filePath(pending.newLogin));
            return keepOld(Outcome::NotRecorded);
        }
    }
    result.outcome = Outcome::Renamed;
    if (services.createuser)
        result.worker = services.createuser(pending.newLogin);
    return result;
}

AccountRename::Result AccountRename::rename(const QString &oldLogin, const QString &typed,
                                            const Services &services)
{
    Pending pending;
    const Result begun = begin(oldLogin, typed, services, pending);
    if (begun.outcome != Outcome::Renamed)
        return begun;
    return finish(pending, stopAndCopy(pending), services);
}
