/*
 * Tests the sort and header-resize logic against FakeGrid, an in-memory GridAccess whose rows and
 * columns count from 1, then checks the same behaviour through the real StyleGrid and
 * CColumnResize widgets. FakeGrid keeps the sort indicator, the backwards flag, the drawing lock
 * and the splitter cursor as plain fields, and counts the calls that matter, so a test can prove
 * that work happened or did not. The sort tests drive GridSortLogic by header and corner clicks;
 * the resize tests feed ColumnResizeLogic mouse positions in header coordinates. The widget tests
 * show the widget before sending QTest mouse events to its header viewport.
 */
#include "platform/widgets/ccolumnresize.h"
#include "platform/widgets/cgridsort.h"
#include "platform/widgets/columnresizelogic.h"
#include "platform/widgets/gridsortlogic.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A grid as rows of texts, with a header of fixed-width columns starting at
// x 0 and 20 pixels high; enough for the sort and resize logic.
class FakeGrid final : public GridAccess
{
public:
    // Row r of the grid is rows[r - 1]; a row may be shorter than cols, and its missing cells read
    // as empty.
    std::vector<QStringList> rows;
    // Reported by Cols independently of how many texts each row holds.
    int cols = 1;
    // Only the geometry methods read this; gridOf leaves it empty, so in the sort tests
    // CellFromPoint finds no column and CellBounds or ColumnWidth must not be called.
    std::vector<int> widths;
    // Counts SwapRows calls, which lets a test prove that a sort moved nothing.
    int swaps = 0;
    // 0 stands for no column sorted yet, the state the corner button test starts from.
    int indicator = 0;
    bool backwards = false;
    bool locked = false;
    // Counts every SetLockDrawing call, whatever value it sets.
    int lockChanges = 0;
    bool splitter = false;
    // Counts SetSplitterCursor calls, so a test can check the cursor is set only when the splitter
    // state changes.
    int cursorChanges = 0;
    // Size of the whole grid, read by the hot-zone checks near the right and bottom edges.
    int width = 400, height = 300;
    // Header height; data rows below it are 16 px each in CellFromPoint and CellBounds.
    static constexpr int kHeader = 20;

    int Rows() const override { return int(rows.size()); }
    int Cols() const override { return cols; }
    QString CellText(int column, int row) const override
    {
        // Row 0 is the header and has no text here; columns past the row's end are handled below.
        if (row < 1 || row > Rows() || column < 1)
            return {};
        const QStringList &r = rows[size_t(row - 1)];
        return column <= r.size() ? r[column - 1] : QString();
    }
    void SwapRows(int a, int b) override
    {
        // Converts the 1-based rows of the interface to vector indices.
        std::swap(rows[size_t(a - 1)], rows[size_t(b - 1)]);
        ++swaps;
    }
    int SortIndicatorColumn() const override { return indicator; }
    void SetSortIndicatorColumn(int c) override { indicator = c; }
    bool SortedBackwardsFlag() const override { return backwards; }
    void SetSortedBackwardsFlag(bool b) override { backwards = b; }
    bool LockDrawing() const override { return locked; }
    void SetLockDrawing(bool l) override
    {
        locked = l;
        ++lockChanges;
    }
    void CellFromPoint(int x, int y, int &column, int &row) const override
    {
        column = 0;
        // Data rows are 16 px from y 20: y 25 gives row 1, y 36 gives row 2. The row is not
        // clamped to Rows().
        row = y < kHeader ? 0 : 1 + (y - kHeader) / 16;
        int left = 0;
        // Walks the columns from x 0; an x left of 0 or right of the last column leaves column 0.
        for (size_t c = 0; c < widths.size(); ++c) {
            if (x >= left && x < left + widths[c]) {
                column = int(c) + 1;
                return;
            }
            left += widths[c];
        }
    }
    QRect CellBounds(int column, int row) const override
    {
        int left = 0;
        for (int c = 1; c < column; ++c)
            left += widths[size_t(c - 1)];
        // Left is the sum of the widths before the column: with widths 100, 80, 120, column 3
        // starts at x 180 and is 120 wide.
        return {left, row == 0 ? 0 : kHeader + (row - 1) * 16, widths[size_t(column - 1)],
                row == 0 ? kHeader : 16};
    }
    int GridWidth() const override { return width; }
    int GridHeight() const override { return height; }
    int ColumnWidth(int c) const override { return widths[size_t(c - 1)]; }
    void SetColumnWidth(int c, int w) override { widths[size_t(c - 1)] = w; }
    // Every column has minimum width 10, the floor the drag test reaches.
    int ColumnMinWidth(int) const override { return 10; }
    void SetSplitterCursor(bool s) override
    {
        splitter = s;
        ++cursorChanges;
    }

    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 1; r <= Rows(); ++r)
            out << CellText(c, r);
        return out;
    }
};

