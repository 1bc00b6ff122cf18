/*
 * Runs each started function on its own Member thread, which catches whatever the function throws
 * and keeps it until the owner thread collects it. start() names and launches a member, and join()
 * waits for the members in start order, rethrows the first failure and reports the rest. The
 * destructor asks every member to stop before it waits, then reports any failure that join() did
 * not take.
 */
#include "platform/threadgroup.h"

#include "platform/workerthread.h"

#include <QDebug>

#include <exception>
#include <utility>

class ThreadGroup::Member final : public WorkerThread
{
public:
    explicit Member(std::function<void()> work) : m_work(std::move(work)) {}
    ~Member() override
    {
        requestStop();
        wait(-1);
    }

    // Read after wait() returned true: the join orders it after the write.
    std::exception_ptr takeFailure() { return std::exchange(m_failure, nullptr); }
    using WorkerThread::reportFailure;

protected:
    void run() override
    {
        try {
            m_work();
        } catch (...) {
            // The failure is kept instead of let out, so that the owner thread decides whether it
            // is rethrown or reported.
            m_failure = std::current_exception();
        }
    }

private:
    std::function<void()> m_work;
    std::exception_ptr m_failure;
};

ThreadGroup::ThreadGroup(QString name) : m_name(std::move(name)) {}

ThreadGroup::~ThreadGroup()
{
    // Every member is asked to stop before any is waited for, so the threads wind down together,
    // not one after another.
    for (const std::unique_ptr<Member> &m : m_members)
        m->requestStop();
    for (const std::unique_ptr<Member> &m : m_members) {
        m->wait(-1);
        if (const std::exception_ptr failure = m->takeFailure()) {
            try {
                Member::reportFailure(m->name(), failure);
            } catch (...) { // nothing may leave a destructor
                qWarning().noquote() << "Thread" << m->name() << ": the error reporter failed";
            }
        }
    }
}

void ThreadGroup::start(std::function<void()> work)
{
    auto member = std::make_unique<Member>(std::move(work));
    member->setName(m_name + QLatin1Char(' ') + QString::number(++m_started));
    m_members.push_back(std::move(member));
    m_members.back()->start();
}

void ThreadGroup::join()
{
    std::exception_ptr first;
    for (const std::unique_ptr<Member> &m : m_members) {
        m->wait(-1);
        if (std::exception_ptr failure = m->takeFailure()) {
            if (!first)
                first = std::move(failure);
            else
                Member::reportFailure(m->name(), failure);
        }
    }
    m_members.clear();
    if (first)
        std::rethrow_exception(first);
}
