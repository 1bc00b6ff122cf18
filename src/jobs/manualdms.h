#pragma once
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <utility>

struct PostingContext;

// One account's manual direct-message run ("Send DMs Now"), as the batch
// reads and writes it: how many messages to send (the page's count field),
// the pause bounds in seconds (its two delay fields) and the running count
// (its Sent label). Each account has its own (userthread::manualDmState,
// reached from the GUI thread through AccountSession::manualDmState). Texts
// are read as the number they begin with (0 when they begin with none), at
// every pass, so a change of the bounds while a batch runs takes effect at
// the next pause.
//
// Thread: any. The page writes the fields from the GUI thread; the batch
// reads them and writes the count on the worker's thread. The listeners are
// called on the worker's thread and must post to the GUI thread.
class ManualDmState final
{
public:
    void setWanted(const QString &text);
    QString wanted() const;
    void setPauseBounds(const QString &minSeconds, const QString &maxSeconds);
    QString pauseMin() const;
    QString pauseMax() const;
    // The count label; Start sets it to "0". Setting it calls no listener.
    void setSent(const QString &text);
    QString sent() const;

    // The count changed (the label shows the text).
    void setSentListener(std::function<void(const QString &sent)> listener);
    // The batch ended: the busy wheel hidden, the count field and the Start
    // button enabled again.
    void setEndedListener(std::function<void()> listener);

    // Called by the batch.
    void countOneMore();
    void ended();

private:
    // A copy of a field taken under the lock; a field replaced under it.
    template <typename T> T copyOf(const T &field) const
    {
        std::lock_guard lock(m_mutex);
        return field;
    }
    template <typename T> void replace(T &field, T value)
    {
        std::lock_guard lock(m_mutex);
        field = std::move(value);
    }

    mutable std::mutex m_mutex;
    QString m_wanted;
    QString m_pauseMin;
    QString m_pauseMax;
    QString m_sent = QStringLiteral("0");
    std::function<void(const QString &)> m_sentListener;
    std::function<void()> m_endedListener;
};

namespace Posting {

// The manual direct-message batch ("Send DMs Now"), run by the account
// worker's loop on its own thread while `manualDMs` is set. Each pass: ends
// unless the count is below the wanted number and `manualDMs` is still set;
// shows "Sending Message..." (updatestatus); sends one message with doDMs and
// ends when it gives false; counts it in the state; redraws the overview row
// with "Idle"; then pauses a random time between the state's bounds through
// the worker's interruptible sleep (ctx.sleepMs), so a command's wake ends the
// pause at once and a stop of the worker ends the batch. Bounds are whole
// milliseconds; negative bounds count as 0 and reversed bounds are swapped.
// On every way out the state's ended listener runs. DbError from doDMs passes
// to the caller.
void doManualDMs(const PostingContext &ctx, const std::atomic_bool &manualDMs, ManualDmState &state);

} // namespace Posting
