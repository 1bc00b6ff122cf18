#pragma once
// The rows of the Account Settings page's proxy list, as its list box shows
// them: a table model over the stored proxies in their order, four columns
// (host, port, user, password), the password masked.
//
// Replacing or emptying the rows is one reset over a swap, however many rows
// there are. The rows let go are freed a slice at a time between the
// window's other events (freeing 100,000 rows in one go would hold the
// window), or left to whoever still shares them (an export on its way).
//
// Thread: GUI thread only.
#include "account/proxies.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include <vector>

class ProxyListModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kColumns = 4;

    explicit ProxyListModel(QObject *parent = nullptr);

    // The proxies shown, as stored (the password as entered).
    const QList<ProxyEntry> &rows() const { return m_rows; }
    // Shows `rows` in place of the rows shown.
    void setRows(QList<ProxyEntry> rows);
    void clear() { setRows({}); }
    // Appends one row.
    void append(const ProxyEntry &entry);
    // What the list shows of a stored password.
    static QString masked(const QString &password);
    // True while rows let go are still being freed.
    bool freeing() const { return !m_released.empty(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Sets a column's heading (DisplayRole, horizontal).
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

private:
    void release(QList<ProxyEntry> &&rows);
    void freeSlice();

    QList<ProxyEntry> m_rows;
    QStringList m_headings;
    std::vector<QList<ProxyEntry>> m_released; // let go, not yet freed
};
