#include "worker/manageaccounts.h"

#include "account/accountdb.h"
#include "account/accountreset.h"
#include "account/overviewrow.h"
#include "store/globaldb.h"
#include "worker/userthread.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>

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

AddResult addUser(const QString &typed, const Services &services)
{
    AddResult result;
    result.login = LoginEntry::cleaned(typed);
    result.verdict = LoginEntry::check(result.login, listedLogins(services));
    if (result.verdict != LoginEntry::Verdict::Ok)
        return result;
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
// Turns the account off, then runs `statements` on a connection of its own.
template <typename Statements> ResetResult afterTurningOff(userthread &worker, Statements statements)
{
    worker.actions().DisableAcct();
    ResetResult result;
    Database db;
    result.status = AccountDb::openConnection(db, worker.login());
    if (result.status)
        result.status = statements(db, result);
    return result;
}
} // namespace

ResetResult resetUserData(userthread &worker)
{
    return afterTurningOff(worker, [&worker](Database &db, ResetResult &result) {
        DbStatus st = AccountReset::resetUserData(db, &result.failedTable);
        if (st)
            for (const QString &key : AccountReset::automationSwitches())
                worker.settings.setCached(key, QString());
        return st;
    });
}

ResetResult resetOAuth(userthread &worker)
{
    return afterTurningOff(worker, [&worker](Database &db, ResetResult &) {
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

AccountRemoval::AccountRemoval(QObject *parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setInterval(50);
    connect(m_timer, &QTimer::timeout, this, &AccountRemoval::poll);
}

AccountRemoval::~AccountRemoval() = default;

void AccountRemoval::add(std::unique_ptr<ManageAccounts::Removal> removal)
{
    if (!removal)
        return;
    m_removals.push_back(std::move(removal));
    if (!m_timer->isActive())
        m_timer->start();
    // A worker that never ran is done at once (on the next turn of the loop).
    QTimer::singleShot(0, this, &AccountRemoval::poll);
}

QStringList AccountRemoval::pending() const
{
    QStringList out;
    for (const auto &r : m_removals)
        out.append(r->login);
    return out;
}

void AccountRemoval::poll()
{
    std::vector<std::unique_ptr<ManageAccounts::Removal>> done;
    for (auto it = m_removals.begin(); it != m_removals.end();) {
        if (ManageAccounts::workerEnded(**it)) {
            done.push_back(std::move(*it));
            it = m_removals.erase(it);
        } else {
            ++it;
        }
    }
    if (m_removals.empty())
        m_timer->stop();
    for (auto &removal : done) {
        // Joins the ended thread (it returns at once) before its file goes.
        if (removal->worker)
            removal->worker->close();
        emit finished(removal->login, ManageAccounts::deleteDatabase(*removal));
    }
}