// The returned grid has no widths, which suits only the sort tests.
FakeGrid gridOf(int cols, std::vector<QStringList> rows)
{
    FakeGrid g;
    g.cols = cols;
    g.rows = std::move(rows);
    return g;
}

} // namespace

TEST(GridSortLogic, NumericWhenRowOneIsNumberElseText)
{
    // Row 1 of column 2 holds "10", a number, so the column sorts numerically; as text it would
    // give "10", "100", "9".
    FakeGrid g = gridOf(2, {{"a", "10"}, {"b", "9"}, {"c", "100"}});
    GridSortLogic sort(g);
    sort.columnHeaderClick(2);
    EXPECT_EQ(g.column(2), QStringList({"9", "10", "100"}));
    EXPECT_TRUE(sort.lastWasNumeric());
    EXPECT_EQ(g.indicator, 2);
    EXPECT_FALSE(g.locked);

    // Row 1 not a number: the same column sorts as text.
    FakeGrid t = gridOf(2, {{"a", "x"}, {"b", "9"}, {"c", "100"}, {"d", "10"}});
    GridSortLogic textSort(t);
    textSort.columnHeaderClick(2);
    // Text order compares character by character, so "100" comes before "9", and "x" sorts last.
    EXPECT_EQ(t.column(2), QStringList({"10", "100", "9", "x"}));
    EXPECT_FALSE(textSort.lastWasNumeric());
}

TEST(GridSortLogic, SecondClickReversesAndDirectionCarriesToNextColumn)
{
    // The indicator starts on column 1, so the first click on column 2 counts as a new column.
    FakeGrid g = gridOf(3, {{"b", "2", "z"}, {"a", "3", "x"}, {"c", "1", "y"}});
    g.indicator = 1;
    GridSortLogic sort(g);
    sort.columnHeaderClick(2);
    EXPECT_EQ(g.column(2), QStringList({"1", "2", "3"}));
    // A second click on the indicated column flips the backwards flag and sorts again.
    sort.columnHeaderClick(2);
    EXPECT_TRUE(g.backwards);
    EXPECT_EQ(g.column(2), QStringList({"3", "2", "1"}));
    // Clicking another column keeps the backwards flag, so column 3 sorts descending: z, y, x
    // belong to rows b, c, a.
    sort.columnHeaderClick(3);
    EXPECT_EQ(g.column(3), QStringList({"z", "y", "x"})); // still descending
    EXPECT_EQ(g.column(1), QStringList({"b", "c", "a"})); // whole rows moved
}

