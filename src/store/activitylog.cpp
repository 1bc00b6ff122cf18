/*
 * Keeps the process-wide activity log in memory. doActivity() appends to the one instance, and
 * append() formats a time-stamped line, stores it and passes it to the single listener. newest()
 * and subscribe() read the stored lines under the same mutex.
 */
#include "store/activitylog.h"

#include <QLocale>

namespace {
// A time format without its time-zone fields ("t" outside quoted text).
QString withoutTimeZone(const QString &format)
{
    QString out;
    bool quoted = false;
    // Each single quote toggles quoted text, so a 't' inside quotes is kept. A pattern such as
    // "h:mm:ss t" leaves "h:mm:ss ", and simplified() drops the left-over blank.
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        out.append(c);
    }
    return out.simplified();
}
} // namespace

ActivityLog &ActivityLog::instance()
{
    static ActivityLog log;
    return log;
}

QString ActivityLog::formatLine(const QString &message, const QString &source, const QDateTime &at)
{
    const QLocale locale = QLocale::system();
    // The long time form carries seconds; its time-zone field ("t") is dropped
    // so that a line reads like the clock the user sees.
    const QString timeFormat = withoutTimeZone(locale.timeFormat(QLocale::LongFormat));
    return source + QStringLiteral(" - ") + locale.toString(at.date(), QLocale::ShortFormat) +
           QLatin1Char(' ') + locale.toString(at.time(), timeFormat) + QStringLiteral(" - ") + message;
}

void ActivityLog::append(const QString &message, const QString &source)
{
    std::lock_guard lock(m_mutex);
    const QString line = formatLine(message, source, QDateTime::currentDateTime());
    // The number is the line's index before the push: the first line is 0, and a number always
    // equals its position in m_lines.
    const auto seq = static_cast<std::uint64_t>(m_lines.size());
    m_lines.push_back(line);
    if (m_listener)
        m_listener(seq, line);
}

int ActivityLog::count() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_lines.size());
}

QStringList ActivityLog::newest(int n) const
{
    std::lock_guard lock(m_mutex);
    QStringList out;
    // Walks back from the end and stops after n lines; a zero or negative n gives an empty list.
    for (auto it = m_lines.rbegin(); it != m_lines.rend() && out.size() < n; ++it)
        out.append(*it);
    return out;
}

QStringList ActivityLog::subscribe(Listener listener)
{
    std::lock_guard lock(m_mutex);
    m_listener = std::move(listener);
    QStringList existing;
    existing.reserve(static_cast<qsizetype>(m_lines.size()));
    for (const QString &line : m_lines)
        existing.append(line);
    return existing;
}

void doActivity(const QString &message, const QString &source)
{
    ActivityLog::instance().append(message, source);
}
