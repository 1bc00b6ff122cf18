/*
 * Holds the closing window's layout table and maps its control names to the typed pointers in
 * Controls. The names given to BIND_AS are the row names in rows, so renaming a row means renaming
 * its bind line as well.
 */
#include "app/frmclosing.h"

#include "platform/widgets/canvas.h"
#include "platform/widgets/layouttable.h"

#include <QLabel>

std::span<const ControlRow> frmclosing::rows()
{
    const LayoutScope s;
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.canvas("Canvas1", {10, 6, 184, 39}, "logo1").on({"MouseDown"}).none({"Open"}),
        s.label("StaticText33", {13, 37, 180, 20}, "Module1.Twitter_Marketing_Softwa").set({.fontPx = 11, .fontName = "Arial", .align = 2}),
        s.label("Label1", {208, 6, 372, 50}, "Windows.Closing_Text").set({.multiline = true}),
        s.label("Label2", {22, 59, 524, 31}),
        s.wheel("ProgressWheel1", {561, 67, 16, 16}).set({.visible = true}),
    };
    // clang-format on
    return rows;
}

void frmclosing::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND_AS(logoIcon, "Canvas1");
    BIND_AS(subtitleLabel, "StaticText33");
    BIND_AS(closingLabel, "Label1");
    BIND_AS(stepLabel, "Label2");
}
