#pragma once
#include "workerharness.h"

#include "store/globaldb.h"
#include "worker/accountrename.h"

// Two running accounts, OldName and Other, each with a token and a setting of
// its own, in the accounts table of a global database; and the services a
// rename works on.
class RenameFixture : public WorkerHarness
{
protected:
    void SetUp() override
    {
        WorkerHarness::SetUp();
        ASSERT_EQ(m_db.openDB(GlobalDb::defaultPath(), m_key), GlobalDb::OpenResult::Ok);
        for (const char *login : {"OldName", "Other"}) {
            const QString l = QString::fromLatin1(login);
            ASSERT_TRUE(m_db.addAccount(l));
            prepare(l, {{"gOAuth_Access_Token", "tok-" + l},
                        {"gOAuth_Access_Token_Secret", "sec"},
                        {"autorss", "true"}});
            m_threads.add(start(l));
        }
        m_services.threads = &m_threads;
        m_services.overview = &m_table;
        m_services.db = &m_db;
        m_services.createuser = [this](const QString &login) {
            auto w = m_threads.createuser(login, environment());
            if (w)
                m_workers.push_back(w);
            return w;
        };
    }

    void TearDown() override
    {
        m_db.close();
        WorkerHarness::TearDown();
    }

    GlobalDb m_db;
    UserThreads m_threads;
    AccountRename::Services m_services;
};
