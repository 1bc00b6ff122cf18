#pragma once
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <functional>

class QPainter;

// A list of rows of text cells, rows and columns counted from 0, single
// selection, no grid lines. Column widths are given as a list such as
// "30%,10%,30%,30%": a percentage of the list's inner width, a number of
// pixels, or "*" for an equal share of what is left; they follow the list's
// width.
//
// CellBackgroundPaint: a handler that may paint a cell's background itself
// and returns true when it did (the list then paints none of its own, not
// even the selection).
class ListBox final : public QTreeWidget
{
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent = nullptr);
    ~ListBox() override;

    void setColumnCount(int columns);
    void setHasHeading(bool heading);
    void setHeading(int column, const QString &text);
    QString heading(int column) const;
    void setColumnWidths(const QString &widths);
    QString columnWidths() const { return m_widths; }
    // The pixel widths that a width list gives for an inner width.
    static QList<int> computeColumnWidths(const QString &widths, int columns, int innerWidth);

    int rowCount() const { return topLevelItemCount(); }
    void addRow(const QStringList &cells);
    // Appends rows in one insertion (the view lays out once, not per row).
    void addRows(const QList<QStringList> &rows);
    void removeRow(int row);
    // Removes `count` rows from `row` on in one removal.
    void removeRows(int row, int count);
    void deleteAllRows() { clear(); }
    // Takes every row out in one removal, so the list shows none at once;
    // the rows are freed afterwards in slices between the window's events
    // (freeing 100,000 rows in one go would hold the window).
    void removeAllRows();
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    // Gives a row new texts (the columns `cells` holds).
    void setRow(int row, const QStringList &cells);
    // The selected row, -1 when none.
    int listIndex() const;
    void setListIndex(int row);

    std::function<bool(QPainter *p, int row, int column, const QRect &cell, bool selected)>
        onCellBackgroundPaint;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyWidths();
    void freeSlice();
    QString m_widths;
    QList<QTreeWidgetItem *> m_taken; // rows taken out and not yet freed
};
