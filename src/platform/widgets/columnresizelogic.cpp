#include "platform/widgets/columnresizelogic.h"

#include <algorithm>

namespace {
constexpr int kZone = 5;        // pixels on either side of a border
constexpr int kEdgeMargin = 15; // no zone this near the right and bottom edges
} // namespace

bool ColumnResizeLogic::hotZone(int x, int y) const
{
    int c = 0, r = -1;
    m_grid.CellFromPoint(x, y, c, r);
    if (r != 0)
        return false;
    if (c > m_grid.Cols() || c <= 0 || x >= m_grid.GridWidth() - kEdgeMargin ||
        y >= m_grid.GridHeight() - kEdgeMargin || x <= kZone)
        return false;
    const QRect cell = m_grid.CellBounds(c, 0);
    const int offset = x - cell.left();
    return offset <= kZone || cell.width() - offset <= kZone;
}

void ColumnResizeLogic::mouseMove(int x, int y)
{
    const bool hot = hotZone(x, y);
    if (hot != m_AltCurs) {
        m_AltCurs = hot;
        m_grid.SetSplitterCursor(hot);
    }
}

bool ColumnResizeLogic::mouseDown(int x, int y)
{
    if (m_AltCurs) {
        int c = 0, r = -1;
        m_grid.CellFromPoint(x, y, c, r);
        const QRect cell = m_grid.CellBounds(c, 0);
        const int offset = x - cell.left();
        int column = 0;
        if (offset <= kZone)
            column = c - 1; // the left border of c is the right border of the column before it
        if (cell.width() - offset <= kZone)
            column = c; // wins when both hold
        // No border near the press (the grid scrolled under a still pointer) or
        // the border left of the first column: start no resize.
        if (r == 0 && column >= 1 && column <= m_grid.Cols()) {
            m_Adjusting = true;
            m_TheColumn = column;
            m_StartX = x;
            m_StartColSize = m_grid.ColumnWidth(column);
            return true;
        }
    }
    m_Adjusting = false;
    return onMouseDown ? onMouseDown(x, y) : false;
}

int ColumnResizeLogic::dragWidth(int startWidth, int startX, int x, int minWidth)
{
    const int width = startWidth + (x - startX);
    return width <= minWidth ? minWidth : width;
}

bool ColumnResizeLogic::mouseDrag(int x, int y)
{
    if (!m_Adjusting)
        return onMouseDrag ? onMouseDrag(x, y) : false;
    const int width = dragWidth(m_StartColSize, m_StartX, x, m_grid.ColumnMinWidth(m_TheColumn));
    if (m_grid.ColumnWidth(m_TheColumn) != width) {
        m_grid.SetLockDrawing(true);
        m_grid.SetColumnWidth(m_TheColumn, width);
        m_grid.SetLockDrawing(false);
    }
    return true;
}

void ColumnResizeLogic::mouseUp(int x, int y)
{
    mouseMove(x, y);
    if (onMouseUp)
        onMouseUp(x, y);
}
