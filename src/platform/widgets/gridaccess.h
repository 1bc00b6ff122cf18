#pragma once
#include <QRect>
#include <QString>

// What the sorting and column-resizing logic needs of a grid, by role. Rows and
// columns count from 1; row 0 is the header row. Coordinates are the grid's
// own (its top-left corner is 0, 0). StyleGrid implements it; tests use a
// plain fake.
class GridAccess
{
public:
    virtual ~GridAccess() = default;

    virtual int Rows() const = 0;
    virtual int Cols() const = 0;
    virtual QString CellText(int column, int row) const = 0;
    // Exchanges two whole rows with all their cells.
    virtual void SwapRows(int row1, int row2) = 0;

    virtual int SortIndicatorColumn() const = 0;
    virtual void SetSortIndicatorColumn(int column) = 0;
    virtual bool SortedBackwardsFlag() const = 0;
    virtual void SetSortedBackwardsFlag(bool backwards) = 0;
    // True stops the grid from drawing until it is set false again.
    virtual bool LockDrawing() const = 0;
    virtual void SetLockDrawing(bool lock) = 0;

    // The cell under a point: row 0 for the header, -1 (and column 0) for none.
    virtual void CellFromPoint(int x, int y, int &column, int &row) const = 0;
    virtual QRect CellBounds(int column, int row) const = 0;
    virtual int GridWidth() const = 0;
    virtual int GridHeight() const = 0;
    virtual int ColumnWidth(int column) const = 0;
    virtual void SetColumnWidth(int column, int width) = 0;
    virtual int ColumnMinWidth(int column) const = 0;
    // The east-west splitter pointer, or the standard one.
    virtual void SetSplitterCursor(bool splitter) = 0;
};
