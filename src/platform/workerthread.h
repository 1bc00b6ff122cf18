#pragma once
#include <QString>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>

#include <pthread.h>

// Base of every background thread (account workers, queue worker, searches,
// downloads). A subclass puts its loop in run(), sleeps with sleepMs() and
// checks stopRequested() between steps.
//
// Thread contract:
// - requestStop(), wake(), state() and stopRequested() may be called from any
//   thread and never block. start() and wait() belong to the owner (usually
//   the GUI thread); only wait() blocks, and only up to its bound.
// - run() and sleepMs() run on the worker's own thread only.
// - setName() before start().
// - The owner stops and waits for the worker before destroying it, and a
//   subclass that has members run() uses does so in its own destructor
//   (requestStop(); wait(-1);): the base destructor also stops and joins, but
//   by then the subclass's members are gone.
//
// Stopping: requestStop() sets the stop flag and ends any sleep at once. The
// flag is installed as the thread's Cancel flag (platform/cancel.h) when the
// thread starts, so a transfer running on it aborts too.
//
// Errors: no exception leaves the thread. One that escapes run() goes to the
// error reporter (setErrorReporter) with the worker's name; the thread then
// ends (state Ended).
class WorkerThread
{
public:
    enum class State { NotStarted, Running, Sleeping, Ended };
    using ErrorReporter = std::function<void(const QString &threadName, const QString &what)>;

    WorkerThread();
    virtual ~WorkerThread();
    WorkerThread(const WorkerThread &) = delete;
    WorkerThread &operator=(const WorkerThread &) = delete;

    void setName(const QString &name) { m_name = name; }
    const QString &name() const { return m_name; }

    // Starts the thread. False when it is already running. A worker that
    // ended may be started again; its stop flag is cleared then.
    bool start();
    void requestStop();
    bool stopRequested() const { return m_stop.load(); }
    const std::atomic_bool &stopFlag() const { return m_stop; }
    // Ends the current sleep at once; with no sleep going on, the next
    // sleepMs() returns at once (so a request made just before the worker
    // went to sleep is never missed). The wake is used up by the sleep it
    // ends, or by takeWake() when the worker looks at what it asked for.
    void wake();
    // Asks the worker to serve a request it can serve within a sleep (a
    // refresh of its overview row): ends the current sleep, or the next one
    // when none is going on, with SleepEnd::Serve, so that the worker may
    // serve it and sleep on. Used up like wake(), by takeServeWake().
    void wakeToServe();
    State state() const { return m_state.load(); }
    // Waits up to `timeoutMs` (negative: without bound) for the thread to end
    // and joins it. True when it has ended (or was never started). Never call
    // it from the worker's own thread (it returns false there).
    bool wait(int timeoutMs);
    // Joins the thread if it has ended and already left; never waits. True
    // when no thread is left to join. A thread that has ended its run may
    // still spend a while leaving (its thread-local data, its memory arena):
    // the GUI thread polls with this instead of blocking in wait().
    bool tryJoin();

    // Receives the exceptions that escape run() on any worker; set once by
    // the application. Without one they are logged. Called on the worker's
    // thread.
    static void setErrorReporter(ErrorReporter reporter);

protected:
    // How a sleep ended.
    enum class SleepEnd { Elapsed, Woken, Serve, Stopped };

    // The work; returns when done or when stopRequested() turns true.
    virtual void run() = 0;
    // Sleeps up to `ms`, returning early on wake(), wakeToServe() or
    // requestStop(). False when a stop was requested (before or during the
    // sleep). Worker thread only.
    virtual bool sleepMs(int ms);
    // Sleeps up to `ms` and says what ended the sleep: Stopped before all
    // else, then Woken (which also uses up a pending wakeToServe()), then
    // Serve. The wake that ends it is used up. `ms` <= 0 returns Elapsed at
    // once and leaves pending wakes. Worker thread only.
    SleepEnd sleepFor(int ms);
    // Use up a pending wake() / wakeToServe(): the worker is about to look at
    // everything it could have asked for, so it must not end a later sleep.
    // Worker thread only.
    void takeWake();
    void takeServeWake();
    // Hands an exception caught on some thread to the error reporter, as one
    // that escaped run() on the thread `threadName`. Any thread.
    static void reportFailure(const QString &threadName, const std::exception_ptr &failure);

private:
    void threadMain();
    static void *entry(void *self);
    bool isOwnThread() const;
    static void report(const QString &name, const QString &what);

    QString m_name;
    pthread_t m_thread{};    // valid while m_joinable
    bool m_joinable = false; // guarded by m_control
    std::atomic_bool m_stop{false};
    std::atomic<State> m_state{State::NotStarted};
    std::mutex m_control; // serialises start(), wait() and tryJoin() around m_thread
    std::mutex m_mutex;   // guards m_woken, m_serve and m_ended, pairs with the condition variables
    std::condition_variable m_sleepCv;
    std::condition_variable m_endedCv;
    bool m_woken = false;
    bool m_serve = false;
    bool m_ended = false;
};
