/*
 * A list box built on QTableView, showing either its own row store or a model set from outside.
 * The row-editing methods act through ownRows() and do nothing while another model is shown.
 * ListBoxModel gives the columns, the headings and the display text, taking the text from the
 * cellText() of a subclass. With Columns::Growing, a heading may add columns. Column widths are
 * recomputed from a width string on every resize, column change or heading change, and the row
 * height follows the font. A delegate lets onCellBackgroundPaint draw cell backgrounds, and
 * moveCursor keeps keyboard moves to whole rows.
 */
#include "platform/widgets/listbox.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {
class ListBoxDelegate final : public QStyledItemDelegate
{
public:
    explicit ListBoxDelegate(ListBox *list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        // The callback draws on the real painter. save() and restore() keep any pen, brush or clip
        // it sets from reaching the item text.
        if (m_list->onCellBackgroundPaint) {
            p->save();
            const bool painted =
                m_list->onCellBackgroundPaint(p, index.row(), index.column(), option.rect, selected);
            p->restore();
            // When the callback has painted, the item is drawn without its selection state and
            // background brush, so only the text lands on top and the callback's background stays
            // visible.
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

// A model always has at least one column: a requested 0 or a negative count gives 1.
ListBoxModel::ListBoxModel(int columns, Columns kind, QObject *parent)
    : QAbstractTableModel(parent), m_columns(std::max(1, columns)), m_kind(kind)
{
}

int ListBoxModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant ListBoxModel::data(const QModelIndex &index, int role) const
{
    // Only display text is served; for an invalid or out-of-range index cellText is never called,
    // since it relies on the row existing.
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return cellText(index.row(), index.column());
}

Qt::ItemFlags ListBoxModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

QVariant ListBoxModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // A column whose heading was never set gets an empty string from QList::value, not an invalid
    // variant.
    return m_headings.value(section);
}

bool ListBoxModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole) || section < 0)
        return false;
    // On a Growing model, a heading for column 3 of a 1-column model first grows it to 4 columns.
    // A Fixed model refuses the heading and returns false.
    if (section >= m_columns) {
        if (m_kind == Columns::Fixed)
            return false;
        setColumns(section + 1);
    }
    if (m_headings.size() <= section)
        m_headings.resize(section + 1);
    m_headings[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

void ListBoxModel::setColumns(int columns)
{
    // Columns are added or removed at the end only: going from 2 to 5 inserts columns 2..4, and
    // going from 5 to 2 removes them again. The begin/end calls let attached views update their
    // headers.
    columns = std::max(1, columns);
    if (columns > m_columns) {
        beginInsertColumns({}, m_columns, columns - 1);
        m_columns = columns;
        endInsertColumns();
    } else if (columns < m_columns) {
        beginRemoveColumns({}, columns, m_columns - 1);
        m_columns = columns;
        endRemoveColumns();
    }
}

// The list's own rows: their cells and a value each.
class ListBox::Rows final : public ListBoxModel
{
public:
    explicit Rows(QObject *parent) : ListBoxModel(1, Columns::Growing, parent) {}

    struct Row
    {
        QStringList cells;
        QVariant value;
    };

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    using ListBoxModel::setColumns;

    void append(const QList<QStringList> &cells)
    {
        // An empty list returns early, since beginInsertRows with a last row below the first is
        // not a valid range.
        if (cells.isEmpty())
            return;
        // With 3 rows held and 2 appended, rows 3..4 are announced. Cells beyond columnCount are
        // stored but not shown.
        beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + cells.size()) - 1);
        m_rows.reserve(m_rows.size() + cells.size());
        for (const QStringList &row : cells)
            m_rows.append(Row{row, {}});
        endInsertRows();
    }
    void remove(int row, int count)
    {
        // The count is clipped to the rows that exist: with 5 rows, remove(3, 10) removes rows
        // 3..4. A negative row, or a start past the end, removes nothing.
        count = std::min(count, int(m_rows.size()) - row);
        if (row < 0 || count <= 0)
            return;
        beginRemoveRows({}, row, row + count - 1);
        m_rows.remove(row, count);
        endRemoveRows();
    }
    void removeAll()
    {
        beginResetModel();
        // A reset rather than a row removal; swapping with an empty list also frees the storage.
        QList<Row>().swap(m_rows);
        endResetModel();
    }
    void setCells(int row, const QStringList &cells, int firstColumn = 0)
    {
        if (row < 0 || row >= m_rows.size() || cells.isEmpty())
            return;
        QStringList &shown = m_rows[row].cells;
        const int last = firstColumn + int(cells.size()) - 1;
        // The stored cells grow to hold the last one written. Cells not named in `cells` keep
        // their old text, so a row {a, b, c} given {x} becomes {x, b, c}.
        if (shown.size() <= last)
            shown.resize(last + 1);
        for (int i = 0; i < cells.size(); ++i)
            shown[firstColumn + i] = cells.at(i);
        // Only shown columns are announced. With 2 columns, setCells(r, {a, b, c}, 1) stores
        // columns 1..3 but signals a change for column 1 alone; a first column at or past
        // columnCount signals nothing.
        if (const int columns = columnCount(); firstColumn < columns)
            emit dataChanged(index(row, firstColumn), index(row, std::min(last, columns - 1)));
    }
    void setValue(int row, const QVariant &value)
    {
        // Out-of-range rows are ignored. value() gives an invalid QVariant for them.
        if (row >= 0 && row < m_rows.size())
            m_rows[row].value = value;
    }
    QVariant value(int row) const
    {
        return row >= 0 && row < m_rows.size() ? m_rows.at(row).value : QVariant();
    }

