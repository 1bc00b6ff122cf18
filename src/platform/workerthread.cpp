#include "platform/workerthread.h"

#include "platform/cancel.h"

#include <QDebug>

#include <chrono>
#include <system_error>

#include <sys/resource.h>
#include <unistd.h>

namespace {
// The niceness of every worker thread (the GUI thread keeps 0).
constexpr int kBackgroundNice = 5;
std::mutex g_reporterMutex;
WorkerThread::ErrorReporter g_reporter;
} // namespace

WorkerThread::WorkerThread() = default;

WorkerThread::~WorkerThread()
{
    requestStop();
    std::lock_guard control(m_control);
    if (!m_joinable)
        return;
    if (isOwnThread())
        pthread_detach(m_thread); // a worker that deletes itself cannot join itself
    else
        pthread_join(m_thread, nullptr);
}

bool WorkerThread::isOwnThread() const
{
    return m_joinable && pthread_equal(m_thread, pthread_self()) != 0;
}

void *WorkerThread::entry(void *self)
{
    static_cast<WorkerThread *>(self)->threadMain();
    return nullptr;
}

void WorkerThread::setErrorReporter(ErrorReporter reporter)
{
    std::lock_guard lock(g_reporterMutex);
    g_reporter = std::move(reporter);
}

void WorkerThread::report(const QString &name, const QString &what)
{
    ErrorReporter reporter;
    {
        std::lock_guard lock(g_reporterMutex);
        reporter = g_reporter;
    }
    if (reporter)
        reporter(name, what);
    else
        qWarning().noquote() << "Worker" << name << "ended by an exception:" << what;
}

void WorkerThread::reportFailure(const QString &threadName, const std::exception_ptr &failure)
{
    QString what;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        what = QString::fromUtf8(e.what());
    } catch (...) {
        what = QStringLiteral("unknown exception");
    }
    report(threadName, what);
}

bool WorkerThread::start()
{
    std::lock_guard control(m_control);
    const State s = m_state.load();
    if (s == State::Running || s == State::Sleeping)
        return false;
    if (m_joinable) {
        pthread_join(m_thread, nullptr); // a run that ended: its thread is finishing or done
        m_joinable = false;
    }
    {
        std::lock_guard lock(m_mutex);
        m_stop = false;
        m_woken = false;
        m_serve = false;
        m_ended = false;
    }
    m_state = State::Running;
    if (const int failed = pthread_create(&m_thread, nullptr, &WorkerThread::entry, this); failed != 0) {
        m_state = State::NotStarted;
        throw std::system_error(failed, std::generic_category(), "the thread could not be started");
    }
    m_joinable = true;
    return true;
}

void WorkerThread::threadMain()
{
    // Background work yields to the GUI thread: many workers starting at once
    // (each deriving its database key) would otherwise hold the window back.
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBackgroundNice);
    Cancel::setCurrentFlag(&m_stop);
    // The reporter runs inside the guard as well: nothing may leave the thread.
    try {
        try {
            run();
        } catch (...) {
            reportFailure(m_name, std::current_exception());
        }
    } catch (...) {
        qWarning().noquote() << "Worker" << m_name << ": the error reporter failed";
    }
    Cancel::setCurrentFlag(nullptr);
    {
        std::lock_guard lock(m_mutex);
        m_ended = true;
        m_state = State::Ended;
    }
    m_endedCv.notify_all();
}

void WorkerThread::requestStop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_sleepCv.notify_all();
}

void WorkerThread::wake()
{
    {
        std::lock_guard lock(m_mutex);
        m_woken = true;
    }
    m_sleepCv.notify_all();
}

void WorkerThread::wakeToServe()
{
    {
        std::lock_guard lock(m_mutex);
        m_serve = true;
    }
    m_sleepCv.notify_all();
}

void WorkerThread::takeWake()
{
    std::lock_guard lock(m_mutex);
    m_woken = false;
}

void WorkerThread::takeServeWake()
{
    std::lock_guard lock(m_mutex);
    m_serve = false;
}

bool WorkerThread::sleepMs(int ms)
{
    return sleepFor(ms) != SleepEnd::Stopped;
}

WorkerThread::SleepEnd WorkerThread::sleepFor(int ms)
{
    std::unique_lock lock(m_mutex);
    if (m_stop)
        return SleepEnd::Stopped;
    if (ms <= 0)
        return SleepEnd::Elapsed;
    const auto ended = [this] { return m_stop.load() || m_woken || m_serve; };
    if (!ended()) {
        m_state = State::Sleeping;
        m_sleepCv.wait_for(lock, std::chrono::milliseconds(ms), ended);
        m_state = State::Running;
    }
    if (m_stop)
        return SleepEnd::Stopped;
    // A wake is used up by the sleep it ends and by no other: one left set
    // would end the next sleep at once, long after it was served.
    if (m_woken) {
        m_woken = false;
        m_serve = false;
        return SleepEnd::Woken;
    }
    if (m_serve) {
        m_serve = false;
        return SleepEnd::Serve;
    }
    return SleepEnd::Elapsed;
}

bool WorkerThread::wait(int timeoutMs)
{
    std::lock_guard control(m_control);
    if (!m_joinable)
        return true;
    if (isOwnThread())
        return false;
    {
        std::unique_lock lock(m_mutex);
        auto ended = [this] { return m_ended; };
        if (timeoutMs < 0)
            m_endedCv.wait(lock, ended);
        else if (!m_endedCv.wait_for(lock, std::chrono::milliseconds(timeoutMs), ended))
            return false;
    }
    pthread_join(m_thread, nullptr);
    m_joinable = false;
    return true;
}

bool WorkerThread::tryJoin()
{
    std::lock_guard control(m_control);
    if (!m_joinable)
        return true;
    if (isOwnThread())
        return false;
    {
        std::lock_guard lock(m_mutex);
        if (!m_ended)
            return false;
    }
    // The thread has ended its run; joining now would wait while it leaves.
    if (pthread_tryjoin_np(m_thread, nullptr) != 0)
        return false;
    m_joinable = false;
    return true;
}
