#include "windows/frmurl.h"

#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/textfield.h"

std::span<const ControlRow> frmurl::rows()
{
    const LayoutScope s;
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.label("StaticText5", {18, 76, 34, 20}, "Module1.URL"),
        s.field("TextField3", {53, 75, 295, 22}).text("http://").on({"MouseDown"}),
        s.button("PictureButton2", {355, 74, 77, 22}, "Module1.Insert", "add1").on({"Action"}),
        s.button("PictureButton1", {438, 74, 77, 22}, "Module1.Cancel", "cancel").on({"Action"}),
    };
    // clang-format on
    return rows;
}

void frmurl::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND_AS(longLinkField, "TextField3");
    BIND_AS(cancelButton, "PictureButton1");
    BIND_AS(insertButton, "PictureButton2");
}
