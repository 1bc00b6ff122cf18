/*
 * Gives the place search window its control table and binds the controls the code uses to the
 * typed pointers of Controls. The table is built once into a function-local static, whose storage
 * lasts for the whole run, so the span that rows() returns stays valid after each call. Label1 and
 * Label2 only caption the field and get no binding.
 */
#include "windows/frmlocation.h"

#include "platform/widgets/ccolumnresize.h"
#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/textfield.h"

#include <QLabel>

// Each call after the first returns the same vector; the rows are never rebuilt.
std::span<const ControlRow> frmlocation::rows()
{
    using namespace AnchorSet;
    const LayoutScope s;
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.label("Label1", {16, 16, 73, 20}, "Windows.Location_"),
        s.field("TextField1", {86, 15, 373, 22}).on({"MouseDown"}),
        s.label("Label2", {85, 40, 382, 20}, "Windows.Location_Hint").set({.textColor = 0x666666}),
        s.button("PictureButton3", {497, 7, 97, 38}, "Windows.Search", "search").on({"Action"}),
        s.resizeGrid("StyleGrid1", {12, 66, 582, 272}, {.cols = 2, .header = true}, LTRB).on({"MouseDown", "CellDblClick"}),
        s.button("PictureButton2", {12, 350, 77, 22}, "Module1.Insert", "add1", RB).on({"Action"}),
        s.label("Label3", {101, 350, 306, 20}, "Windows.Place_Attribution").set({.underline = true, .textColor = 0x0004FF}).on({"MouseDown"}),
        s.button("PictureButton4", {428, 350, 77, 22}, "Windows.Clear", "remove1", RB).on({"Action"}),
        s.button("PictureButton1", {517, 350, 77, 22}, "Module1.Cancel", "cancel", RB).on({"Action"}),
    };
    // clang-format on
    return rows;
}

void frmlocation::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    // Each name here must match the first argument of a row in rows().
    BIND_AS(placeField, "TextField1");
    BIND_AS(searchButton, "PictureButton3");
    BIND_AS(placeGrid, "StyleGrid1");
    BIND_AS(insertButton, "PictureButton2");
    BIND_AS(clearButton, "PictureButton4");
    BIND_AS(cancelButton, "PictureButton1");
    BIND_AS(attributionLabel, "Label3");
}
