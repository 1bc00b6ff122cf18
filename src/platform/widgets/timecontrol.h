#pragma once
#include <QString>
#include <QTimeEdit>

// A time-of-day picker shown as H:mm (hours 0-23 without a leading zero,
// minutes 0-59), no seconds. Hours and minutes are set one by one, as the
// account settings page does; values out of range are clamped.
class TimeControl final : public QTimeEdit
{
    Q_OBJECT
public:
    explicit TimeControl(QWidget *parent = nullptr);

    int hours() const;
    int minutes() const;
    void setHours(int hours);
    void setMinutes(int minutes);

    // The shown time as "H:mm" ("8:05", "20:00").
    QString text() const;
    // Reads "H:mm" or "H:m" (blanks around the parts allowed); anything else
    // leaves the time as it was and returns false.
    bool setText(const QString &text);
};
