// Tweet search (PagePanel2 page 5; also the location search).
#include "pages/tweetsearch.h"

using namespace AnchorSet;

std::span<const ControlRow> TweetSearchPage::rows()
{
    const LayoutScope s;
    const LayoutScope g2 = s.in("GroupBox2");
    // clang-format off
    static const std::vector<ControlRow> rows = {
        s.group("GroupBox2", {230, 54, 557, 267}, "Module1.Search_Options", LTR),
        // Wide enough for its text up to the field beside it.
        g2.label("StaticText38", {242, 83, 79, 20}, "Module1.Keyword_s").set({.fontPx = 12}),
        g2.field("TextField4", {323, 81, 177, 22}),
    };
    // clang-format on
    return rows;
}
