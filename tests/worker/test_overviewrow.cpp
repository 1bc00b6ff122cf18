/*
 * Checks how a userthread keeps its row in the OverviewTable up to date. The worker finds its row
 * by login without regard to case. Its icon and status follow isenabled and isloggedin, and it
 * fills the counts from its account database, keeping earlier figures when a query fails. Every
 * change reaches a subscribed listener. The fixture opens Olga's database and lists "someone" at
 * row 0 and "Olga" at row 1, and the worker is created as "olga" to exercise the case-blind
 * lookup.
 */
#include "workerharness.h"

#include "store/activitylog.h"

namespace {

class OverviewRowTest : public WorkerHarness
{
protected:
    // Row order matters: row() always reads index 1, Olga's.
    void SetUp() override
    {
        WorkerHarness::SetUp();
        ASSERT_TRUE(AccountDb::open(m_db, QStringLiteral("Olga")).ok());
        m_table.addRow(QStringLiteral("someone"));
        m_table.addRow(QStringLiteral("Olga"));
        m_worker = std::make_unique<userthread>(QStringLiteral("olga"), environment());
    }
    void TearDown() override
    {
        // The worker is destroyed before the harness's own teardown runs.
        m_worker.reset();
        WorkerHarness::TearDown();
    }
    // A failing statement is reported together with its SQL text.
    void exec(const char *sql) { ASSERT_TRUE(m_db.exec(QString::fromLatin1(sql))) << sql; }
    OverviewRow row() const { return *m_table.row(1); }

