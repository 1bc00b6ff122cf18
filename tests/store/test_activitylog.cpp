#include "store/activitylog.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(ActivityLog, LineReadsSourceDateTimeMessage)
{
    const QDateTime at(QDate(2024, 3, 9), QTime(14, 5, 7));
    const QString line = ActivityLog::formatLine(QStringLiteral("a - b"), QStringLiteral("alice"), at);
    const QString date = QLocale::system().toString(at.date(), QLocale::ShortFormat);
    ASSERT_TRUE(line.startsWith(QStringLiteral("alice - ") + date + QLatin1Char(' '))) << line.toStdString();
    EXPECT_TRUE(line.endsWith(QStringLiteral(" - a - b"))) << line.toStdString();
    // The time carries seconds.
    EXPECT_TRUE(line.contains(QStringLiteral(":05:07"))) << line.toStdString();

    EXPECT_TRUE(ActivityLog::formatLine(QString(), QString(), at).startsWith(QStringLiteral(" - ")));
    EXPECT_TRUE(ActivityLog::formatLine(QString(), QString(), at).endsWith(QStringLiteral(" - ")));
}

TEST(ActivityLog, NewestFirstAndNothingDropped)
{
    ActivityLog log;
    for (int i = 1; i <= 30; ++i)
        log.append(QString::number(i), QStringLiteral("system"));
    EXPECT_EQ(log.count(), 30);
    const QStringList top = log.newest(20);
    ASSERT_EQ(top.size(), 20);
    EXPECT_TRUE(top.front().endsWith(QStringLiteral(" - 30")));
    EXPECT_TRUE(top.back().endsWith(QStringLiteral(" - 11")));
    EXPECT_EQ(log.newest(100).size(), 30);
}

TEST(ActivityLog, SubscriberGetsEarlierLinesThenEveryNewOneInOrder)
{
    ActivityLog log;
    log.append(QStringLiteral("Plumora loaded"), QStringLiteral("system"));
    std::vector<std::uint64_t> seqs;
    const QStringList before =
        log.subscribe([&](std::uint64_t seq, const QString &) { seqs.push_back(seq); });
    ASSERT_EQ(before.size(), 1);
    EXPECT_TRUE(before.front().startsWith(QStringLiteral("system - ")));
    log.append(QStringLiteral("x"), QStringLiteral("s"));
    log.append(QStringLiteral("y"), QStringLiteral("s"));
    EXPECT_EQ(seqs, (std::vector<std::uint64_t>{1, 2}));
}

// Three threads write at once: every line arrives whole, the listener sees
// the lines in number order, and each thread's lines keep their order.
TEST(ActivityLog, ThreeWritersKeepOrderAndWholeLines)
{
    ActivityLog log;
    std::vector<std::uint64_t> seqs;
    QStringList seen;
    log.subscribe([&](std::uint64_t seq, const QString &line) {
        seqs.push_back(seq); // called under the log's lock
        seen.append(line);
    });
    constexpr int perThread = 500;
    std::vector<std::thread> writers;
    for (int t = 0; t < 3; ++t)
        writers.emplace_back([&log, t] {
            for (int i = 0; i < perThread; ++i)
                log.append(QStringLiteral("w%1 n%2").arg(t).arg(i), QStringLiteral("t%1").arg(t));
        });
    for (auto &w : writers)
        w.join();

    ASSERT_EQ(log.count(), 3 * perThread);
    ASSERT_EQ(seqs.size(), static_cast<size_t>(3 * perThread));
    for (size_t i = 0; i < seqs.size(); ++i)
        ASSERT_EQ(seqs[i], i);

    int next[3] = {0, 0, 0};
    for (const QString &line : seen) {
        const int t = line.at(1).digitValue();
        ASSERT_TRUE(line.startsWith(QStringLiteral("t%1 - ").arg(t))) << line.toStdString();
        ASSERT_TRUE(line.endsWith(QStringLiteral(" - w%1 n%2").arg(t).arg(next[t]))) << line.toStdString();
        ++next[t];
    }
    // newest() agrees with the order the listener saw, reversed.
    const QStringList top = log.newest(3 * perThread);
    EXPECT_EQ(top.front(), seen.back());
    EXPECT_EQ(top.back(), seen.front());
}

} // namespace
