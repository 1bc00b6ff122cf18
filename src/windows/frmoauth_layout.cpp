/*
 * Gives the authorization window with the embedded browser its control table, built once into a
 * function-local static so the returned span stays valid, and binds the one control only this
 * table has. The page viewer row "hv" is the only row anchored LTRB.
 */
#include "windows/frmoauth.h"

#include "platform/widgets/layouttable.h"
#include "windows/authpageview.h"

std::span<const ControlRow> frmoauth::rows()
{
    using namespace AnchorSet;
    const LayoutScope s;
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.label("Label1", {1, 5, 328, 20}).set({.bold = true}),
        s.button("PictureButton3", {341, 5, 303, 20}, "App.kAuthLoadInBrowser", "warn", RB).on({"Action"}),
        s.html("hv", {0, 32, 650, 483}, LTRB),
        s.label("Label2", {20, 533, 122, 20}, "App.kAuthPin", LB),
        s.field("TextField1", {148, 534, 204, 22}, LB).on({"MouseDown"}),
        s.button("PictureButton2", {445, 525, 96, 38}, "App.kAuthSubmit", "check", RB).on({"Action"}),
        s.button("PictureButton1", {553, 525, 91, 38}, "Module1.Cancel", "stop", RB).on({"Action"}),
    };
    // clang-format on
    return rows;
}

void frmoauth::ViewerControls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    // The name must match the "hv" row in rows().
    BIND_AS(pageViewer, "hv");
}
