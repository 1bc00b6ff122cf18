#pragma once
#include "platform/widgets/gridaccess.h"

#include <QString>
#include <QtGlobal>
#include <functional>

// Sorting of a grid's rows by one column, in text or numeric order, driven by
// header and corner-button clicks:
//  - a header click sorts that column, numerically when the text of row 1 in
//    it is a number; a second click on the sorted column reverses the order;
//    moving to another column keeps the direction;
//  - the corner button reverses the order of the column sorted last (column 1
//    before any sort).
// The direction lives in the grid's SortedBackwardsFlag; the sort is an
// in-place quicksort that swaps whole rows (not stable) with drawing locked.
//
// Thread: the grid's (GUI) thread.
class GridSortLogic final
{
public:
    explicit GridSortLogic(GridAccess &grid) : m_grid(grid) {}

    // Resets the click handling to on and the sorted column to 1, as a grid
    // does when it opens.
    void open();

    // A click on header cell `column` / on the corner button.
    void columnHeaderClick(int column);
    void cornerButtonClick();

    void sort(int column) { sort(column, 1, m_grid.Rows()); }
    void sort(int column, int first, int last);
    void numericSort(int column) { numericSort(column, 1, m_grid.Rows()); }
    void numericSort(int column, int first, int last);

    // Raised first on a header click / a corner click; true means handled, and
    // the grid then does nothing more.
    std::function<bool(int column)> onColumnHeaderMouseClick;
    std::function<bool()> onCornerBtnClick;

    bool HandleColumnHeaderClicks = true;
    bool HandleCornerButtonClicks = true;

    int sortedColumn() const { return m_iColumn; }
    int sortOrder() const { return m_iSortOrder; }
    bool lastWasNumeric() const { return m_bLastWasNumeric; }

    // The text helpers, by themselves.
    static bool isNumeric(const QString &text);
    // The number at the start of a text (0 when there is none), as Int32.
    static qint32 numericValue(const QString &text);
    // -1, 0 or 1: letters compare without regard to case first, then by case.
    static int compareText(const QString &a, const QString &b);
    static int compareNumbers(qint32 a, qint32 b) { return a < b ? -1 : a > b ? 1 : 0; }

private:
    void run(int column, int first, int last, bool numeric);
    void quicksort(int lo, int hi, bool numeric);

    GridAccess &m_grid;
    int m_iColumn = 1;
    int m_iSortOrder = 0;
    bool m_bLastWasNumeric = false;
};
