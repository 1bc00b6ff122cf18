#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QTimer;

// A thread the shutdown stops and waits for, seen through three calls so that
// any worker type (and a test's fake) fits.
struct StoppableWorker
{
    QString login;                       // the account's login; empty for other workers
    std::function<void()> requestStop;   // never blocks
    std::function<bool()> ended;         // the thread has ended
    std::function<void()> closeDatabase; // after it ended (may be empty)
    // A count that goes up while the work moves on (may be empty): while it
    // changes, the wait has no bound.
    std::function<quint64()> progress = {};
    // What it does now, for the closing window (may be empty; "" keeps the
    // step shown).
    std::function<QString()> doing = {};
};

// The program's one shutdown, after the main window has been hidden and the
// closing window shown:
//   1. "Saving Settings": save the global settings (and the open account page);
//   2. "Waiting for thread to close.": stop the queue worker and wait for it;
//   3. close the global database, only now that the queue worker has ended;
//   4. for each account in turn: "Waiting for user to finish task: " + login,
//      stop its worker and wait; "Closing database for user: " + login, close
//      its database; the list is read again before each account;
//   5. wait for the other threads (database optimisation);
//   6. finished().
// The waits never block the GUI thread: each one polls the worker from the
// event loop, so the closing window stays drawn. A worker that has neither
// ended nor moved on (its progress count) within the bound is stuck: it is
// reported (stuck()) and left, and its database is not closed under it. Work
// that keeps moving on (a long write the user asked for before quitting) is
// waited for however long it takes, and what it does is shown as the step.
//
// Thread: GUI only.
class ShutdownSequence final : public QObject
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<void(const QString &step)> setStep;
        std::function<void()> saveSettings;
        std::function<void()> closeGlobalDb;
        std::function<std::optional<StoppableWorker>()> queueWorker;
        std::function<std::vector<StoppableWorker>()> accountWorkers;
        std::function<std::vector<StoppableWorker>()> otherWorkers;
        std::function<void(bool allEnded)> finished;
    };

    explicit ShutdownSequence(Hooks hooks, QObject *parent = nullptr);

    void setPollInterval(int ms) { m_pollMs = ms; }
    void setWaitBound(int ms) { m_boundMs = ms; }
    // The clock of the bound, in milliseconds (default: a monotonic clock).
    void setClock(std::function<qint64()> nowMs) { m_now = std::move(nowMs); }

    void start();
    bool isRunning() const { return m_running; }
    // Workers that did not end within the bound ("queue worker", a login, ...).
    const QStringList &stuck() const { return m_stuck; }

private:
    void waitFor(const StoppableWorker &worker, const QString &label, std::function<void(bool)> then);
    void poll();
    void afterQueueWorker();
    void nextAccount(std::size_t index);
    void nextOther(std::vector<StoppableWorker> others, std::size_t index);
    void finish();
    void step(const QString &text);

    Hooks m_hooks;
    int m_pollMs = 20;
    int m_boundMs = 30000;
    bool m_running = false;
    QStringList m_stuck;

    QTimer *m_timer = nullptr;
    std::function<qint64()> m_now;
    QElapsedTimer m_monotonic;
    qint64 m_movedAt = 0; // when the waited-for work was last seen moving on
    quint64 m_progress = 0;
    QString m_doing;
    StoppableWorker m_waiting;
    QString m_waitingLabel;
    std::function<void(bool)> m_then;
};
