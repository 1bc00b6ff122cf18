#include "platform/task.h"

#include "platform/uibridge.h"

#include <QTimer>

#include <algorithm>

Task::Task(TaskList &owner, QString slot, std::uint64_t generation, QPointer<QObject> context,
           std::function<void(Task &)> work, std::function<void()> deliver)
    : m_owner(&owner), m_slot(std::move(slot)), m_generation(generation), m_context(std::move(context)),
      m_hadContext(!m_context.isNull()), m_work(std::move(work)), m_deliver(std::move(deliver))
{
    setName(QStringLiteral("task ") + (m_slot.isEmpty() ? QString::number(m_generation) : m_slot));
}

Task::~Task()
{
    requestStop();
    wait(-1);
}

void Task::run()
{
    const QPointer<TaskList> owner = m_owner;
    const std::uint64_t generation = m_generation;
    // The list hears of every end, a failed one included, so that it can
    // free the task; the exception itself goes on to the error reporter.
    try {
        m_work(*this);
    } catch (...) {
        UiBridge::post([owner, generation] {
            if (owner)
                owner->finished(generation, false);
        });
        throw;
    }
    UiBridge::post([owner, generation] {
        if (owner)
            owner->finished(generation, true);
    });
}

TaskList::TaskList(QObject *parent) : QObject(parent) {}

TaskList::~TaskList()
{
    stopAll();
    m_tasks.clear(); // each task joins its thread; a stopped transfer aborts at once
}

std::uint64_t TaskList::startTask(const QString &slot, QObject *context, std::function<void(Task &)> work,
                                  std::function<void()> deliver)
{
    Q_ASSERT(UiBridge::isGuiThread());
    joinEnded();
    const std::uint64_t generation = m_nextGeneration++;
    if (!slot.isEmpty()) {
        stop(slot); // overtaken: whatever it still brings is dropped
        m_latest[slot] = generation;
    }
    m_tasks.push_back(std::unique_ptr<Task>(
        new Task(*this, slot, generation, QPointer<QObject>(context), std::move(work), std::move(deliver))));
    m_tasks.back()->start();
    return generation;
}

std::uint64_t TaskList::generation(const QString &slot) const
{
    const auto it = m_latest.find(slot);
    return it == m_latest.end() ? 0 : it->second;
}

void TaskList::stop(const QString &slot)
{
    // Unnamed tasks belong to nobody's slot: an empty name (a caller whose
    // slot is not set yet) stops nothing, not every unnamed task of the list.
    if (slot.isEmpty())
        return;
    for (const auto &task : m_tasks) {
        if (task->slot() == slot)
            task->requestStop();
    }
}

void TaskList::stopAll()
{
    for (const auto &task : m_tasks)
        task->requestStop();
}

bool TaskList::allEnded() const
{
    return running() == 0;
}

int TaskList::running() const
{
    return int(std::count_if(m_tasks.begin(), m_tasks.end(),
                             [](const auto &task) { return task->state() != WorkerThread::State::Ended; }));
}

void TaskList::joinEnded()
{
    // A task whose result has not reached the GUI thread yet stays, so that
    // the result is not lost; a stopped one delivers nothing and may go. A
    // thread that has ended its work may still take a while to leave (a
    // large free on it ends with its memory handed back): it is joined
    // only once it has left, so that the GUI thread never waits for it.
    std::erase_if(m_tasks, [](const std::unique_ptr<Task> &task) {
        return task->state() == WorkerThread::State::Ended && (task->m_arrived || task->stopRequested()) &&
               task->tryJoin();
    });
    // A task whose result arrived has only its return left: look again
    // shortly, so that its thread is joined now and not at the list's end.
    const bool returning =
        std::any_of(m_tasks.begin(), m_tasks.end(), [](const auto &task) { return task->m_arrived; });
    if (returning && !m_joinScheduled) {
        m_joinScheduled = true;
        QTimer::singleShot(1, this, [this] {
            m_joinScheduled = false;
            joinEnded();
        });
    }
}

bool TaskList::wanted(const Task &task) const
{
    if (task.stopRequested())
        return false;
    if (task.m_hadContext && !task.m_context)
        return false;
    return task.slot().isEmpty() || generation(task.slot()) == task.generation();
}

void TaskList::finished(std::uint64_t generation, bool completed)
{
    const auto it = std::find_if(m_tasks.begin(), m_tasks.end(),
                                 [generation](const auto &task) { return task->generation() == generation; });
    if (it == m_tasks.end())
        return;
    Task &task = **it;
    task.m_arrived = true;
    std::function<void()> deliver = std::move(task.m_deliver);
    const bool deliverIt = completed && wanted(task);
    // The thread has only its return left; free it once it has ended.
    QTimer::singleShot(0, this, &TaskList::joinEnded);
    if (deliverIt && deliver)
        deliver(); // may start new tasks: `task` is not used after this
}
