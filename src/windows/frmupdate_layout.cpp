/*
 * Describes the update window as a fixed table of controls inside the 538 by 272 design size: a
 * large heading, a read-only change log area, a picture, the don't-show-again check, and the Skip
 * and Download buttons. bind maps the four controls the window uses to Controls by their table
 * names.
 */
#include "windows/frmupdate.h"

#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"

#include <QCheckBox>
#include <QPlainTextEdit>

std::span<const ControlRow> frmupdate::rows()
{
    const LayoutScope s;
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.label("Label1", {11, 8, 377, 50}, "Module1.Software_Update_Availabl").set({.fontPx = 25, .align = 1}),
        s.area("TextField1", {11, 70, 377, 141}).set({.readOnly = true}).on({"MouseDown"}),
        s.canvas("Canvas1", {400, 14, 130, 107}, "tweettrans"),
        s.check("CheckBox1", {10, 232, 237, 25}, "Module1.Dont_show_again_for_thi").on({"Action"}),
        s.button("PictureButton2", {269, 223, 128, 38}, "Module1.Skip_Update", "stop").on({"Action"}),
        s.button("PictureButton1", {409, 223, 121, 38}, "Module1.Download", "down").on({"Action"}),
    };
    // clang-format on
    return rows;
}

void frmupdate::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND_AS(changeLogArea, "TextField1");
    BIND_AS(dontShowAgainCheck, "CheckBox1");
    BIND_AS(downloadButton, "PictureButton1");
    BIND_AS(skipButton, "PictureButton2");
}
