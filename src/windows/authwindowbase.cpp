#include "windows/authwindowbase.h"

#include "platform/widgets/editmenu.h"
#include "platform/widgets/picturebutton.h"
#include "text/catalogue.h"
#include "windows/windowmessages.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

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

AuthWindowBase::AuthWindowBase(std::shared_ptr<userthread> account, QSize designSize,
                               AuthWindowController::Hooks hooks, QWidget *parent)
    : QDialog(parent), m_controller(new AuthWindowController(std::move(account), std::move(hooks), this)),
      m_controls(this, designSize), Timer1(new QTimer(this))
{
    setWindowTitle(Text::get(u"App.kAuthWindowTitle"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setMinimumSize(64, 64);
    resize(designSize);
    setModal(true);
    m_controls.setTextResolver([](const QString &key) { return Text::get(key); });
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(closeDelayMs);
    thisform = this;
}

void AuthWindowBase::wireControls()
{
    connect(m_controls.get<PictureButton>(QStringLiteral("PictureButton1")), &PictureButton::Action, this,
            &AuthWindowBase::PictureButton1_Action);
    connect(m_controls.get<PictureButton>(QStringLiteral("PictureButton2")), &PictureButton::Action, this,
            &AuthWindowBase::PictureButton2_Action);
    connect(m_controls.get<PictureButton>(QStringLiteral("PictureButton3")), &PictureButton::Action, this,
            &AuthWindowBase::PictureButton3_Action);
    connect(Timer1, &QTimer::timeout, this, &AuthWindowBase::Timer1_Action);
    EditMenu::attach(m_controls.widget(QStringLiteral("TextField1"))); // the PIN

    auto *submit = m_controls.get<PictureButton>(QStringLiteral("PictureButton2"));
    connect(m_controller, &AuthWindowController::accepted, this, [this, submit] {
        submit->setEnabled(false);
        hide();
        Timer1->start();
    });
    connect(m_controller, &AuthWindowController::refused, this, [this, submit] {
        // The window stays open for another try; closing it turns the account off.
        submit->setEnabled(true);
        showMessage(Text::get(u"App.kAuthPinRefused"));
    });
}

void AuthWindowBase::loadoauth()
{
    if (auto *label = m_controls.get<QLabel>(QStringLiteral("Label1")))
        label->setText(m_controller->signInText());
}

void AuthWindowBase::PictureButton1_Action()
{
    close();
}

void AuthWindowBase::PictureButton2_Action()
{
    auto *field = m_controls.get<QLineEdit>(QStringLiteral("TextField1"));
    switch (m_controller->submit(field->text())) {
    case AuthWindowController::SubmitResult::EmptyPin:
        showMessage(emptyPinMessage());
        break;
    case AuthWindowController::SubmitResult::Started:
        m_controls.get<PictureButton>(QStringLiteral("PictureButton2"))->setEnabled(false);
        break;
    case AuthWindowController::SubmitResult::Busy:
        break;
    }
}

void AuthWindowBase::PictureButton3_Action()
{
    const QUrl url(m_controller->authorizeUrl());
    showMessage(Text::displayText(u"App.kAuthReturnHere"), [this, url] { openUrl(url); });
}

void AuthWindowBase::Timer1_Action()
{
    thisform->close();
}

void AuthWindowBase::showMessage(const QString &text, std::function<void()> dismissed)
{
    WindowMessages::show(this, text, std::move(dismissed));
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
    m_controller->closed();
    Timer1->stop();
    event->accept();
}

void AuthWindowBase::done(int result)
{
    // Escape and reject() end the dialog without a close event.
    m_controller->closed();
    Timer1->stop();
    QDialog::done(result);
}
