/*
 * Header and corner clicks become a direction change in the grid's SortedBackwardsFlag and a call
 * to run, which records the column, the numeric mode and the sort order and then calls quicksort
 * with drawing locked. Row order is changed only through GridAccess::SwapRows, and keys are read
 * fresh from CellText on every comparison. m_iColumn must be set before quicksort, because
 * quicksort reads its key column from it.
 */
#include "platform/widgets/gridsortlogic.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

void GridSortLogic::open()
{
    HandleColumnHeaderClicks = true;
    HandleCornerButtonClicks = true;
    m_iColumn = 1;
}

void GridSortLogic::columnHeaderClick(int column)
{
    // The caller's hook goes first even when header handling is off.
    if (onColumnHeaderMouseClick && onColumnHeaderMouseClick(column))
        return;
    if (!HandleColumnHeaderClicks)
        return;
    // The mode is judged from row 1 only; with no rows the previous mode stays.
    if (m_grid.Rows() > 0)
        m_bLastWasNumeric = isNumeric(m_grid.CellText(column, 1));
    m_grid.SetLockDrawing(true);
    if (column == m_grid.SortIndicatorColumn()) {
        m_grid.SetSortedBackwardsFlag(!m_grid.SortedBackwardsFlag());
        m_bLastWasNumeric ? numericSort(m_iColumn) : sort(m_iColumn);
    } else {
        m_bLastWasNumeric ? numericSort(column) : sort(column);
    }
    m_grid.SetLockDrawing(false);
}

void GridSortLogic::cornerButtonClick()
{
    if (onCornerBtnClick && onCornerBtnClick())
        return;
    if (!HandleCornerButtonClicks)
        return;
    // The direction flips before the sort, so run reads the new direction.
    m_grid.SetSortedBackwardsFlag(!m_grid.SortedBackwardsFlag());
    if (m_grid.Rows() > 0)
        m_bLastWasNumeric = isNumeric(m_grid.CellText(m_iColumn, 1));
    m_bLastWasNumeric ? numericSort(m_iColumn) : sort(m_iColumn);
}

void GridSortLogic::sort(int column, int first, int last)
{
    run(column, first, last, false);
}

void GridSortLogic::numericSort(int column, int first, int last)
{
    run(column, first, last, true);
}

void GridSortLogic::run(int column, int first, int last, bool numeric)
{
    // An out-of-range column is ignored and leaves all state as it was.
    if (column > m_grid.Cols() || column < 1)
        return;
    m_grid.SetSortIndicatorColumn(column);
    m_iColumn = column;
    m_bLastWasNumeric = numeric;
    // With ascending order (-1) the scans pass rows that sort before the pivot; backwards (1)
    // gives descending order.
    m_iSortOrder = m_grid.SortedBackwardsFlag() ? 1 : -1;
    // An empty range still records the column, mode and order.
    if (last < first)
        return;
    first = std::max(first, 1);
    last = std::min(last, m_grid.Rows());
    // When a caller such as columnHeaderClick already holds the lock, it is left alone, so drawing
    // is not unlocked before that caller finishes.
    if (m_grid.LockDrawing()) {
        quicksort(first, last, numeric);
        return;
    }
    m_grid.SetLockDrawing(true);
    quicksort(first, last, numeric);
    m_grid.SetLockDrawing(false);
}

void GridSortLogic::quicksort(int lo, int hi, bool numeric)
{
    // Hoare partition around the key of the middle row, read once per pass;
    // the scans skip rows whose comparison with the pivot gives the sort order.
    // The smaller part recurses and the larger one loops, so the depth stays
    // logarithmic; the parts are disjoint, so the rows end as the plain
    // two-way recursion leaves them.
    while (lo < hi) {
        const int col = m_iColumn;
        auto cmpWithPivot = [&](int row, const QString &pivotText, qint32 pivotNum, bool rowFirst) {
            if (numeric) {
                const qint32 k = numericValue(m_grid.CellText(col, row));
                return rowFirst ? compareNumbers(k, pivotNum) : compareNumbers(pivotNum, k);
            }
            const QString k = m_grid.CellText(col, row);
            return rowFirst ? compareText(k, pivotText) : compareText(pivotText, k);
        };
        const int mid = (lo + hi) / 2;
        const QString pivotText = numeric ? QString() : m_grid.CellText(col, mid);
        const qint32 pivotNum = numeric ? numericValue(m_grid.CellText(col, mid)) : 0;
        int i = lo, j = hi;
        while (i <= j) {
            // The pivot's own value stops both scans, so neither can leave [lo, hi]; rows equal to
            // the pivot are swapped, which keeps the parts balanced.
            while (cmpWithPivot(i, pivotText, pivotNum, true) == m_iSortOrder)
                ++i;
            while (cmpWithPivot(j, pivotText, pivotNum, false) == m_iSortOrder)
                --j;
            if (i <= j) {
                if (i != j)
                    m_grid.SwapRows(i, j);
                ++i;
                --j;
            }
        }
        if (j - lo < hi - i) {
            if (lo < j)
                quicksort(lo, j, numeric);
            lo = i;
        } else {
            if (i < hi)
                quicksort(i, hi, numeric);
            hi = j;
        }
    }
}

bool GridSortLogic::isNumeric(const QString &text)
{
    // The whole text must be one number, spaces around it allowed: " 12.5 " and "1e3" match,
    // "12abc" and "" do not.
    static const QRegularExpression re(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    return re.match(text).hasMatch();
}

qint32 GridSortLogic::numericValue(const QString &text)
{
    // No end anchor, so only a leading number counts: "12abc" gives 12, "abc" gives 0 and "-3.9"
    // gives -3.
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return 0;
    const double v = m.captured(0).trimmed().toDouble();
    if (!std::isfinite(v))
        return v > 0 ? std::numeric_limits<qint32>::max() : std::numeric_limits<qint32>::min();
    // Values beyond the Int32 range clamp to its ends: "1e20" gives the maximum.
    if (v >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (v <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(v); // towards zero
}

int GridSortLogic::compareText(const QString &a, const QString &b)
{
    // "apple" and "Apple" are equal without case, so they are compared by case next; 'A' (65) is
    // below 'a' (97), which orders "Apple" first.
    int c = QString::compare(a, b, Qt::CaseInsensitive);
    if (c == 0)
        c = QString::compare(a, b, Qt::CaseSensitive);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}
