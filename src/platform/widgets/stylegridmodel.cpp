/*
 * Keeps the grid's rows as a vector of Row values, each holding its texts, a tag and optional
 * per-cell looks, with no item object per cell. Only the first m_shown rows are visible to views;
 * the rest are held back until showMore or showAll reveals them. Every change that inserts or
 * removes rows calls showAll first, so view indices and vector positions agree. Looks are held
 * through a shared_ptr that is copied before a write when another row shares it, so copied rows
 * cost nothing until one of them changes.
 */
#include "platform/widgets/stylegridmodel.h"

#include <algorithm>
#include <utility>

StyleGridModel::StyleGridModel(Roles roles, QObject *parent) : QAbstractTableModel(parent), m_roles(roles) {}

int StyleGridModel::rowCount(const QModelIndex &parent) const
{
    // Views see only the rows shown, not the ones held back.
    return parent.isValid() ? 0 : m_shown;
}

int StyleGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant StyleGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= m_columns)
        return {};
    const Row &row = m_rows[size_t(index.row())];
    const int column = index.column();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return column < row.cells.size() ? row.cells[column] : QString();
    if (role == m_roles.tag)
        return row.tag;
    const bool hasLooks = row.looks && size_t(column) < row.looks->size();
    if (role == m_roles.picture) {
        // A null picture gives no value at all, so the delegate converts it to a null pixmap and
        // draws nothing.
        if (!hasLooks || (*row.looks)[size_t(column)].picture.isNull())
            return {};
        return (*row.looks)[size_t(column)].picture;
    }
    // A row without looks, or with fewer looks than columns, answers with the default looks.
    const CellLooks l = hasLooks ? (*row.looks)[size_t(column)] : CellLooks();
    if (role == m_roles.pictureLeft)
        return l.pictureLeft;
    if (role == m_roles.pictureTop)
        return l.pictureTop;
    if (role == m_roles.leftIndent)
        return l.leftIndent;
    if (role == m_roles.topIndent)
        return l.topIndent;
    return {};
}

Qt::ItemFlags StyleGridModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QVariant StyleGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < m_columns) {
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        if (role == Qt::DisplayRole)
            return m_headers[section].isNull() ? QVariant(section + 1) : QVariant(m_headers[section]);
        return {};
    }
    if (orientation == Qt::Vertical && role == Qt::DisplayRole && section >= 0 && section < rowCount())
        return section + 1;
    return {};
}

void StyleGridModel::setColumns(int columns)
{
    columns = std::max(0, columns);
    if (columns > m_columns) {
        beginInsertColumns({}, m_columns, columns - 1);
        m_columns = columns;
        // Header texts are resized with the columns, so every column in range has an entry.
        m_headers.resize(columns);
        endInsertColumns();
    } else if (columns < m_columns) {
        beginRemoveColumns({}, columns, m_columns - 1);
        m_columns = columns;
        m_headers.resize(columns);
        // Texts and looks of the columns that went go with them, so a column
        // added again starts empty.
        for (Row &row : m_rows) {
            if (row.cells.size() > columns)
                row.cells.resize(columns);
            if (row.looks && row.looks->size() > size_t(columns)) {
                // The looks vector may be shared with another row, so it is copied before it is
                // cut; the other row keeps all of its columns.
                row.looks = std::make_shared<std::vector<CellLooks>>(*row.looks);
                row.looks->resize(size_t(columns));
            }
        }
        endRemoveColumns();
    }
}

void StyleGridModel::setRows(int rows)
{
    // showAll runs first, so rowCount covers every row and the held-back rows count toward the
    // size.
    showAll();
    rows = std::max(0, rows);
    const int now = rowCount();
    if (rows > now) {
        beginInsertRows({}, now, rows - 1);
        m_rows.resize(size_t(rows));
        m_shown = rows;
        endInsertRows();
    } else if (rows < now) {
        beginRemoveRows({}, rows, now - 1);
        m_rows.resize(size_t(rows));
        m_shown = rows;
        endRemoveRows();
    }
}

void StyleGridModel::insertRow(int at, Row row)
{
    // Past the last row shown is the end, after the rows held back too.
    const bool atEnd = at >= rowCount();
    showAll();
    at = atEnd ? rowCount() : std::max(0, at);
    beginInsertRows({}, at, at);
    m_rows.insert(m_rows.begin() + at, std::move(row));
    ++m_shown;
    endInsertRows();
}

