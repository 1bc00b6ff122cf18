#pragma once
#include "platform/widgets/gridaccess.h"
#include "platform/widgets/stylegridmodel.h"

#include <QColor>
#include <QPixmap>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <limits>

class QToolButton;

// The grid of the overview, activity log and content pages. Its own API counts
// rows and columns from 1 (row 0 is the header) and takes the column first:
// CellText(column, row). The table view beneath counts from 0; use the
// capitalised methods here.
//
// The view shows a StyleGridModel: one entry per row and no item per cell,
// so a grid of a million rows is filled (ReplaceRows, AppendRows) or emptied
// in one short step.
//
// Each cell has a text (line breaks allowed), a left and a top indent and an
// optional picture drawn at a given left and top inside the cell. Rows
// alternate two colours (odd rows from row 1 on, even rows), grid lines are
// drawn horizontally and/or vertically, the selection has its own colour with
// black text. LockDrawing suspends drawing while the grid is filled.
//
// Events: MouseDown (a handler that returns true to keep the grid from
// handling the press), CellDblClick, AfterMouseDown, ControlResized,
// ColumnHeaderClick and CornerBtnClick. Mouse coordinates are the grid's own.
//
// Thread: GUI thread only.
class StyleGrid : public QTableView, public GridAccess
{
    Q_OBJECT
public:
    explicit StyleGrid(QWidget *parent = nullptr);

    // Rows and columns.
    int Rows() const override { return m_model->rowCount(); }
    void SetRows(int rows) { m_model->setRows(rows); }
    int Cols() const override { return m_model->columnCount(); }
    void SetCols(int cols);
    // Appends a row (cells from column 1 on) and returns its number.
    int AddRow(const QStringList &cells = {});
    // Inserts a row before `row` (Rows() + 1 appends).
    void InsertRow(int row, const QStringList &cells = {});
    void RemoveRow(int row);
    void DeleteAllRows() { SetRows(0); }
    void SwapRows(int row1, int row2) override;

    // Whole rows at once: texts from column 1 on and the row's tag.
    using GridRow = StyleGridModel::Row;
    using GridRows = StyleGridModel::Rows;
    // Appends `rows` in one insertion.
    void AppendRows(GridRows rows);
    // Shows `rows` instead of the grid's rows in one reset (the selection
    // goes) and hands the old rows back. Only the first `shown` rows show at
    // once; ShowMoreRows() shows the others, a batch at a time (any other
    // change of rows shows them all first).
    GridRows ReplaceRows(GridRows rows, int shown = std::numeric_limits<int>::max());
    // Shows up to `count` more rows held back; how many are still held back.
    int ShowMoreRows(int count) { return m_model->showMore(count); }
    int RowsHeldBack() const { return m_model->heldBack(); }

    // Cells.
    QString CellText(int column, int row) const override;
    void SetCellText(int column, int row, const QString &text);
    void SetCellPicture(int column, int row, const QPixmap &picture, int left = 0, int top = 0);
    // A named picture of the program (see Pictures); empty removes it.
    void SetCellPictureName(int column, int row, const QString &name, int left = 0, int top = 0);
    QPixmap CellPicture(int column, int row) const;
    void SetCellLeftIndent(int column, int row, int indent);
    void SetCellTopIndent(int column, int row, int indent);
    int CellLeftIndent(int column, int row) const;
    int CellTopIndent(int column, int row) const;

    // Columns.
    int ColumnWidth(int column) const override;
    void SetColumnWidth(int column, int width) override;
    int ColumnMinWidth(int column) const override;
    void SetColumnMinWidth(int column, int width);
    QString HeaderText(int column) const;
    void SetHeaderText(int column, const QString &text);
    // 0 left (default), 1 centred, 2 right.
    void SetColumnAlignment(int column, int alignment);
    int ColumnAlignment(int column) const;
    // The cell kind of a column; kept for the pages that set it, drawn alike.
    void SetCellFactoryID(int column, int id);
    int CellFactoryID(int column) const;

    // A value a row carries along (its table's rowid, say): it moves with the
    // row when rows are swapped or sorted, and goes when the row goes.
    void SetRowTag(int row, const QVariant &tag);
    QVariant RowTag(int row) const;

