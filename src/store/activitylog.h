#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

// The program's running record of what it does: one line per event, newest
// first. Lines are kept for the life of the process (nothing is written to
// disk) and are numbered in the order of the calls.
//
// Thread: any. append() builds the line, numbers it and hands it to the
// listener under one lock, so every line arrives whole and the listener sees
// the lines in number order even when several threads write at once.
class ActivityLog final
{
public:
    // Called under the log's lock with each new line: it must return quickly
    // (post the line to the GUI thread) and must not call back into the log.
    using Listener = std::function<void(std::uint64_t seq, const QString &line)>;

    ActivityLog() = default;
    ActivityLog(const ActivityLog &) = delete;
    ActivityLog &operator=(const ActivityLog &) = delete;

    // The program's one log (doActivity writes to it; the main window shows it).
    static ActivityLog &instance();

    // One line: source + " - " + date + " " + time + " - " + message.
    void append(const QString &message, const QString &source);

    int count() const;
    // Up to n lines, newest first.
    QStringList newest(int n) const;

    // Installs the listener and returns, under the same lock, the lines that
    // are already there (oldest first), so none is missed or seen twice.
    // An empty listener removes it.
    QStringList subscribe(Listener listener);

    // The line for a message at a given moment: the date in the system's
    // short date form and the time in its long form with seconds (without a
    // time-zone name), separated by one blank.
    static QString formatLine(const QString &message, const QString &source, const QDateTime &at);

private:
    mutable std::mutex m_mutex;
    std::vector<QString> m_lines; // oldest first; the index is the line's number
    Listener m_listener;
};

// Appends a line to the program's log; callable from any thread.
void doActivity(const QString &message, const QString &source);