void StyleGridModel::removeRow(int row)
{
    // Only rows that are shown can be removed.
    if (row < 0 || row >= rowCount())
        return;
    showAll();
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    --m_shown;
    endRemoveRows();
}

void StyleGridModel::swapRows(int a, int b)
{
    // With no columns there is no valid index to report a change with, so nothing is swapped.
    if (a == b || a < 0 || b < 0 || a >= rowCount() || b >= rowCount() || m_columns < 1)
        return;
    // The whole row moves, including its tag and the pointer to its looks.
    std::swap(m_rows[size_t(a)], m_rows[size_t(b)]);
    emit dataChanged(index(a, 0), index(a, m_columns - 1));
    emit dataChanged(index(b, 0), index(b, m_columns - 1));
}

void StyleGridModel::appendRows(Rows rows)
{
    if (rows.empty())
        return;
    showAll();
    const int now = rowCount();
    beginInsertRows({}, now, now + int(rows.size()) - 1);
    // An empty model takes the vector whole instead of moving its rows one by one.
    if (m_rows.empty())
        m_rows = std::move(rows);
    else
        m_rows.insert(m_rows.end(), std::make_move_iterator(rows.begin()),
                      std::make_move_iterator(rows.end()));
    m_shown = int(m_rows.size());
    endInsertRows();
}

StyleGridModel::Rows StyleGridModel::replaceRows(Rows rows, int shown)
{
    beginResetModel();
    // The swap leaves the old rows in the argument, which is handed back.
    std::swap(m_rows, rows);
    // With 1000 rows and shown = 200, 200 rows show and the other 800 are held back; a negative
    // shown shows none.
    m_shown = std::clamp(shown, 0, int(m_rows.size()));
    endResetModel();
    return rows;
}

int StyleGridModel::showMore(int count)
{
    // A negative count shows nothing; a count larger than the held-back rows shows all of them.
    const int more = std::min(std::max(0, count), heldBack());
    if (more > 0) {
        beginInsertRows({}, m_shown, m_shown + more - 1);
        m_shown += more;
        endInsertRows();
    }
    return heldBack();
}

void StyleGridModel::showAll()
{
    (void)showMore(heldBack());
}

QString StyleGridModel::text(int row, int column) const
{
    const QStringList &cells = m_rows[size_t(row)].cells;
    return column < cells.size() ? cells[column] : QString();
}

void StyleGridModel::setText(int row, int column, const QString &text)
{
    QStringList &cells = m_rows[size_t(row)].cells;
    if (column >= cells.size()) {
        // Text beyond the list that is empty already reads as empty, so the list is not grown and
        // no change is reported.
        if (text.isEmpty())
            return;
        cells.resize(column + 1);
    }
    cells[column] = text;
    cellChanged(row, column);
}

void StyleGridModel::setTag(int row, const QVariant &tag)
{
    m_rows[size_t(row)].tag = tag;
}

StyleGridModel::CellLooks StyleGridModel::looks(int row, int column) const
{
    const Row &r = m_rows[size_t(row)];
    return r.looks && size_t(column) < r.looks->size() ? (*r.looks)[size_t(column)] : CellLooks();
}

StyleGridModel::CellLooks &StyleGridModel::ownLooks(int row, int column)
{
    std::shared_ptr<std::vector<CellLooks>> &looks = m_rows[size_t(row)].looks;
    // Copy on write: a vector shared with another row is copied before this row changes it.
    if (!looks)
        looks = std::make_shared<std::vector<CellLooks>>();
    else if (looks.use_count() > 1)
        looks = std::make_shared<std::vector<CellLooks>>(*looks);
    if (looks->size() <= size_t(column))
        looks->resize(size_t(column) + 1);
    return (*looks)[size_t(column)];
}

void StyleGridModel::cellChanged(int row, int column)
{
    const QModelIndex at = index(row, column);
    emit dataChanged(at, at);
}

QString StyleGridModel::headerText(int column) const
{
    return column >= 0 && column < m_columns ? m_headers[column] : QString();
}

void StyleGridModel::setHeaderText(int column, const QString &text)
{
    if (column < 0 || column >= m_columns)
        return;
    // An empty text set is a text all the same (the column's number no
    // longer shows).
    m_headers[column] = text.isNull() ? QLatin1String("") : text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}
