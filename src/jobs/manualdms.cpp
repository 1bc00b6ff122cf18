#include "jobs/manualdms.h"

#include "text/catalogue.h"
#include "jobs/messages.h"
#include "service/postingcontext.h"

#include <algorithm>
#include <cmath>
#include <limits>

ManualDmPage &ManualDmPage::instance()
{
    static ManualDmPage page;
    return page;
}

void ManualDmPage::setWanted(const QString &text)
{
    replace(m_wanted, text);
}

QString ManualDmPage::wanted() const
{
    return copyOf(m_wanted);
}

void ManualDmPage::setPauseBounds(const QString &minSeconds, const QString &maxSeconds)
{
    std::lock_guard lock(m_mutex);
    m_pauseMin = minSeconds;
    m_pauseMax = maxSeconds;
}

QString ManualDmPage::pauseMin() const
{
    return copyOf(m_pauseMin);
}

QString ManualDmPage::pauseMax() const
{
    return copyOf(m_pauseMax);
}

void ManualDmPage::setSent(const QString &text)
{
    replace(m_sent, text);
}

QString ManualDmPage::sent() const
{
    return copyOf(m_sent);
}

void ManualDmPage::setSentListener(std::function<void(const QString &)> listener)
{
    replace(m_sentListener, std::move(listener));
}

void ManualDmPage::setEndedListener(std::function<void()> listener)
{
    replace(m_endedListener, std::move(listener));
}

void ManualDmPage::countOneMore()
{
    std::function<void(const QString &)> listener;
    QString text;
    {
        std::lock_guard lock(m_mutex);
        text = QString::number(Posting::leadingNumber(m_sent) + 1, 'g', 15);
        m_sent = text;
        listener = m_sentListener;
    }
    if (listener)
        listener(text);
}

void ManualDmPage::ended()
{
    const std::function<void()> listener = copyOf(m_endedListener);
    if (listener)
        listener();
}

namespace Posting {

namespace {

int pauseBoundMs(const QString &seconds)
{
    const double ms = std::floor(leadingNumber(seconds) * 1000);
    return int(std::clamp(ms, 0.0, double(std::numeric_limits<int>::max())));
}

} // namespace

void doManualDMs(const PostingContext &ctx, const std::atomic_bool &manualDMs, ManualDmPage &page)
{
    struct EndsPage
    {
        ManualDmPage &page;
        ~EndsPage() { page.ended(); }
    } endsPage{page};

    while (leadingNumber(page.sent()) < leadingNumber(page.wanted()) && manualDMs.load()) {
        if (ctx.updatestatus)
            ctx.updatestatus(Text::get(u"Module1.Sending_Message"));
        if (!doDMs(ctx))
            return;
        page.countOneMore();
        if (ctx.updateoverview)
            ctx.updateoverview(Text::get(u"Module1.Idle1"));
        const int delay = ctx.randomBetween(pauseBoundMs(page.pauseMin()), pauseBoundMs(page.pauseMax()));
        if (ctx.sleepMs && !ctx.sleepMs(delay))
            return;
    }
}

} // namespace Posting