TEST(GridSortLogic, CornerButtonReversesLastColumnOrColumnOne)
{
    FakeGrid g = gridOf(2, {{"b", "1"}, {"c", "3"}, {"a", "2"}});
    GridSortLogic sort(g);
    // With indicator 0 the corner button sorts column 1 and flips backwards from false to true.
    sort.cornerButtonClick(); // never sorted: column 1, direction flipped
    EXPECT_TRUE(g.backwards);
    EXPECT_EQ(g.column(1), QStringList({"c", "b", "a"}));
    EXPECT_EQ(g.indicator, 1);

    // Column 2 is new but backwards is still true from the corner click, hence descending.
    sort.columnHeaderClick(2);
    EXPECT_EQ(g.column(2), QStringList({"3", "2", "1"}));
    sort.cornerButtonClick();
    EXPECT_FALSE(g.backwards);
    EXPECT_EQ(g.column(2), QStringList({"1", "2", "3"}));
}

TEST(GridSortLogic, HandlersAndSwitchesStopTheSort)
{
    FakeGrid g = gridOf(2, {{"b", "1"}, {"a", "2"}});
    GridSortLogic sort(g);
    int raised = 0;
    // A handler that returns true stops the sort: the indicator stays 0 and the rows stay put.
    sort.onColumnHeaderMouseClick = [&](int column) {
        EXPECT_EQ(column, 1);
        ++raised;
        return true;
    };
    sort.columnHeaderClick(1);
    EXPECT_EQ(g.indicator, 0);
    EXPECT_EQ(g.column(1), QStringList({"b", "a"}));

    sort.onColumnHeaderMouseClick = [&](int) {
        ++raised;
        return false;
    };
    // With click handling switched off the handler is still called, but nothing sorts.
    sort.HandleColumnHeaderClicks = false;
    sort.columnHeaderClick(1);
    EXPECT_EQ(raised, 2); // still raised
    EXPECT_EQ(g.column(1), QStringList({"b", "a"}));

    // A corner handler returning true keeps the backwards flag unchanged.
    sort.onCornerBtnClick = [] { return true; };
    sort.cornerButtonClick();
    EXPECT_FALSE(g.backwards);

    sort.open(); // opening turns click handling on again
    sort.columnHeaderClick(1);
    EXPECT_EQ(g.column(1), QStringList({"a", "b"}));
}

TEST(GridSortLogic, EdgeCases)
{
    // An empty grid still takes the indicator but needs no swaps.
    FakeGrid empty = gridOf(2, {});
    GridSortLogic e(empty);
    e.columnHeaderClick(2);
    EXPECT_EQ(empty.indicator, 2);
    EXPECT_EQ(empty.swaps, 0);

    FakeGrid g = gridOf(2, {{"b", "x"}, {"a", "7"}, {"c", "-2"}});
    GridSortLogic sort(g);
    sort.sort(0);
    sort.sort(3);
    EXPECT_EQ(g.indicator, 0); // columns outside 1..Cols change nothing
    EXPECT_EQ(g.swaps, 0);
    // numericSort is called directly, so row 1's "x" does not turn it into a text sort; "x" counts
    // as 0 and sits between -2 and 7.
    sort.numericSort(2); // text that is no number sorts as 0
    EXPECT_EQ(g.column(2), QStringList({"-2", "x", "7"}));

    // After the numeric sort column 1 reads c, b, a; sorting only rows 2 to 3 turns b, a into a, b
    // and leaves c first.
    sort.sort(1, 2, 3); // only rows 2 to 3
    EXPECT_EQ(g.column(1), QStringList({"c", "a", "b"}));

    // The expected values show leading digits are read, a fraction is cut off, text without digits
    // gives 0, and 1e20 is held at the int maximum.
    EXPECT_EQ(GridSortLogic::numericValue("12abc"), 12);
    EXPECT_EQ(GridSortLogic::numericValue("3.9"), 3);
    EXPECT_EQ(GridSortLogic::numericValue("abc"), 0);
    EXPECT_EQ(GridSortLogic::numericValue("1e20"), 2147483647);
    EXPECT_TRUE(GridSortLogic::isNumeric(" -1.5 "));
    EXPECT_FALSE(GridSortLogic::isNumeric("1,000"));
    // "apple" before "Banana" means case is ignored; plain character codes would put "B" first.
    EXPECT_LT(GridSortLogic::compareText("apple", "Banana"), 0);
}

