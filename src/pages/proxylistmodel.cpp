/*
 * Holds the proxy rows behind the settings list box and shows them as four columns. Replacing the
 * rows is one model reset over a swap. The old list, when large and not shared, is queued and
 * shrunk on zero-delay timers until it is gone.
 */
#include "pages/proxylistmodel.h"

#include <QTimer>

#include <algorithm>

ProxyListModel::ProxyListModel(QObject *parent) : ListBoxModel(kColumns, Columns::Fixed, parent) {}

QString ProxyListModel::masked(const QString &password)
{
    // Any non-empty password shows as eight bullets whatever its length; an empty one stays empty.
    return password.isEmpty() ? QString() : QString(8, QChar(0x2022));
}

void ProxyListModel::setRows(QList<ProxyEntry> rows)
{
    beginResetModel();
    m_rows.swap(rows);
    endResetModel();
    // After the swap, rows holds the old list; it is let go only once the reset has ended.
    release(std::move(rows));
}

void ProxyListModel::append(const ProxyEntry &entry)
{
    const int row = int(m_rows.size());
    beginInsertRows({}, row, row);
    m_rows.append(entry);
    endInsertRows();
}

void ProxyListModel::release(QList<ProxyEntry> &&rows)
{
    // Shared (an export still holds the rows) or small: letting go costs
    // nothing or little now.
    constexpr qsizetype kAtOnce = 1024;
    // When the data is still shared, dropping this reference frees nothing, and 1024 rows or fewer
    // are freed on the spot.
    if (!rows.isDetached() || rows.size() <= kAtOnce) {
        QList<ProxyEntry>().swap(rows);
        return;
    }
    // A timer chain starts only when the queue was empty, so only one chain runs. For example,
    // 20,000 rows shrink to 11,808, then to 3,616, then are popped: three timer turns.
    const bool freeing = !m_released.empty();
    m_released.push_back(std::move(rows));
    if (!freeing)
        QTimer::singleShot(0, this, &ProxyListModel::freeSlice);
}

void ProxyListModel::freeSlice()
{
    // A slice of a few thousand rows takes about a millisecond.
    constexpr qsizetype kSlice = 8192;
    QList<ProxyEntry> &rows = m_released.back();
    if (rows.size() <= kSlice)
        m_released.pop_back();
    else
        rows.resize(rows.size() - kSlice); // in place: the list is not shared
    if (!m_released.empty())
        QTimer::singleShot(0, this, &ProxyListModel::freeSlice);
}

int ProxyListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QString ProxyListModel::cellText(int row, int column) const
{
    const ProxyEntry &e = m_rows.at(row);
    switch (column) {
    case 0:
        return e.proxy;
    case 1:
        return e.port;
    case 2:
        return e.user;
    default:
        return masked(e.pass);
    }
}
