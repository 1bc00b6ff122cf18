// Application settings (PagePanel1 page 4).
#include "pages/appsettings.h"

#include "platform/widgets/picturebutton.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace AnchorSet;

namespace {
// The grey of the explanatory notes under the check boxes.
constexpr unsigned kNoteGrey = 0x535353;
} // namespace

// Each name is a row of rows(). The two fields are the lower and upper ends of the delay between
// accounts, labelled in seconds.
void AppSettingsPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND_AS(loginDelayMinField, "TextField79");
    BIND_AS(loginDelayMaxField, "TextField78");
    BIND_AS(minimizeToTrayCheck, "CheckBox1");
    BIND_AS(loadImagesCheck, "CheckBox16");
    BIND_AS(multithreadCheck, "CheckBox22");
    BIND_AS(embeddedBrowserCheck, "CheckBox23");
    BIND_AS(doneButton, "PictureButton15");
}

// The table is a function-local static built on the first call, and later calls return a span over
// the same vector. The layout's values, such as 3 and 6 in the delay fields and the three boxes
// checked, stay only when no settings model exists. Otherwise the page's showSettings replaces
// them at construction.
std::span<const ControlRow> AppSettingsPage::rows()
{
    const LayoutScope s;
    // Rows made through these scopes belong to the group boxes of those names, and each group box
    // row comes before its contents in the table.
    const LayoutScope g26 = s.in("GroupBox26");
    const LayoutScope g27 = s.in("GroupBox27");
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.label("StaticText3", {6, 7, 786, 20}, "Module1.Settings1", LTR).set({.align = 1}),
        s.group("GroupBox27", {6, 39, 786, 269}, "Module1.General_Settings", LTR),
        g27.label("StaticText170", {20, 73, 219, 20}, "Module1.Time_Delay_Between_Accou").set({.fontPx = 12}),
        g27.field("TextField79", {241, 70, 35, 22}).text("3").set({.mask = "####"}),
        g27.label("StaticText169", {281, 72, 18, 20}, "Module1.to1").set({.fontPx = 12}),
        g27.field("TextField78", {299, 71, 35, 22}).text("6").set({.mask = "####"}),
        g27.label("StaticText152", {340, 71, 54, 20}, "Module1.seconds").set({.fontPx = 12}),
        g27.check("CheckBox16", {20, 115, 343, 20}).text("Load Twitter Profile Images").set({.checked = true}).on({"Action"}),
        g27.label("Label28", {48, 135, 724, 37}, nullptr, LTR).text("Disable Profile images to speed up viewing user lists, or if you are having issues with " "Plumora crashing while viewing user lists").set({.textColor = kNoteGrey, .multiline = true}),
        g27.check("CheckBox22", {20, 177, 343, 20}).text("Use Multi-Threaded HTTP Requests").set({.checked = true}).on({"Action"}),
        g27.label("Label29", {48, 197, 724, 34}, nullptr, LTR).text("This option greatly increases the speed and efficiency of follows, unfollows, tweets, login, " "download profile data, searches, etc on most computer systems.  Only disable if you are " "having crashing issues.").set({.textColor = kNoteGrey, .multiline = true}),
        g27.check("CheckBox23", {20, 238, 343, 20}).text("Use Embedded Browser for Twitter oAuth Login ").set({.checked = true}).on({"Action"}),
        g27.label("Label30", {48, 258, 724, 34}, nullptr, LTR).text("The embeded browser is used by default, and will work properly for most users.  Disable this " "option if you have an issue with crashes when trying to login to accounts for the first time.").set({.textColor = kNoteGrey, .multiline = true}),
        s.group("GroupBox26", {-1, 320, 786, 112}, "Module1.Windows_Only_Settings", LTR),
        g26.canvas("Canvas18", {221, 358, 562, 45}, "systemtray"),
        g26.check("CheckBox1", {21, 363, 190, 20}, "Module1.Minimize_to_System_Tray"),
        s.button("PictureButton15", {699, 475, 82, 38}, "Module1.Done", "check", RB).on({"Action"}),
    };
    // clang-format on
    return rows;
}
