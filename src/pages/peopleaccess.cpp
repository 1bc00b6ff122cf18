/*
 * Adapts an AccountSession to the ListAccount interface the user lists act through, answering
 * empty or with an error once the session is gone or not open, and giving the window's global
 * database.
 */
#include "pages/peopleaccess.h"

#include "platform/database.h"
#include "worker/accountsession.h"

#include <stdexcept>

SessionListAccount::SessionListAccount(AccountSession *session, GlobalDb *global)
    : m_session(session), m_global(global)
{
}

QString SessionListAccount::login() const
{
    return m_session ? m_session->login() : QString();
}

GlobalDb &SessionListAccount::globalDb()
{
    if (!m_global)
        throw std::logic_error("no global database");
    return *m_global;
}

void SessionListAccount::write(std::function<DbStatus(Database &db)> work, QObject *context, WriteDone done)
{
    // A missing session or a write the session refuses still calls done, with a NotOpen error.
    if (!m_session || !m_session->write(std::move(work), context, done))
        done(DbError(DbError::Kind::NotOpen, 0, QStringLiteral("the account's connection is not open")));
}

void SessionListAccount::listLoaded()
{
    if (m_session)
        m_session->listLoaded();
}

bool SessionListAccount::usable() const
{
    return m_session && m_session->isReady() && m_global;
}
