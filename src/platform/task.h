#pragma once
#include "platform/workerthread.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class TaskList;

// One piece of one-shot work off the GUI thread (a PIN exchange, Tweet Now, an
// upload, a trends fetch, the database optimizer, a list loader), on a thread
// of the worker base. Tasks are made and owned by a TaskList; see there.
//
// The work receives the task itself: it may test stopRequested() between its
// steps and sleep with sleepMs(); a transfer made on the task's thread aborts
// when the task is stopped (the stop flag is the thread's Cancel flag).
//
// Thread: the work runs on the task's own thread. name(), generation(),
// stopRequested() and requestStop() may be called from any thread.
class Task final : public WorkerThread
{
public:
    ~Task() override;

    std::uint64_t generation() const { return m_generation; }
    const QString &slot() const { return m_slot; }
    using WorkerThread::sleepMs;

private:
    friend class TaskList;
    Task(TaskList &owner, QString slot, std::uint64_t generation, QPointer<QObject> context,
         std::function<void(Task &)> work, std::function<void()> deliver);
    void run() override;

    const QPointer<TaskList> m_owner; // made on the GUI thread; dereferenced there only
    const QString m_slot;
    const std::uint64_t m_generation;
    const QPointer<QObject> m_context; // dereferenced on the GUI thread only
    const bool m_hadContext;
    std::function<void(Task &)> m_work; // task thread
    std::function<void()> m_deliver;    // GUI thread, after the work ended
    bool m_arrived = false;             // GUI thread: the result reached it
};

// Owns running tasks (Program holds the program's one list; a window may keep
// its own) and stops and joins them at the end.
//
// start() runs `work` on a thread of its own and hands its result to `done` on
// the GUI thread, through UiBridge. The result is dropped (done never runs)
// when, by the time it arrives:
// - the context object given to start() was destroyed (a window that closed);
// - a newer task was started under the same non-empty slot (a newer request
//   overtook it: only the latest request of a slot delivers);
// - the task was stopped (stop(), stopAll(), the list's destruction);
// - the list itself is gone.
//
//   tasks.start(QStringLiteral("trends"), this,
//               [place](Task &) { return fetchTrends(place); },
//               [this](Trends t) { showTrends(t); });
//
// `work` returns a value (handed to done) or void (done takes no argument); it
// may throw: the exception goes to WorkerThread's error reporter and done does
// not run. `work` and whatever it captures must be safe to use on another
// thread; `done` stays on the GUI thread.
//
// Ending: stopAll() asks every task to stop (never blocks); allEnded() says
// whether their threads have ended; the shutdown polls it from the event loop
// and then calls joinEnded(). The destructor stops and joins whatever still
// runs (a stopped transfer aborts at once, so this is short).
//
// Thread: GUI thread only (start, stop, the queries); `done` runs there too.
class TaskList final : public QObject
{
    Q_OBJECT
public:
    explicit TaskList(QObject *parent = nullptr);
    ~TaskList() override;

    // Starts a task and returns its generation token (also Task::generation()).
    // `context` may be null: then only the list's own lifetime bounds the
    // result. Starting under a slot marks every older task of that slot as
    // overtaken (they still run to their end, but deliver nothing) and asks
    // them to stop.
    template <typename Work, typename Done>
    std::uint64_t start(const QString &slot, QObject *context, Work work, Done done);

    // The generation last started under a slot (0: none yet).
    std::uint64_t generation(const QString &slot) const;
    // Asks the tasks of one slot to stop; their results are dropped. An
    // empty slot names no task: it stops nothing (stopAll() stops them all).
    void stop(const QString &slot);
    // Asks every task to stop; never blocks.
    void stopAll();
    // True when no task's thread is running (ended ones may still be held).
    bool allEnded() const;
    // Tasks held and not yet ended.
    int running() const;
    // Tasks held, ended or not (an ended one until it is joined).
    int count() const { return int(m_tasks.size()); }
    // Joins and frees the tasks whose thread has ended.
    void joinEnded();

private:
    friend class Task;
    std::uint64_t startTask(const QString &slot, QObject *context, std::function<void(Task &)> work,
                            std::function<void()> deliver);
    // The task's result reached the GUI thread: deliver it unless dropped.
    void finished(std::uint64_t generation, bool completed);
    bool wanted(const Task &task) const;

    std::vector<std::unique_ptr<Task>> m_tasks;
    std::map<QString, std::uint64_t> m_latest; // slot -> newest generation
    std::uint64_t m_nextGeneration = 1;
    bool m_joinScheduled = false; // a look for returning threads is pending
};

template <typename Work, typename Done>
std::uint64_t TaskList::start(const QString &slot, QObject *context, Work work, Done done)
{
    using Result = std::invoke_result_t<Work &, Task &>;
    if constexpr (std::is_void_v<Result>) {
        return startTask(
            slot, context, [work = std::move(work)](Task &t) mutable { work(t); },
            [done = std::move(done)]() mutable { done(); });
    } else {
        // Filled on the task's thread before its result is posted, read on
        // the GUI thread after: the posting orders the two.
        auto box = std::make_shared<std::optional<Result>>();
        return startTask(
            slot, context, [box, work = std::move(work)](Task &t) mutable { box->emplace(work(t)); },
            [box, done = std::move(done)]() mutable {
                if (*box)
                    done(std::move(**box));
            });
    }
}
