/*
 * Sorts rows on a header click and reverses them on the corner button, each after StyleGrid's own
 * handling runs.
 */
#include "platform/widgets/cgridsort.h"

CGridSort::CGridSort(QWidget *parent) : StyleGrid(parent)
{
    m_sort.open();
}

void CGridSort::columnHeaderClicked(int column)
{
    StyleGrid::columnHeaderClicked(column);
    m_sort.columnHeaderClick(column);
}

void CGridSort::cornerButtonClicked()
{
    StyleGrid::cornerButtonClicked();
    m_sort.cornerButtonClick();
}
