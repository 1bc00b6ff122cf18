// Account Settings (PagePanel2 page 1).
#include "pages/accountsettings.h"

#include "platform/widgets/canvas.h"
#include "platform/widgets/layouttable.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/picturebutton.h"

#include <QLabel>
#include <QLineEdit>

// Takes the page's own controls from the built map by the names rows() gives them. Each name here
// is one of the rows below, so renaming a row means renaming it here too. The controls that carry
// the bound settings are not taken here; boundSettings() names them instead.
void AccountSettingsPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND_AS(helpIcon, "Canvas15");
    BIND_AS(proxyList, "Listbox3");
    BIND_AS(proxyAddressField, "TextField82");
    BIND_AS(proxyPortField, "TextField83");
    BIND_AS(proxyUserField, "TextField87");
    BIND_AS(proxyPasswordField, "TextField88");
    BIND_AS(addButton, "PictureButton144");
    BIND_AS(exportButton, "PictureButton145");
    BIND_AS(importButton, "PictureButton146");
    BIND_AS(clearButton, "PictureButton87");
    BIND_AS(partnerLinkLabel, "StaticText4");
}

// The table is a function-local static built on the first call, and every later call returns a
// span over that same vector, so the span stays valid for the life of the program. The proxy
// list's rows, its fields and buttons, and the partner link are the ones Controls::bind takes. The
// check boxes, time controls and numeric fields carry the settings named in boundSettings().
std::span<const ControlRow> AccountSettingsPage::rows()
{
    using namespace AnchorSet;
    // The scope is only used while the static table is first built; on later calls it is made and
    // dropped unused.
    const LayoutScope s;
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.helpIcon("Canvas15", {740, 30, 32, 32}, TR),
        s.check("CheckBox10", {230, 77, 256, 20}, "Module1.Only_run_automated_tasks"),
        s.timeControl("TimeControl2", {489, 74, 100, 23}).text("8:00"),
        s.timeControl("TimeControl1", {598, 74, 100, 23}).text("20:00"),
        s.check("CheckBox14", {230, 111, 263, 20}, "Module1.Update_Following_Follo").set({.fontPx = 12}),
        s.field("TextField81", {498, 109, 35, 22}).text("90").set({.mask = "###"}),
        s.label("StaticText171", {537, 109, 18, 20}, "Module1.to1").set({.fontPx = 12}),
        s.field("TextField80", {556, 109, 35, 22}).text("180").set({.mask = "###"}),
        s.label("StaticText172", {597, 110, 100, 20}, "Module1.minutes_2"),
        s.check("CheckBox20", {230, 142, 419, 20}, "App.kLoad_profile_data_at_login"),
        s.label("Label23", {255, 162, 517, 20}, "App.kDisable_to_login_faster").set({.textColor = 0x686868, .multiline = true}),
        s.label("Label24", {229, 187, 241, 20}, "App.kUpdate_profile_data_older"),
        s.field("TextField97", {469, 185, 35, 22}).text("7").set({.mask = "###"}),
        s.label("Label25", {510, 187, 100, 20}, "App.kdays_old"),
        s.check("CheckBox15", {229, 228, 272, 20}, "Module1.Connect_using_proxies_fo"),
        s.label("StaticText175", {229, 258, 558, 20}, "Module1.You_must_turn_the_accoun").set({.textColor = 0xFF0003}),
        s.listBox("Listbox3", {229, 281, 405, 118}, nullptr, LTR).set({.columns = 4, .heading = true, .columnWidths = "30%,10%,30%,30%"}).on({"Open", "CellBackgroundPaint"}),
        s.button("PictureButton146", {646, 279, 141, 36}, "Module1.Import_Proxy_List", "import", TR).on({"Action"}),
        s.button("PictureButton145", {646, 320, 141, 36}, "Module1.Export_Proxy_List", "export", TR).on({"Action"}),
        s.button("PictureButton87", {646, 362, 141, 36}, "Module1.Clear_List", "stop", TR).on({"Action"}),
        s.label("StaticText173", {230, 414, 24, 20}).text("IP*").set({.fontName = "Arial"}),
        s.field("TextField82", {249, 410, 106, 22}).set({.fontPx = 11}).on({"MouseDown"}),
        s.label("StaticText174", {359, 413, 36, 20}).text("Port*").set({.fontName = "Arial"}),
        s.field("TextField83", {392, 410, 45, 22}).set({.fontPx = 11}).on({"MouseDown"}),
        s.label("Label2", {442, 411, 28, 20}, "Module1.User"),
        s.field("TextField87", {474, 410, 80, 22}),
        s.label("Label3", {564, 411, 70, 20}, "App.kPassword"),
        s.field("TextField88", {634, 410, 69, 22}).set({.password = true}),
        s.button("PictureButton144", {715, 408, 67, 24}, "Module1.Add", "add1").on({"Action"}),
        s.label("StaticText4", {229, 446, 554, 38}, "App.kProxy_partner_link", LTR)
            .set({.fontPx = 12, .bold = true, .underline = true, .align = 1, .textColor = 0x0000FF, .multiline = true}).on({"MouseEnter", "MouseExit", "MouseDown"}),
    };
    // clang-format on
    return rows;
}

// Pairs each stored setting key with the row that shows it, and every control named here is a row
// of rows(). For example, the rows give TextField81 the text 90 and TextField80 the text 180,
// labelled as the two ends of a range in minutes. These are paired with _updatelistsmindelay and
// _updatelistsmaxdelay. The array is a function-local constexpr static, so the returned span never
// dangles.
std::span<const BoundControl> AccountSettingsPage::boundSettings() const
{
    // clang-format off
    static constexpr BoundControl bound[] = {
        {"_bool_automatedtimes", "CheckBox10"},
        {"_starttime",           "TimeControl2"},
        {"_endtime",             "TimeControl1"},
        {"_updatelists",         "CheckBox14"},
        {"_updatelistsmindelay", "TextField81"},
        {"_updatelistsmaxdelay", "TextField80"},
        {"_dataonlogin",         "CheckBox20"},
        {"_datadays",            "TextField97"},
        {"_useproxies",          "CheckBox15"},
    };
    // clang-format on
    return bound;
}