    // Selection (row numbers from 1, ascending).
    QList<int> SelectedRows() const;
    int FirstSelectedRow() const; // 0 when none
    bool RowSelected(int row) const;
    void SelectRow(int row, bool add = false);

    // Grid settings.
    void SetHasHeader(bool header);
    bool HasHeader() const;
    void SetDefaultRowHeight(int height);
    int DefaultRowHeight() const;
    void SetDefaultColumnWidth(int width);
    void SetSelectEntireRow(bool entireRow);
    bool SelectEntireRow() const { return m_entireRow; }
    void SetGridLines(bool horizontal, bool vertical);
    bool HorizontalGrid() const { return m_hLines; }
    bool VerticalGrid() const { return m_vLines; }
    void SetScrollbars(bool horizontal, bool vertical);
    void SetCornerBtnEnabled(bool enabled);
    bool CornerBtnEnabled() const { return m_cornerEnabled; }
    QToolButton *CornerButton() const { return m_corner; }
    void SetRowColors(const QColor &odd, const QColor &even);
    QColor OddRowColor() const { return m_odd; }
    QColor EvenRowColor() const { return m_even; }
    void SetSelectionColor(const QColor &colour);
    QColor SelectionColor() const { return m_selection; }
    void SetGridLineColor(const QColor &colour);
    QColor GridLineColor() const { return m_gridLine; }

    // Sorting state, kept for the sortable grids.
    int SortIndicatorColumn() const override { return m_sortColumn; }
    void SetSortIndicatorColumn(int column) override { m_sortColumn = column; }
    bool SortedBackwardsFlag() const override { return m_sortBackwards; }
    void SetSortedBackwardsFlag(bool backwards) override { m_sortBackwards = backwards; }

    bool LockDrawing() const override { return m_locked; }
    void SetLockDrawing(bool lock) override;

    // Geometry in the grid's own coordinates.
    void CellFromPoint(int x, int y, int &column, int &row) const override;
    QRect CellBounds(int column, int row) const override;
    int GridWidth() const override { return width(); }
    int GridHeight() const override { return height(); }
    void SetSplitterCursor(bool splitter) override;

    // The owner's MouseDown: true keeps the grid from handling the press.
    std::function<bool(int x, int y, bool contextual)> onMouseDown;

    // Roles of the cell data beyond the text.
    enum Role {
        PictureRole = Qt::UserRole + 1,
        PictureLeftRole,
        PictureTopRole,
        LeftIndentRole,
        TopIndentRole,
        RowTagRole,
    };

signals:
    void CellDblClick(int column, int row);
    void AfterMouseDown();
    void ControlResized();
    void ColumnHeaderClick(int column);
    void CornerBtnClick();

protected:
    // Entry points of the mouse and click events, in grid coordinates. The
    // defaults raise the owner's events; the sortable and resizing grids
    // override them.
    virtual bool gridMouseDown(int x, int y, bool contextual);
    virtual void gridMouseMove(int x, int y);
    virtual bool gridMouseDrag(int x, int y);
    virtual void gridMouseUp(int x, int y);
    virtual void columnHeaderClicked(int column);
    virtual void cornerButtonClicked();

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool hasCell(int column, int row) const
    {
        return column >= 1 && row >= 1 && column <= Cols() && row <= Rows();
    }
    QPoint toGrid(const QWidget *from, const QPointF &pos) const;
    void updateCornerButton();

    StyleGridModel *m_model = nullptr;
    QToolButton *m_corner = nullptr;
    QList<int> m_minWidths;
    QList<int> m_alignments;
    QList<int> m_factoryIds;
    QColor m_odd{0xEB, 0xF5, 0xFF}, m_even{0xFF, 0xFF, 0xFF};
    QColor m_selection{0x72, 0xAC, 0xE8}, m_gridLine{0xB4, 0xB4, 0xB4};
    bool m_hLines = true, m_vLines = true;
    bool m_entireRow = false;
    bool m_cornerEnabled = true;
    bool m_vScroll = true;
    bool m_locked = false;
    bool m_pressTaken = false;
    bool m_headerPressTaken = false;
    int m_sortColumn = 0;
    bool m_sortBackwards = false;

    friend class StyleGridDelegate;
};
