#include "windows/frmsetuser.h"

#include "platform/uibridge.h"
#include "platform/usermessages.h"
#include "platform/widgets/editmenu.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/stylegrid.h"
#include "platform/workerthread.h"
#include "store/globaldb.h"
#include "text/catalogue.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

QString refusalText(AccountRename::Outcome outcome)
{
    switch (outcome) {
    case AccountRename::Outcome::Blank:
        return Text::displayText(u"Module1.The_username_cannot_be_b");
    case AccountRename::Outcome::NotAScreenName:
        return QStringLiteral("A username has 1 to 15 letters, digits or underscores.");
    case AccountRename::Outcome::Reserved:
        return GlobalDb::loginRefusal(QStringLiteral("Settings"));
    case AccountRename::Outcome::Taken:
        return QStringLiteral("Another account already has this username.");
    case AccountRename::Outcome::BeingRemoved:
        return QStringLiteral(
            "An account of this username is still being removed. Try again once its removal has finished.");
    case AccountRename::Outcome::FileExists:
        return QStringLiteral(
            "A database file of this username already exists in the data folder. Move it away "
            "first; the account keeps its previous username.");
    case AccountRename::Outcome::CopyFailed:
        return QStringLiteral(
            "The account's data could not be copied. The account keeps its previous username.");
    case AccountRename::Outcome::NotRecorded:
        return QStringLiteral(
            "The new username could not be stored in the settings database. The account keeps its previous "
            "username.");
    case AccountRename::Outcome::Renamed:
        break;
    }
    return QString();
}

} // namespace

// The middle step of a rename, off the GUI thread: waits for the old worker
// to end, copies its database and records the new login; then hands the
// window the outcome.
class frmsetuser::CopyStep final : public WorkerThread
{
public:
    CopyStep(frmsetuser &window, AccountRename::Pending pending)
        : m_window(&window), m_pending(std::move(pending))
    {
        setName(QStringLiteral("rename"));
    }
    ~CopyStep() override
    {
        requestStop();
        wait(-1);
    }
    const AccountRename::Pending &pending() const { return m_pending; }
    // Once the thread has been waited for.
    const AccountRename::Moved &moved() const { return m_moved; }

protected:
    void run() override
    {
        m_moved = AccountRename::move(m_pending);
        const QPointer<frmsetuser> window = m_window;
        UiBridge::post(QPointer<QObject>(window.data()), [window] {
            if (window)
                window->finishRename();
        });
    }

private:
    QPointer<frmsetuser> m_window;
    AccountRename::Pending m_pending;
    AccountRename::Moved m_moved;
};

