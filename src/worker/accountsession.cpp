#include "worker/accountsession.h"

#include "account/accountdb.h"
#include "platform/task.h"
#include "platform/uibridge.h"
#include "worker/userthread.h"

#include <QFileInfo>
#include <QPointer>

#include <chrono>
#include <thread>
#include <utility>

namespace {

AccountSession::OpenObserver g_openObserver;

struct Opened
{
    bool ok = false;
    QString error;
    bool toldByWorker = false; // the worker's start failed to open the file too, and said so
};

// Runs on the task's thread: once the worker's start is over (it makes the
// file, and two connections must not make one file at once), the account's
// file is made (schema only) when neither the worker has made it nor was it
// there when the open was asked for, then a connection of its own is opened.
// This is the one open of the session that may make the file: a file that
// was there and is gone now was moved or deleted by someone else, and an
// empty one in its place would hide the account's rows (and meet the old
// file's write-ahead log left beside it); the open fails instead.
//
// Writes queued meanwhile are held: a stop (the program ends) gives up the
// opening only when none is, so that they are made; the connection then
// becomes the ordered queue's and runs them here.
Opened openConnection(const QString &login, bool existed, const std::shared_ptr<userthread> &worker,
                      const std::shared_ptr<AccountSettings> &settings, AccountWriteQueue &queue, Task &task)
{
    Opened out;
    while (worker && !worker->startDone) {
        const WorkerThread::State state = worker->state();
        if (state == WorkerThread::State::Ended || state == WorkerThread::State::NotStarted)
            break;
        if (queue.isClosed())
            return out;
        if (!task.sleepMs(20)) {
            if (!queue.busy())
                return out;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    if (g_openObserver)
        g_openObserver(login);
    if (queue.isClosed())
        return out; // the account is gone: its file is not made again
    if (!existed && !QFileInfo::exists(AccountDb::filePath(login))) {
        if (const AccountDb::OpenOutcome made = AccountDb::openUserDB(login); !made.ok()) {
            out.error = made.error.message();
            return out;
        }
    }
    auto db = std::make_unique<Database>();
    if (const DbStatus st = AccountDb::openConnection(*db, login); !st) {
        out.error = st.error().message();
        return out;
    }
    // The pages read settings from the cache only: every stored one is in it
    // from now on (a value the worker cached meanwhile stays).
    if (const DbStatus st = settings->cacheStored(*db); !st) {
        out.error = st.error().message();
        return out;
    }
    if (queue.open(std::move(*db)))
        queue.drain();
    out.ok = true;
    return out;
}

// The same, telling the held writes when it failed. `workerStarting`: the
// worker's start had not ended when the opening was asked for; a failure of
// its open then is this opening's failure too, and the worker tells it.
Opened openSession(const QString &login, bool existed, const std::shared_ptr<userthread> &worker,
                   bool workerStarting, const std::shared_ptr<AccountSettings> &settings,
                   AccountWriteQueue &queue, Task &task)
{
    Opened out = openConnection(login, existed, worker, settings, queue, task);
    out.toldByWorker = !out.ok && workerStarting && worker->openFailureTold();
    if (!out.ok && queue.failOpen(DbError(DbError::Kind::CannotOpen, 0,
                                          out.error.isEmpty() ? QStringLiteral("the account was not opened")
                                                              : out.error)))
        queue.drain(); // the account's last job, held for the queue, runs all the same
    return out;
}

} // namespace

AccountSession::AccountSession(QString login, std::shared_ptr<userthread> worker, TaskList &tasks,
                               QObject *parent)
    : QObject(parent), m_login(std::move(login)), m_worker(std::move(worker)), m_tasks(tasks),
      m_reader(std::make_shared<AccountReader>(m_login)),
      m_queue(std::make_shared<AccountWriteQueue>(m_reader)),
      m_settings(workerOf(m_worker)
                     ? std::shared_ptr<AccountSettings>(workerOf(m_worker), &workerOf(m_worker)->settings)
                     : std::make_shared<AccountSettings>())
{
    const QPointer<QObject> self(this);
    // The run calls these on the worker's thread. A session made later for
    // the same worker takes them over; one that is gone drops the posts.
    ManualDmState &run = manualDmState();
    run.setSentListener([self](const QString &sent) {
        UiBridge::post(self, [self, sent] {
            if (auto *session = qobject_cast<AccountSession *>(self.data()))
                emit session->manualDmSent(sent);
        });
    });
    run.setEndedListener([self] {
        UiBridge::post(self, [self] {
            if (auto *session = qobject_cast<AccountSession *>(self.data()))
                emit session->manualDmsEnded();
        });
    });
}

AccountSession::~AccountSession()
{
    // An opening still running delivers nothing to a session that is gone.
    m_tasks.stop(QStringLiteral("session ") + m_login.toLower());
    m_tasks.stop(QStringLiteral("page connection ") + m_login.toLower());
    // Nothing opens on its file from now on; the connections close off the
    // GUI thread once their users are done.
    m_queue->markClosed();
    m_tasks.start(
        QStringLiteral("closing ") + m_login.toLower(), nullptr,
        [queue = m_queue](Task &) { queue->close(); }, [] {});
}

void AccountSession::open()
{
    if (m_state != State::NotOpened)
        return;
    m_state = State::Opening;
    // Looked for before the open is queued: a file missing now is made by
    // the session's open (or the worker's start), never beside it.
    const bool existed = QFileInfo::exists(AccountDb::filePath(m_login));
    const std::shared_ptr<userthread> worker = workerOf(m_worker);
    m_tasks.start(
        QStringLiteral("session ") + m_login.toLower(), this,
        [login = m_login, existed, worker, starting = worker && !worker->startDone, settings = m_settings,
         queue = m_queue](Task &task) {
            return openSession(login, existed, worker, starting, settings, *queue, task);
        },
        [this](const Opened &opened) {
            if (!opened.ok) {
                m_state = State::Failed;
                // An opening given up because the account was ended (removed,
                // renamed) or the program stops has nothing to tell.
                if (!opened.error.isEmpty())
                    emit openFailed(opened.error, opened.toldByWorker);
                return;
            }
            m_state = State::Ready;
            // A worker that could not open the file at its start idles: the
            // file opens now (the user may have put it right), so it starts.
            (void)m_worker.request(Request::OpenAgain);
            // The file exists now: the reader opens (when it did not open
            // beside the session's own), so that the first list shown finds
            // it open.
            openReader();
            emit ready();
        });
    // A file that existed before the open was queued: the reader opens
    // beside the session's own connection and the worker's (each open
    // derives the key, which takes a while), not after them. Its open never
    // makes the file, so a file gone meanwhile stays gone.
    if (existed)
        openReader();
}

void AccountSession::setOpenObserver(OpenObserver observer)
{
    g_openObserver = std::move(observer);
}

void AccountSession::openReader()
{
    m_tasks.start(
        QStringLiteral("page connection ") + m_login.toLower(), this,
        [reader = m_reader](Task &task) {
            (void)reader->use(&task.stopFlag(), [](Database &) { return DbStatus(); });
        },
        [] {});
}

void AccountSession::hidden()
{
    m_tasks.start(
        QStringLiteral("page connection ") + m_login.toLower(), this,
        [reader = m_reader](Task &task) { (void)reader->release(&task.stopFlag()); }, [] {});
}

ManualDmState &AccountSession::manualDmState()
{
    return workerOf(m_worker) ? workerOf(m_worker)->manualDmState : m_ownManualDmState;
}

QString AccountSession::setting(const QString &key) const
{
    if (const auto it = m_pending.constFind(key); it != m_pending.constEnd())
        return it->value;
    return settings().value(key);
}

QString AccountSession::storedSetting(const QString &key) const
{
    if (const auto it = m_pending.constFind(key); it != m_pending.constEnd())
        return it->stored;
    return settings().value(key);
}

bool AccountSession::write(std::function<DbStatus(Database &db)> work, QObject *context, Done done,
                           QString what)
{
    if (m_state == State::Failed)
        return false;
    const QPointer<QObject> self(this);
    const QPointer<QObject> target(context);
    const bool hadContext = context != nullptr;
    const bool startDrain = m_queue->queue(
        std::move(work),
        [self, target, hadContext, done](const DbStatus &st) {
            UiBridge::post(self, [target, hadContext, done, st] {
                if (done && (!hadContext || target))
                    done(st);
            });
        },
        std::move(what));
    if (startDrain)
        m_tasks.start(
            QString(), nullptr, [queue = m_queue](Task &) { queue->drain(); }, [] {});
    return true;
}

void AccountSession::end(AccountWriteQueue::Before before, const DbError &ended,
                         std::function<DbStatus()> last, QObject *context, Done done)
{
    // A session that never opened has nothing queued: its last job runs at once.
    if (m_state == State::NotOpened)
        (void)m_queue->failOpen(ended);
    const QPointer<QObject> target(context ? context : this);
    const bool startDrain = m_queue->queueLast(before, ended, std::move(last),
                                               [target, done = std::move(done)](const DbStatus &st) {
                                                   UiBridge::post(target, [target, done, st] {
                                                       if (done && target)
                                                           done(st);
                                                   });
                                               });
    if (startDrain)
        m_tasks.start(
            QString(), nullptr, [queue = m_queue](Task &) { queue->drain(); }, [] {});
}

bool AccountSession::saveSettings(const AccountSettings::Pairs &pairs, QObject *context, Done done)
{
    const bool queued =
        write([store = m_settings, pairs](Database &db) { return store->storeSettings(db, pairs); }, this,
              [this, pairs, target = QPointer<QObject>(context), hadContext = context != nullptr,
               done](const DbStatus &st) {
                  for (const auto &pair : pairs) {
                      const auto it = m_pending.find(pair.first);
                      if (it == m_pending.end())
                          continue;
                      if (st.ok())
                          it->stored = pair.second;
                      if (--it->writes == 0)
                          m_pending.erase(it);
                  }
                  if (done && (!hadContext || target))
                      done(st);
              });
    if (!queued)
        return false;
    for (const auto &[key, value] : pairs) {
        Pending &p = m_pending[key];
        // With no write of it on its way, the cache holds what is stored.
        if (p.writes == 0)
            p.stored = settings().value(key);
        p.value = value;
        ++p.writes;
    }
    return true;
}

bool AccountSession::request(Request request)
{
    if (m_worker.request(request))
        return true;
    emit workerEnded();
    return false;
}

void AccountSession::listLoaded()
{
    // Lists load only once the session is open (their reader is handed out
    // from then on), so only a ready session hears of one.
    if (m_state != State::Ready)
        return;
    m_state = State::ListLoaded;
    // A worker already ended has nothing left to purge for: not reported.
    (void)m_worker.request(Request::PurgeProfiles);
}
