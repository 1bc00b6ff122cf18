#pragma once
// The rows of the Account Settings page's proxy list, as its list box shows
// them (a ListBoxModel, with its headings): the stored proxies in their
// order, four columns (host, port, user, password), the password masked.
//
// Replacing or emptying the rows is one reset over a swap, however many rows
// there are. The rows let go are freed a slice at a time between the
// window's other events (freeing 100,000 rows in one go would hold the
// window), or left to whoever still shares them (an export on its way).
//
// Thread: GUI thread only.
#include "account/proxies.h"
#include "platform/widgets/listbox.h"

#include <QList>

#include <vector>

class ProxyListModel final : public ListBoxModel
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

protected:
    QString cellText(int row, int column) const override;

private:
    void release(QList<ProxyEntry> &&rows);
    void freeSlice();

    QList<ProxyEntry> m_rows;
    std::vector<QList<ProxyEntry>> m_released; // let go, not yet freed
};
