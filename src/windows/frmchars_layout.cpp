/*
 * Holds the symbol picker's control table and binds four of its controls by name; StaticText2
 * stays unbound and only shows its catalogue text.
 */
#include "windows/frmchars.h"

#include "platform/widgets/layouttable.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/picturebutton.h"

#include <QLabel>

// The vector is built on the first call and kept, so the returned span stays valid for the whole
// run.
std::span<const ControlRow> frmChars::rows()
{
    const LayoutScope s;
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.listBox("Listbox1", {11, 14, 77, 333}).set({.fontPx = 40, .listIndex = -1}).on({"DoubleClick"}),
        s.label("StaticText1", {94, 14, 229, 73}).set({.fontPx = 15, .textColor = 0x000000, .multiline = true}),
        s.label("StaticText2", {97, 254, 226, 121}, "Module1.When_loading_Tweets_that").set({.textColor = 0x000000, .multiline = true}),
        s.button("PictureButton1", {11, 373, 77, 22}, "Module1.Insert", "add1").on({"Action"}),
        s.button("PictureButton2", {94, 373, 77, 22}, "Module1.Cancel", "cancel").on({"Action"}),
    };
    // clang-format on
    return rows;
}

void frmChars::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    // These names must match the table's; Listbox1 also starts there with listIndex -1.
    BIND_AS(characterList, "Listbox1");
    BIND_AS(attentionLabel, "StaticText1");
    BIND_AS(insertButton, "PictureButton1");
    BIND_AS(cancelButton, "PictureButton2");
}
