#include "platform/widgets/stylegrid.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

StyleGrid::GridRows numbered(int count)
{
    StyleGrid::GridRows rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({{QStringLiteral("r%1").arg(i)}, i, {}});
    return rows;
}

QStringList firstColumn(const StyleGrid &grid)
{
    QStringList out;
    for (int r = 1; r <= grid.Rows(); ++r)
        out << grid.CellText(1, r);
    return out;
}

} // namespace

// A list of rows goes in with one reset and hands the old rows back; rows held
// back show a batch at a time, one insertion each, and any other change of
// rows shows them all first, so none is lost or out of place.
TEST(StyleGridModel, ReplacesInOneResetAndShowsHeldBackRowsInBatches)
{
    StyleGrid grid;
    grid.SetCols(1);
    grid.AddRow({"old"});
    QSignalSpy resets(grid.model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(grid.model(), &QAbstractItemModel::rowsInserted);

    const StyleGrid::GridRows old = grid.ReplaceRows(numbered(10), 4);
    ASSERT_EQ(old.size(), 1u);
    EXPECT_EQ(old[0].cells, QStringList{"old"});
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.RowsHeldBack(), 6);
    EXPECT_EQ(grid.CellText(1, 5), ""); // held back: not a row yet

    EXPECT_EQ(grid.ShowMoreRows(4), 2);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 4);
    EXPECT_EQ(inserted[0][2].toInt(), 7);
    EXPECT_EQ(grid.RowTag(8).toLongLong(), 7);

    grid.AddRow({"new"});
    EXPECT_EQ(grid.RowsHeldBack(), 0);
    EXPECT_EQ(firstColumn(grid),
              QStringList({"r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "new"}));

    grid.ReplaceRows(numbered(3), 1);
    grid.RemoveRow(1);
    EXPECT_EQ(firstColumn(grid), QStringList({"r1", "r2"}));
    grid.ReplaceRows(numbered(3), 1);
    grid.SetRows(2);
    EXPECT_EQ(firstColumn(grid), QStringList({"r0", "r1"}));
}

// Cells past a row's texts are empty; a column that goes takes its texts with
// it; a column without a header text shows its number, as an unset heading
// of a table does.
TEST(StyleGridModel, ColumnsAndHeadings)
{
    StyleGrid grid;
    grid.SetCols(2);
    grid.AddRow({"a"});
    EXPECT_EQ(grid.CellText(2, 1), "");
    grid.SetCellText(2, 1, "b");
    EXPECT_EQ(grid.CellText(2, 1), "b");
    grid.SetCols(1);
    grid.SetCols(2);
    EXPECT_EQ(grid.CellText(2, 1), "");

    grid.SetHeaderText(1, "Name");
    EXPECT_EQ(grid.HeaderText(1), "Name");
    EXPECT_EQ(grid.HeaderText(2), "");
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), "2");
    grid.SetHeaderText(2, "");
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), "");
}
