#pragma once
#include "account/accountdb.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/endpoints.h"
#include "search/accountrun.h"
#include "search/searchhost.h"
#include "store/datafolder.h"
#include "support/fakeservice.h"
#include "support/fakeservice_search.h"
#include "support/tempdatadir.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

// The window side of a run: every call is recorded as one line
// ("status:Searching page 1...", "message:...", "results"), stop flags are
// set by the test, and a hook lets a test act when a line is recorded.
class FakeHost final : public SearchHost
{
public:
    std::atomic_bool stop{false};
    std::atomic_bool stopDownload{false};
    // Called on the run's thread after each recorded line.
    std::function<void(const QString &line)> onLine;

    QStringList lines() const
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }
    QStringList linesStartingWith(const QString &prefix) const
    {
        QStringList out;
        for (const QString &line : lines())
            if (line.startsWith(prefix))
                out.append(line.mid(prefix.size()));
        return out;
    }

    void setBusyVisible(SearchKind, bool visible) override { add(QStringLiteral("busy:%1").arg(visible)); }
    void setStatusVisible(SearchKind, bool visible) override { add(QStringLiteral("label:%1").arg(visible)); }
    void setStatusText(SearchKind, const QString &text) override { add(QStringLiteral("status:") + text); }
    void setStartEnabled(SearchKind, bool enabled) override { add(QStringLiteral("start:%1").arg(enabled)); }
    bool stopRequested(SearchKind) const override { return stop.load(); }
    void clearSearchResults() override { add(QStringLiteral("clear")); }
    void showSearchResults() override { add(QStringLiteral("results")); }
    void showRawReply(const QString &) override { add(QStringLiteral("raw")); }
    void showMessage(const QString &text) override { add(QStringLiteral("message:") + text); }
    void setDownloadMaximum(int maximum) override { add(QStringLiteral("max:%1").arg(maximum)); }
    void setDownloadValue(int value) override { add(QStringLiteral("value:%1").arg(value)); }
    void setDownloadLabel(const QString &text) override { add(QStringLiteral("progress:") + text); }
    bool downloadStopRequested() const override { return stopDownload.load(); }
    void closeDownloadWindow() override { add(QStringLiteral("close")); }

private:
    void add(const QString &line)
    {
        {
            std::lock_guard lock(m_mutex);
            m_lines.append(line);
        }
        if (onLine)
            onLine(line);
    }

    mutable std::mutex m_mutex;
    QStringList m_lines;
};

// Time that moves only by the waits made on it, which take no real time.
class StepClock final : public Clock
{
public:
    QDateTime now() const override
    {
        std::lock_guard lock(m_mutex);
        return m_now;
    }
    int realSleepMs(int ms) override
    {
        std::lock_guard lock(m_mutex);
        m_now = m_now.addMSecs(ms);
        m_slept += ms;
        return 0;
    }
    qint64 sleptMs() const
    {
        std::lock_guard lock(m_mutex);
        return m_slept;
    }
    qint64 unixNow() const { return now().toSecsSinceEpoch(); }

private:
    mutable std::mutex m_mutex;
    QDateTime m_now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    qint64 m_slept = 0;
};

// A data folder with the account "tester" and its database, the fake service
// with its search side, the endpoints pointed at it, and a host and clock for
// the runs.
class SearchFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DataFolder::setOverride(m_tmp.path() + QStringLiteral("/Plumora3"));
        ASSERT_TRUE(AccountDb::open(m_db, QStringLiteral("tester")).ok());
        Endpoints::pointAllAt(m_service.baseUrl());
    }
    void TearDown() override
    {
        m_db.close();
        Endpoints::reset();
        DataFolder::setOverride(QString());
    }

    SearchAccount account() const { return {QStringLiteral("tester"), unsignedRequests()}; }
    RunOptions options() { return {&m_clock, &RandomSource::system()}; }

    // Starts the run and waits for its end (generous bound).
    void runToEnd(AccountRun &run)
    {
        ASSERT_EQ(run.begin(), QString());
        ASSERT_TRUE(run.wait(20000)) << "the run did not end";
    }

    void exec(const QString &sql, const SqlParams &params = {})
    {
        ASSERT_TRUE(m_db.exec(sql, params).ok()) << sql.toStdString();
    }
    QStringList column(const QString &sql, const SqlParams &params = {})
    {
        QStringList out;
        SqlStatement st = m_db.query(sql, params);
        while (st.next())
            out.append(st.isNull(0) ? QStringLiteral("<null>") : st.text(0));
        EXPECT_FALSE(st.failed()) << st.error().message().toStdString();
        return out;
    }
    qint64 count(const QString &sql)
    {
        const auto v = m_db.scalar(sql);
        EXPECT_TRUE(v.has_value()) << m_db.lastError().message().toStdString();
        return v ? v->toInt64() : -1;
    }
    // The requests the fake got for one path.
    std::vector<FakeRequest> requestsTo(const std::string &path) const
    {
        std::vector<FakeRequest> out;
        for (const FakeRequest &r : m_service.requests())
            if (r.path == path)
                out.push_back(r);
        return out;
    }

    TempDataDir m_tmp;
    Database m_db;
    FakeService m_service;
    FakeSearch m_fake{m_service};
    FakeHost m_host;
    StepClock m_clock;
};
