/*
 * Sets up the authorization window with the embedded browser on top of AuthWindowBase: it
 * registers a factory for the HTMLViewer control type, builds and binds the table, and sends each
 * document the page viewer completes to takePinFromPage.
 */
#include "windows/frmoauth.h"

#include "text/catalogue.h"
#include "windows/authpageview.h"

#include <QLineEdit>

frmoauth::frmoauth(WorkerHandle account, AuthWindowController::Hooks hooks, QWidget *parent)
    : AuthWindowBase(std::move(account), kDesignSize, std::move(hooks), parent)
{
    setObjectName(QStringLiteral("frmoauth"));
    m_controls.addFactory(QStringLiteral("HTMLViewer"), [](QWidget *p) { return AuthPageView::create(p); });
    m_controls.build(rows());
    m_viewer.bind(m_controls);
    connect(m_viewer.pageViewer, &AuthPageView::documentComplete, this, &frmoauth::takePinFromPage);
    wireControls();
}

void frmoauth::loadoauth()
{
    AuthWindowBase::loadoauth();
    // The base's loadoauth runs first; then the viewer loads the controller's authorize URL.
    m_viewer.pageViewer->load(QUrl(m_controller->authorizeUrl()));
}

void frmoauth::takePinFromPage(const QString &source)
{
    // Every completed document decides the field: a page without a PIN empties it.
    c.pinField->setText(AuthWindowController::pinFromPage(source));
}

QString frmoauth::emptyPinMessage() const
{
    return Text::get(u"App.kAuthEmptyPinEmbedded");
}
