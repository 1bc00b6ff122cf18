#include "windows/frmoauth.h"

#include "windows/authpageview.h"
#include "text/catalogue.h"

#include <QLineEdit>

frmoauth::frmoauth(std::shared_ptr<userthread> account, AuthWindowController::Hooks hooks, QWidget *parent)
    : AuthWindowBase(std::move(account), kDesignSize, std::move(hooks), parent)
{
    setObjectName(QStringLiteral("frmoauth"));
    m_controls.addFactory(QStringLiteral("HTMLViewer"), [](QWidget *p) { return AuthPageView::create(p); });
    m_controls.build(rows());
    m_hv = qobject_cast<AuthPageView *>(m_controls.widget(QStringLiteral("hv")));
    if (m_hv)
        connect(m_hv, &AuthPageView::documentComplete, this, &frmoauth::hv_DocumentComplete);
    wireControls();
}

void frmoauth::loadoauth()
{
    AuthWindowBase::loadoauth();
    if (m_hv)
        m_hv->load(QUrl(m_controller->authorizeUrl()));
}

void frmoauth::hv_DocumentComplete(const QString &source)
{
    // Every completed document decides the field: a page without a PIN empties it.
    m_controls.get<QLineEdit>(QStringLiteral("TextField1"))
        ->setText(AuthWindowController::pinFromPage(source));
}

QString frmoauth::emptyPinMessage() const
{
    return Text::get(u"App.kAuthEmptyPinEmbedded");
}
