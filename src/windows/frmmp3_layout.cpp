/*
 * Gives the MP3 upload window its control table, built once into a function-local static so the
 * returned span stays valid for the whole run, and binds each control the code uses. The artist,
 * song and album fields take at most 50 characters and the description 120; the file field is
 * read-only, so a path comes only through Browse. Downloads start allowed, and the wait label
 * starts hidden until setUploading shows it.
 */
#include "windows/frmmp3.h"

#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/progresswheel.h"
#include "platform/widgets/textfield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

std::span<const ControlRow> frmmp3::rows()
{
    const LayoutScope s;
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.label("StaticText1", {20, 23, 82, 20}, "Module1.Artist_Name").set({.bold = true}),
        s.field("TextField1", {106, 21, 160, 22}).set({.limitText = 50}).on({"MouseDown"}),
        s.label("StaticText2", {20, 50, 82, 20}, "Module1.Song_Name").set({.bold = true}),
        s.field("TextField2", {106, 49, 160, 22}).set({.limitText = 50}).on({"MouseDown"}),
        s.label("StaticText3", {20, 78, 82, 20}, "Module1.Album_Name"),
        s.field("TextField3", {106, 77, 160, 22}).set({.limitText = 50}).on({"MouseDown"}),
        s.label("StaticText4", {20, 105, 82, 20}, "Module1.Description"),
        s.field("TextField4", {106, 105, 295, 22}).set({.limitText = 120}).on({"MouseDown", "GotFocus"}),
        s.label("StaticText5", {20, 133, 82, 20}, "Module1.Genre").set({.bold = true}),
        s.popup("PopupMenu1", {106, 133, 295, 23}),
        s.check("CheckBox2", {20, 165, 131, 20}, "Module1.Allow_Downloads").set({.checked = true}),
        s.label("StaticText6", {20, 190, 82, 20}, "Module1.MP3_File").set({.bold = true}),
        s.field("TextField5", {106, 190, 203, 22}).set({.readOnly = true}).on({"MouseDown"}),
        s.pushButton("PushButton1", {321, 189, 80, 22}, "Module1.Browse").set({.fontPx = 14, .fontName = "Arial"}).on({"Action"}),
        s.button("PictureButton1", {14, 230, 77, 22}, "Module1.Upload", "add1").on({"Action"}),
        s.button("PictureButton2", {97, 230, 77, 22}, "Module1.Cancel", "cancel").on({"Action"}),
        s.label("StaticText7", {51, 256, 282, 20}, "Module1.Please_wait_while_your_M").set({.visible = false}),
        s.wheel("status", {326, 258, 16, 16}),
    };
    // clang-format on
    return rows;
}

// Each name must match a row's first argument; StaticText1 to StaticText6 only caption fields and
// stay unbound.
void frmmp3::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND_AS(artistField, "TextField1");
    BIND_AS(songField, "TextField2");
    BIND_AS(albumField, "TextField3");
    BIND_AS(descriptionField, "TextField4");
    BIND_AS(genreMenu, "PopupMenu1");
    BIND_AS(allowDownloadsCheck, "CheckBox2");
    BIND_AS(fileField, "TextField5");
    BIND_AS(browseButton, "PushButton1");
    BIND_AS(uploadButton, "PictureButton1");
    BIND_AS(cancelButton, "PictureButton2");
    // The wait label and the wheel are bound so setUploading can show and hide them together.
    BIND_AS(waitLabel, "StaticText7");
    BIND_AS(uploadWheel, "status");
}