TEST(GridSortLogic, SortsLargeGridsBothWays)
{
    FakeGrid g;
    g.cols = 1;
    for (int i = 0; i < 2000; ++i)
        g.rows.push_back({QString::number((i * 7919) % 1000)});
    GridSortLogic sort(g);
    sort.numericSort(1);
    for (int r = 2; r <= g.Rows(); ++r)
        ASSERT_LE(g.CellText(1, r - 1).toInt(), g.CellText(1, r).toInt());
    // Setting the flag on the grid is enough: numericSort reads the direction from it.
    g.backwards = true;
    sort.numericSort(1);
    for (int r = 2; r <= g.Rows(); ++r)
        ASSERT_GE(g.CellText(1, r - 1).toInt(), g.CellText(1, r).toInt());
}

// ---- column resizing ----

namespace {
FakeGrid headerGrid()
{
    FakeGrid g = gridOf(3, {{"a", "b", "c"}});
    // The header ends at x 300, inside the 400 px grid width.
    g.widths = {100, 80, 120}; // borders at x 100 and 180
    return g;
}
} // namespace

// The hot zone is up to 5 px either side of a column border and inside the 20 px header. It is not
// within 5 px of the left edge, nor within 15 px of the grid's right or bottom edge.
TEST(ColumnResizeLogic, HotZones)
{
    FakeGrid g = headerGrid();
    ColumnResizeLogic r(g);
    EXPECT_TRUE(r.hotZone(183, 5));   // 3 px right of the border of 2 and 3
    EXPECT_TRUE(r.hotZone(177, 5));   // 3 px left of it
    EXPECT_TRUE(r.hotZone(105, 5));   // 5 px right of the first border
    EXPECT_FALSE(r.hotZone(106, 5));  // 6 px
    EXPECT_FALSE(r.hotZone(140, 5));  // middle of a cell
    EXPECT_FALSE(r.hotZone(183, 25)); // data row
    EXPECT_FALSE(r.hotZone(3, 5));    // within 5 px of the left edge
    g.width = 195;
    EXPECT_FALSE(r.hotZone(183, 5)); // within 15 px of the right edge
    g.width = 400;
    g.height = 19;
    EXPECT_FALSE(r.hotZone(183, 5)); // within 15 px of the bottom edge
}

TEST(ColumnResizeLogic, DragWidensColumnWithoutReachingOwner)
{
    FakeGrid g = headerGrid();
    ColumnResizeLogic r(g);
    int ownerPresses = 0;
    r.onMouseDown = [&](int, int) {
        ++ownerPresses;
        return false;
    };
    // The border at 180 is between columns 2 and 3, and 183 is within 5 px of it.
    r.mouseMove(183, 5);
    EXPECT_TRUE(r.splitterShown());
    EXPECT_TRUE(g.splitter);
    r.mouseMove(184, 5);
    EXPECT_EQ(g.cursorChanges, 1); // set only on a change of state
    // The press is taken by the resize, so onMouseDown is not raised and the column left of the
    // border becomes the resized one.
    EXPECT_TRUE(r.mouseDown(183, 5));
    EXPECT_EQ(r.resizedColumn(), 2);
    // 40 px right of the press: 80 + 40 = 120.
    EXPECT_TRUE(r.mouseDrag(223, 6));
    EXPECT_EQ(g.widths[1], 120);
    EXPECT_FALSE(g.locked);
    EXPECT_EQ(ownerPresses, 0);
    r.mouseUp(223, 6);

    // From the left side of the same border: the right border of column 2.
    r.mouseMove(217, 5);
    EXPECT_TRUE(r.mouseDown(217, 5));
    EXPECT_EQ(r.resizedColumn(), 2);
    r.mouseDrag(157, 5); // 60 px left: 120 - 60
    EXPECT_EQ(g.widths[1], 60);

    // Never below the minimum; dragging back widens again from the press.
    r.mouseDrag(0, 5);
    EXPECT_EQ(g.widths[1], 10);
    // 227 is 10 px right of the press at 217, so the width is 120 + 10, measured from the width at
    // the press rather than from the last drag.
    r.mouseDrag(227, 5);
    EXPECT_EQ(g.widths[1], 130);
    r.mouseUp(227, 5);
    // The expected values match 50 plus 10 = 60, and 50 minus 80 held at 20.
    EXPECT_EQ(ColumnResizeLogic::dragWidth(100, 50, 10, 20), 60);
    EXPECT_EQ(ColumnResizeLogic::dragWidth(100, 50, -80, 20), 20);
}

