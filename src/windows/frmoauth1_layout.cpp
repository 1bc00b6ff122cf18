/*
 * Gives the authorization window without a viewer its control table, built once into a
 * function-local static so the returned span stays valid. Its rows use the same names as the
 * embedded window's table for the same controls, so the base wires either one alike; Label1 has no
 * text key.
 */
#include "windows/frmoauth1.h"

#include "platform/widgets/layouttable.h"

std::span<const ControlRow> frmoauth1::rows()
{
    using namespace AnchorSet;
    const LayoutScope s;
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.button("PictureButton3", {20, 16, 309, 28}, "App.kAuthOpenInBrowser", nullptr, RB).on({"Action"}),
        s.label("Label2", {20, 56, 122, 20}, "App.kAuthPin", LB),
        s.field("TextField1", {148, 57, 204, 22}, LB).on({"MouseDown"}),
        s.button("PictureButton2", {445, 48, 96, 38}, "App.kAuthSubmit", "check", RB).on({"Action"}),
        s.button("PictureButton1", {553, 48, 91, 38}, "Module1.Cancel", "stop", RB).on({"Action"}),
        // The account being authorized, beside the button, in view.
        s.label("Label1", {335, 20, 309, 20}, nullptr, LR).set({.bold = true}),
    };
    // clang-format on
    return rows;
}
