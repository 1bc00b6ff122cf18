#include "pages/proxylistmodel.h"

#include <QTimer>

#include <algorithm>

ProxyListModel::ProxyListModel(QObject *parent) : QAbstractTableModel(parent), m_headings(kColumns) {}

QString ProxyListModel::masked(const QString &password)
{
    return password.isEmpty() ? QString() : QString(8, QChar(0x2022));
}

void ProxyListModel::setRows(QList<ProxyEntry> rows)
{
    beginResetModel();
    m_rows.swap(rows);
    endResetModel();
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
    if (!rows.isDetached() || rows.size() <= kAtOnce) {
        QList<ProxyEntry>().swap(rows);
        return;
    }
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

int ProxyListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant ProxyListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const ProxyEntry &e = m_rows.at(index.row());
    switch (index.column()) {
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

Qt::ItemFlags ProxyListModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

QVariant ProxyListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return m_headings.value(section);
}

bool ProxyListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole) || section < 0 ||
        section >= kColumns)
        return false;
    m_headings[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}
