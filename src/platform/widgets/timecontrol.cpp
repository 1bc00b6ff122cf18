/*
 * Wraps QTimeEdit as an hours-and-minutes picker: each setter builds a new QTime from the changed
 * part and the current other part, and text() and setText() convert to and from "H:mm".
 */
#include "platform/widgets/timecontrol.h"

#include <QStringList>
#include <algorithm>

TimeControl::TimeControl(QWidget *parent) : QTimeEdit(parent)
{
    setDisplayFormat(QStringLiteral("H:mm"));
    setTimeRange(QTime(0, 0), QTime(23, 59));
    setTime(QTime(0, 0));
}

int TimeControl::hours() const
{
    return time().hour();
}

int TimeControl::minutes() const
{
    return time().minute();
}

void TimeControl::setHours(int hours)
{
    // Out-of-range hours are clamped, so setHours(27) shows 23 with the minutes kept.
    setTime(QTime(std::clamp(hours, 0, 23), minutes()));
}

void TimeControl::setMinutes(int minutes)
{
    setTime(QTime(hours(), std::clamp(minutes, 0, 59)));
}

QString TimeControl::text() const
{
    // Minutes are padded to two digits: 8 hours 5 minutes gives "8:05".
    return QStringLiteral("%1:%2").arg(hours()).arg(minutes(), 2, 10, QLatin1Char('0'));
}

bool TimeControl::setText(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return false;
    bool okH = false, okM = false;
    const int h = parts[0].trimmed().toInt(&okH);
    const int m = parts[1].trimmed().toInt(&okM);
    // "24:00" or "7:x" returns false and leaves the time unchanged.
    if (!okH || !okM || h < 0 || h > 23 || m < 0 || m > 59)
        return false;
    setTime(QTime(h, m));
    return true;
}
