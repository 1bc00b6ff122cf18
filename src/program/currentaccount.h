#pragma once
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class AccountSession;

// Which account the window shows: one AccountSession or none (nullptr, a
// valid state every page handles). Holds one session per login, made by the
// factory and opened the first time the login is shown, and kept while the
// account exists, so switching back costs no new keyed open.
//
// Thread: GUI thread only.
class CurrentAccount final : public QObject
{
    Q_OBJECT
public:
    // Makes the (not yet opened) session of a login; nullptr refuses it.
    using Factory = std::function<std::unique_ptr<AccountSession>(const QString &login)>;

    explicit CurrentAccount(Factory factory, QObject *parent = nullptr);
    ~CurrentAccount() override;

    // The session shown now; nullptr when none.
    AccountSession *current() const { return m_current; }
    // Shows `login` (letter case ignored): its session becomes current and
    // switched() follows; when it was shown already, reopened() follows
    // instead. A held session whose opening failed is replaced by a new one
    // that opens the file again (switched() hands it over, shown before or
    // not). An empty login, or one the factory refuses, shows none.
    // Returns the current session.
    AccountSession *open(const QString &login);
    // Shows none.
    void clear();
    // Drops the login's session (the account was removed or renamed); when it
    // is shown, none is shown first.
    void close(const QString &login);
    // The held session of a login, shown or not; nullptr when none.
    AccountSession *session(const QString &login) const;
    // The held session of a login, made and opened (not shown) when none is
    // held; nullptr when the factory refuses the login.
    AccountSession *held(const QString &login);
    // Hands the login's session over (the account is removed or renamed:
    // the command keeps it until its last job ran); when it is shown, none
    // is shown first. Null when none is held.
    std::unique_ptr<AccountSession> release(const QString &login);

signals:
    // The session now shown (nullptr: none). The previous one stays valid
    // until close() drops it.
    void switched(AccountSession *session);
    // The session shown was opened again: the pages that show its settings
    // read them anew.
    void reopened(AccountSession *session);

private:
    void show(AccountSession *session);

    Factory m_factory;
    std::map<QString, std::unique_ptr<AccountSession>> m_sessions; // by login in lower case
    AccountSession *m_current = nullptr;
};
