/*
 * Builds the control tables of the unfollow pages and binds their controls by role. rows() keeps
 * one static table per page in a map. Each table is assembled from the shared pieces common(),
 * apply() and threshold(), which join() concatenates. bind() looks the same control names up in
 * its own list to fill Controls. boundSettings() pairs settings keys with control names for the
 * page shown. The three lists name the same controls, so a renamed or added control has to be
 * changed in each of them.
 */
#include "pages/navigation.h"
#include "pages/unfollow.h"

#include "lists/userlistview.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/textfield.h"

#include <QCheckBox>
#include <QComboBox>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

namespace {

// The rows every unfollow page has: its help icon, its list and its Export
// button.
std::vector<ControlRow> common(const char *help, QPoint helpAt, const char *list, QRect listAt,
                               const char *exportButton, QPoint exportAt)
{
    using namespace AnchorSet;
    // The help icon is fixed at 32 by 32 and anchored TR, Export at 89 by 36 and anchored RB. Only
    // the list is anchored on all four sides (LTRB), and only it takes its size from the caller.
    const LayoutScope s;
    return {
        s.helpIcon(help, {helpAt.x(), helpAt.y(), 32, 32}, TR),
        s.custom(list, {listAt.x(), listAt.y(), listAt.width(), listAt.height()}, "UserListView", LTRB),
        s.button(exportButton, {exportAt.x(), exportAt.y(), 89, 36}, "Module1.Export", "csv", RB)
            .on({"Action"}),
    };
}

// Apply has the size and anchor of Export and is placed just right of it. On the Not Following
// Back page, Export at x 590 ends at 679 and Apply starts at 691.
ControlRow apply(const char *name, QPoint at)
{
    using namespace AnchorSet;
    return LayoutScope().button(name, {at.x(), at.y(), 89, 36}, "App.kApply", "check", RB).on({"Action"});
}

// A threshold field and the label after it (the label reaches under the
// Export button, which is built after it and so lies above).
std::vector<ControlRow> threshold(const char *field, QPoint at, const char *text, const char *mask,
                                  const char *label, const char *key)
{
    using namespace AnchorSet;
    // The label starts 4 pixels past the 35-pixel field and 1 pixel lower, so a field at (231,
    // 488) puts its label at (270, 489).
    const LayoutScope s;
    return {
        s.field(field, {at.x(), at.y(), 35, 22}, LB).text(text).set({.mask = mask}),
        s.label(label, {at.x() + 39, at.y() + 1, 356, 20}, key, LB),
    };
}

std::vector<ControlRow> join(std::initializer_list<std::vector<ControlRow>> parts)
{
    // Rows keep the order of the parts. On the threshold pages the threshold comes first, so that
    // Export from common() lies over its label.
    std::vector<ControlRow> rows;
    for (const std::vector<ControlRow> &part : parts)
        rows.insert(rows.end(), part.begin(), part.end());
    return rows;
}

} // namespace

std::span<const ControlRow> UnfollowPage::rows(int page)
{
    using namespace AnchorSet;
    // Used only while the static table below is first built; later calls go straight to the
    // lookup.
    const LayoutScope s;
    // clang-format off
    static const std::map<int, std::vector<ControlRow>> tables = {
        {Nav::NotFollowingBack, join({
            common("Canvas35", {766, 6}, "ulist2", {220, 40, 575, 427}, "PictureButton159", {590, 479}),
            {s.check("CheckBox18", {223, 472, 326, 20}, "App.kOnly_show_users_followed", LB),
             s.check("CheckBox13", {223, 497, 245, 20}, "App.kHide_users_followed_within", LB),
             s.field("TextField18", {475, 495, 35, 22}, LB).text("3").set({.mask = "##"}),
             s.label("Label12", {514, 496, 35, 20}, "App.kdays", LB),
             apply("PictureButton153", {691, 479})}})},
        {Nav::NoProfileImage,
            common("Canvas43", {764, 6}, "ulist3", {221, 40, 575, 439}, "PictureButton160", {691, 484})},
        {Nav::ForeignLanguage, join({
            common("Canvas44", {765, 7}, "ulist4", {219, 41, 575, 437}, "PictureButton161", {579, 485}),
            {s.label("StaticText413", {225, 495, 63, 20}, "Module1.Language", LB).set({.fontPx = 12}),
             s.popup("PopupMenu19", {306, 493, 143, 23}, "Module1.Any_Language_Chinese_Dut", LB),
             apply("PictureButton158", {680, 485})}})},
        {Nav::HighRatio,
            common("Canvas45", {763, 10}, "ulist5", {220, 44, 575, 433}, "PictureButton162", {691, 482})},
        {Nav::Inactive, join({
            threshold("TextField19", {231, 488}, "30", "###", "Label16", "App.kor_more_days_since_last_Tweet"),
            common("Canvas46", {765, 7}, "ulist6", {219, 41, 575, 427}, "PictureButton163", {579, 480}),
            {apply("PictureButton154", {680, 480})}})},
        {Nav::Talkative, join({
            threshold("TextField20", {232, 488}, "20", "###", "Label18", "App.kor_more_Tweets_per_day"),
            common("Canvas47", {766, 7}, "ulist7", {220, 41, 575, 427}, "PictureButton164", {581, 480}),
            {apply("PictureButton155", {682, 480})}})},
        {Nav::Quiet, join({
            threshold("TextField96", {231, 488}, "1", "99.9", "Label20", "App.kor_fewer_Tweets_per_day"),
            common("Canvas48", {765, 7}, "ulist8", {219, 41, 575, 427}, "PictureButton165", {580, 480}),
            {apply("PictureButton156", {681, 480})}})},
        {Nav::UnFollowedMe,
            common("Canvas49", {762, 10}, "ulist9", {219, 44, 575, 426}, "PictureButton166", {691, 482})},
    };
    // clang-format on
    auto it = tables.find(page);
    // Only the eight pages listed have rows; any other page gets an empty span and so no controls.
    if (it == tables.end())
        return {};
    // The span points into the static map, so it stays valid for the rest of the run.
    return it->second;
}

