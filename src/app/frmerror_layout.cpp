/*
 * Holds the error window's layout table and binds four of its rows to the typed pointers in
 * Controls: the two text areas and the two buttons. The warning canvas and both labels stay
 * unbound.
 */
#include "app/frmerror.h"

#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"

#include <QPlainTextEdit>

std::span<const ControlRow> frmError::rows()
{
    const LayoutScope s;
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.canvas("Canvas1", {16, 12, 54, 46}, "warning"),
        s.label("StaticText1", {75, 11, 461, 70}, "Module1.Sorry_but_there_has_bee").set({.multiline = true}),
        s.area("TextArea2", {15, 85, 531, 120}),
        s.label("Label1", {15, 211, 531, 20}, "Windows.Report_Shows"),
        s.area("TextArea1", {15, 232, 531, 110}).set({.readOnly = true}),
        s.button("PictureButton2", {15, 352, 81, 38}, "Module1.Close", "stop").on({"Action"}),
        s.button("PictureButton1", {215, 352, 330, 38}, "Module1.Send_Error_Report", "mail").on({"Action"}),
    };
    // clang-format on
    return rows;
}

void frmError::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND_AS(descriptionArea, "TextArea2");
    BIND_AS(reportArea, "TextArea1");
    BIND_AS(sendButton, "PictureButton1");
    BIND_AS(closeButton, "PictureButton2");
}
