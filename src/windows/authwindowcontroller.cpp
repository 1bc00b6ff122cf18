/*
 * Runs the PIN exchange and the close rules of one authorization window. The constructor fills
 * each missing hook with its default, including a TaskList owned by the controller. submit()
 * starts the exchange as a task, and finishExchange() receives its result on the GUI thread and
 * sets the flags. closed(), also called from the destructor, stops a running exchange, turns the
 * account off unless a PIN was accepted, and ends the authorization.
 */
#include "windows/authwindowcontroller.h"

#include "platform/task.h"
#include "text/catalogue.h"
#include "worker/accountauth.h"

AuthWindowController::AuthWindowController(WorkerHandle account, QObject *parent)
    : AuthWindowController(std::move(account), Hooks{}, parent)
{
}

AuthWindowController::AuthWindowController(WorkerHandle account, Hooks hooks, QObject *parent)
    : QObject(parent), m_account(std::move(account)), m_hooks(std::move(hooks))
{
    if (!m_hooks.exchange)
        m_hooks.exchange = [](const WorkerHandle &a) { return a.exchangePin(); };
    if (!m_hooks.login)
        m_hooks.login = [](const WorkerHandle &a) { a.request(WorkerRequest::Login); };
    if (!m_hooks.disable)
        m_hooks.disable = [](const WorkerHandle &a) { a.turnOff(); };
    if (!m_hooks.tasks)
        m_hooks.tasks = new TaskList(this);
}

QString AuthWindowController::taskSlot() const
{
    // The same string names the task in submit() and in the stop call in closed(), so it must stay
    // the same for one account.
    return QStringLiteral("pin exchange ") + m_account.login();
}

AuthWindowController::~AuthWindowController()
{
    closed();
}

QString AuthWindowController::authorizeUrl() const
{
    return m_account.authorizeUrl();
}

QString AuthWindowController::signInText() const
{
    return Text::get(u"App.kAuthSignIn") + m_account.login();
}

QString AuthWindowController::pinFromPage(const QString &page)
{
    return AccountAuth::GetOAuthPin(page);
}

AuthWindowController::SubmitResult AuthWindowController::submit(const QString &pinText)
{
    if (m_exchanging || m_accepted || m_closed)
        return SubmitResult::Busy;
    const QString pin = pinText.trimmed();
    if (pin.isEmpty())
        return SubmitResult::EmptyPin;
    m_account.setVerifier(pin);
    m_exchanging = true;
    m_hooks.tasks->start(
        taskSlot(), this,
        [account = m_account, exchange = m_hooks.exchange](Task &) {
            try {
                return exchange(account);
            } catch (const std::exception &) {
                return false;
            }
        },
        [this](bool ok) { finishExchange(ok); });
    return SubmitResult::Started;
}

void AuthWindowController::finishExchange(bool ok)
{
    m_exchanging = false;
    // m_exchanging is cleared first, so a closed window reports no exchange running. After a close
    // the result is dropped, and m_disableacct keeps the value it had when the window closed.
    if (m_closed)
        return;
    if (ok) {
        m_accepted = true;
        m_disableacct = false;
        m_hooks.login(m_account);
        emit accepted();
    } else {
        m_disableacct = true;
        emit refused();
    }
}

void AuthWindowController::closed()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_exchanging)
        m_hooks.tasks->stop(taskSlot()); // its transfer aborts; nothing is delivered
    if (m_disableacct) {
        // Turning off stores the account's isenabled setting and counts its
        // overview on connections of its own (keyed opens of its file, whose
        // write lock a worker may hold for seconds): off the GUI thread, as
        // Turn Off on the overview does. Nothing comes back to the window.
        m_hooks.tasks->start(
            QStringLiteral("authorization off ") + m_account.login(), nullptr,
            [account = m_account, disable = m_hooks.disable](Task &) { disable(account); }, [] {});
    }
    m_account.endAuthorization();
}
