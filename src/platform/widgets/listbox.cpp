#include "platform/widgets/listbox.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {
class ListBoxDelegate final : public QStyledItemDelegate
{
public:
    explicit ListBoxDelegate(ListBox *list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        if (m_list->onCellBackgroundPaint) {
            p->save();
            const bool painted =
                m_list->onCellBackgroundPaint(p, index.row(), index.column(), option.rect, selected);
            p->restore();
            if (painted) {
                QStyleOptionViewItem plain(option);
                plain.state &= ~QStyle::State_Selected;
                plain.backgroundBrush = Qt::NoBrush;
                QStyledItemDelegate::paint(p, plain, index);
                return;
            }
        }
        QStyledItemDelegate::paint(p, option, index);
    }

private:
    ListBox *m_list;
};
} // namespace

ListBox::ListBox(QWidget *parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragEnabled(false);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    setItemDelegate(new ListBoxDelegate(this));
    setColumnCount(1);
    setHasHeading(false);
}

ListBox::~ListBox()
{
    qDeleteAll(m_taken);
}

void ListBox::setColumnCount(int columns)
{
    QTreeWidget::setColumnCount(columns);
    applyWidths();
}

void ListBox::setHasHeading(bool heading)
{
    setHeaderHidden(!heading);
}

void ListBox::setHeading(int column, const QString &text)
{
    if (column >= columnCount())
        setColumnCount(column + 1);
    headerItem()->setText(column, text);
}

QString ListBox::heading(int column) const
{
    return headerItem()->text(column);
}

QList<int> ListBox::computeColumnWidths(const QString &widths, int columns, int innerWidth)
{
    QList<int> result(columns, -1);
    const QStringList parts = widths.split(QLatin1Char(','), Qt::SkipEmptyParts);
    int used = 0, stars = 0;
    for (int c = 0; c < columns; ++c) {
        const QString part = c < parts.size() ? parts[c].trimmed() : QStringLiteral("*");
        if (part.endsWith(QLatin1Char('%'))) {
            result[c] = int(innerWidth * part.chopped(1).trimmed().toDouble() / 100.0);
        } else if (part == QLatin1String("*") || part.isEmpty()) {
            ++stars;
            continue;
        } else {
            result[c] = part.toInt();
        }
        used += result[c];
    }
    if (stars > 0) {
        const int share = std::max(0, innerWidth - used) / stars;
        for (int &w : result)
            if (w < 0)
                w = share;
    }
    return result;
}

void ListBox::setColumnWidths(const QString &widths)
{
    m_widths = widths;
    applyWidths();
}

void ListBox::applyWidths()
{
    const QList<int> widths = computeColumnWidths(m_widths, columnCount(), viewport()->width());
    for (int c = 0; c < widths.size(); ++c)
        setColumnWidth(c, widths[c]);
}

void ListBox::resizeEvent(QResizeEvent *event)
{
    QTreeWidget::resizeEvent(event);
    applyWidths();
}

void ListBox::addRow(const QStringList &cells)
{
    auto *item = new QTreeWidgetItem(this, cells);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

void ListBox::addRows(const QList<QStringList> &rows)
{
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const QStringList &cells : rows) {
        auto *item = new QTreeWidgetItem(cells);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        items.append(item);
    }
    addTopLevelItems(items);
}

void ListBox::removeRow(int row)
{
    delete takeTopLevelItem(row);
}

void ListBox::removeRows(int row, int count)
{
    if (count > 0)
        model()->removeRows(row, count);
}

void ListBox::removeAllRows()
{
    if (rowCount() == 0)
        return;
    const bool freeing = !m_taken.isEmpty();
    m_taken += invisibleRootItem()->takeChildren();
    if (!freeing)
        QTimer::singleShot(0, this, &ListBox::freeSlice);
}

void ListBox::freeSlice()
{
    constexpr qsizetype kSlice = 4096;
    const qsizetype from = std::max<qsizetype>(0, m_taken.size() - kSlice);
    for (qsizetype i = from; i < m_taken.size(); ++i)
        delete m_taken.at(i);
    m_taken.resize(from);
    if (!m_taken.isEmpty())
        QTimer::singleShot(0, this, &ListBox::freeSlice);
}

QString ListBox::cell(int row, int column) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    return item ? item->text(column) : QString();
}

void ListBox::setCell(int row, int column, const QString &text)
{
    if (QTreeWidgetItem *item = topLevelItem(row))
        item->setText(column, text);
}

void ListBox::setRow(int row, const QStringList &cells)
{
    if (QTreeWidgetItem *item = topLevelItem(row))
        for (int column = 0; column < cells.size(); ++column)
            item->setText(column, cells.at(column));
}

int ListBox::listIndex() const
{
    const QList<QTreeWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? -1 : indexOfTopLevelItem(selected.first());
}

void ListBox::setListIndex(int row)
{
    clearSelection();
    if (QTreeWidgetItem *item = topLevelItem(row)) {
        item->setSelected(true);
        setCurrentItem(item);
    }
}
