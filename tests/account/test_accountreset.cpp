/*
 * Checks AccountReset on an account database where every table of AccountDb::tableNames() starts
 * with one default row. resetUserData must empty the user-data tables and leave six others; a
 * failing delete must leave every table as it was and name the table it stopped at. resetOAuth
 * must blank both access token values, and must fail once the settings table is gone.
 */
#include "support/accountfixture.h"

#include "account/accountdb.h"
#include "account/accountreset.h"

namespace {

// An account database with one row in each of its tables.
class AccountResetTest : public AccountFixture
{
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        ASSERT_TRUE(AccountDb::open(m_db, QStringLiteral("erin")).ok());
        for (const QString &table : AccountDb::tableNames())
            ASSERT_TRUE(m_db.exec(QStringLiteral("insert into ") + table + QStringLiteral(" default values")))
                << table.toStdString();
    }

    qint64 rows(const QString &table) { return count(m_db, QStringLiteral("select count(*) from ") + table); }

    Database m_db;
};

} // namespace

TEST_F(AccountResetTest, ResetUserDataEmptiesItsNineteenTablesAndKeepsTheOthers)
{
    // The sentinel shows that a successful reset leaves the failed-table out-parameter as it was.
    QString failed = QStringLiteral("<unset>");
    ASSERT_TRUE(AccountReset::resetUserData(m_db, &failed));
    EXPECT_EQ(failed, QStringLiteral("<unset>"));
    const QStringList kept{QStringLiteral("updatestosend"), QStringLiteral("proxies"),
                           QStringLiteral("autoretweet"),   QStringLiteral("retweethist"),
                           QStringLiteral("replyhist"),     QStringLiteral("tempsearch")};
    // Kept plus user-data tables must add up to all tables, so no table escapes both lists.
    EXPECT_EQ(AccountReset::userDataTables().size() + kept.size(), AccountDb::tableNames().size());
    for (const QString &table : AccountDb::tableNames())
        EXPECT_EQ(rows(table), kept.contains(table) ? 1 : 0) << table.toStdString();
}

TEST_F(AccountResetTest, AFailingStatementTakesTheWholeResetBackAndIsReported)
{
    // The trigger aborts every delete on userinfo with the message 'kept', so the reset meets a
    // failing statement partway through.
    ASSERT_TRUE(m_db.exec(QStringLiteral(
        "create trigger keep before delete on userinfo begin select raise(abort, 'kept'); end")));
    QString failed;
    const DbStatus st = AccountReset::resetUserData(m_db, &failed);
    ASSERT_FALSE(st);
    EXPECT_TRUE(st.error().message().contains(QStringLiteral("kept")));
    EXPECT_EQ(failed, QStringLiteral("userinfo"));
    // Every table still holding its row shows that deletes done before userinfo were taken back
    // too.
    for (const QString &table : AccountDb::tableNames())
        EXPECT_EQ(rows(table), 1) << table.toStdString();
}

TEST_F(AccountResetTest, ResetOAuthEmptiesTheStoredTokenOrReportsWhyNot)
{
    AccountSettings settings;
    ASSERT_TRUE(
        settings.saveSettings(m_db, {{"gOAuth_Access_Token", "tok"}, {"gOAuth_Access_Token_Secret", "sec"}}));
    ASSERT_TRUE(AccountReset::resetOAuth(m_db, settings));
    EXPECT_EQ(column(m_db, QStringLiteral("select setval from settings where setname like 'gOAuth_Access%'")),
              (QStringList{QString(), QString()}));

    ASSERT_TRUE(m_db.exec(QStringLiteral("drop table settings")));
    EXPECT_FALSE(AccountReset::resetOAuth(m_db, settings));
}
