// Online help, support request form and Pro Tools.
#include "mainwindow/layout_frame.h"
#include "mainwindow/layout_screens.h"

using namespace AnchorSet;

namespace Layout {

namespace {
// The text colour both Tools link labels get through linkLabel.
constexpr unsigned kLinkBlue = 0x0000FF;

// The Pro Tools offers' link labels.
Settings linkLabel()
{
    // Gives both Tools link labels the same look: 12 px, bold, underlined, align 1, link colour
    // and multiline wrapping.
    return {
        .fontPx = 12, .bold = true, .underline = true, .align = 1, .textColor = kLinkBlue, .multiline = true};
}

// The body of the proxy group's read-only text area. Adjacent string literals concatenate, so the
// line breaks add nothing; "are " and "required" join to "are required". The text ends with a
// space.
const char *const kProxyText =
    "Private proxies are recommended for users who use Plumora with several Twitter accounts. Unfortunately, "
    "not all private proxies will work with Plumora, because some of them block certain HTTP headers that "
    "are "
    "required to communicate with Twitter. We have worked with this service to ensure that all of their "
    "proxy "
    "servers are 100% compatible with Plumora. ";

// The body of the server group's read-only text area. Each \n\n leaves a blank line between
// paragraphs, and the split literals join without breaks.
const char *const kServerText =
    "Many people have suggested that we make a web or \"cloud\" based version of Plumora so that you don't "
    "need to leave your computer running 24/7 for Plumora automations.\n\n"
    "What many people don't realize, is that you can already do this!  All you need is a Windows VPS "
    "(Virtual "
    "Private Server) or a Windows Dedicated Server.  A Windows VPS is simply a virtual machine, that has the "
    "Windows operating system, and operates much like your home PC.  You can access it through Windows "
    "Remote "
    "Desktop, and install and run software in the same way you would use a computer sitting infront of "
    "you.\n\n"
    "Now you can run Plumora 24/7 without leaving your computer on.  Plus, you can access it from anywhere "
    "you "
    "have an internet connection.  \n\n"
    "We do not provide VPS or Dedicated Servers, but here is a link to some that we have found to be "
    "reputable, high quality, and inexpensive.  ";
} // namespace

// Rows for PagePanel1 value ScreenOnlineHelp. The three 37 x 38 buttons sit at x 2, 43 and 84,
// leaving 4 px gaps, and none is anchored, so they keep their places. Done is anchored top-right;
// at the 800-wide design size its right edge is at 791, and that 9 px margin holds as the window
// resizes. The title stretches left to right, and the viewer grows on all four sides.
std::span<const ControlRow> onlineHelpRows()
{
    // Built once on the first call; the returned span points into this static vector and stays
    // valid afterwards.
    static const std::vector<ControlRow> rows = {
        {.name = "PictureButton3",
         .kind = Kind::PictureButton,
         .parent = "PagePanel1",
         .page = ScreenOnlineHelp,
         .place = {2, 4, 37, 38},
         .picture = "home",
         .set = {.align = 2}},
        // The arrows have no action.
        {.name = "PictureButton4",
         .kind = Kind::PictureButton,
         .parent = "PagePanel1",
         .page = ScreenOnlineHelp,
         .place = {43, 4, 37, 38},
         .picture = "left1",
         .set = {.align = 2}},
        {.name = "PictureButton5",
         .kind = Kind::PictureButton,
         .parent = "PagePanel1",
         .page = ScreenOnlineHelp,
         .place = {84, 4, 37, 38},
         .picture = "right1",
         .set = {.align = 2}},
        {.name = "StaticText44",
         .kind = Kind::Label,
         .parent = "PagePanel1",
         .page = ScreenOnlineHelp,
         .place = {126, 5, 546, 20},
         .anchors = LTR,
         .key = "Module1.Online_Help",
         .text = "Online Help",
         .set = {.align = 1}},
        {.name = "PictureButton14",
         .kind = Kind::PictureButton,
         .parent = "PagePanel1",
         .page = ScreenOnlineHelp,
         .place = {709, 4, 82, 38},
         .anchors = TR,
         .key = "Module1.Done",
         .text = "Done",
         .picture = "check"},
        {.name = "HTMLViewer1",
         .kind = Kind::HTMLViewer,
         .parent = "PagePanel1",
         .page = ScreenOnlineHelp,
         .place = {3, 46, 790, 464},
         .anchors = LTRB},
    };
    // The span refers to the static vector, not to a copy.
    return rows;
}

// Rows for PagePanel1 value ScreenSupport; no row sets anchors. Labels start at x 27 and their
// fields at x 164, 282 wide, so the fields end at 446. The hidden Label1 starts at x 458, just to
// their right. The progress wheel spans x 625 to 641, left of the Send button at 656. The topic
// pop-up lists six fixed entries.
std::span<const ControlRow> supportRows()
{
    // Every control keeps its place: the form does not grow with the window.
    static const std::vector<ControlRow> rows = {
        {.name = "StaticText72",
         .kind = Kind::Label,
         .parent = "PagePanel1",
         .page = ScreenSupport,
         .place = {20, 29, 746, 32},
         .key = "Module1.Answers_to_many_common_q",
         .text =
             "Answers to many common questions can be found in the FREQUENTLY ASKED QUESTIONS section of our "
             "website. Please review these prior to submitting a technical support ticket.",
         .set = {.underline = true, .textColor = 0x002BE3, .multiline = true}},
        {.name = "StaticText66",
         .kind = Kind::Label,
         .parent = "PagePanel1",
         .page = ScreenSupport,
         .place = {27, 86, 100, 20},
         .key = "Module1.Name",
         .text = "Name"},
        {.name = "TextField23",
         .kind = Kind::TextField,
         .parent = "PagePanel1",
         .page = ScreenSupport,
         .place = {164, 85, 282, 22}},
        {.name = "StaticText67",
         .kind = Kind::Label,
         .parent = "PagePanel1",
         .page = ScreenSupport,
         .place = {27, 110, 100, 20},
         .key = "Module1.Email_Address",
         .text = "Email Address"},
        {.name = "TextField24",
         .kind = Kind::TextField,
         .parent = "PagePanel1",
         .page = ScreenSupport,
         .place = {164, 108, 282, 22}},
        // Shown by the update check when a newer build exists.
        {.name = "Label1",
         .kind = Kind::Label,
         .parent = "PagePanel1",
         .page = ScreenSupport,
         .place = {458, 132, 330, 162},
         .key = "Module1.Warning_You_are_not_us",
         .text =
             "Warning:  You are not using the latest version of Plumora.  If you are having an issue with "
             "the "
             "software, please download the latest version of Plumora to see if the issue has already been "
             "resolved.\n\nThank you",
         .set = {.visible = false, .bold = true, .textColor = 0xFF0000, .multiline = true}},
        {.name = "StaticText69",
         .kind = Kind::Label,
         .parent = "PagePanel1",
         .page = ScreenSupport,
         .place = {27, 216, 125, 20},
         .key = "Module1.OS_App_Version",
         .text = "OS / App Version"},
        {.name = "TextField25",
         .kind = Kind::TextField,
         .parent = "PagePanel1",
         .page = ScreenSupport,
         .place = {164, 214, 282, 22}},
        {.name = "StaticText70",
         .kind = Kind::Label,
         .parent = "PagePanel1",
         .page = ScreenSupport,
         .place = {27, 243, 125, 20},
         .key = "Module1.Topic",
         .text = "Topic"},
        {.name = "PopupMenu6",
         .kind = Kind::PopupMenu,
         .parent = "PagePanel1",
         .page = ScreenSupport,
         .place = {164, 242, 282, 20},
         .key = "Module1.Pre_Sales_Technical_Supp",
         .items = {"Pre-Sales", "Technical Support", "Suggestion", "Bug Report", "Testimonial", "Billing"}},
        {.name = "StaticText71",
         .kind = Kind::Label,
         .parent = "PagePanel1",
         .page = ScreenSupport,
         .place = {27, 275, 100, 20},
         .key = "Module1.Subject",
         .text = "Subject"},
        {.name = "TextField26",
         .kind = Kind::TextField,
         .parent = "PagePanel1",
         .page = ScreenSupport,
         .place = {164, 274, 282, 22}},
        {.name = "StaticText73",
         .kind = Kind::Label,
         .parent = "PagePanel1",
         .page = ScreenSupport,
         .place = {27, 301, 125, 20},
         .key = "Module1.Message",
         .text = "Message"},
        {.name = "TextArea3",
         .kind = Kind::TextArea,
         .parent = "PagePanel1",
         .page = ScreenSupport,
         .place = {164, 300, 574, 111}},
        {.name = "PictureButton57",
         .kind = Kind::PictureButton,
         .parent = "PagePanel1",
         .page = ScreenSupport,
         .place = {656, 420, 82, 38},
         .key = "Module1.Send",
         .text = "Send",
         .picture = "mail"},
        {.name = "ProgressWheel13",
         .kind = Kind::ProgressWheel,
         .parent = "PagePanel1",
         .page = ScreenSupport,
         .place = {625, 432, 16, 16}},
        {.name = "StaticText181",
         .kind = Kind::Label,
         .parent = "PagePanel1",
         .page = ScreenSupport,
         .place = {20, 470, 728, 20},
         .key = "Module1.When_replying_to_emails",
         .text =
             "When replying to emails from us, be sure to Reply with History and leave the Title intact.  "
             "Thank You",
         .set = {.align = 1, .textColor = 0xFF0003}},
    };
    // Returns a view of the static rows built on the first call.
    return rows;
}

// Rows for PagePanel1 value ScreenTools: two 784-wide, 232-high groups at y 8 and y 252, 12 px
// apart. Each holds a picture, a read-only text area and a link label. Child places use the same
// window coordinates as their groups; TextArea5 at y 281 lies inside GroupBox29's span from 252 to
// 484.
std::span<const ControlRow> toolsRows()
{
    // These rows carry fixed text and no catalogue key, unlike the rows of the other screens here.
    static const std::vector<ControlRow> rows = {
        {.name = "GroupBox28",
         .kind = Kind::GroupBox,
         .parent = "PagePanel1",
         .page = ScreenTools,
         .place = {9, 8, 784, 232},
         .anchors = LTR,
         .text = "Private Proxies"},
        {.name = "Canvas38",
         .kind = Kind::Canvas,
         .parent = "GroupBox28",
         .place = {16, 41, 148, 104},
         .picture = "mpp"},
        {.name = "TextArea6",
         .kind = Kind::TextArea,
         .parent = "GroupBox28",
         .place = {176, 39, 606, 125},
         .anchors = LTR,
         .text = kProxyText,
         .set = {.readOnly = true}},
        {.name = "StaticText410",
         .kind = Kind::Label,
         .parent = "GroupBox28",
         .place = {20, 176, 759, 38},
         .anchors = LTR,
         .text = "Click here for high quality, fast, private proxies that have been specificly configured to "
                 "work "
                 "with Plumora (Recommended for users with multiple Twitter accounts running in Plumora)",
         .set = linkLabel()},
        {.name = "GroupBox29",
         .kind = Kind::GroupBox,
         .parent = "PagePanel1",
         .page = ScreenTools,
         .place = {9, 252, 784, 232},
         .anchors = LTR,
         .text = "Virtual Private Desktop / Virtual Private Server"},
        {.name = "Canvas39",
         .kind = Kind::Canvas,
         .parent = "GroupBox29",
         .place = {20, 281, 176, 142},
         .picture = "vps"},
        {.name = "TextArea5",
         .kind = Kind::TextArea,
         .parent = "GroupBox29",
         .place = {205, 281, 575, 142},
         .anchors = LTR,
         .text = kServerText,
         .set = {.readOnly = true}},
        {.name = "StaticText4101",
         .kind = Kind::Label,
         .parent = "GroupBox29",
         .place = {23, 437, 759, 38},
         .anchors = LTR,
         .text = "Click here for more information about Windows VPS hosting for Plumora",
         .set = linkLabel()},
    };
    // Returns a view of the static Tools rows.
    return rows;
}

} // namespace Layout