void UnfollowPage::Controls::bind(const ControlMap &map, int page)
{
    // One page's control names, which must equal the names given to rows() for that page.
    struct Names
    {
        int page;
        const char *list;
        const char *help;
        const char *exportButton;
        const char *applyButton; // null: the page has none
        const char *threshold;   // null: the page has none
    };
    // clang-format off
    static constexpr Names kNames[] = {
        {Nav::NotFollowingBack, "ulist2", "Canvas35", "PictureButton159", "PictureButton153", nullptr},
        {Nav::NoProfileImage, "ulist3", "Canvas43", "PictureButton160", nullptr, nullptr},
        {Nav::ForeignLanguage, "ulist4", "Canvas44", "PictureButton161", "PictureButton158", nullptr},
        {Nav::HighRatio, "ulist5", "Canvas45", "PictureButton162", nullptr, nullptr},
        {Nav::Inactive, "ulist6", "Canvas46", "PictureButton163", "PictureButton154", "TextField19"},
        {Nav::Talkative, "ulist7", "Canvas47", "PictureButton164", "PictureButton155", "TextField20"},
        {Nav::Quiet, "ulist8", "Canvas48", "PictureButton165", "PictureButton156", "TextField96"},
        {Nav::UnFollowedMe, "ulist9", "Canvas49", "PictureButton166", nullptr, nullptr},
    };
    // clang-format on
    const auto n =
        std::find_if(std::begin(kNames), std::end(kNames), [page](const Names &n) { return n.page == page; });
    // A page missing here is treated as a caller error rather than an empty page: rows() returns
    // nothing for it, but binding throws.
    if (n == std::end(kNames))
        throw std::logic_error("not an unfollow page: " + std::to_string(page));
    ControlBinder binder(map);
    BIND_AS(userList, n->list);
    BIND_AS(helpIcon, n->help);
    BIND_AS(exportButton, n->exportButton);
    // Pages without an Apply button or threshold field leave those members unbound.
    if (n->applyButton)
        BIND_AS(applyButton, n->applyButton);
    if (n->threshold)
        BIND_AS(thresholdField, n->threshold);
    // The extra controls of these two pages are bound by fixed names that match rows only those
    // pages have.
    if (page == Nav::NotFollowingBack) {
        BIND_AS(onlyFollowedByProgramCheck, "CheckBox18");
        BIND_AS(hideRecentlyFollowedCheck, "CheckBox13");
        BIND_AS(recentDaysField, "TextField18");
    }
    if (page == Nav::ForeignLanguage)
        BIND_AS(languageMenu, "PopupMenu19");
}

// The settings tied to the shown page's controls, chosen by value(). Each pair names a setting key
// and the control that holds it. The arrays are static, so the span outlives the call.
std::span<const BoundControl> UnfollowPage::boundSettings() const
{
    // clang-format off
    static constexpr BoundControl notFollowingBack[] = {
        {"_whotounfollow",  "CheckBox18"},
        {"_waittounfollow", "CheckBox13"},
        {"_unfollowdays",   "TextField18"},
    };
    static constexpr BoundControl foreignLanguage[] = {{"_unfollowlang", "PopupMenu19"}};
    static constexpr BoundControl inactive[] = {{"_unfollowinactivedays", "TextField19"}};
    static constexpr BoundControl talkative[] = {{"_unfollowtalk", "TextField20"}};
    static constexpr BoundControl quiet[] = {{"_unfollowquiet", "TextField96"}};
    // clang-format on
    switch (value()) {
    case Nav::NotFollowingBack:
        return notFollowingBack;
    case Nav::ForeignLanguage:
        return foreignLanguage;
    case Nav::Inactive:
        return inactive;
    case Nav::Talkative:
        return talkative;
    case Nav::Quiet:
        return quiet;
    // No Profile Image, High Ratio, Unfollowed Me and any other page have no settings and get an
    // empty span.
    default:
        return {};
    }
}
