/*
 * Lays out the switch-user window as a static table of controls. Each control has a rectangle in
 * design coordinates, a catalogue text key or picture name, and the events it reports. bind then
 * ties the four controls the code uses to Controls by their table names.
 */
#include "windows/frmsetuser.h"

#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"

#include <QLineEdit>

// The table is built on the first call and kept for the program's life, so the returned span stays
// valid.
std::span<const ControlRow> frmsetuser::rows()
{
    const LayoutScope s;
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.canvas("Canvas1", {20, 14, 73, 59}, "switchusers"),
        s.label("StaticText3", {109, 14, 404, 67}, "Module1.Update_your_Twitter_User").set({.multiline = true}),
        s.label("StaticText2", {20, 87, 126, 20}, "Module1.Previous_Username"),
        s.field("TextField2", {147, 86, 121, 22}).set({.readOnly = true}).on({"MouseDown"}),
        s.label("StaticText1", {277, 87, 112, 20}, "Module1.New_Username"),
        s.field("TextField1", {392, 85, 121, 22}).on({"MouseDown", "TextChange"}),
        s.button("PictureButton2", {318, 119, 92, 38}, "Module1.Cancel", "stop").on({"Action"}),
        s.button("PictureButton1", {422, 119, 91, 38}, "Module1.Done", "check").on({"Action"}),
    };
    // clang-format on
    return rows;
}

void frmsetuser::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND_AS(newLoginField, "TextField1");
    // The previous username field is read-only and reports only MouseDown; the new one also
    // reports TextChange.
    BIND_AS(previousLoginField, "TextField2");
    BIND_AS(doneButton, "PictureButton1");
    BIND_AS(cancelButton, "PictureButton2");
}
