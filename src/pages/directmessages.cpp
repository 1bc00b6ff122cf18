/*
 * Runs the Send Direct Messages page. The constructor builds and binds the widgets, puts a
 * ContentFrame over the message list and wires Start, Stop, Clear Message History and the pause
 * fields. The manual run lives in the shown account's worker and its ManualDmState. The page
 * starts that run, asks it to stop, and follows its count and its end through the signals
 * connected in switchedTo(). showRun() redraws that state whenever another account is shown, and
 * cancelRun() lets the window end a run before a switch.
 */
#include "pages/directmessages.h"

#include "account/directmessages.h"
#include "jobs/manualdms.h"
#include "pages/contentaccess.h"
#include "pages/contentframe.h"
#include "pages/manualrun.h"
#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/progresswheel.h"
#include "platform/widgets/stylegrid.h"
#include "platform/widgets/textfield.h"
#include "text/catalogue.h"
#include "worker/accountsession.h"

#include <QLabel>

DirectMessagesPage::DirectMessagesPage(const PageSetup &setup) : ContentPage(setup)
{
    // The widgets must exist before bind() looks them up by name in controls().
    build(rows());
    c.bind(controls());
    m_frame = new ContentFrame(
        {c.composer.messageGrid, nullptr, c.composer.composerField, c.composer.charsLeftLabel},
        Content::TextTable::pool(DirectMessages::Pool::Messages), this);
    // The frame asks for the session each time, so it always works on the account shown at that
    // moment.
    m_frame->attach(context().tasks, [this] { return session(); });
    c.composer.connectList(m_frame, &context());
    connect(c.startButton, &PictureButton::Action, this, &DirectMessagesPage::startRun);
    connect(c.stopButton, &PictureButton::Action, this, &DirectMessagesPage::stopRun);
    connect(c.clearHistoryButton, &PictureButton::Action, this, &DirectMessagesPage::clearHistory);
    connectComposerTools(c.composer);

    // The run reads the pause bounds at every pause: edits during a run count.
    const auto bounds = [this] {
        if (AccountSession *shown = session())
            shown->manualDmState().setPauseBounds(c.delayMinField->text(), c.delayMaxField->text());
    };
    connect(c.delayMinField, &QLineEdit::textChanged, this, bounds);
    connect(c.delayMaxField, &QLineEdit::textChanged, this, bounds);
    // Called last, after m_frame exists, because it ends in load(), which uses the frame.
    accountSwitched(session());
}

DirectMessagesPage::~DirectMessagesPage() = default;

void DirectMessagesPage::switchedTo(AccountSession *shown)
{
    if (shown) {
        connect(shown, &AccountSession::manualDmSent, this,
                [this](const QString &sent) { c.sentCountLabel->setText(sent); });
        connect(shown, &AccountSession::manualDmsEnded, this, [this] { showGoing(false); });
    }
    showRun();
}

void DirectMessagesPage::load()
{
    m_frame->load();
}

void DirectMessagesPage::startRun()
{
    AccountSession *shown = session();
    const ManualRun::Started started =
        ManualRun::start(shown ? &shown->manualDmState() : nullptr,
                         {c.countField->text(), c.delayMinField->text(), c.delayMaxField->text()},
                         ContentAccess::loggedIn(shown),
                         [shown] { return shown && shown->request(AccountSession::Request::ManualDMs); });
    // These two refusals leave the Sent labels as they were. A start the worker cannot take still
    // resets the count to 0 and shows it, but the busy wheel stays hidden.
    if (started == ManualRun::Started::TooMany || started == ManualRun::Started::NotLoggedIn) {
        tell(ManualRun::message(started));
        return;
    }
    c.sentCountLabel->setText(QStringLiteral("0"));
    c.sentLabel->setVisible(true);
    c.sentCountLabel->setVisible(true);
    if (started == ManualRun::Started::WorkerNotRunning) {
        tell(ManualRun::message(started));
        return;
    }
    showGoing(true);
}

void DirectMessagesPage::stopRun()
{
    showGoing(false);
    // The wheel is hidden even when no account is shown; the stop request goes only to an account
    // that has a worker.
    if (AccountSession *shown = session(); shown && shown->worker())
        shown->request(AccountSession::Request::StopManualDMs);
}

void DirectMessagesPage::clearHistory()
{
    AccountSession *shown = session();
    if (!shown)
        return;
    // Off the GUI thread, behind the account's writes queued before it.
    shown->write([](Database &db) { return DirectMessages::clearMessaged(db); }, this,
                 [this](const DbStatus &status) {
                     tell(status.ok()
                              ? Text::get(u"Module1.Direct_Message_history_h")
                              : Text::get(u"App.kMessage_history_not_cleared") + status.error().message());
                 });
}

bool DirectMessagesPage::runShown() const
{
    // isHidden() reads only the wheel's own flag, unlike isVisible(), so the answer holds while
    // the page itself is hidden.
    return !c.busyWheel->isHidden();
}

void DirectMessagesPage::cancelRun()
{
    stopRun();
    // The stored count is reset too, so showRun() shows 0 when this account is shown again.
    if (AccountSession *shown = session())
        shown->manualDmState().setSent(QStringLiteral("0"));
    c.sentCountLabel->setText(QStringLiteral("0"));
    ContentAccess::showStatus(context().tasks, session(), Text::get(u"Module1.Idle1"));
}

void DirectMessagesPage::showGoing(bool going)
{
    c.busyWheel->setVisible(going);
    c.countField->setEnabled(!going);
    c.startButton->setEnabled(!going);
}

void DirectMessagesPage::showRun()
{
    AccountSession *shown = session();
    // Example: an account whose run has ended with a stored count of "3" shows "3" with both
    // labels on, and Start enabled.
    const bool going = shown && shown->worker().manualDmsRunning();
    const QString sent = shown ? shown->manualDmState().sent() : QStringLiteral("0");
    c.sentCountLabel->setText(sent);
    // "Sent:" and the count stay hidden until the page's first Start and then
    // stay shown, for every account and also when a run sent nothing.
    if (going || sent != QLatin1String("0")) {
        c.sentLabel->setVisible(true);
        c.sentCountLabel->setVisible(true);
    }
    showGoing(going);
}
