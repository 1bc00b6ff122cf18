#pragma once
// Collects what reaches the worker base's error reporter while it lives
// ("thread name: what"), on whatever thread reports; removes the reporter
// when it goes.
#include "platform/workerthread.h"

#include <QStringList>

#include <mutex>

class WorkerReports final
{
public:
    WorkerReports()
    {
        WorkerThread::setErrorReporter([this](const QString &name, const QString &what) {
            std::lock_guard lock(m_mutex);
            m_reports.push_back(name + QStringLiteral(": ") + what);
        });
    }
    ~WorkerReports() { WorkerThread::setErrorReporter(nullptr); }
    WorkerReports(const WorkerReports &) = delete;
    WorkerReports &operator=(const WorkerReports &) = delete;

    QStringList taken() const
    {
        std::lock_guard lock(m_mutex);
        return m_reports;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_reports;
};