TEST(ColumnResizeLogic, PressElsewhereGoesToOwnerAndReleaseFixesPointer)
{
    FakeGrid g = headerGrid();
    ColumnResizeLogic r(g);
    int ownerPresses = 0, ownerDrags = 0, ownerUps = 0;
    r.onMouseDown = [&](int, int) {
        ++ownerPresses;
        return false;
    };
    r.onMouseDrag = [&](int, int) {
        ++ownerDrags;
        return false;
    };
    r.onMouseUp = [&](int, int) { ++ownerUps; };
    // x 140 is inside column 2, outside every hot zone.
    r.mouseMove(140, 5);
    // The press is not taken, so it goes to the owner's handler and the width stays 80.
    EXPECT_FALSE(r.mouseDown(140, 5));
    EXPECT_FALSE(r.mouseDrag(150, 5));
    EXPECT_EQ(g.widths[1], 80);
    EXPECT_EQ(ownerPresses, 1);
    EXPECT_EQ(ownerDrags, 1);

    // A resize that ends away from a border shows the standard pointer at once.
    r.mouseMove(183, 5);
    r.mouseDown(183, 5);
    r.mouseDrag(203, 5);
    // The release at y 40 is in a data row. The splitter is hidden at once, and the owner still
    // gets the release.
    r.mouseUp(203, 40);
    EXPECT_FALSE(g.splitter);
    EXPECT_EQ(ownerUps, 1);
}

// ---- the widgets ----

namespace {
// Locks drawing around the adds and unlocks it again, so the grid ends unlocked, as checked
// further down.
void fill(StyleGrid &grid, const std::vector<QStringList> &rows)
{
    grid.SetLockDrawing(true);
    for (const QStringList &r : rows)
        grid.AddRow(r);
    grid.SetLockDrawing(false);
}

QStringList columnOf(const StyleGrid &grid, int c)
{
    QStringList out;
    for (int r = 1; r <= grid.Rows(); ++r)
        out << grid.CellText(c, r);
    return out;
}
} // namespace

TEST(StyleGrid, CountsFromOneAndSwapsWholeRows)
{
    StyleGrid grid;
    grid.SetCols(2);
    fill(grid, {{"a", "1"}, {"b", "2"}});
    // Column 1 of row 1 gets a picture and an indent, so the swap below can be shown to carry
    // them.
    grid.SetCellPicture(1, 1, QPixmap(8, 8), 0, 12);
    grid.SetCellLeftIndent(1, 1, 18);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.CellText(2, 1), "1");
    grid.SwapRows(1, 2);
    EXPECT_EQ(grid.CellText(1, 1), "b");
    EXPECT_EQ(grid.CellText(1, 2), "a");
    // The indent and picture moved to row 2 with the row's texts.
    EXPECT_EQ(grid.CellLeftIndent(1, 2), 18);
    EXPECT_FALSE(grid.CellPicture(1, 2).isNull());
    grid.InsertRow(1, {"top"});
    EXPECT_EQ(columnOf(grid, 1), QStringList({"top", "b", "a"}));
    // Column 3 is past the grid's 2 columns.
    EXPECT_EQ(grid.CellText(3, 1), ""); // outside: empty
    grid.SelectRow(2);
    EXPECT_EQ(grid.FirstSelectedRow(), 2);
    EXPECT_FALSE(grid.LockDrawing());
}

