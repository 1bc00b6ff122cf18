// The main view of an opened account: logo, tagline, the side-panel slot and
// the work-page container with the title of every work page.
#include "mainwindow/layout_frame.h"
#include "mainwindow/layout_screens.h"

using namespace AnchorSet;

namespace Layout {

namespace {
// A work page's title: bold, centred, 20 high, widening with the window
// unless the row says otherwise.
ControlRow title(const char *name, int value, int x, int y, int w, const char *key, const char *text,
                 Anchors anchors = LTR)
{
    return {.name = QString::fromLatin1(name),
            .kind = Kind::Label,
            .parent = "PagePanel2",
            .page = value,
            .place = {x, y, w, 20},
            .anchors = anchors,
            .key = QString::fromLatin1(key),
            .text = QString::fromLatin1(text),
            .set = {.bold = true, .align = 1}};
}
} // namespace

std::span<const ControlRow> mainViewRows()
{
    static const std::vector<ControlRow> rows = [] {
        std::vector<ControlRow> r = {
            {.name = "Canvas1",
             .kind = Kind::Canvas,
             .parent = "PagePanel1",
             .page = ScreenMainView,
             .place = {10, -1, 184, 39},
             .picture = "logo1"},
            // Over the lower edge of the logo.
            {.name = "StaticText33",
             .kind = Kind::Label,
             .parent = "PagePanel1",
             .page = ScreenMainView,
             .place = {43, 30, 150, 20},
             .key = "Module1.Twitter_Marketing_Softwa",
             .text = "Twitter Marketing Software",
             .set = {.fontPx = 11, .fontName = "Arial", .align = 2}},
            // The side panel's place: keeps its left edge and width, grows in
            // height. The plug-in control is put into it, enabled, so that its
            // node clicks reach the window.
            {.name = "Navrail1Slot",
             .kind = Kind::Canvas,
             .parent = "PagePanel1",
             .page = ScreenMainView,
             .place = {-1, 48, 220, 482},
             .anchors = TB},
            {.name = "PagePanel2",
             .kind = Kind::PagePanel,
             .parent = "PagePanel1",
             .page = ScreenMainView,
             .place = {219, 0, 579, 524},
             .anchors = LTRB,
             .set = {.pageCount = kWorkPageCount, .value = 0}},
            title("StaticText9", 0, 230, 8, 559, "Module1.Account_Settings", "Account Settings", LT),
            title("StaticText10", 1, 248, 8, 498, "Module1.Followers", "Followers"),
            title("StaticText11", 2, 225, 8, 573, "", "Friends"),
            title("StaticText12", 3, 231, 8, 515, "Module1.To_Follow_List", "Follow Later List"),
            // The side panel's search nodes rewrite this title.
            title("StaticText13", 4, 230, 8, 548, "Module1.Tweet_Search", "Tweet Search"),
            title("StaticText14", 5, 219, 8, 579, "Module1.Profile_Data_Bio_Searc",
                  "Profile Data (Bio) Search"),
            title("StaticText15", 6, 228, 8, 561, "Module1.Location_Search", "Location Search"),
            title("StaticText16", 7, 230, 8, 557, "Module1.Find_Followers_of_a_User",
                  "Find Followers of a User"),
            title("StaticText17", 8, 230, 8, 560, "Module1.Find_Users_Followed_by_a",
                  "Find Users Followed by a User"),
            title("StaticText18", 9, 227, 8, 568, "Module1.Find_Members_of_a_Twitte",
                  "Find Members of a Twitter List"),
            title("StaticText107", 10, 247, 5, 498, "", "Follow Back List"),
            title("StaticText21", 12, 230, 8, 560, "Module1.Follow_Back", "Follow Back"),
            title("StaticText23", 14, 230, 8, 558, "Module1.Thank_You_Direct_Message",
                  "Thank You Direct Message"),
            title("StaticText24", 15, 230, 8, 559, "Module1.Send_Direct_Messages", "Send Direct Messages"),
            title("StaticText25", 16, 230, 8, 559, "Module1.Tweets", "Tweets"),
            title("StaticText26", 17, 230, 8, 559, "Module1.RSS_Feed_Tweets", "RSS Feed Tweets"),
            title("StaticText28", 19, 230, 8, 559, "Module1.Re_Tweets", "Re-Tweets"),
            title("Label9", 20, 231, 8, 514, "", "Black List"),
            title("StaticText30", 21, 230, 8, 560, "Module1.Search_Trends", "Search Trends"),
            title("Label10", 22, 234, 9, 514, "", "White List"),
            title("Label11", 23, 240, 6, 514, "", "UnFollow - Not Following Back"),
            title("Label13", 24, 241, 6, 514, "", "UnFollow - No Profile Image"),
            title("Label14", 25, 239, 7, 514, "", "UnFollow - Foreign Language"),
            title("Label15", 26, 240, 10, 514, "", "UnFollow - High Ratio"),
            title("Label17", 27, 239, 7, 514, "", "UnFollow - Inactive"),
            title("Label19", 28, 240, 7, 514, "", "UnFollow - Talkative"),
            title("Label21", 29, 239, 7, 514, "", "UnFollow - Quiet"),
            title("Label22", 30, 239, 10, 514, "", "UnFollow - UnFollowed Me"),
            // The head of the tweet search page's options group; the page's
            // own table adds the rest of the group.
            {.name = "GroupBox2",
             .kind = Kind::GroupBox,
             .parent = "PagePanel2",
             .page = 4,
             .place = {230, 54, 557, 267},
             .anchors = LTR,
             .key = "Module1.Search_Options",
             .text = "Search Options:"},
            {.name = "StaticText38",
             .kind = Kind::Label,
             .parent = "GroupBox2",
             .place = {242, 83, 63, 20},
             .key = "Module1.Keyword_s",
             .text = "Keyword(s)",
             .set = {.fontPx = 12}},
            {.name = "TextField4",
             .kind = Kind::TextField,
             .parent = "GroupBox2",
             .place = {323, 81, 177, 22}},
        };
        return r;
    }();
    return rows;
}

} // namespace Layout
