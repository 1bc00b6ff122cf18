/*
 * Runs the shutdown as a chain of continuations: start() saves the settings and waits for the
 * queue worker, afterQueueWorker() closes the global database, nextAccount() walks the account
 * workers by index, nextOther() walks the other workers, and finish() reports. Every wait goes
 * through waitFor(), which stores the worker, its label and its continuation in members and polls
 * it on one single-shot timer, so one wait is in progress at a time. A wait ends when the worker
 * has ended, or when its progress has not changed within the bound; stuck labels collect in
 * m_stuck.
 */
#include "program/shutdownsequence.h"

#include <QTimer>

ShutdownSequence::ShutdownSequence(Hooks hooks, QObject *parent)
    : QObject(parent), m_hooks(std::move(hooks)), m_timer(new QTimer(this))
{
    m_monotonic.start();
    // Every bound check reads m_now; setClock() can replace it, for example with a counter a test
    // advances by hand.
    m_now = [this] { return m_monotonic.elapsed(); };
    // Single-shot: poll() rearms the timer only while a wait goes on, so nothing fires after the
    // last wait.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &ShutdownSequence::poll);
}

void ShutdownSequence::step(const QString &text)
{
    if (m_hooks.setStep)
        m_hooks.setStep(text);
}

void ShutdownSequence::start()
{
    // A second start() while running is ignored; finish() clears the flag.
    if (m_running)
        return;
    m_running = true;
    step(QStringLiteral("Saving Settings"));
    if (m_hooks.saveSettings)
        m_hooks.saveSettings();

    step(QStringLiteral("Waiting for thread to close."));
    // Without a queue worker, the sequence goes straight on to closing the global database.
    const std::optional<StoppableWorker> queue = m_hooks.queueWorker ? m_hooks.queueWorker() : std::nullopt;
    if (!queue) {
        afterQueueWorker();
        return;
    }
    waitFor(*queue, QStringLiteral("queue worker"), [this](bool) { afterQueueWorker(); });
}

void ShutdownSequence::afterQueueWorker()
{
    // The queue worker has ended (or was given up on): nothing uses the
    // global database through the queue any more.
    if (m_hooks.closeGlobalDb)
        m_hooks.closeGlobalDb();
    nextAccount(0);
}

void ShutdownSequence::nextAccount(std::size_t index)
{
    // The list is read again for each index, so accounts added or removed during the shutdown are
    // seen.
    const std::vector<StoppableWorker> accounts =
        m_hooks.accountWorkers ? m_hooks.accountWorkers() : std::vector<StoppableWorker>{};
    if (index >= accounts.size()) {
        nextOther(m_hooks.otherWorkers ? m_hooks.otherWorkers() : std::vector<StoppableWorker>{}, 0);
        return;
    }
    // A copy is captured, so the continuation does not depend on a list that may change.
    const StoppableWorker worker = accounts[index];
    step(QStringLiteral("Waiting for user to finish task: ") + worker.login);
    waitFor(worker, worker.login, [this, worker, index](bool ended) {
        step(QStringLiteral("Closing database for user: ") + worker.login);
        // A worker that did not end keeps its database open.
        if (ended && worker.closeDatabase)
            worker.closeDatabase();
        nextAccount(index + 1);
    });
}

void ShutdownSequence::nextOther(std::vector<StoppableWorker> others, std::size_t index)
{
    if (index >= others.size()) {
        finish();
        return;
    }
    const StoppableWorker worker = others[index];
    step(QStringLiteral("Waiting for thread to close."));
    // Workers without a login are labelled "thread" in the stuck list and the warning.
    waitFor(worker, worker.login.isEmpty() ? QStringLiteral("thread") : worker.login,
            [this, others = std::move(others), index](bool ended) mutable {
                if (ended && others[index].closeDatabase)
                    others[index].closeDatabase();
                nextOther(std::move(others), index + 1);
            });
}

void ShutdownSequence::finish()
{
    m_running = false;
    if (m_hooks.finished)
        m_hooks.finished(m_stuck.isEmpty());
}

void ShutdownSequence::waitFor(const StoppableWorker &worker, const QString &label,
                               std::function<void(bool)> then)
{
    // Stops the worker first; the wait state below replaces that of the previous wait.
    if (worker.requestStop)
        worker.requestStop();
    m_waiting = worker;
    m_waitingLabel = label;
    m_then = std::move(then);
    // The bound is measured from now, against the progress count read at the start.
    m_movedAt = m_now();
    m_progress = m_waiting.progress ? m_waiting.progress() : 0;
    m_doing.clear();
    poll();
}

void ShutdownSequence::poll()
{
    // A worker with no ended callback counts as ended at once.
    const bool ended = !m_waiting.ended || m_waiting.ended();
    if (!ended) {
        // Work that moved on since the last look is not stuck: its bound
        // starts again.
        if (m_waiting.progress) {
            if (const quint64 now = m_waiting.progress(); now != m_progress) {
                m_progress = now;
                m_movedAt = m_now();
            }
        }
        if (m_waiting.doing) {
            if (const QString doing = m_waiting.doing(); !doing.isEmpty() && doing != m_doing) {
                m_doing = doing;
                step(doing);
            }
        }
    }
    // With the defaults of 20 ms and 30000 ms, a worker whose count stays the same for 30 s is
    // given up on, while any change of the count resets m_movedAt. A change of doing() does not
    // reset it.
    if (!ended && m_now() - m_movedAt < m_boundMs) {
        m_timer->start(m_pollMs);
        return;
    }
    if (!ended) {
        m_stuck.append(m_waitingLabel);
        qWarning("Plumora: %s neither ended nor moved on within %d ms; closing without it",
                 qPrintable(m_waitingLabel), m_boundMs);
        step(m_waitingLabel + QStringLiteral(" did not finish in time."));
    }
    // Continue from the event loop, not from inside this call, so that a long
    // list of workers that have all ended does not nest calls.
    auto then = std::move(m_then);
    // A moved-from std::function is in an unspecified state, so it is cleared explicitly.
    m_then = nullptr;
    QTimer::singleShot(0, this, [then = std::move(then), ended] { then(ended); });
}
