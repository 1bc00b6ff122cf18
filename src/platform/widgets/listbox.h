#pragma once
#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QVariant>
#include <functional>

class QPainter;

// Rows of text cells as a ListBox shows them: cells that are read, not
// edited, and are selected with their row, and a heading per column that the
// model keeps (setHeaderData, DisplayRole). A subclass gives the rows
// (rowCount) and each cell's text (cellText): the list's own rows are one, a
// page's model over rows of its own (the proxy list's) another.
//
// Thread: GUI thread only.
class ListBoxModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // How a heading set past the last column is taken.
    enum class Columns {
        Fixed,   // refused
        Growing, // columns are added up to it
    };
    ListBoxModel(int columns, Columns kind, QObject *parent = nullptr);

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

protected:
    // The text of a cell of a row and column that exist.
    virtual QString cellText(int row, int column) const = 0;
    // Adds or removes columns at the end (at least 1 stays).
    void setColumns(int columns);

private:
    QStringList m_headings;
    int m_columns;
    Columns m_kind;
};

// A list of rows of text cells, rows and columns counted from 0, single
// selection of whole rows, no grid lines. Column widths are given as a list
// such as "30%,10%,30%,30%": a percentage of the list's inner width, a number
// of pixels, or "*" for an equal share of what is left; they follow the
// list's width.
//
// The list is a view over a model, a table view that looks and moves as a
// list: no grid or row headings, rows as high as a line of its font, Home and
// End go to the first and last row (also when no row is current, as after
// its rows were reloaded: the other keys then go to the first row), Tab
// leaves the list. It keeps no item per
// row (8 bytes per row in its row heading), so a list of 100,000 rows lays
// out at once. By default it shows rows of its own,
// which the row calls below (addRow ... setRowData) change. Its owner may
// give it a model of its own instead (setModel), such as a page's model over
// a vector of rows, which it can replace or empty in one reset: the row
// calls then change nothing, while rowCount, cell, heading, setHeading (when
// the model takes header data) and the selection work on that model.
// setModel(nullptr) shows the list's own rows again.
//
// DoubleClick: doubleClicked() with the cell's index.
// CellBackgroundPaint: a handler that may paint a cell's background itself
// and returns true when it did (the list then paints none of its own, not
// even the selection).
//
// Thread: GUI thread only.
class ListBox final : public QTableView
{
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent = nullptr);
    ~ListBox() override;

    // Shows `model` (not owned; it must outlive its showing), or the list's
    // own rows when null.
    void setModel(QAbstractItemModel *model) override;

    void setColumnCount(int columns);
    int columnCount() const;
    void setHasHeading(bool heading);
    void setHeading(int column, const QString &text);
    QString heading(int column) const;
    void setColumnWidths(const QString &widths);
    QString columnWidths() const { return m_widths; }
    // The pixel widths that a width list gives for an inner width.
    static QList<int> computeColumnWidths(const QString &widths, int columns, int innerWidth);

    int rowCount() const;
    QString cell(int row, int column) const;
    // The selected row, -1 when none.
    int listIndex() const;
    // Selects `row` and makes it current; none for a row the list lacks.
    void setListIndex(int row);

    // The list's own rows.
    void addRow(const QStringList &cells);
    // Appends rows in one insertion (the view lays out once, not per row).
    void addRows(const QList<QStringList> &rows);
    void removeRow(int row);
    // Removes `count` rows from `row` on in one removal.
    void removeRows(int row, int count);
    // Every row out in one reset.
    void deleteAllRows();
    void setCell(int row, int column, const QString &text);
    // Gives a row new texts (the columns `cells` holds).
    void setRow(int row, const QStringList &cells);
    // A value the row carries that the list does not show (a stored row's id).
    void setRowData(int row, const QVariant &value);
    QVariant rowData(int row) const;

    std::function<bool(QPainter *p, int row, int column, const QRect &cell, bool selected)>
        onCellBackgroundPaint;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    class Rows;
    void applyWidths();
    // Rows as high as a line of text in the list's font.
    void fitRowHeight();
    // The own rows when they are shown, else null.
    Rows *ownRows() const;
    Rows *m_rows;
    QString m_widths;
};
