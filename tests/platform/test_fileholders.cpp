#include "platform/fileholders.h"

#include "platform/database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

// Every open connection counts among its file's holders until it is closed
// or its object goes (a moved connection keeps its count); a barred file is
// opened by no thread but the one that bars it, and a wait for the holders
// ends when the last one closes.
TEST(FileHolders, CountsOpenConnectionsAndBarsOtherThreads)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.db"));
    const QByteArray key("k");
    EXPECT_EQ(FileHolders::count(path), 0);
    Database one;
    ASSERT_TRUE(one.open(path, key));
    {
        Database two;
        ASSERT_TRUE(two.open(path, key));
        EXPECT_EQ(FileHolders::count(path), 2);
        Database moved(std::move(two));
        EXPECT_EQ(FileHolders::count(path), 2);
    }
    EXPECT_EQ(FileHolders::count(path), 1);

    {
        const FileHolders::Bar bar(path);
        EXPECT_TRUE(FileHolders::barred(path));
        Database mine;
        EXPECT_TRUE(mine.open(path, key)); // the barring thread is let through
        bool opened = true;
        std::thread([&] {
            Database other;
            opened = other.open(path, key).ok();
        }).join();
        EXPECT_FALSE(opened);

        std::thread closer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            one.close();
        });
        mine.close();
        EXPECT_TRUE(FileHolders::waitUntilClosed(path));
        EXPECT_EQ(FileHolders::count(path), 0);
        closer.join();
    }
    EXPECT_FALSE(FileHolders::barred(path));
    bool opened = false;
    std::thread([&] {
        Database other;
        opened = other.open(path, key).ok();
    }).join();
    EXPECT_TRUE(opened);
}
