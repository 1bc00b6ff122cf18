#include "windows/frmoauth.h"

#include "windows/authpageview.h"
#include "worker/authtext.h"

#include <QLineEdit>

namespace {

std::vector<ControlRow> layoutRows()
{
    using namespace AnchorSet;
    return {
        {.name = "Label1",
         .kind = Kind::Label,
         .place = {1, 5, 328, 20},
         .anchors = LT,
         .set = {.bold = true}},
        {.name = "PictureButton3",
         .kind = Kind::PictureButton,
         .place = {341, 5, 303, 20},
         .anchors = RB,
         .text = AuthText::loadInBrowserCaption(),
         .picture = "warn"},
        {.name = "hv", .kind = Kind::HTMLViewer, .place = {0, 32, 650, 483}, .anchors = LTRB},
        {.name = "Label2",
         .kind = Kind::Label,
         .place = {20, 533, 122, 20},
         .anchors = LB,
         .text = AuthText::pinLabel()},
        {.name = "TextField1", .kind = Kind::TextField, .place = {148, 534, 204, 22}, .anchors = LB},
        {.name = "PictureButton2",
         .kind = Kind::PictureButton,
         .place = {445, 525, 96, 38},
         .anchors = RB,
         .text = AuthText::submitCaption(),
         .picture = "check"},
        {.name = "PictureButton1",
         .kind = Kind::PictureButton,
         .place = {553, 525, 91, 38},
         .anchors = RB,
         .key = "Module1.Cancel",
         .text = "Cancel",
         .picture = "stop"},
    };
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
    return AuthText::emptyPinEmbedded();
}
