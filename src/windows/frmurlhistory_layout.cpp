/*
 * Lays out the link history window: a two-column list with a heading row, column widths of 65% and
 * 35%, no row selected at the start (listIndex -1) and double-click reporting. Below it sit
 * Insert, Remove and Cancel. bind maps all four to Controls by their table names.
 */
#include "windows/frmurlhistory.h"

#include "platform/widgets/layouttable.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/picturebutton.h"

std::span<const ControlRow> frmurlhistory::rows()
{
    const LayoutScope s;
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.listBox("ListBox1", {4, 5, 543, 214}).set({.listIndex = -1, .columns = 2, .heading = true, .columnWidths = "65%,35%"}).on({"DoubleClick"}),
        s.button("PictureButton2", {4, 225, 77, 22}, "Module1.Insert", "add1").on({"Action"}),
        s.button("PictureButton3", {93, 225, 77, 22}, "Module1.Remove", "remove1").on({"Action"}),
        s.button("PictureButton1", {470, 225, 77, 22}, "Module1.Cancel", "cancel").on({"Action"}),
    };
    // clang-format on
    return rows;
}

void frmurlhistory::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND_AS(linkList, "ListBox1");
    BIND_AS(cancelButton, "PictureButton1");
    BIND_AS(insertButton, "PictureButton2");
    BIND_AS(removeButton, "PictureButton3");
}
