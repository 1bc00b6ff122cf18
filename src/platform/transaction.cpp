#include "platform/transaction.h"

Transaction::Transaction(Database &db, Mode mode) : m_db(db)
{
    m_status =
        m_db.exec(mode == Mode::Immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    m_active = m_status.ok();
}

Transaction::~Transaction()
{
    // Rolled back without changing lastError(), which still tells why the
    // transaction was left.
    if (m_active && m_db.inTransaction())
        m_db.execQuietly("ROLLBACK");
}

DbStatus Transaction::commit()
{
    if (!m_active)
        return DbError(DbError::Kind::Usage, 0, QStringLiteral("no transaction to commit"));
    DbStatus st = m_db.exec(QStringLiteral("COMMIT"));
    // A failed COMMIT (a busy database) leaves the transaction open; SQLite
    // ends it by itself after some other failures.
    m_active = !st.ok() && m_db.inTransaction();
    return st;
}

DbStatus Transaction::rollback()
{
    if (!m_active)
        return DbError(DbError::Kind::Usage, 0, QStringLiteral("no transaction to roll back"));
    m_active = false;
    if (!m_db.inTransaction())
        return {};
    return m_db.exec(QStringLiteral("ROLLBACK"));
}
