/*
 * Adds Save and Cancel below the shortener panel's rows, which the window builds first. bind ties
 * both buttons to Controls by their table names.
 */
#include "windows/frmurlsettings.h"

#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"

std::span<const ControlRow> frmurlsettings::rows()
{
    const LayoutScope s;
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.button("PictureButton2", {357, 60, 77, 22}, "Windows.Save", "checksmall").on({"Action"}),
        s.button("PictureButton1", {440, 60, 77, 22}, "Module1.Cancel", "cancel").on({"Action"}),
    };
    // clang-format on
    return rows;
}

void frmurlsettings::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND_AS(cancelButton, "PictureButton1");
    BIND_AS(saveButton, "PictureButton2");
}