TEST(CGridSort, HeaderAndCornerClicksSortTheWidget)
{
    // The CColumnResize widget is used here, and its header clicks sort.
    CColumnResize grid;
    grid.SetCols(2);
    grid.resize(300, 200);
    fill(grid, {{"b", "10"}, {"a", "9"}, {"c", "100"}});
    grid.show();
    QSignalSpy headerClicks(&grid, &StyleGrid::ColumnHeaderClick);

    QHeaderView *header = grid.horizontalHeader();
    // Qt header sections count from 0, so section 1 is column 2; 25 px in lands inside it.
    const QPoint middleOfColumn2(header->sectionViewportPosition(1) + 25, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middleOfColumn2);
    ASSERT_EQ(headerClicks.count(), 1);
    // The signal reports the column counted from 1.
    EXPECT_EQ(headerClicks.at(0).at(0).toInt(), 2);
    EXPECT_EQ(columnOf(grid, 2), QStringList({"9", "10", "100"}));

    ASSERT_TRUE(grid.CornerButton()->isVisible());
    // The corner button reverses the last sorted column and moves whole rows with it.
    QTest::mouseClick(grid.CornerButton(), Qt::LeftButton);
    EXPECT_EQ(columnOf(grid, 2), QStringList({"100", "10", "9"}));
    EXPECT_EQ(columnOf(grid, 1), QStringList({"c", "b", "a"}));
}

TEST(CColumnResize, DragAtHeaderBorderResizesWithoutSorting)
{
    CColumnResize grid;
    grid.SetCols(3);
    grid.resize(400, 200);
    fill(grid, {{"b", "2", "x"}, {"a", "1", "y"}});
    grid.show();
    int ownerPresses = 0;
    grid.onMouseDown = [&](int, int, bool) {
        ++ownerPresses;
        return false;
    };

    QHeaderView *header = grid.horizontalHeader();
    QWidget *port = header->viewport();
    // 50 px is the default column width here, which the +40 drag below builds on.
    ASSERT_EQ(grid.ColumnWidth(2), 50);
    // 3 px right of the border between columns 2 and 3, in header coordinates.
    const QPoint atBorder(header->sectionViewportPosition(2) + 3, header->height() / 2);
    QTest::mouseMove(port, atBorder);
    EXPECT_TRUE(grid.resizer().splitterShown());
    EXPECT_EQ(port->cursor().shape(), Qt::SplitHCursor);
    QTest::mousePress(port, Qt::LeftButton, {}, atBorder);
    // The move event is built by hand with the left button in its held buttons, so the viewport
    // sees a drag.
    QMouseEvent drag(QEvent::MouseMove, atBorder + QPoint(40, 0), port->mapToGlobal(atBorder + QPoint(40, 0)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &drag);
    QTest::mouseRelease(port, Qt::LeftButton, {}, atBorder + QPoint(40, 0));
    // 50 + 40 = 90, and the press did not reach onMouseDown or the sort.
    EXPECT_EQ(grid.ColumnWidth(2), 90);
    EXPECT_EQ(ownerPresses, 0);
    EXPECT_EQ(columnOf(grid, 1), QStringList({"b", "a"})); // not sorted

    // A press in the middle of a header cell reaches the owner and sorts.
    const QPoint middle(header->sectionViewportPosition(0) + 25, header->height() / 2);
    QTest::mouseMove(port, middle);
    QTest::mouseClick(port, Qt::LeftButton, {}, middle);
    EXPECT_EQ(ownerPresses, 1);
    EXPECT_EQ(columnOf(grid, 1), QStringList({"a", "b"}));
}