protected:
    QString cellText(int row, int column) const override { return m_rows.at(row).cells.value(column); }

private:
    QList<Row> m_rows;
};

// The store is a child of the list and goes with it; it stays alive while another model is shown,
// so setModel(nullptr) can return to it.
ListBox::ListBox(QWidget *parent) : QTableView(parent), m_rows(new Rows(this))
{
    QTableView::setModel(m_rows);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Tab moves focus out of the list instead of from cell to cell.
    setTabKeyNavigation(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // No horizontal scrolling: applyWidths() fits the columns to the viewport width.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragEnabled(false);
    QHeaderView *rowsHeading = verticalHeader();
    rowsHeading->hide();
    // Rows all take the height from fitRowHeight(); a minimum of 1 lets that height be used even
    // when the style reports a very small line.
    rowsHeading->setSectionResizeMode(QHeaderView::Fixed);
    rowsHeading->setMinimumSectionSize(1);
    QHeaderView *heading = horizontalHeader();
    heading->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    heading->setHighlightSections(false);
    heading->setStretchLastSection(false);
    heading->setSectionsMovable(false);
    heading->setSectionsClickable(false);
    // Column widths come only from applyWidths(); the user cannot drag them.
    heading->setSectionResizeMode(QHeaderView::Fixed);
    setItemDelegate(new ListBoxDelegate(this));
    setHasHeading(false);
    fitRowHeight();
}

ListBox::~ListBox() = default;

void ListBox::setModel(QAbstractItemModel *model)
{
    // A null model puts the list's own rows back. Afterwards the header is fixed again and the
    // widths are computed for the new column count.
    QTableView::setModel(model ? model : m_rows);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    applyWidths();
}

ListBox::Rows *ListBox::ownRows() const
{
    // Null while a model from outside is shown; every editing method below checks this and does
    // nothing then.
    return model() == m_rows ? m_rows : nullptr;
}

void ListBox::setColumnCount(int columns)
{
    // With a model from outside, the count is that model's own, and only the widths are reapplied.
    if (Rows *rows = ownRows())
        rows->setColumns(columns);
    applyWidths();
}

int ListBox::columnCount() const
{
    return model()->columnCount();
}

void ListBox::setHasHeading(bool heading)
{
    horizontalHeader()->setVisible(heading);
}

void ListBox::setHeading(int column, const QString &text)
{
    // On the own rows, a heading past the last column adds columns (Growing). With another model,
    // the result depends on its setHeaderData().
    model()->setHeaderData(column, Qt::Horizontal, text, Qt::DisplayRole);
    applyWidths();
}

QString ListBox::heading(int column) const
{
    return model()->headerData(column, Qt::Horizontal).toString();
}

// Each comma-separated part sets one column: "N%" is that share of innerWidth, "*" or a missing
// part shares what is left equally, and anything else is read as pixels (a non-number gives 0).
// Example: "30%,*,100" over 400 px and 3 columns gives 120, 180, 100. Empty parts are skipped
// before columns are counted, so "30%,,50" gives the second column 50.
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
        // Widths that already exceed innerWidth leave 0 for star columns. The remainder of the
        // division is dropped: 100 px over 3 stars gives 33 each.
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
    // The viewport width is used, so when the vertical scroll bar appears the columns shrink to
    // fit beside it.
    const QList<int> widths = computeColumnWidths(m_widths, columnCount(), viewport()->width());
    for (int c = 0; c < widths.size(); ++c)
        setColumnWidth(c, widths[c]);
}

