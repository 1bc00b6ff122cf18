/*
 * Supplies the accounts overview's row data: cell texts and picture names, its figures counted
 * from an account's tables, and the shared table of rows. countOverview fills a row's figures from
 * a fixed list of totals and per-day counts, one after another. OverviewTable keeps the rows under
 * one mutex and reports each add, remove and edit to a single listener while that lock is still
 * held, so changes reach it in the order they happened. Workers change their row only through
 * edit(), found by login.
 */
#include "account/overviewrow.h"

#include "account/followlists.h"
#include "account/tweetqueue.h"
#include "platform/database.h"
#include "text/catalogue.h"

QString OverviewRow::pictureName(Icon icon)
{
    switch (icon) {
    case Icon::enableuser1:
        return QStringLiteral("enableuser1");
    case Icon::loginfail:
        return QStringLiteral("loginfail");
    case Icon::disableuser1:
        return QStringLiteral("disableuser1");
    // None, like any value outside the enum, leaves the switch and gets the empty name.
    case Icon::None:
        break;
    }
    return QString();
}

QString OverviewRow::switchPicture(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

QString OverviewRow::cellText(int column) const
{
    const QString today = Text::get(u"Module1.today");
    const QString left = Text::get(u"Module1.left_remaining");
    // Example: total 120 and 3 today give "120", a line break, then "3" and the catalogue's word
    // for today.
    auto twoLines = [&](int total, int ofToday) {
        return QString::number(total) + QLatin1Char('\n') + QString::number(ofToday) + QLatin1Char(' ') +
               today;
    };
    switch (column) {
    case 1:
        return login;
    case 2:
        return status;
    case 3:
        return twoLines(following, followingtoday);
    case 4:
        return twoLines(followers, followerstoday);
    case 5:
        return twoLines(updates, updatestoday);
    case 6:
        return QString::number(unfollowedtoday) + QLatin1Char(' ') + today;
    case 7:
        return QString::number(followback) + QLatin1Char(' ') + left;
    case 8:
        return QString::number(queuedtweets) + QLatin1Char(' ') + left;
    // Column 0, negative numbers and the switch columns 9 to 11 all give empty text.
    default:
        return QString();
    }
}

std::optional<QString> countOverview(Database &db, const QDate &today, OverviewRow &row)
{
    // SQLite's date() yields this same yyyy-MM-dd form, so each day query compares like with like.
    const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
    // In this order: a failure keeps the figures counted before it. The
    // totals are those of the query modules (the follow-back count with the
    // follow-back job's own condition).
    struct Count
    {
        int OverviewRow::*field;
        DbResult<qint64> (*total)(Database &); // a total, or
        const char *ofDay;                     // a count of the day (one `?`, the day)
    };
    // Each entry sets either `total` or `ofDay`, never both; `updates` has no entry, so this
    // function leaves it as it was.
    static const Count counts[] = {
        {&OverviewRow::following, &FollowLists::followingCount, nullptr},
        {&OverviewRow::followingtoday, nullptr,
         "SELECT COUNT(*) FROM ids WHERE date(followdate) = ? and (status=1 or status=2 or status=3)"},
        {&OverviewRow::followers, &FollowLists::followerCount, nullptr},
        {&OverviewRow::followerstoday, nullptr, "SELECT COUNT(*) FROM followers WHERE date(dateadded) = ?"},
        {&OverviewRow::updatestoday, nullptr, "SELECT COUNT(*) FROM senttweets WHERE date(datesent) = ?"},
        {&OverviewRow::unfollowedtoday, nullptr,
         "select count(*) from unfollowhist where date(unfollowdate) = ?"},
        {&OverviewRow::followback, &FollowLists::followBackCount, nullptr},
        {&OverviewRow::queuedtweets, &TweetQueue::count, nullptr},
    };
    for (const Count &c : counts) {
        // A total goes through its module's function; a day count runs the entry's query with the
        // day string bound to its one `?` and takes the count countOf reads from it.
        const DbResult<qint64> count =
            c.total ? c.total(db) : countOf(db.query(QString::fromLatin1(c.ofDay), {day}));
        if (!count)
            return count.error().message();
        row.*c.field = static_cast<int>(*count);
        // Set after the first figure is stored: if the first query fails, the flag stays as it
        // was.
        row.countsKnown = true;
    }
    return std::nullopt;
}

// Every caller holds m_mutex here. With no listener installed, changes go unreported.
void OverviewTable::notify(Change::Kind kind, int index, const OverviewRow &row)
{
    if (m_listener)
        m_listener({kind, index, row});
}

int OverviewTable::addRow(const QString &login)
{
    std::lock_guard lock(m_mutex);
    OverviewRow row;
    row.login = login;
    m_rows.append(row);
    // Appending makes the new row the last one, so its index is size minus one.
    const int index = int(m_rows.size()) - 1;
    notify(Change::Kind::Added, index, row);
    return index;
}

bool OverviewTable::removeRow(int index)
{
    std::lock_guard lock(m_mutex);
    if (index < 0 || index >= m_rows.size())
        return false;
    // The Removed change carries the row as it was before removal.
    const OverviewRow row = m_rows.takeAt(index);
    notify(Change::Kind::Removed, index, row);
    return true;
}

bool OverviewTable::removeLogin(const QString &login)
{
    std::lock_guard lock(m_mutex);
    const std::optional<int> index = findLocked(login);
    if (!index)
        return false;
    const OverviewRow row = m_rows.takeAt(*index);
    notify(Change::Kind::Removed, *index, row);
    return true;
}

void OverviewTable::clear()
{
    std::lock_guard lock(m_mutex);
    // Removing from the end keeps each reported index valid when reported: three rows are reported
    // as 2, then 1, then 0.
    while (!m_rows.isEmpty()) {
        const int last = int(m_rows.size()) - 1;
        const OverviewRow row = m_rows.takeLast();
        notify(Change::Kind::Removed, last, row);
    }
}

int OverviewTable::rowCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_rows.size());
}

