#include "worker/accountrename.h"

#include "account/accountdb.h"
#include "account/overviewrow.h"
#include "store/datafolder.h"
#include "store/globaldb.h"
#include "worker/accounthandover.h"
#include "worker/manageaccounts.h"
#include "worker/userthread.h"

#include "platform/database.h"
#include "platform/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The name a copy is made under until it is complete; QTemporaryFile puts six
// letters in place of the X's.
const QLatin1String kCopyTemplate("rename-XXXXXX.tmp");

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

// Renames the account's row and its queued follows, unfollows and blocks in
// the global database at `path`, on a connection of this thread's own: both
// or neither.
DbStatus record(const QString &path, const QString &oldLogin, const QString &newLogin)
{
    GlobalDb db;
    if (DbStatus st = db.connect(path, DataFolder::encryptionKey()); !st)
        return st;
    Transaction tx(db.connection());
    DbStatus st = tx.status();
    if (st)
        st = db.renameAccount(oldLogin, newLogin);
    if (st && db.connection().changes() == 0)
        st = DbError(DbError::Kind::Usage, 0, QStringLiteral("the account has no row"));
    if (st)
        st = db.renameQueued(oldLogin, newLogin);
    if (st)
        st = tx.commit();
    return st;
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
    QTemporaryFile temp(DataFolder::path() + QLatin1Char('/') + kCopyTemplate);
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
    pending = {oldLogin, result.newLogin, nullptr, QString()};
    if (services.db && services.db->isOpen())
        pending.globalDb = services.db->connection().path();
    if (services.threads)
        pending.old = services.threads->take(oldLogin);
    if (pending.old)
        pending.old->requestStop();
    if (services.overview)
        services.overview->removeLogin(oldLogin);
    return result;
}

AccountRename::Moved AccountRename::move(const Pending &pending)
{
    Moved moved;
    const QString from = AccountDb::filePath(pending.oldLogin);
    AccountHandOver::run(from, pending.old, [&] {
        moved.copy = copyDatabase(pending.oldLogin, pending.newLogin);
        if (moved.copy == Copy::Failed) {
            moved.outcome = Outcome::CopyFailed;
            return;
        }
        if (moved.copy == Copy::TargetExists) {
            moved.outcome = Outcome::FileExists;
            return;
        }
        if (!pending.globalDb.isEmpty()) {
            if (const DbStatus st = record(pending.globalDb, pending.oldLogin, pending.newLogin); !st) {
                qWarning("Plumora: the rename of %s was not recorded: %s", qPrintable(pending.oldLogin),
                         qPrintable(st.error().message()));
                if (moved.copy == Copy::Copied)
                    (void)ManageAccounts::deleteFile(AccountDb::filePath(pending.newLogin));
                moved.outcome = Outcome::NotRecorded;
                return;
            }
        }
        moved.outcome = Outcome::Renamed;
        // Recorded: no listed account owns the old file any more. (With one
        // file for both logins it is the account's own.)
        if (moved.copy == Copy::Copied &&
            ManageAccounts::deleteFile(from) == ManageAccounts::DeleteOutcome::Failed)
            qWarning("Plumora: the old database file of %s could not be deleted",
                     qPrintable(pending.oldLogin));
    });
    return moved;
}

AccountRename::Result AccountRename::finish(const Pending &pending, const Moved &moved,
                                            const Services &services)
{
    Result result;
    result.outcome = moved.outcome;
    result.newLogin = pending.newLogin;
    result.copy = moved.copy;
    // Nothing new starts while the program ends: the next start opens the
    // login the accounts table names.
    if (services.quitting && services.quitting())
        return result;
    if (services.createuser)
        result.worker =
            services.createuser(moved.outcome == Outcome::Renamed ? pending.newLogin : pending.oldLogin);
    return result;
}

namespace {
// A copy's name as QTemporaryFile makes it from kCopyTemplate (six letters or
// digits in place of the X's), or that of one of its journal files.
bool isLeftover(QStringView name)
{
    const QLatin1String templ = kCopyTemplate;
    const qsizetype random = templ.indexOf(QLatin1String("XXXXXX"));
    const QLatin1String before = templ.left(random), after = templ.mid(random + 6);
    if (!name.startsWith(before) || name.size() < templ.size())
        return false;
    for (const QChar c : name.mid(random, 6))
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    QStringView rest = name.mid(random + 6);
    if (!rest.startsWith(after))
        return false;
    rest = rest.mid(after.size());
    return rest.isEmpty() || rest == u"-journal" || rest == u"-wal" || rest == u"-shm";
}
} // namespace

int AccountRename::removeLeftovers()
{
    const QString folder = DataFolder::path();
    if (folder.isEmpty())
        return 0;
    int removed = 0;
    // Plain files directly in the folder only: a link or a folder of such a
    // name is not ours.
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks))
        if (isLeftover(name) && QFile::remove(DataFolder::filePath(name)))
            ++removed;
    return removed;
}

AccountRename::Result AccountRename::rename(const QString &oldLogin, const QString &typed,
                                            const Services &services)
{
    Pending pending;
    const Result begun = begin(oldLogin, typed, services, pending);
    if (begun.outcome != Outcome::Renamed)
        return begun;
    return finish(pending, move(pending), services);
}