void ListBox::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    applyWidths();
}

void ListBox::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    // Font and style changes alter the line height, so the row height is measured again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitRowHeight();
}

void ListBox::fitRowHeight()
{
    // The height the item delegate gives a line of text in the list's font.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay;
    // "Xg" holds both a tall letter and a descender, so the measured height covers a full line
    // plus the style's item margins.
    option.text = QStringLiteral("Xg");
    const QSize line = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this);
    verticalHeader()->setDefaultSectionSize(std::max(1, line.height()));
}

QModelIndex ListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    switch (action) {
    case MoveEnd:
        // Without a current row (the rows were reloaded) the table would go
        // to the first cell, as it does for every key then: End still goes
        // to the last row.
        if (!currentIndex().isValid()) {
            const int rows = model()->rowCount(rootIndex());
            // An empty model gives an invalid index, so the cursor stays where it is.
            return rows > 0 ? model()->index(rows - 1, 0, rootIndex()) : QModelIndex();
        }
        [[fallthrough]];
    case MoveHome:
        // The first or last row, not the first or last cell of the row.
        return QTableView::moveCursor(action, modifiers | Qt::ControlModifier);
    case MoveLeft:
    case MoveRight:
        return currentIndex(); // rows are selected whole: nothing to move to
    default:
        return QTableView::moveCursor(action, modifiers);
    }
}

int ListBox::rowCount() const
{
    return model()->rowCount();
}

QString ListBox::cell(int row, int column) const
{
    return model()->index(row, column).data().toString();
}

int ListBox::listIndex() const
{
    const QModelIndexList selected = selectionModel()->selectedRows();
    // With single row selection at most one row is selected; none gives -1.
    return selected.isEmpty() ? -1 : selected.first().row();
}

void ListBox::setListIndex(int row)
{
    const QModelIndex index = model()->index(row, 0);
    // An out-of-range row, -1 included, clears the selection. The current index is left as it was.
    if (!index.isValid()) {
        clearSelection();
        return;
    }
    // The row is made current as well as selected, so arrow keys continue from it.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ListBox::addRow(const QStringList &cells)
{
    addRows({cells});
}

void ListBox::addRows(const QList<QStringList> &rows)
{
    if (Rows *own = ownRows())
        own->append(rows);
}

void ListBox::removeRow(int row)
{
    removeRows(row, 1);
}

void ListBox::removeRows(int row, int count)
{
    if (Rows *own = ownRows())
        own->remove(row, count);
}

void ListBox::deleteAllRows()
{
    if (Rows *own = ownRows())
        own->removeAll();
}

void ListBox::setCell(int row, int column, const QString &text)
{
    if (Rows *own = ownRows())
        own->setCells(row, {text}, column);
}

void ListBox::setRow(int row, const QStringList &cells)
{
    // Writes from column 0 on; columns past the given cells keep their text.
    if (Rows *own = ownRows())
        own->setCells(row, cells);
}

void ListBox::setRowData(int row, const QVariant &value)
{
    if (Rows *own = ownRows())
        own->setValue(row, value);
}

QVariant ListBox::rowData(int row) const
{
    const Rows *own = ownRows();
    // With a model from outside there are no row values: invalid QVariant.
    return own ? own->value(row) : QVariant();
}
