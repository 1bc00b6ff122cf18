#pragma once
#include "account/accountdb.h"
#include "lists/rowactions.h"
#include "store/activitylog.h"
#include "store/globaldb.h"
#include "support/accountfixture.h"

// An account "alice" with its database and the global database open in a
// temporary data folder, as a list's account.
class ListAccountFixture : public AccountFixture, public ListAccount
{
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        ASSERT_TRUE(AccountDb::open(m_db, QStringLiteral("alice")).ok());
        ASSERT_EQ(m_global.openDB(GlobalDb::defaultPath(), m_key), GlobalDb::OpenResult::Ok);
    }
    void TearDown() override
    {
        m_db.close();
        m_global.close();
        AccountFixture::TearDown();
    }

    QString login() const override { return QStringLiteral("alice"); }
    GlobalDb &globalDb() override { return m_global; }
    // The fixture's account writes at once, on the test's thread, or, with
    // m_deferWrites, when the test calls runWrites() (as the write queue
    // does, later and in order).
    void write(std::function<DbStatus(Database &db)> work, QObject *, WriteDone done) override
    {
        if (!m_deferWrites)
            return done(work(m_db));
        m_pending.push_back([this, work = std::move(work), done = std::move(done)] { done(work(m_db)); });
    }
    // The account is told of each list that loaded.
    void listLoaded() override { ++m_listsLoaded; }
    void runWrites()
    {
        auto pending = std::move(m_pending);
        for (auto &w : pending)
            w();
    }

    qint64 rows(const QString &sql) { return count(m_db, sql); }
    QStringList queue()
    {
        return column(
            m_global.connection(),
            "select login || ' ' || action || ' ' || screenname || ' ' || id from fub order by rowid");
    }

    Database m_db;
    GlobalDb m_global;
    bool m_deferWrites = false;
    int m_listsLoaded = 0;
    std::vector<std::function<void()>> m_pending;
};
