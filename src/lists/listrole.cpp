/*
 * Holds one fixed trait set per list role, built once as function-local statics, and looks up a
 * role's card button in it by its RowButton.
 */
#include "lists/listrole.h"

#include <algorithm>

namespace {

// The places of each card class. The uitem and bitem sets move left (countsLeft 348, 340, 330) as
// their buttons get wider.
constexpr CardColumns kTwelveColumns{348, 268, 342, 327};
constexpr CardColumns kUitemColumns{340, 268, 334, 319};
constexpr CardColumns kBitemColumns{330, 250, 324, 309};

// Every button's right edge lies at x 542: 470 + 72, 463 + 79 and 453 + 89.
const CardButton kFollowT{RowButton::Follow,  "Lists.Follow",        "Follow",
                          "twitterbird16x16", QRect(470, 3, 72, 22), 2};
const CardButton kLater{RowButton::Later, "Lists.Later", "Later", "later16", QRect(470, 30, 72, 22), 0};
const CardButton kDiscardT{RowButton::Discard, "Lists.Discard",        "Discard",
                           "remove1",          QRect(470, 57, 72, 22), 0};
// The two-button follow-later card puts Follow and Discard at y 14 and 43, where the three-button
// search card uses 3, 30 and 57.
const CardButton kFollowF{RowButton::Follow,  "Lists.Follow",         "Follow",
                          "twitterbird16x16", QRect(470, 14, 72, 22), 2};
const CardButton kDiscardF{RowButton::Discard, "Lists.Discard",        "Discard",
                           "remove1",          QRect(470, 43, 72, 22), 0};
const CardButton kRemove{RowButton::Remove, "Lists.Remove", "Remove", "remove1", QRect(470, 30, 72, 22), 0};
const CardButton kUnFollow{RowButton::UnFollow, "Lists.UnFollow",       "UnFollow",
                           "remove1",           QRect(463, 14, 79, 22), 2};
const CardButton kWhitelist{RowButton::Whitelist, "Lists.Whitelist",      "Whitelist",
                            "whitelist",          QRect(463, 41, 79, 22), 0};
const CardButton kFollowBack{RowButton::FollowBack, "Lists.Follow_Back",   "Follow Back",
                             "twitterbird16x16",    QRect(453, 4, 89, 22), 2};
const CardButton kBlackList{RowButton::BlackList, "Lists.Black_List",     "Black List",
                            "blacklist",          QRect(453, 31, 89, 22), 0};
const CardButton kBlock{RowButton::Block, "Lists.Block", "Block", "cancel", QRect(453, 57, 89, 22), 0};

} // namespace

const RoleTraits &roleTraits(ListRole role)
{
    // The statics are made on the first call, with the language guarding concurrent first calls.
    // They live until program end, so returned references and cardButton's pointers stay valid.
    static const RoleTraits search{"titem", {kFollowT, kLater, kDiscardT}, kTwelveColumns, false, false,
                                   true};
    static const RoleTraits later{"fitem", {kFollowF, kDiscardF}, kTwelveColumns, false, false, true};
    static const RoleTraits listed{"ritem", {kRemove}, kTwelveColumns, false, false, true};
    // Friends and unfollow candidates share card class, buttons and columns, and differ only in
    // whitelistLookup and listEditRemoves. Followers and follow-back candidates differ only in
    // listEditRemoves.
    static const RoleTraits friends{"uitem", {kUnFollow, kWhitelist}, kUitemColumns, true, false, false};
    static const RoleTraits unfollow{"uitem", {kUnFollow, kWhitelist}, kUitemColumns, false, false, true};
    static const RoleTraits followers{"bitem", {kFollowBack, kBlackList, kBlock}, kBitemColumns, false, true,
                                      false};
    static const RoleTraits followBack{"bitem", {kFollowBack, kBlackList, kBlock}, kBitemColumns, false, true,
                                       true};
    switch (role) {
    case ListRole::SearchResults:
        return search;
    case ListRole::FollowLater:
        return later;
    case ListRole::Blacklist:
    case ListRole::Whitelist:
        return listed;
    case ListRole::Friends:
        return friends;
    case ListRole::UnfollowCandidates:
        return unfollow;
    case ListRole::Followers:
        return followers;
    case ListRole::FollowBackCandidates:
        return followBack;
    }
    // Reached only for a value outside the enumerators, which falls back to the search results'
    // traits.
    return search;
}

const CardButton *cardButton(ListRole role, RowButton button)
{
    const auto &buttons = roleTraits(role).buttons;
    // This is a linear search over a role's one to three buttons, and the pointer returned points
    // into the static vector.
    const auto it = std::find_if(buttons.begin(), buttons.end(),
                                 [button](const CardButton &b) { return b.button == button; });
    return it == buttons.end() ? nullptr : &*it;
}
