/*
 * Lays out the refresh window as one fixed table of rows in its design size, then binds the three
 * controls the window drives by their layout names.
 */
#include "pages/profilerefresh.h"

#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"

#include <QLabel>
#include <QProgressBar>

// The rows are built once, on the first call, and the span points into that static vector, so it
// stays valid after returning.
std::span<const ControlRow> ProfileRefreshWindow::rows()
{
    const LayoutScope s;
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.label("Label1", {8, 6, 455, 33}, "Windows.Loading_Text").set({.align = 1, .multiline = true}),
        s.label("Label2", {8, 51, 455, 20}),
        s.progressBar("ProgressBar1", {8, 74, 334, 20}),
        s.wheel("ProgressWheel1", {356, 76, 22, 17}).set({.visible = true}),
        s.button("PictureButton1", {386, 71, 77, 22}, "Module1.Cancel", "cancel").on({"Action"}),
    };
    // clang-format on
    return rows;
}

void ProfileRefreshWindow::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    // Label2 is the changing status line; Label1 keeps its catalogue text.
    BIND_AS(statusLabel, "Label2");
    BIND_AS(progressBar, "ProgressBar1");
    BIND_AS(cancelButton, "PictureButton1");
}
