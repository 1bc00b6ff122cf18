// Support request form (PagePanel1 page 8).
#include "pages/support.h"

#include "platform/widgets/picturebutton.h"
#include "platform/widgets/progresswheel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace AnchorSet;

// The table is built once into a function-local static, and every call returns a span over that
// same vector. The topic popup holds six items. form() reads currentText, so the request carries
// the item's shown text, for example "Bug Report", not its index.
std::span<const ControlRow> SupportPage::rows()
{
    const LayoutScope s;
    // clang-format off
    static const std::vector<ControlRow> rows = {
        // Every control keeps its place: the form does not grow with the window.
        s.label("StaticText72", {20, 29, 746, 32}, "Module1.Answers_to_many_common_q").set({.underline = true, .textColor = 0x002BE3, .multiline = true}).on({"MouseDown"}),
        s.label("StaticText66", {27, 86, 100, 20}, "Module1.Name"),
        s.field("TextField23", {164, 85, 282, 22}),
        s.label("StaticText67", {27, 110, 100, 20}, "Module1.Email_Address"),
        s.field("TextField24", {164, 108, 282, 22}),
        // Shown by the update check when a newer build exists.
        s.label("Label1", {458, 132, 330, 162}, "Module1.Warning_You_are_not_us").set({.visible = false, .bold = true, .textColor = 0xFF0000, .multiline = true}),
        s.label("StaticText69", {27, 216, 125, 20}, "Module1.OS_App_Version"),
        s.field("TextField25", {164, 214, 282, 22}).on({"Open"}),
        s.label("StaticText70", {27, 243, 125, 20}, "Module1.Topic"),
        s.popup("PopupMenu6", {164, 242, 282, 20}, "Module1.Pre_Sales_Technical_Supp").items({"Pre-Sales", "Technical Support", "Suggestion", "Bug Report", "Testimonial", "Billing"}),
        s.label("StaticText71", {27, 275, 100, 20}, "Module1.Subject"),
        s.field("TextField26", {164, 274, 282, 22}),
        s.label("StaticText73", {27, 301, 125, 20}, "Module1.Message"),
        s.area("TextArea3", {164, 300, 574, 111}).on({"MouseDown"}),
        s.button("PictureButton57", {656, 420, 82, 38}, "Module1.Send", "mail").on({"Action"}),
        s.wheel("ProgressWheel13", {625, 432, 16, 16}),
        s.label("StaticText181", {20, 470, 728, 20}, "Module1.When_replying_to_emails").set({.align = 1, .textColor = 0xFF0003}),
    };
    // clang-format on
    return rows;
}

// Each member is bound to the object name its row gives in rows(), so a name changed in one place
// must change in the other. The plain captions and the reply notice stay unbound because the page
// never touches them after building. The old-version label is bound, but nothing on this page
// shows it.
void SupportPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND_AS(faqLabel, "StaticText72");
    BIND_AS(oldVersionLabel, "Label1");
    BIND_AS(nameField, "TextField23");
    BIND_AS(emailField, "TextField24");
    BIND_AS(versionField, "TextField25");
    BIND_AS(topicMenu, "PopupMenu6");
    BIND_AS(subjectField, "TextField26");
    BIND_AS(messageArea, "TextArea3");
    BIND_AS(sendButton, "PictureButton57");
    BIND_AS(progressWheel, "ProgressWheel13");
}
