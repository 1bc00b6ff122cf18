#include "windows/frmoauth1.h"

#include "platform/widgets/layouttable.h"
#include "text/catalogue.h"

namespace {

std::vector<ControlRow> layoutRows()
{
    using namespace AnchorSet;
    const LayoutScope s;
    // clang-format off
    return {
        s.button("PictureButton3", {20, 16, 309, 28}, "App.kAuthOpenInBrowser", nullptr, RB),
        s.label("Label2", {20, 56, 122, 20}, "App.kAuthPin", LB),
        s.field("TextField1", {148, 57, 204, 22}, LB),
        s.button("PictureButton2", {445, 48, 96, 38}, "App.kAuthSubmit", "check", RB),
        s.button("PictureButton1", {553, 48, 91, 38}, "Module1.Cancel", "stop", RB),
        // Below the window's bottom edge at its design size, as laid out.
        s.label("Label1", {335, 610, 309, 20}, nullptr, LR).set({.bold = true}),
    };
    // clang-format on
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
    return Text::get(u"App.kAuthEmptyPinBrowser");
}
