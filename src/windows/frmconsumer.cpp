/*
 * Asks for the OAuth consumer key and secret and stores them. install() loads the stored pair and
 * registers a handler for missing credentials. The handler posts to the GUI thread and opens this
 * dialog, non-blocking and deleted on close. OK is enabled only while both fields hold non-blank
 * text. accept() saves the pair, asks the waiting account to log in and closes, while reject()
 * puts the question off.
 */
#include "windows/frmconsumer.h"

#include "platform/uibridge.h"
#include "platform/usermessages.h"
#include "service/oauthconsumer.h"
#include "worker/workerhandle.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

frmconsumer::frmconsumer(GlobalDb &db, const UserThreads *accounts, const QString &login, QWidget *parent)
    : QDialog(parent), m_db(db), m_accounts(accounts), m_login(login), m_key(new QLineEdit(this)),
      m_secret(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmconsumer"));
    setWindowTitle(QStringLiteral("Application Keys"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *notice =
        new QLabel(QStringLiteral("Plumora needs the consumer key and consumer secret of its registration "
                                  "with Twitter before an account can sign in."),
                   this);
    notice->setWordWrap(true);
    layout->addWidget(notice);
    auto *form = new QFormLayout;
    m_key->setObjectName(QStringLiteral("consumerKey"));
    m_secret->setObjectName(QStringLiteral("consumerSecret"));
    m_secret->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Consumer Key:"), m_key);
    form->addRow(QStringLiteral("Consumer Secret:"), m_secret);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &frmconsumer::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &frmconsumer::reject);
    connect(m_key, &QLineEdit::textChanged, this, &frmconsumer::updateOk);
    connect(m_secret, &QLineEdit::textChanged, this, &frmconsumer::updateOk);
    updateOk();
}

void frmconsumer::updateOk()
{
    // Blank means empty after trimming, so a field of spaces keeps OK disabled; the values that
    // are saved are not trimmed.
    m_ok->setEnabled(!m_key->text().trimmed().isEmpty() && !m_secret->text().trimmed().isEmpty());
}

void frmconsumer::accept()
{
    // The same rule guards accept() itself, so it does nothing while either field is blank,
    // however it is called.
    if (!m_ok->isEnabled())
        return;
    // A failed save only warns; the login request still runs.
    if (!OAuthConsumer::save(m_db, {m_key->text(), m_secret->text()}))
        UserMessages::show(parentWidget(),
                           QStringLiteral("The keys could not be stored; they hold for this run."));
    // The account that asked turns on again with them.
    if (const WorkerHandle account = WorkerHandle::find(m_accounts, m_login))
        account.request(WorkerRequest::Login);
    QDialog::accept();
}

void frmconsumer::reject()
{
    OAuthConsumer::askAgainLater();
    QDialog::reject();
}

void frmconsumer::install(GlobalDb &db, const UserThreads *accounts, QWidget *window)
{
    OAuthConsumer::load(db);
    const QPointer<QWidget> parent(window);
    GlobalDb *database = &db;
    OAuthConsumer::setMissingHandler([parent, database, accounts](const QString &login) {
        // The work is posted rather than run in place, and the parent is checked again when it
        // runs, since the window can be gone by then.
        UiBridge::post(QPointer<QObject>(parent.data()), [parent, database, accounts, login] {
            if (!parent)
                return;
            auto *dialog = new frmconsumer(*database, accounts, login, parent);
            // open() returns at once, and the dialog deletes itself when it is closed, so no owner
            // has to keep it.
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->open();
        });
    });
}
