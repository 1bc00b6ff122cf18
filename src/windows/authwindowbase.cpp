/*
 * Turns the authorization dialog's clicks into AuthWindowController calls and shows their outcome.
 * The constructor makes the controller, the control map and the single-shot close timer. A
 * subclass then builds its table and calls wireControls(), which binds the shared controls and
 * connects the buttons, the timer and the controller's signals. An accepted PIN hides the window
 * and starts the timer, whose timeout calls close(); a refused one enables Submit again. Both
 * closeEvent and done report the close to the controller.
 */
#include "windows/authwindowbase.h"

#include "platform/usermessages.h"
#include "platform/widgets/editmenu.h"
#include "platform/widgets/picturebutton.h"
#include "text/catalogue.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

// One process-wide slot for the URL opener; an empty function, the default, means QDesktopServices
// is used.
AuthWindowBase::OpenUrlFn &openUrlFn()
{
    static AuthWindowBase::OpenUrlFn fn;
    return fn;
}

} // namespace

void AuthWindowBase::setOpenUrlFunction(OpenUrlFn fn)
{
    openUrlFn() = std::move(fn);
}

AuthWindowBase::AuthWindowBase(WorkerHandle account, QSize designSize, AuthWindowController::Hooks hooks,
                               QWidget *parent)
    : QDialog(parent), m_controller(new AuthWindowController(std::move(account), std::move(hooks), this)),
      m_controls(this, designSize), m_closeTimer(new QTimer(this))
{
    setWindowTitle(Text::get(u"App.kAuthWindowTitle"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setMinimumSize(64, 64);
    resize(designSize);
    setModal(true);
    m_controls.setTextResolver([](const QString &key) { return Text::get(key); });
    m_closeTimer->setObjectName(QStringLiteral("closeTimer"));
    m_closeTimer->setSingleShot(true);
    m_closeTimer->setInterval(closeDelayMs);
}

void AuthWindowBase::wireControls()
{
    c.bind(m_controls);
    connect(c.cancelButton, &PictureButton::Action, this, &AuthWindowBase::close);
    connect(c.submitButton, &PictureButton::Action, this, &AuthWindowBase::submitPin);
    connect(c.browserButton, &PictureButton::Action, this, &AuthWindowBase::openAuthorizePage);
    connect(m_closeTimer, &QTimer::timeout, this, &AuthWindowBase::close);
    EditMenu::attach(c.pinField);

    connect(m_controller, &AuthWindowController::accepted, this, [this] {
        c.submitButton->setEnabled(false);
        hide();
        m_closeTimer->start();
    });
    connect(m_controller, &AuthWindowController::refused, this, [this] {
        // The window stays open for another try; closing it turns the account off.
        c.submitButton->setEnabled(true);
        showMessage(Text::get(u"App.kAuthPinRefused"));
    });
}

void AuthWindowBase::loadoauth()
{
    c.signInLabel->setText(m_controller->signInText());
}

void AuthWindowBase::submitPin()
{
    // From Started until the controller emits refused, Submit stays disabled, so a second click
    // cannot start a parallel exchange; Busy shows nothing.
    switch (m_controller->submit(c.pinField->text())) {
    case AuthWindowController::SubmitResult::EmptyPin:
        showMessage(emptyPinMessage());
        break;
    case AuthWindowController::SubmitResult::Started:
        c.submitButton->setEnabled(false);
        break;
    case AuthWindowController::SubmitResult::Busy:
        break;
    }
}

void AuthWindowBase::openAuthorizePage()
{
    const QUrl url(m_controller->authorizeUrl());
    // The browser opens only when the message is dismissed; the URL is captured by value, so it is
    // still valid then.
    showMessage(Text::displayText(u"App.kAuthReturnHere"), [this, url] { openUrl(url); });
}

void AuthWindowBase::showMessage(const QString &text, std::function<void()> dismissed)
{
    UserMessages::show(this, text, std::move(dismissed));
}

void AuthWindowBase::openUrl(const QUrl &url)
{
    // Only web addresses are handed to the browser.
    if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        return;
    if (const OpenUrlFn &fn = openUrlFn()) {
        fn(url);
        return;
    }
    QDesktopServices::openUrl(url);
}

void AuthWindowBase::closeEvent(QCloseEvent *event)
{
    // Reporting the close here and again in done() does no harm, since closed() returns early
    // after its first run.
    m_controller->closed();
    m_closeTimer->stop();
    event->accept();
}

void AuthWindowBase::done(int result)
{
    // Escape and reject() end the dialog without a close event.
    m_controller->closed();
    m_closeTimer->stop();
    QDialog::done(result);
}