    Database m_db;
    std::unique_ptr<userthread> m_worker;
};

TEST_F(OverviewRowTest, FindsItsRowWithoutRegardToCase)
{
    // getlistrow is the zero-based index (1) and getlistrownumber the one-based position (2).
    EXPECT_EQ(m_worker->getlistrow(), 1);
    EXPECT_EQ(m_worker->getlistrownumber(), 2);
    m_table.addRow(QStringLiteral("OLGA")); // a second row of the same login: the first one counts
    EXPECT_EQ(m_worker->getlistrow(), 1);

    userthread stranger(QStringLiteral("nobody"), environment());
    // With no matching row, getlistrow is empty and getlistrownumber is 0.
    EXPECT_FALSE(stranger.getlistrow());
    EXPECT_EQ(stranger.getlistrownumber(), 0);
    stranger.updatestatus(QStringLiteral("Idle")); // no row: nothing happens
    // The row count stays 3: a status for an unknown login adds no row.
    EXPECT_EQ(m_table.rowCount(), 3);
}

// The passed text is shown only when the account is on and logged in. Otherwise "Login Failed"
// (on, not in) or "Turned Off" replaces it, with the matching icon.
TEST_F(OverviewRowTest, StatusFollowsTheAccountStateWhateverTheCallerPassed)
{
    struct Case
    {
        bool on, in;
        OverviewRow::Icon icon;
        const char *status;
    };
    for (const Case &c : {Case{true, true, OverviewRow::Icon::enableuser1, "Tweeting..."},
                          Case{true, false, OverviewRow::Icon::loginfail, "Login Failed"},
                          Case{false, true, OverviewRow::Icon::disableuser1, "Turned Off"},
                          Case{false, false, OverviewRow::Icon::disableuser1, "Turned Off"}}) {
        m_worker->isenabled = c.on;
        m_worker->isloggedin = c.in;
        m_worker->updateoverview(QStringLiteral("Tweeting..."), m_db);
        EXPECT_EQ(row().icon, c.icon);
        EXPECT_EQ(row().status, QString::fromLatin1(c.status));
        // The row keeps the table's spelling "Olga", not the worker's "olga".
        EXPECT_EQ(row().login, QStringLiteral("Olga")); // the window's text stays
    }
    // updatestatus sets the text as given and leaves the icon from the last case, disableuser1.
    m_worker->updatestatus(QStringLiteral("Thanks..."));
    EXPECT_EQ(row().status, QStringLiteral("Thanks..."));
    EXPECT_EQ(OverviewRow::pictureName(row().icon), QStringLiteral("disableuser1"));
}

TEST_F(OverviewRowTest, CountsTotalsTodayAndFollowBackCandidates)
{
    // The fake clock's today is 2024-05-06.
    exec("insert into following (id) values (1), (2), (3)");
    exec("insert into ids (id, status, followdate) values (1, 1, '2024-05-06 09:00:00'), "
         "(2, 2, '2024-05-06 10:00:00'), (3, 3, '2024-05-06 11:00:00'), (4, 0, '2024-05-06 11:00:00'), "
         "(5, 4, '2024-05-06 11:00:00'), (6, 1, '2024-05-05 11:00:00'), (13, 4, null)");
    // Followers 10..14 now, 15 lost today; 11 is blacklisted, 12 followed, 13 has a failed ids row, 14 queued
    // (status 0).
    exec("insert into followers (id, status, dateadded) values (10, 1, '2024-05-06 08:00:00'), "
         "(11, 1, '2024-05-01 08:00:00'), (12, 1, '2024-05-01 08:00:00'), (13, 1, '2024-05-01 08:00:00'), "
         "(14, 1, '2024-05-01 08:00:00'), (15, 0, '2024-05-06 07:00:00')");
    exec("insert into following (id) values (12)");
    exec("insert into blacklist (txtid, id) values ('b', '11')");
    exec("insert into ids (id, status) values (14, 0)");
    // All three of that day's sent tweets count, whatever their type, giving updatestoday 3; the
    // earlier day's row is left out.
    exec("insert into senttweets (tweet, type, datesent) values ('a', 1, '2024-05-06 01:00:00'), "
         "('b', 2, '2024-05-06 02:00:00'), ('c', 4, '2024-05-06 03:00:00'), ('d', 1, '2024-05-05 03:00:00')");
    exec("insert into unfollowhist (id, unfollowdate) values (20, '2024-05-06 12:00:00'), (21, '2024-04-06 "
         "12:00:00')");
    exec("insert into updatestosend (message) values ('x'), ('y')");
    // "TRUE" counts as on, so the setting is read without regard to case; unset switches read as
    // off.
    m_worker->settings.setCached(QStringLiteral("autotweet"), QStringLiteral("TRUE"));
    m_worker->settings.setCached(QStringLiteral("autorss"), QStringLiteral("true"));
    m_worker->updates = 321;
    m_worker->isenabled = true;
    m_worker->isloggedin = true;

    m_worker->updateoverview(QStringLiteral("Idle"), m_db);
    const OverviewRow r = row();
    EXPECT_EQ(r.following, 4);
    EXPECT_EQ(r.followingtoday, 3);
    EXPECT_EQ(r.followers, 5);
    EXPECT_EQ(r.followerstoday, 2); // any status
    EXPECT_EQ(r.updates, 321);
    EXPECT_EQ(r.updatestoday, 3);
    EXPECT_EQ(r.unfollowedtoday, 1);
    EXPECT_EQ(r.followback, 2); // 10 and 14
    EXPECT_EQ(r.queuedtweets, 2);
    EXPECT_TRUE(r.autotweet);
    EXPECT_FALSE(r.autothanks);
    EXPECT_TRUE(r.autorss);
    EXPECT_FALSE(r.autoretweet);
    // The refresh also stores followers and followingtoday on the worker itself.
    EXPECT_EQ(m_worker->followers, 5);
    EXPECT_EQ(m_worker->followingtoday, 3);

    const QStringList cells{r.cellText(3), r.cellText(4), r.cellText(5), r.cellText(6),
                            r.cellText(7), r.cellText(8), r.cellText(9)};
    // Columns 3 to 5 pair a total with its day's figure. Column 6 gives the unfollows of the day,
    // and columns 7 and 8 each read "2 left" because follow-back and the queue both count 2.
    // Column 9 is empty.
    EXPECT_EQ(cells,
              (QStringList{"4\n3 today", "5\n2 today", "321\n3 today", "1 today", "2 left", "2 left", ""}));
    EXPECT_EQ(OverviewRow::switchPicture(r.autotweet), QStringLiteral("on"));
}

TEST_F(OverviewRowTest, AFailedCountKeepsTheRestAndWritesTheErrorLine)
{
    // The first refresh sets the baseline figures that survive the failure below.
    m_worker->updateoverview(QStringLiteral("Idle"), m_db);
    exec("insert into updatestosend (message) values ('x')");
    exec("insert into following (id) values (1)");
    // Dropping senttweets makes a query fail part-way through the next refresh.
    exec("drop table senttweets");
    m_worker->settings.setCached(QStringLiteral("autotweet"), QStringLiteral("true"));
    const int before = ActivityLog::instance().count();
    m_worker->updateoverview(QStringLiteral("Idle"), m_db);
    EXPECT_EQ(row().following, 1);    // counted before the failure
    EXPECT_EQ(row().queuedtweets, 0); // after it: the old figure
    EXPECT_FALSE(row().autotweet);    // and the old switch
    // One activity-log line is written for the failed refresh.
    ASSERT_EQ(ActivityLog::instance().count(), before + 1);
    EXPECT_TRUE(ActivityLog::instance().newest(1).first().endsWith(
        QStringLiteral("An error occurred while refreshing the overview screen")));

    // A worker with no row also writes one error line when refreshing.
    userthread stranger(QStringLiteral("nobody"), environment());
    stranger.updateoverview(QStringLiteral("Idle"), m_db);
    EXPECT_EQ(ActivityLog::instance().count(), before + 2);
}

TEST_F(OverviewRowTest, ListenerSeesEveryChangeInOrder)
{
    std::vector<std::pair<int, QString>> seen;
    // subscribe returns the rows already listed, then calls back for each change.
    const QList<OverviewRow> existing = m_table.subscribe([&](const OverviewTable::Change &c) {
        seen.emplace_back(int(c.kind), c.row.login + QLatin1Char('/') + c.row.status);
    });
    EXPECT_EQ(existing.size(), 2);
    m_worker->updatestatus(QStringLiteral("Tweeting..."));
    m_table.addRow(QStringLiteral("new"));
    // "SOMEONE" removes the row stored as "someone", and the change carries the stored row.
    m_table.removeLogin(QStringLiteral("SOMEONE"));
    // An empty callback unsubscribes, so the Idle update below is not seen.
    m_table.subscribe({});
    m_worker->updatestatus(QStringLiteral("Idle"));
    using K = OverviewTable::Change::Kind;
    EXPECT_EQ(seen, (std::vector<std::pair<int, QString>>{{int(K::Changed), "Olga/Tweeting..."},
                                                          {int(K::Added), "new/"},
                                                          {int(K::Removed), "someone/"}}));
}

} // namespace
