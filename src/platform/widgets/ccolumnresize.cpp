/*
 * Routes the grid's mouse callbacks through a ColumnResizeLogic, which passes a press on to the
 * owner's MouseDown only when it starts no resize.
 */
#include "platform/widgets/ccolumnresize.h"

CColumnResize::CColumnResize(QWidget *parent) : CGridSort(parent)
{
    SetHasHeader(true);
    SetScrollbars(true, true);
    SetSelectEntireRow(true);
    SetDefaultColumnWidth(50);
    // The owner's MouseDown of the grid goes through the resize logic first.
    m_resize.onMouseDown = [this](int x, int y) {
        return onMouseDown ? onMouseDown(x, y, m_contextual) : false;
    };
    m_resize.open();
}

bool CColumnResize::gridMouseDown(int x, int y, bool contextual)
{
    // The flag is stored before the call because the logic's onMouseDown takes only x and y; the
    // lambda set in the constructor reads it.
    m_contextual = contextual;
    return m_resize.mouseDown(x, y);
}

void CColumnResize::gridMouseMove(int x, int y)
{
    m_resize.mouseMove(x, y);
}

bool CColumnResize::gridMouseDrag(int x, int y)
{
    return m_resize.mouseDrag(x, y);
}

void CColumnResize::gridMouseUp(int x, int y)
{
    m_resize.mouseUp(x, y);
}
