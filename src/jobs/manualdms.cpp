/*
 * Implements ManualDmState's fields, each read or replaced under the one mutex, and the manual
 * message batch that drives them. countOneMore and ended copy their listener under the lock and
 * call it only after the lock is released, so a listener that calls back into the state does not
 * block on the mutex. doManualDMs rereads the count, the wanted number and the bounds on every
 * pass.
 */
#include "jobs/manualdms.h"

#include "jobs/messages.h"
#include "service/postingcontext.h"
#include "text/catalogue.h"

#include <algorithm>
#include <cmath>
#include <limits>

void ManualDmState::setWanted(const QString &text)
{
    replace(m_wanted, text);
}

QString ManualDmState::wanted() const
{
    return copyOf(m_wanted);
}

void ManualDmState::setPauseBounds(const QString &minSeconds, const QString &maxSeconds)
{
    std::lock_guard lock(m_mutex);
    m_pauseMin = minSeconds;
    m_pauseMax = maxSeconds;
}

QString ManualDmState::pauseMin() const
{
    return copyOf(m_pauseMin);
}

QString ManualDmState::pauseMax() const
{
    return copyOf(m_pauseMax);
}

void ManualDmState::setSent(const QString &text)
{
    replace(m_sent, text);
}

QString ManualDmState::sent() const
{
    return copyOf(m_sent);
}

void ManualDmState::setSentListener(std::function<void(const QString &)> listener)
{
    replace(m_sentListener, std::move(listener));
}

void ManualDmState::setEndedListener(std::function<void()> listener)
{
    replace(m_endedListener, std::move(listener));
}

void ManualDmState::countOneMore()
{
    std::function<void(const QString &)> listener;
    QString text;
    {
        std::lock_guard lock(m_mutex);
        // The new count is built from the label's leading number, so "7 sent" becomes "8"; the 'g'
        // format with 15 digits writes whole counts without an exponent.
        text = QString::number(Posting::leadingNumber(m_sent) + 1, 'g', 15);
        m_sent = text;
        listener = m_sentListener;
    }
    // Called outside the lock, with the copy taken under it.
    if (listener)
        listener(text);
}

void ManualDmState::ended()
{
    const std::function<void()> listener = copyOf(m_endedListener);
    if (listener)
        listener();
}

namespace Posting {

namespace {

int pauseBoundMs(const QString &seconds)
{
    // Seconds become whole milliseconds, rounded down: "2.5" gives 2500, "-3" gives 0 after the
    // clamp, and a huge text stops at INT_MAX instead of overflowing the int.
    const double ms = std::floor(leadingNumber(seconds) * 1000);
    return int(std::clamp(ms, 0.0, double(std::numeric_limits<int>::max())));
}

} // namespace

void doManualDMs(const PostingContext &ctx, const std::atomic_bool &manualDMs, ManualDmState &state)
{
    // The destructor runs the ended listener on every way out, also when doDMs throws.
    struct EndsRun
    {
        ManualDmState &state;
        ~EndsRun() { state.ended(); }
    } endsRun{state};

    while (leadingNumber(state.sent()) < leadingNumber(state.wanted()) && manualDMs.load()) {
        if (ctx.updatestatus)
            ctx.updatestatus(Text::get(u"Module1.Sending_Message"));
        if (!doDMs(ctx))
            return;
        state.countOneMore();
        if (ctx.updateoverview)
            ctx.updateoverview(Text::get(u"Module1.Idle1"));
        // Both bounds are read again here, so a change made on the page during the last send
        // applies to this pause.
        const int delay = ctx.randomBetween(pauseBoundMs(state.pauseMin()), pauseBoundMs(state.pauseMax()));
        if (ctx.sleepMs && !ctx.sleepMs(delay))
            return;
    }
}

} // namespace Posting
