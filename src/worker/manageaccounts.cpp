#include "worker/manageaccounts.h"

#include "account/accountdb.h"
#include "account/accountreset.h"
#include "account/overviewrow.h"
#include "store/globaldb.h"
#include "text/catalogue.h"
#include "worker/accounthandover.h"
#include "worker/userthread.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace ManageAccounts {

namespace {
// SQLite's companions of a database file: they go with it.
const char *const kJournalSuffixes[] = {"-wal", "-shm", "-journal"};

bool storing(const Services &services)
{
    return services.db && services.db->isOpen();
}
} // namespace

QStringList listedLogins(const Services &services)
{
    QStringList out;
    if (services.threads)
        for (const auto &w : services.threads->all())
            out.append(w->login());
    if (storing(services))
        out.append(services.db->accounts());
    return out;
}

AddResult addUser(const QString &typed, const Services &services, const QStringList &beingRemoved)
{
    AddResult result;
    result.login = LoginEntry::cleaned(typed);
    result.verdict = LoginEntry::check(result.login, listedLogins(services));
    if (result.verdict != LoginEntry::Verdict::Ok)
        return result;
    // A new worker would open the file while the removed account's
    // connections still hold it, and then lose it to the removal.
    if (beingRemoved.contains(result.login, Qt::CaseInsensitive)) {
        result.outcome = AddResult::Outcome::BeingRemoved;
        return result;
    }
    // No listed account owns a file of this login now (one left by a rename
    // or removal that was cut short, or put there by hand). Opened as the new
    // account's, it would give that account another's token, queued tweets
    // and lists: it is set aside under a name no login can take, with its
    // data kept rather than deleted, and the new account starts with a file
    // of its own.
    if (const QString file = AccountDb::filePath(result.login); QFileInfo::exists(file)) {
        const QString aside = setAside(file);
        if (aside.isEmpty()) {
            result.outcome = AddResult::Outcome::NotStored;
            result.error =
                DbError(DbError::Kind::CannotOpen, 0, Text::get(u"App.kStray_file_not_set_aside").arg(file));
            return result;
        }
        qWarning("Plumora: a database file of %s that no account owned was set aside as %s",
                 qPrintable(result.login), qPrintable(aside));
    }
    // Stored first: an account that could not be stored would be gone at the
    // next start without a word.
    if (storing(services)) {
        if (const DbStatus st = services.db->addAccount(result.login); !st) {
            result.outcome = AddResult::Outcome::NotStored;
            result.error = st.error();
            return result;
        }
    }
    result.worker = services.createuser ? services.createuser(result.login) : nullptr;
    if (!result.worker) {
        if (storing(services))
            (void)services.db->removeAccount(result.login);
        result.outcome = AddResult::Outcome::NotStarted;
        return result;
    }
    result.outcome = AddResult::Outcome::Added;
    return result;
}

std::unique_ptr<Removal> beginRemove(const QString &login, const Services &services)
{
    std::shared_ptr<userthread> worker = services.threads ? services.threads->take(login) : nullptr;
    if (!worker)
        return nullptr;
    auto removal = std::make_unique<Removal>();
    removal->login = worker->login();
    removal->worker = worker;
    removal->file = AccountDb::filePath(worker->login());
    // Before its row goes: what it reports from now on reaches no row.
    worker->removed = true;
    worker->requestStop();
    if (services.takeSession)
        removal->session = services.takeSession(removal->login, worker);
    if (services.overview)
        services.overview->removeLogin(removal->login);
    if (storing(services)) {
        // The table keeps the login's letter case; the registry may hold
        // another casing of it.
        for (const QString &listed : services.db->accounts())
            if (listed.compare(removal->login, Qt::CaseInsensitive) == 0)
                if (const DbStatus st = services.db->removeAccount(listed); !st)
                    removal->notStored = st.error();
    }
    return removal;
}

bool workerEnded(const Removal &removal)
{
    if (!removal.worker)
        return true;
    const WorkerThread::State s = removal.worker->state();
    return s == WorkerThread::State::Ended || s == WorkerThread::State::NotStarted;
}

DeleteOutcome deleteDatabase(const Removal &removal)
{
    if (!workerEnded(removal))
        return DeleteOutcome::WorkerAlive;
    // The file the worker opened; the one its login names when it opened none.
    QString file = removal.worker ? removal.worker->databasePath.get() : QString();
    if (file.isEmpty())
        file = removal.file;
    return deleteFile(file);
}