frmsetuser::frmsetuser(AccountRename::Services services, QWidget *parent)
    : QDialog(parent), m_services(std::move(services)), m_controls(this, kDesignSize)
{
    setObjectName(QStringLiteral("frmsetuser"));
    setWindowTitle(Text::get(u"Module1.Update_Username"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(kDesignSize);
    setModal(true);
    m_controls.setTextResolver([](const QString &key) { return Text::displayText(key); });
    m_controls.build(rows());
    c.bind(m_controls);
    setTabOrder(c.newLoginField, c.previousLoginField);

    connect(c.doneButton, &PictureButton::Action, this, &frmsetuser::renameAccount);
    connect(c.cancelButton, &PictureButton::Action, this, &frmsetuser::close);
    connect(c.newLoginField, &QLineEdit::textChanged, this, &frmsetuser::removeAtSign);
    EditMenu::attach(c.newLoginField);
    EditMenu::attach(c.previousLoginField);
}

frmsetuser::~frmsetuser()
{
    // A rename on the old login's path (m_oldSession) lets its last job run
    // on: it records the new login or leaves the old one, and the next start
    // opens the login the accounts table names.
    if (m_copyStep) {
        // Only a window destroyed with its parent gets here mid-rename: the
        // copy is let finish, and the account is started again either way.
        m_copyStep->wait(-1);
        m_result = AccountRename::finish(m_copyStep->pending(), m_copyStep->moved(), m_services);
    }
}

bool frmsetuser::isRenaming() const
{
    return m_copyStep != nullptr || m_oldSession != nullptr;
}

void frmsetuser::closeEvent(QCloseEvent *event)
{
    // The rename in progress ends on its own; the window stays until then.
    if (isRenaming()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmsetuser::reject()
{
    if (!isRenaming())
        QDialog::reject();
}

void frmsetuser::setPreviousLogin(const QString &login)
{
    c.previousLoginField->setText(login);
}

void frmsetuser::removeAtSign()
{
    QLineEdit *field = c.newLoginField;
    const QString text = field->text();
    if (!text.contains(u'@'))
        return;
    // Setting the text runs this handler again, so each "@" is taken out in turn.
    field->setText(AccountRename::withoutFirstAt(text));
    UserMessages::show(this, Text::displayText(u"Module1.Please_enter_your_Twitte"));
}

void frmsetuser::renameAccount()
{
    PictureButton *done = c.doneButton;
    const QString oldLogin = c.previousLoginField->text();
    const QString typed = c.newLoginField->text();

    // Refusals are found before anything changes.
    const AccountRename::Outcome checked =
        AccountRename::check(oldLogin, typed, AccountRename::otherLogins(oldLogin, m_services),
                             m_services.beingRemoved ? m_services.beingRemoved() : QStringList());
    if (checked != AccountRename::Outcome::Renamed) {
        m_result = {checked, AccountRename::cleaned(typed), AccountRename::Copy::Failed, nullptr};
        UserMessages::show(this, refusalText(checked));
        return;
    }

    done->setCaption(Text::get(u"Module1.Verifying"));
    done->setEnabled(false);
    AccountRename::Pending pending;
    m_result = AccountRename::begin(oldLogin, typed, m_services, pending);
    if (m_result.outcome != AccountRename::Outcome::Renamed) {
        done->setCaption(Text::get(u"Module1.Done"));
        done->setEnabled(true);
        UserMessages::show(this, refusalText(m_result.outcome));
        return;
    }
    // The old worker is only asked to stop here: the copy runs off the GUI
    // thread as the last job of the account's ordered path, after every job
    // asked on it before, and finishRename() follows.
    if (m_services.takeSession) {
        m_oldSession = m_services.takeSession(oldLogin, pending.old);
        m_pending = pending;
        // Written by the last job before its end is posted, read after.
        m_moved = std::make_shared<AccountRename::Moved>();
        m_oldSession->end(
            AccountWriteQueue::Before::Run,
            DbError(DbError::Kind::NotOpen, 0, Text::get(u"App.kAccount_being_renamed").arg(oldLogin)),
            [pending, moved = m_moved] {
                *moved = AccountRename::move(pending);
                return DbStatus();
            },
            this, [this](const DbStatus &) { finishRename(); });
        return;
    }
    m_copyStep = std::make_unique<CopyStep>(*this, std::move(pending));
    m_copyStep->start();
}

void frmsetuser::finishRename()
{
    if (m_oldSession) {
        // Its last job ran: the jobs before it are in the copy.
        m_oldSession.reset();
        m_result = AccountRename::finish(m_pending, *m_moved, m_services);
    } else if (m_copyStep) {
        m_copyStep->wait(-1); // it has posted its last call: the end is at hand
        const std::unique_ptr<CopyStep> step = std::move(m_copyStep);
        m_result = AccountRename::finish(step->pending(), step->moved(), m_services);
    } else {
        return;
    }
    PictureButton *done = c.doneButton;
    if (m_result.outcome != AccountRename::Outcome::Renamed) {
        done->setCaption(Text::get(u"Module1.Done"));
        done->setEnabled(true);
        // While the program ends nothing is said: the account stays under its
        // old login, which the next start shows.
        if (!(m_services.quitting && m_services.quitting()))
            UserMessages::show(this, refusalText(m_result.outcome));
        return;
    }
    if (manageGrid) {
        if (userindex >= 1 && userindex <= manageGrid->Rows())
            manageGrid->RemoveRow(userindex);
        manageGrid->AddRow({m_result.newLogin});
    }
    close();
}
