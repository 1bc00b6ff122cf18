/*
 * Lays out the Thank You page and names its controls. rows builds the table once into a static.
 * bind looks up the composer controls through kComposerNames and the automation button by its own
 * name, so every name used there must match a row in the table. boundSettings pairs the two
 * interval fields with the settings keys they are stored under.
 */
#include "pages/thankyou.h"

#include "platform/widgets/layouttable.h"

#include "pages/contentframe.h"
#include "platform/widgets/picturebutton.h"

namespace {

// The object names of the page's shared composer controls.
const ComposerControls::Names kComposerNames{
    .messageGrid = "StyleGrid20",
    .importButton = "PictureButton109",
    .exportButton = "PictureButton115",
    .clearButton = "PictureButton102",
    .removeButton = "PictureButton116",
    .composerField = "TextField66",
    .charsLeftLabel = "StaticText137",
    .addButton = "PictureButton110",
    .urlShortenerButton = "PictureButton133",
    .mp3Button = "PictureButton72",
    .symbolsButton = "PictureButton112",
    .linkHistoryButton = "PictureButton111",
};

} // namespace

// The composer takes the same map and finds its controls through kComposerNames, so a renamed grid
// or button must change both there and in rows().
void ThankYouPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    composer.bind(map, kComposerNames);
    BIND_AS(automationButton, "PictureButton52");
}

// The grid is anchored LTRB, so it follows every edge of the window. The list buttons beside it
// use TR, and the composer rows use LB or RB, which keeps them next to it and under it. The
// chars-left label starts at 140, the same number as the field's limitText, which matches an empty
// field.
std::span<const ControlRow> ThankYouPage::rows()
{
    using namespace AnchorSet;
    const LayoutScope s;
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.button("PictureButton52", {228, 10, 149, 38}, "Module1.Automation_Off", "off1").on({"Action"}),
        s.helpIcon("Canvas29", {740, 25, 32, 32}, TR),
        s.grid("StyleGrid20", {230, 60, 408, 202}, ContentFrame::kMessageGrid, LTRB).on({"MouseDown", "ControlResized"}),
        s.button("PictureButton109", {650, 62, 141, 36}, "Module1.Import_Messages", "import", TR).on({"Action"}),
        s.button("PictureButton115", {650, 103, 141, 36}, "Module1.Export_Messages", "export", TR).on({"Action"}),
        s.button("PictureButton102", {650, 144, 141, 36}, "Module1.Clear_List", "stop", TR).on({"Action"}),
        s.button("PictureButton116", {650, 185, 141, 36}, "Module1.Remove_Message", "remove", TR).on({"Action"}),
        s.field("TextField66", {230, 277, 370, 22}, LRB).set({.limitText = 140}).on({"MouseDown", "TextChange"}).none({"KeyDown"}),
        s.label("StaticText137", {603, 277, 31, 20}, nullptr, RB).text("140"),
        s.button("PictureButton110", {645, 277, 60, 22}, "Module1.Add", "add1", RB).on({"Action"}),
        s.button("PictureButton133", {230, 306, 111, 22}, "Module1.URL_Shortener", "link", LB).on({"Action"}),
        s.button("PictureButton72", {348, 306, 54, 22}, "Module1.MP3", "musicnote", LB).on({"Action"}),
        s.button("PictureButton112", {410, 306, 82, 22}, "Module1.Symbols", "face", LB).on({"Action"}),
        s.button("PictureButton111", {499, 306, 99, 22}, "Module1.Link_History", "history", LB).on({"Action"}),
        s.label("StaticText138", {232, 340, 177, 20}, "Module1.Check_for_new_Follows_ev", LB).set({.fontPx = 12}),
        s.field("TextField67", {413, 338, 35, 22}, LB).text("10").set({.mask = "###"}),
        s.label("StaticText139", {451, 339, 18, 20}, "Module1.to1", LB).set({.fontPx = 12}),
        s.field("TextField68", {469, 339, 35, 22}, LB).text("20").set({.mask = "###"}),
        s.label("StaticText140", {509, 339, 58, 20}, "Module1.Minutes", LB).set({.fontPx = 12}),
    };
    // clang-format on
    return rows;
}

// Each entry pairs a settings key with a TextField from rows(). The fields start at 10 and 20, and
// their ### mask allows at most three digits, so a stored value is at most 999.
std::span<const BoundControl> ThankYouPage::boundSettings() const
{
    // clang-format off
    static constexpr BoundControl bound[] = {
        {"_thankyoucheckmin", "TextField67"},
        {"_thankyoucheckmax", "TextField68"},
    };
    // clang-format on
    return bound;
}