QString setAside(const QString &file)
{
    const QFileInfo info(file);
    // A "-" is in no login, so no account ever opens the file under its new name.
    const QString stem = info.completeBaseName() + QStringLiteral("-set-aside-") +
                         QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside;
    for (int n = 1;; ++n) {
        aside = info.dir().filePath(stem + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) +
                                    QLatin1Char('.') + info.suffix());
        bool free = !QFileInfo::exists(aside);
        for (const char *suffix : kJournalSuffixes)
            free = free && !QFileInfo::exists(aside + QLatin1String(suffix));
        if (free)
            break;
    }
    // The journal files first and the main file last: a journal left under
    // the old name would be read into the new account's file. When one cannot
    // be moved, those moved go back.
    QStringList moved;
    bool ok = true;
    for (const char *suffix : kJournalSuffixes) {
        const QString journal = file + QLatin1String(suffix);
        if (!QFileInfo::exists(journal))
            continue;
        if (!QFile::rename(journal, aside + QLatin1String(suffix))) {
            ok = false;
            break;
        }
        moved.append(QLatin1String(suffix));
    }
    if (ok && QFile::rename(file, aside))
        return aside;
    for (const QString &suffix : std::as_const(moved))
        (void)QFile::rename(aside + suffix, file + suffix);
    return QString();
}

DeleteOutcome deleteFile(const QString &file)
{
    if (file.isEmpty())
        return DeleteOutcome::NoFile;
    QStringList files{file};
    for (const char *suffix : kJournalSuffixes)
        files.append(file + QLatin1String(suffix));
    bool any = false;
    bool failed = false;
    for (const QString &f : files) {
        if (!QFileInfo::exists(f))
            continue;
        any = true;
        if (!QFile::remove(f) && QFileInfo::exists(f))
            failed = true;
    }
    if (failed)
        return DeleteOutcome::Failed;
    return any ? DeleteOutcome::Deleted : DeleteOutcome::NoFile;
}

namespace {
// Turns the account off, then runs `statements` on `db`.
template <typename Statements>
ResetResult afterTurningOff(userthread &worker, Database &db, Statements statements)
{
    worker.actions().DisableAcct();
    ResetResult result;
    result.status = statements(db, result);
    return result;
}
} // namespace

ResetResult resetUserData(userthread &worker, Database &db)
{
    return afterTurningOff(worker, db, [&worker](Database &db, ResetResult &result) {
        DbStatus st = AccountReset::resetUserData(db, &result.failedTable);
        if (st)
            for (const QString &key : AccountReset::automationSwitches())
                worker.settings.setCached(key, QString());
        return st;
    });
}

ResetResult resetOAuth(userthread &worker, Database &db)
{
    return afterTurningOff(worker, db, [&worker](Database &db, ResetResult &) {
        DbStatus st = AccountReset::resetOAuth(db, worker.settings);
        if (st) {
            worker.gOAuth_Access_Token.set(QString());
            worker.gOAuth_Access_Token_Secret.set(QString());
        }
        return st;
    });
}

bool exportUsers(const QString &path, const QStringList &logins, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    for (const QString &login : logins)
        file.write(login.toUtf8() + '\n');
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace ManageAccounts

// ---------------------------------------------------------------- AccountRemoval

struct AccountRemoval::Entry
{
    std::unique_ptr<ManageAccounts::Removal> removal;
    // Set by the last job before its outcome is posted; read after.
    std::shared_ptr<std::atomic<ManageAccounts::DeleteOutcome>> outcome =
        std::make_shared<std::atomic<ManageAccounts::DeleteOutcome>>(ManageAccounts::DeleteOutcome::NoFile);
};

AccountRemoval::AccountRemoval(TaskList &tasks, QObject *parent) : QObject(parent), m_tasks(tasks) {}

AccountRemoval::~AccountRemoval() = default;

void AccountRemoval::add(std::unique_ptr<ManageAccounts::Removal> removal)
{
    if (!removal)
        return;
    auto entry = std::make_shared<Entry>();
    entry->removal = std::move(removal);
    ManageAccounts::Removal &r = *entry->removal;
    if (!r.session)
        r.session = std::make_unique<AccountSession>(r.login, r.worker, m_tasks);
    m_removals.push_back(entry);
    // The file the worker opened; the one its login names when it opened none.
    QString file = r.worker ? r.worker->databasePath.get() : QString();
    if (file.isEmpty())
        file = r.file;
    r.session->end(
        AccountWriteQueue::Before::End,
        DbError(DbError::Kind::NotOpen, 0, Text::get(u"App.kAccount_being_removed").arg(r.login)),
        [worker = r.worker, file, outcome = entry->outcome] {
            AccountHandOver::run(file, worker, [&] { *outcome = ManageAccounts::deleteFile(file); });
            return DbStatus();
        },
        this, [this, raw = entry.get()](const DbStatus &) { complete(raw); });
}

QStringList AccountRemoval::pending() const
{
    QStringList out;
    for (const auto &e : m_removals)
        out.append(e->removal->login);
    return out;
}

bool AccountRemoval::isPending(const QString &login) const
{
    return pending().contains(login, Qt::CaseInsensitive);
}

void AccountRemoval::complete(const Entry *entry)
{
    const auto it = std::find_if(m_removals.begin(), m_removals.end(),
                                 [entry](const std::shared_ptr<Entry> &e) { return e.get() == entry; });
    if (it == m_removals.end())
        return;
    const std::shared_ptr<Entry> done = *it;
    m_removals.erase(it);
    // The session told the jobs it ended before this; it goes now.
    done->removal->session.reset();
    emit finished(done->removal->login, done->outcome->load());
}
