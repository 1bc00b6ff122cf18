#pragma once
#include <QDate>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

class Database;

// One account's row of the accounts overview, as plain data: the worker
// computes it, the window draws it (the overview's account grid, 11 columns).
struct OverviewRow
{
    // The status picture of column 1.
    enum class Icon {
        None,         // not written yet
        enableuser1,  // turned on and logged in
        loginfail,    // turned on, not logged in
        disableuser1, // turned off
    };

    QString login; // column 1, exactly as the account was created; the row's key
    Icon icon = Icon::None;
    QString status;           // column 2
    bool countsKnown = false; // the counts below were written at least once
    int following = 0, followingtoday = 0;
    int followers = 0, followerstoday = 0;
    int updates = 0, updatestoday = 0;
    int unfollowedtoday = 0;
    int followback = 0;   // current followers not followed, not blacklisted, not acted on
    int queuedtweets = 0; // rows of updatestosend
    bool autotweet = false, autothanks = false, autorss = false, autoretweet = false;

    // The picture's name ("enableuser1", "loginfail", "disableuser1"; "" for None).
    static QString pictureName(Icon icon);
    // "on" or "off": the picture of an automation switch (columns 8 to 11).
    static QString switchPicture(bool on);
    // The text of a cell (columns numbered from 1): 1 the login, 2 the status,
    // 3 to 5 the total and, on a second line, today's number and "today",
    // 6 today's unfollows, 7 the follow-back candidates and "left", 8 the
    // queued tweets and "left", 9 to 11 empty. Lines are separated by "\n";
    // the words come from the text catalogue at each call.
    QString cellText(int column) const;

    bool operator==(const OverviewRow &) const = default;
};

// Counts the figures of a row on an account connection, by the date part of
// the stored times against `today`. Stops at the first query that fails and
// returns its message; the figures counted before it are written into `row`.
std::optional<QString> countOverview(Database &db, const QDate &today, OverviewRow &row);

// The rows of the accounts overview in their order. The program owns the one
// table (Program::overview()) and hands it to its workers; the window's grid
// mirrors it through the listener; workers find their row by login and
// rewrite it.
//
// Thread: any. Every call takes the table's lock; the listener is called
// under it with each change, in order, so it must only post the change to
// the GUI thread (UiBridge) and must not call back into the table.
class OverviewTable final
{
public:
    struct Change
    {
        enum class Kind { Added, Removed, Changed };
        Kind kind;
        int index;       // 0-based row index
        OverviewRow row; // the row after the change (before it for Removed)
    };
    using Listener = std::function<void(const Change &)>;

    OverviewTable() = default;
    OverviewTable(const OverviewTable &) = delete;
    OverviewTable &operator=(const OverviewTable &) = delete;

    // Appends a row holding only the login; its index.
    int addRow(const QString &login);
    bool removeRow(int index);
    // Removes the first row of the login (letter case ignored).
    bool removeLogin(const QString &login);
    void clear();

    int rowCount() const;
    std::optional<OverviewRow> row(int index) const;
    QList<OverviewRow> rows() const;
    // The index of the first row whose login equals `login`, letter case
    // ignored; nullopt when none.
    std::optional<int> find(const QString &login) const;

    // Edits the first row of the login under the lock and reports the change.
    // False (and nothing happens) when no row carries the login, or when
    // `gone` (may be null) is true: it is read under the lock, so a writer
    // whose account was removed (its flag set before its row went) never
    // edits the row of a new account of the same login.
    bool edit(const QString &login, const std::function<void(OverviewRow &)> &change,
              const std::atomic_bool *gone = nullptr);
    // Sets only the status text of the login's row; false when none.
    bool setStatus(const QString &login, const QString &status, const std::atomic_bool *gone = nullptr);

    // Installs the listener and returns, under the same lock, the rows there
    // are now, so none is missed. An empty listener removes it.
    QList<OverviewRow> subscribe(Listener listener);

private:
    std::optional<int> findLocked(const QString &login) const;
    void notify(Change::Kind kind, int index, const OverviewRow &row);

    mutable std::mutex m_mutex;
    QList<OverviewRow> m_rows;
    Listener m_listener;
};
