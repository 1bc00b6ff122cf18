/*
 * Holds the Tweets page's layout table, the object names its Controls bind to, and the account
 * settings tied to its fields. rows() builds the table once into a static vector. Controls::bind
 * binds the shared composer through kComposerNames first, then the page's own label and buttons.
 * boundSettings() maps five settings keys onto fields and checkboxes of that same table.
 */
#include "pages/tweets.h"

#include "platform/widgets/layouttable.h"

#include "pages/contentframe.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/stylegrid.h"
#include "platform/widgets/textfield.h"

#include <QLabel>

namespace {

// The object names of the page's shared composer controls.
const ComposerControls::Names kComposerNames{
    .messageGrid = "StyleGrid7",
    .importButton = "PictureButton25",
    .exportButton = "PictureButton26",
    .clearButton = "PictureButton28",
    .removeButton = "PictureButton29",
    .composerField = "TextField6",
    .charsLeftLabel = "StaticText45",
    .addButton = "PictureButton34",
    .urlShortenerButton = "PictureButton30",
    .mp3Button = "PictureButton31",
    .symbolsButton = "PictureButton32",
    .linkHistoryButton = "PictureButton33",
};

} // namespace

void TweetsPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    // The composer binds the twelve names in kComposerNames: the grid, the list buttons, the
    // field, its label, Add and the four tool buttons. The lines below bind only the controls the
    // page owns.
    composer.bind(map, kComposerNames);
    BIND_AS(tweetCountLabel, "StaticText154");
    BIND_AS(automationButton, "PictureButton53");
    BIND_AS(randomizeButton, "PictureButton27");
    // This button is disabled by TweetsPage::tweetNow while a post runs and re-enabled when the
    // post ends.
    BIND_AS(tweetNowButton, "PictureButton35");
}

// The vector is built on the first call and kept as a function-local static, so later calls return
// a span over the same rows. TextField6 is limited to 140 characters and its label StaticText45
// starts at "140", which matches an empty field. TextField9 and TextField8 start at 20 and 40 with
// four-digit masks, and TextField7 at 20 with a three-digit mask.
std::span<const ControlRow> TweetsPage::rows()
{
    using namespace AnchorSet;
    // The scope has no group, so every control here is top-level, unlike the trends and search
    // pages, which place their rows inside group scopes.
    const LayoutScope s;
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.label("StaticText154", {694, 4, 100, 20}, nullptr, TR).text("0").set({.align = 2}),
        s.button("PictureButton53", {228, 10, 149, 38}, "Module1.Automation_Off", "off1").on({"Action"}),
        s.helpIcon("Canvas30", {740, 25, 32, 32}, TR),
        s.grid("StyleGrid7", {230, 60, 408, 202}, ContentFrame::kMessageGrid, LTRB).on({"ControlResized", "MouseDown"}),
        s.button("PictureButton25", {650, 60, 141, 36}, "Module1.Import_Tweet_List", "import", TR).on({"Action"}),
        s.button("PictureButton26", {650, 101, 141, 36}, "Module1.Export_Tweet_List", "export", TR).on({"Action"}),
        s.button("PictureButton27", {650, 142, 141, 36}, "Module1.Randomize_Order", "dice", TR).on({"Action"}),
        s.button("PictureButton28", {650, 183, 141, 36}, "Module1.Clear_List", "stop", TR).on({"Action"}),
        s.button("PictureButton29", {650, 224, 141, 36}, "Module1.Remove_Tweet", "remove", TR).on({"Action"}),
        s.field("TextField6", {230, 277, 368, 22}, LRB).set({.limitText = 140}).on({"MouseDown", "TextChange"}).none({"KeyDown"}),
        s.label("StaticText45", {603, 277, 31, 20}, nullptr, RB).text("140"),
        s.button("PictureButton34", {641, 277, 52, 22}, "Module1.Add", "add1", RB).on({"Action"}),
        s.button("PictureButton35", {699, 277, 92, 22}, "Module1.Tweet_Now", "tweet", RB).on({"Action"}),
        s.button("PictureButton30", {230, 306, 111, 22}, "Module1.URL_Shortener", "link", LB).on({"Action"}),
        s.button("PictureButton31", {348, 306, 54, 22}, "Module1.MP3", "musicnote", LB).on({"Action"}),
        s.button("PictureButton32", {410, 306, 82, 22}, "Module1.Symbols", "face", LB).on({"Action"}),
        s.button("PictureButton33", {499, 306, 99, 22}, "Module1.Link_History", "history", LB).on({"Action"}),
        s.label("StaticText49", {232, 342, 107, 20}, "Module1.Post_Tweets_Every", LB).set({.fontPx = 12}),
        s.field("TextField9", {343, 341, 44, 22}, LB).text("20").set({.mask = "####"}),
        s.label("StaticText48", {391, 342, 18, 20}, "Module1.to1", LB).set({.fontPx = 12}),
        s.field("TextField8", {409, 342, 44, 22}, LB).text("40").set({.mask = "####"}),
        s.label("StaticText47", {459, 342, 58, 20}, "Module1.Minutes", LB).set({.fontPx = 12}),
        s.label("StaticText46", {232, 369, 202, 20}, "Module1.Maximum_of_Tweets_per", LB),
        s.field("TextField7", {439, 368, 35, 22}, LB).text("20").set({.mask = "###"}),
        s.check("CheckBox2", {232, 401, 183, 20}, "Module1.Post_in_Random_Order", LB),
        s.check("CheckBox3", {232, 425, 536, 20}, "Module1.Recurring_Tweets_Tweets", LB),
    };
    // clang-format on
    return rows;
}

// Each pair ties a settings key to a control named in rows(). For example, "_tweetdelaymin" goes
// with TextField9, the first "Post Tweets Every" field, whose table text is 20. The array is
// static constexpr, so the returned span stays valid after the call.
std::span<const BoundControl> TweetsPage::boundSettings() const
{
    // clang-format off
    static constexpr BoundControl bound[] = {
        {"_tweetdelaymin",  "TextField9"},
        {"_tweetdelaymax",  "TextField8"},
        {"_tweetlimit",     "TextField7"},
        {"_tweetorder",     "CheckBox2"},
        {"_tweetrecurring", "CheckBox3"},
    };
    // clang-format on
    return bound;
}
