// Pro Tools (PagePanel1 page 10).
#include "pages/tools.h"

#include <QLabel>

using namespace AnchorSet;

namespace {
// Shared by both link labels through linkLabel().
constexpr unsigned kLinkBlue = 0x0000FF;

// The offers' link labels.
Settings linkLabel()
{
    // A new Settings is made on each call and applied to both offer labels so they look the same.
    // Fields that are not named keep their default values.
    return {
        .fontPx = 12, .bold = true, .underline = true, .align = 1, .textColor = kLinkBlue, .multiline = true};
}

// Shown read-only in TextArea6. The adjacent literals join into one string, and the trailing space
// becomes part of it.
const char *const kProxyText =
    "Private proxies are recommended for users who use Plumora with several Twitter accounts. Unfortunately, "
    "not all private proxies will work with Plumora, because some of them block certain HTTP headers that "
    "are "
    "required to communicate with Twitter. We have worked with this service to ensure that all of their "
    "proxy "
    "servers are 100% compatible with Plumora. ";

// Each \n\n pair starts a new paragraph in TextArea5.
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

// The table is built once as a static. Only the two link labels register MouseDown, MouseEnter and
// MouseExit, the events a link needs for its click and its hover. The text areas are read-only, so
// the offers can't be edited.
std::span<const ControlRow> ToolsPage::rows()
{
    const LayoutScope s;
    // Each group box has its own scope, and rows made through it belong to that box rather than to
    // the page.
    const LayoutScope g28 = s.in("GroupBox28");
    const LayoutScope g29 = s.in("GroupBox29");
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.group("GroupBox28", {9, 8, 784, 232}, nullptr, LTR).text("Private Proxies"),
        g28.canvas("Canvas38", {16, 41, 148, 104}, "mpp"),
        g28.area("TextArea6", {176, 39, 606, 125}, LTR).text(kProxyText).set({.readOnly = true}),
        g28.label("StaticText410", {20, 176, 759, 38}, nullptr, LTR).text("Click here for high quality, fast, private proxies that have been specificly configured to " "work " "with Plumora (Recommended for users with multiple Twitter accounts running in Plumora)").set(linkLabel()).on({"MouseDown", "MouseEnter", "MouseExit"}),
        s.group("GroupBox29", {9, 252, 784, 232}, nullptr, LTR).text("Virtual Private Desktop / Virtual Private Server"),
        g29.canvas("Canvas39", {20, 281, 176, 142}, "vps"),
        g29.area("TextArea5", {205, 281, 575, 142}, LTR).text(kServerText).set({.readOnly = true}),
        g29.label("StaticText4101", {23, 437, 759, 38}, nullptr, LTR).text("Click here for more information about Windows VPS hosting for Plumora").set(linkLabel()).on({"MouseDown", "MouseEnter", "MouseExit"}),
    };
    // clang-format on
    return rows;
}

// Only the two link labels are bound. The group boxes, pictures and text areas are never touched
// after they are built.
void ToolsPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND_AS(proxyLinkLabel, "StaticText410");
    BIND_AS(serverLinkLabel, "StaticText4101");
}
