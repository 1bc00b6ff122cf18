#pragma once
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// Functions run side by side, each on a thread of the worker base, and waited
// for together: a fork and a join bound to a scope.
//
//   ThreadGroup group(QStringLiteral("spare open"));
//   for (Database *db : dbs)
//       group.start([db] { open(*db); });
//   group.join(); // all ended; rethrows the first exception a function threw
//
// The threads are named "<group name> <n>" (n from 1) in error reports. A
// function may use the caller's locals: the group never outlives its scope,
// since its destructor joins every thread it started.
//
// Stopping: the destructor first asks every thread to stop. The stop is the
// thread's Cancel flag (platform/cancel.h), so a function that looks at
// Cancel::requested() ends early and a transfer made on its thread aborts;
// join() does not stop them.
//
// Errors: an exception that leaves a function is caught on its thread.
// join() rethrows the first one on the caller's thread and hands the others
// to the worker base's error reporter; those the destructor finds (no join()
// took them) go to the reporter too, with their thread's name. A thread that
// cannot be started makes start() throw std::system_error; the threads
// started before it are still joined.
//
// Thread: one owner thread calls start(), join() and destroys the group,
// never from one of the group's own threads.
class ThreadGroup final
{
public:
    explicit ThreadGroup(QString name);
    ~ThreadGroup();
    ThreadGroup(const ThreadGroup &) = delete;
    ThreadGroup &operator=(const ThreadGroup &) = delete;

    void start(std::function<void()> work);
    // Waits for every thread started so far, then rethrows the first
    // exception one of them let out. The group is empty afterwards and may
    // start more.
    void join();

private:
    class Member;
    QString m_name;
    int m_started = 0;
    std::vector<std::unique_ptr<Member>> m_members;
};
