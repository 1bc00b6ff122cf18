#include "windows/frmoauth.h"

#include "windows/authpageview.h"
#include "platform/widgets/layouttable.h"
#include "text/catalogue.h"

#include <QLineEdit>

namespace {

std::vector<ControlRow> layoutRows()
{
    using namespace AnchorSet;
    const LayoutScope s;
    // clang-format off
    return {
        s.label("Label1", {1, 5, 328, 20}).set({.bold = true}),
        s.button("PictureButton3", {341, 5, 303, 20}, "App.kAuthLoadInBrowser", "warn", RB),
        s.html("hv", {0, 32, 650, 483}, LTRB),
        s.label("Label2", {20, 533, 122, 20}, "App.kAuthPin", LB),
        s.field("TextField1", {148, 534, 204, 22}, LB),
        s.button("PictureButton2", {445, 525, 96, 38}, "App.kAuthSubmit", "check", RB),
        s.button("PictureButton1", {553, 525, 91, 38}, "Module1.Cancel", "stop", RB),
    };
    // clang-format on
}

} // namespace

frmoauth::frmoauth(std::shared_ptr<userthread> account, AuthWindowController::Hooks hooks, QWidget *parent)
    : AuthWindowBase(std::move(account), {649, 570}, std::move(hooks), parent)
{
    setObjectName(QStringLiteral("frmoauth"));
    m_controls.addFactory(QStringLiteral("HTMLViewer"), [](QWidget *p) { return AuthPageView::create(p); });
    const std::vector<ControlRow> rows = layoutRows();
    m_controls.build(rows);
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