std::optional<OverviewRow> OverviewTable::row(int index) const
{
    std::lock_guard lock(m_mutex);
    if (index < 0 || index >= m_rows.size())
        return std::nullopt;
    return m_rows.at(index);
}

QList<OverviewRow> OverviewTable::rows() const
{
    std::lock_guard lock(m_mutex);
    return m_rows;
}

// The caller must hold m_mutex. A linear scan that returns the first match, ignoring letter case.
std::optional<int> OverviewTable::findLocked(const QString &login) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).login.compare(login, Qt::CaseInsensitive) == 0)
            return i;
    return std::nullopt;
}

std::optional<int> OverviewTable::find(const QString &login) const
{
    std::lock_guard lock(m_mutex);
    return findLocked(login);
}

bool OverviewTable::edit(const QString &login, const std::function<void(OverviewRow &)> &change,
                         const std::atomic_bool *gone)
{
    std::lock_guard lock(m_mutex);
    // Checked before the search and under the same lock that removal takes, so a flag set before
    // removal always wins.
    if (gone && gone->load())
        return false;
    const std::optional<int> index = findLocked(login);
    if (!index)
        return false;
    OverviewRow &row = m_rows[*index];
    // The login is saved before `change` runs and put back after, so the row keeps its key
    // whatever the callback writes.
    const QString key = row.login;
    change(row);
    row.login = key; // the row's key is the window's, not the writer's
    notify(Change::Kind::Changed, *index, row);
    return true;
}

bool OverviewTable::setStatus(const QString &login, const QString &status, const std::atomic_bool *gone)
{
    return edit(
        login, [&](OverviewRow &row) { row.status = status; }, gone);
}

QList<OverviewRow> OverviewTable::subscribe(Listener listener)
{
    // Installing the listener and copying the rows under one lock leaves no change between the
    // copy and the first notification.
    std::lock_guard lock(m_mutex);
    m_listener = std::move(listener);
    return m_rows;
}
