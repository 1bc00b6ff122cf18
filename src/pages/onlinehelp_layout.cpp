// Online help (PagePanel1 page 6).
#include "pages/onlinehelp.h"

#include "platform/widgets/htmlviewer.h"
#include "platform/widgets/picturebutton.h"

using namespace AnchorSet;

// The vector is a function-local static, so the returned span stays valid after the call. The
// constructor builds it and then binds by the object names below.
std::span<const ControlRow> OnlineHelpPage::rows()
{
    // The scope `s` is used only while the static vector is first initialised; later calls make it
    // and drop it unused.
    const LayoutScope s;
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.button("PictureButton3", {2, 4, 37, 38}, nullptr, "home").set({.align = 2}).on({"Action"}),
        // The arrows have no action.
        s.button("PictureButton4", {43, 4, 37, 38}, nullptr, "left1").set({.align = 2}),
        s.button("PictureButton5", {84, 4, 37, 38}, nullptr, "right1").set({.align = 2}),
        s.label("StaticText44", {126, 5, 546, 20}, "Module1.Online_Help", LTR).set({.align = 1}),
        s.button("PictureButton14", {709, 4, 82, 38}, "Module1.Done", "check", TR).on({"Action"}),
        s.html("HTMLViewer1", {3, 46, 790, 464}, LTRB),
    };
    // clang-format on
    return rows;
}

// Each BIND_AS ties a member to an object name in the table above, so a renamed row must be
// renamed here too. The two arrow buttons are left unbound.
void OnlineHelpPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND_AS(homeButton, "PictureButton3");
    BIND_AS(doneButton, "PictureButton14");
    BIND_AS(helpViewer, "HTMLViewer1");
}
