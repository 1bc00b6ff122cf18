#pragma once
#include <QAbstractTableModel>
#include <QPixmap>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

// The rows of a StyleGrid: one entry per row (its texts, its tag, and the
// looks of the few cells that have any), no item per cell. Rows and columns
// count from 0 here.
//
// A whole list of rows goes in with one reset (replaceRows, which hands the
// old rows back, so their owner frees them when it suits it) or one insertion
// (appendRows). replaceRows may hold back all but the first rows, which
// showMore() then shows a batch at a time, one insertion each: the view's row
// heading grows by a batch's share of memory in each step, so a grid of a
// million rows is filled without one long step of first-touched memory.
//
// Thread: GUI thread only.
class StyleGridModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    // What a cell shows beyond its text: a picture at a place in the cell,
    // and the text's indents.
    struct CellLooks
    {
        QPixmap picture;
        int pictureLeft = 0;
        int pictureTop = 0;
        int leftIndent = 0;
        int topIndent = 0;
    };
    // A row: its texts from the first column on (the columns past the last
    // text are empty), the value it carries along (its table's rowid, say),
    // and the looks of its cells by column (null: none; shared between
    // copies of the row until one changes them).
    struct Row
    {
        QStringList cells;
        QVariant tag;
        std::shared_ptr<std::vector<CellLooks>> looks;
    };
    using Rows = std::vector<Row>;

    // The roles beyond the text, as StyleGrid names them.
    struct Roles
    {
        int picture, pictureLeft, pictureTop, leftIndent, topIndent, tag;
    };

    StyleGridModel(Roles roles, QObject *parent);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Horizontal: the text set for the column, or its number from 1 when
    // none is set; vertical: the row's number from 1.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setColumns(int columns);
    // The changes of rows below first show every row held back.
    // Empty rows are added at the end, or the last rows are taken out.
    void setRows(int rows);
    void insertRow(int at, Row row);
    void removeRow(int row);
    void swapRows(int a, int b);
    // Appends `rows` with one insertion.
    void appendRows(Rows rows);
    // Shows the first `shown` of `rows` instead of the rows shown, with one
    // reset, and holds the rest back; the old rows (held back ones too).
    Rows replaceRows(Rows rows, int shown);
    // Shows up to `count` more of the rows held back, with one insertion;
    // how many are still held back.
    int showMore(int count);
    int heldBack() const { return int(m_rows.size()) - m_shown; }

    // Of a row and column that exist (the callers check).
    QString text(int row, int column) const;
    void setText(int row, int column, const QString &text);
    const QVariant &tag(int row) const { return m_rows[size_t(row)].tag; }
    void setTag(int row, const QVariant &tag);
    // The cell's looks (defaults when it has none).
    CellLooks looks(int row, int column) const;
    // Changes the cell's looks with `change`.
    template <typename Change> void changeLooks(int row, int column, Change change);

    // The header text set for a column (empty when none).
    QString headerText(int column) const;
    void setHeaderText(int column, const QString &text);

private:
    void showAll();
    CellLooks &ownLooks(int row, int column);
    void cellChanged(int row, int column);

    Roles m_roles;
    Rows m_rows;     // those shown first, then those held back
    int m_shown = 0; // rows shown
    int m_columns = 0;
    QStringList m_headers; // one per column; empty: none set
};

template <typename Change> void StyleGridModel::changeLooks(int row, int column, Change change)
{
    change(ownLooks(row, column));
    cellChanged(row, column);
}
