#include "windows/frmoauth1.h"

#include "worker/authtext.h"

namespace {

std::vector<ControlRow> layoutRows()
{
    using namespace AnchorSet;
    return {
        {.name = "PictureButton3",
         .kind = Kind::PictureButton,
         .place = {20, 16, 309, 28},
         .anchors = RB,
         .text = AuthText::openInBrowserCaption()},
        {.name = "Label2",
         .kind = Kind::Label,
         .place = {20, 56, 122, 20},
         .anchors = LB,
         .text = AuthText::pinLabel()},
        {.name = "TextField1", .kind = Kind::TextField, .place = {148, 57, 204, 22}, .anchors = LB},
        {.name = "PictureButton2",
         .kind = Kind::PictureButton,
         .place = {445, 48, 96, 38},
         .anchors = RB,
         .text = AuthText::submitCaption(),
         .picture = "check"},
        {.name = "PictureButton1",
         .kind = Kind::PictureButton,
         .place = {553, 48, 91, 38},
         .anchors = RB,
         .key = "Module1.Cancel",
         .text = "Cancel",
         .picture = "stop"},
        // Below the window's bottom edge at its design size, as laid out.
        {.name = "Label1",
         .kind = Kind::Label,
         .place = {335, 610, 309, 20},
         .anchors = LR,
         .set = {.bold = true}},
    };
}

} // namespace

frmoauth1::frmoauth1(std::shared_ptr<userthread> account, AuthWindowController::Hooks hooks, QWidget *parent)
    : AuthWindowBase(std::move(account), {649, 93}, std::move(hooks), parent)
{
    setObjectName(QStringLiteral("frmoauth1"));
    const std::vector<ControlRow> rows = layoutRows();
    m_controls.build(rows);
    wireControls();
}

QString frmoauth1::emptyPinMessage() const
{
    return AuthText::emptyPinBrowser();
}
