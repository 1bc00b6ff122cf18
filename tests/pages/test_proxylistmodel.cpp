#include "pages/proxylistmodel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

QList<ProxyEntry> manyProxies(int count)
{
    QList<ProxyEntry> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append(ProxyEntry{QStringLiteral("10.0.%1.%2").arg(i / 256).arg(i % 256), QStringLiteral("8080"),
                               QStringLiteral("u%1").arg(i), QStringLiteral("p%1").arg(i), true});
    return rows;
}

// True once the rows let go are freed (the event loop frees them in slices).
bool freed(const ProxyListModel &model)
{
    QElapsedTimer waited;
    waited.start();
    while (model.freeing() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return !model.freeing();
}

} // namespace

TEST(ProxyListModel, ShowsHostPortUserAndTheMaskedPassword)
{
    ProxyListModel model;
    EXPECT_EQ(model.columnCount(), 4);
    model.setRows(
        {ProxyEntry{"10.0.0.1", "8080", "bob", "s3cret", true}, ProxyEntry{"h", "1", "", "", false}});
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.append(ProxyEntry{"10.0.0.3", "3128", "ann", "pw", true});
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 2);
    ASSERT_EQ(model.rowCount(), 3);
    const auto cell = [&](int row, int column) { return model.index(row, column).data().toString(); };
    EXPECT_EQ(cell(0, 0), "10.0.0.1");
    EXPECT_EQ(cell(0, 1), "8080");
    EXPECT_EQ(cell(0, 2), "bob");
    EXPECT_EQ(cell(0, 3), QString(8, QChar(0x2022)));
    EXPECT_EQ(cell(1, 3), QString());
    EXPECT_EQ(cell(2, 0), "10.0.0.3");
    EXPECT_EQ(model.rows()[2].pass, "pw") << "stored as entered";
    EXPECT_TRUE(model.setHeaderData(3, Qt::Horizontal, "Password", Qt::DisplayRole));
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), "Password");
    EXPECT_FALSE(model.setHeaderData(4, Qt::Horizontal, "x", Qt::DisplayRole));
}

// Replacing or emptying the rows is one reset, however many there are; rows
// let go are freed later, in slices, or left to another holder that still
// shares them (an export on its way) without being copied.
TEST(ProxyListModel, RowsLetGoAreFreedLaterOrLeftToTheirOtherHolder)
{
    ProxyListModel model;
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.setRows(manyProxies(30000));
    model.setRows(manyProxies(20000));
    EXPECT_EQ(model.rowCount(), 20000);
    EXPECT_TRUE(model.freeing());
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(reset.size(), 3);
    EXPECT_TRUE(removed.isEmpty());
    ASSERT_TRUE(freed(model));

    model.setRows(manyProxies(20000));
    ASSERT_TRUE(freed(model));
    const QList<ProxyEntry> exporting = model.rows();
    model.clear();
    EXPECT_FALSE(model.freeing());
    ASSERT_EQ(exporting.size(), 20000);
    EXPECT_EQ(exporting.last().proxy, "10.0.78.31");
}
