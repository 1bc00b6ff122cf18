#include "program/currentaccount.h"

#include "worker/accountsession.h"

CurrentAccount::CurrentAccount(Factory factory, QObject *parent)
    : QObject(parent), m_factory(std::move(factory))
{
}

CurrentAccount::~CurrentAccount()
{
    m_current = nullptr;
}

AccountSession *CurrentAccount::open(const QString &login)
{
    if (login.isEmpty()) {
        show(nullptr);
        return nullptr;
    }
    std::unique_ptr<AccountSession> &held = m_sessions[login.toLower()];
    // A session whose file could not be opened is made anew, so that opening
    // the account again tries its file again (the user may have put it right)
    // and tells again when it still fails. The failed one goes once the new
    // one is shown, and before the new one opens (a session that goes stops
    // its login's tasks).
    std::unique_ptr<AccountSession> failed;
    if (held && held->openHasFailed())
        failed = std::move(held);
    const bool made = !held;
    if (made) {
        held = m_factory ? m_factory(login) : nullptr;
        if (!held) {
            m_sessions.erase(login.toLower());
            show(nullptr);
            return nullptr;
        }
    }
    if (m_current == held.get()) {
        emit reopened(m_current);
        return m_current;
    }
    show(held.get());
    failed.reset();
    if (made)
        m_current->open();
    return m_current;
}

void CurrentAccount::clear()
{
    show(nullptr);
}

void CurrentAccount::close(const QString &login)
{
    const auto it = m_sessions.find(login.toLower());
    if (it == m_sessions.end())
        return;
    if (m_current == it->second.get())
        show(nullptr);
    m_sessions.erase(it);
}

AccountSession *CurrentAccount::session(const QString &login) const
{
    const auto it = m_sessions.find(login.toLower());
    return it == m_sessions.end() ? nullptr : it->second.get();
}

AccountSession *CurrentAccount::held(const QString &login)
{
    if (AccountSession *found = session(login))
        return found;
    std::unique_ptr<AccountSession> made = m_factory && !login.isEmpty() ? m_factory(login) : nullptr;
    if (!made)
        return nullptr;
    made->open();
    return (m_sessions[login.toLower()] = std::move(made)).get();
}

std::unique_ptr<AccountSession> CurrentAccount::release(const QString &login)
{
    const auto it = m_sessions.find(login.toLower());
    if (it == m_sessions.end())
        return nullptr;
    if (m_current == it->second.get())
        show(nullptr);
    std::unique_ptr<AccountSession> out = std::move(it->second);
    m_sessions.erase(it);
    return out;
}

void CurrentAccount::show(AccountSession *session)
{
    if (m_current == session)
        return;
    if (m_current)
        m_current->hidden();
    m_current = session;
    emit switched(session);
}
