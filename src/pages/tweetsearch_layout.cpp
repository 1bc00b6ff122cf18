// Tweet search (PagePanel2 page 5; also the location search).
#include "pages/tweetsearch.h"

#include "platform/widgets/picturebutton.h"
#include "platform/widgets/progresswheel.h"
#include "platform/widgets/textfield.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

using namespace AnchorSet;

// The table is built on the first call into a function-local static, and later calls return a span
// over it. The radius pop-up has no listIndex, so setDefaultRadius chooses its item afterwards.
// Max Results starts at listIndex 1, which is "500". The result-type texts "recent", "popular" and
// "mixed" are what criteria() passes on. TextField5 is read only and is filled through pickPlace.
std::span<const ControlRow> TweetSearchPage::rows()
{
    const LayoutScope s;
    // Rows made through g2 go inside GroupBox2, the Search Options group. The help icon and the
    // group itself use the outer scope s.
    const LayoutScope g2 = s.in("GroupBox2");
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.helpIcon("Canvas22", {740, 30, 32, 32}, TR),
        s.group("GroupBox2", {230, 54, 557, 267}, "Module1.Search_Options", LTR),
        // Wide enough for its text up to the field beside it.
        g2.label("StaticText38", {242, 83, 79, 20}, "Module1.Keyword_s").set({.fontPx = 12}),
        g2.field("TextField4", {323, 81, 177, 22}).on({"MouseDown"}),
        g2.label("StaticText39", {242, 116, 63, 20}, "Module1.Location").set({.fontPx = 12}),
        g2.field("TextField5", {323, 116, 177, 22}).set({.readOnly = true}).on({"MouseDown"}),
        g2.popup("PopupMenu1", {507, 117, 71, 20}).items({"1", "5", "10", "15", "25", "50", "100"}).on({"Open"}),
        g2.label("StaticText40", {584, 118, 45, 20}, "Module1.Miles"),
        g2.label("StaticText42", {241, 147, 76, 20}).text("Result Type"),
        g2.popup("PopupMenu3", {323, 146, 116, 20}).items({"recent", "popular", "mixed"}),
        g2.label("StaticText41", {242, 182, 63, 20}, "Module1.Language").set({.fontPx = 12}),
        g2.popup("PopupMenu2", {323, 180, 143, 23}, "Module1.Any_Language_Chinese_Dut"),
        g2.label("StaticText411", {241, 213, 76, 20}).text("Max Results").set({.fontPx = 12}),
        g2.popup("PopupMenu13", {322, 211, 143, 23}).items({"100", "500", "1000", "2000", "3000", "4000", "5000"}).set({.listIndex = 1}),
        g2.button("PictureButton9", {242, 242, 120, 38}, "Module1.Search_Now", "search").on({"Action"}),
        g2.button("PictureButton10", {374, 242, 81, 38}, "Module1.Stop1", "stop").on({"Action"}),
        g2.wheel("ProgressWheel2", {477, 242, 16, 16}),
        g2.label("StaticText74", {477, 260, 112, 20}, nullptr, LTR),
    };
    // clang-format on
    return rows;
}

// Binds the twelve Controls fields to the object names of rows(). The help icon and the labels
// other than the keywords label stay unbound.
void TweetSearchPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND_AS(optionsGroup, "GroupBox2");
    BIND_AS(keywordsLabel, "StaticText38");
    BIND_AS(keywordsField, "TextField4");
    BIND_AS(locationField, "TextField5");
    // criteria() reads this menu's current text and the constructor sets its index, so it must be
    // bound before either runs.
    BIND_AS(radiusMenu, "PopupMenu1");
    BIND_AS(resultTypeMenu, "PopupMenu3");
    // criteria() uses this menu's current row as an index into Layout::languageCodes().
    BIND_AS(languageMenu, "PopupMenu2");
    BIND_AS(maxResultsMenu, "PopupMenu13");
    BIND_AS(searchButton, "PictureButton9");
    BIND_AS(stopButton, "PictureButton10");
    BIND_AS(progressWheel, "ProgressWheel2");
    BIND_AS(statusLabel, "StaticText74");
}
