#pragma once
#include "account/accountdb.h"
#include "support/accountfixture.h"

// A data folder of its own with one account ("erin") whose database is open
// in m_db, for the tests of the account's query modules.
class OpenAccountFixture : public AccountFixture
{
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        ASSERT_TRUE(AccountDb::open(m_db, QStringLiteral("erin")).ok());
    }

    // Runs a statement of the test's own set-up; a failure ends the test.
    void exec(const QString &sql, const SqlParams &params = {})
    {
        ASSERT_TRUE(m_db.exec(sql, params))
            << m_db.lastError().message().toStdString() << " " << sql.toStdString();
    }

    Database m_db;
};
