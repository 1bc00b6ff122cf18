#pragma once
#include <QDialog>
#include <QString>

class GlobalDb;
class UserThreads;
class QLineEdit;
class QPushButton;

// The small window that asks for the application's OAuth consumer key and
// secret when they are not set. OK stores both in the global database
// (OAuthConsumer::save) and asks the account that needed them to turn on
// again; Cancel stores nothing, and the next account that needs them asks
// again. The secret is typed into a password field and never shown.
//
// Thread: GUI thread only.
class frmconsumer final : public QDialog
{
    Q_OBJECT
public:
    // `login`: the account whose turning on found the credentials missing;
    // its worker in `accounts` (may be null) is asked to turn on again.
    frmconsumer(GlobalDb &db, const UserThreads *accounts, const QString &login, QWidget *parent = nullptr);

    QLineEdit *keyField() const { return m_key; }
    QLineEdit *secretField() const { return m_secret; }
    QPushButton *okButton() const { return m_ok; }

    void accept() override;
    void reject() override;

    // Reads the stored credentials into memory and makes every later "missing
    // credentials" open this window over `window` (once at a time). Call once
    // the global database is open.
    static void install(GlobalDb &db, const UserThreads *accounts, QWidget *window);

private:
    void updateOk();

    GlobalDb &m_db;
    const UserThreads *m_accounts;
    QString m_login;
    QLineEdit *m_key;
    QLineEdit *m_secret;
    QPushButton *m_ok;
};
