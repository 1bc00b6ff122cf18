#include "support/openaccountfixture.h"

#include "account/accountreader.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using AccountReaderTest = OpenAccountFixture;

// The connection is opened once, by its first use, and serves every use
// after it; it sees what other connections wrote since (the cache of an
// earlier read does not hide a later write), and giving the cache back
// keeps it open.
TEST_F(AccountReaderTest, OpensOnceAndSeesLaterWrites)
{
    AccountReader pages(QStringLiteral("erin"));
    EXPECT_EQ(pages.opens(), 0);
    const auto count = [&pages] {
        qint64 n = -1;
        EXPECT_TRUE(pages.use(nullptr, [&n](Database &db) {
            n = db.scalar(QStringLiteral("select count(*) from followers"))->toInt64();
            return DbStatus();
        }));
        return n;
    };
    EXPECT_EQ(count(), 0);
    exec("insert into followers (id, status) values (1, 1)");
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(pages.release(nullptr));
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(pages.opens(), 1);

    // A failing statement comes back as it is; the connection stays usable.
    EXPECT_FALSE(
        pages.use(nullptr, [](Database &db) { return db.exec(QStringLiteral("select * from nothing")); }));
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(pages.opens(), 1);
}

// One user at a time: a second caller waits while the first uses it, and
// gives up without running its work when its stop flag turns true.
TEST_F(AccountReaderTest, ASecondUserWaitsOrGivesUpWhenStopped)
{
    AccountReader pages(QStringLiteral("erin"));
    std::atomic_bool inside{false}, release{false};
    std::thread first([&] {
        (void)pages.use(nullptr, [&](Database &) {
            inside = true;
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return DbStatus();
        });
    });
    while (!inside)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    std::atomic_bool stop{true};
    bool ran = false;
    const DbStatus stopped = pages.use(&stop, [&ran](Database &) {
        ran = true;
        return DbStatus();
    });
    EXPECT_FALSE(stopped);
    EXPECT_FALSE(ran);

    std::atomic_bool waited{false};
    std::thread second([&] {
        (void)pages.use(nullptr, [&](Database &) {
            waited = true;
            return DbStatus();
        });
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(waited); // not while the first holds it
    release = true;
    first.join();
    second.join();
    EXPECT_TRUE(waited);
    EXPECT_EQ(pages.opens(), 1);
}

} // namespace
