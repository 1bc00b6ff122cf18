/*
 * Holds the help window's control table, which is built once on the first call; only TextField1
 * and PictureButton1 are bound, and Canvas1 stays unbound.
 */
#include "windows/frmhelp.h"

#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"

#include <QPlainTextEdit>

std::span<const ControlRow> frmhelp::rows()
{
    const LayoutScope s;
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.area("TextField1", {11, 7, 377, 254}).set({.readOnly = true}).on({"MouseDown"}),
        s.canvas("Canvas1", {400, 14, 130, 107}, "tweettrans"),
        s.button("PictureButton1", {441, 223, 89, 38}, "Module1.Close", "check").on({"Action"}),
    };
    // clang-format on
    return rows;
}

void frmhelp::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    // These names must match the table above.
    BIND_AS(helpArea, "TextField1");
    BIND_AS(closeButton, "PictureButton1");
}
