/*
 * Declares the shortener panel's seven controls, with their design-size rectangles, start states
 * and hooked events, and binds them by name to the Controls pointers.
 */
#include "windows/shortenerpanel.h"

#include "platform/widgets/layouttable.h"
#include "platform/widgets/textfield.h"

#include <QComboBox>
#include <QLabel>

std::span<const ControlRow> ShortenerPanel::rows()
{
    const LayoutScope s;
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.popup("PopupMenu1", {18, 16, 89, 20}).on({"Change"}),
        s.label("Label1", {119, 17, 54, 20}, "Windows.API_Key").set({.visible = false, .align = 2}),
        s.field("TextField1", {180, 16, 132, 22}).set({.visible = false, .password = true}).on({"MouseDown"}),
        s.label("Label2", {324, 17, 54, 20}, "Windows.Login").set({.visible = false, .align = 2}),
        s.field("TextField2", {385, 16, 132, 22}).set({.visible = false}).on({"MouseDown"}),
        s.label("Label3", {119, 42, 178, 20}).set({.visible = false, .underline = true, .textColor = 0x0000CC}).on({"MouseDown"}),
        s.label("Label4", {115, 42, 178, 20}).set({.visible = false, .underline = true, .textColor = 0x0000CC}).on({"MouseDown"}),
    };
    // clang-format on
    return rows;
}

void ShortenerPanel::Controls::bind(const ControlMap &map)
{
    // The names must match the rows above: Label3 is the key link of service 1, Label4 that of
    // service 2.
    ControlBinder binder(map);
    BIND_AS(serviceMenu, "PopupMenu1");
    BIND_AS(keyLabel, "Label1");
    BIND_AS(keyField, "TextField1");
    BIND_AS(loginLabel, "Label2");
    BIND_AS(loginField, "TextField2");
    BIND_AS(bitlyKeyLinkLabel, "Label3");
    BIND_AS(suprKeyLinkLabel, "Label4");
}
