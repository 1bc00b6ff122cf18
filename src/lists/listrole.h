#pragma once
#include <QRect>

#include <vector>

// What a user list is for, and so which buttons its cards show and what
// they do. The search results (`tlist`), follow-later (`flist`), blacklist
// and whitelist (`rlist`), friends and unfollow-candidate (`ulist`) and
// followers and follow-back (`blist`) lists are one list class with one of
// these roles.
enum class ListRole {
    SearchResults,        // titem: Follow, Later, Discard
    FollowLater,          // fitem: Follow, Discard
    Blacklist,            // ritem on the blacklist: Remove
    Whitelist,            // ritem on the whitelist: Remove
    Friends,              // uitem, whitelisting greys the card (removewhite False)
    UnfollowCandidates,   // uitem, whitelisting removes the user (removewhite True)
    Followers,            // bitem, Follow Back and Black List grey their button (removefbbl False)
    FollowBackCandidates, // bitem, Follow Back and Black List remove the user (removefbbl True)
};

enum class RowButton { Follow, Later, Discard, Remove, UnFollow, Whitelist, FollowBack, BlackList, Block };
constexpr int kRowButtonCount = int(RowButton::Block) + 1;

// One action button of a card: its caption (catalogue key and English
// fallback), icon, place in the card and caption alignment. Its object name
// is the card table's (userrowcard_layout.cpp).
struct CardButton
{
    RowButton button;
    const char *key;
    const char *caption;
    const char *picture;
    QRect place;
    int captionAlign;
};

// The places that differ between the card classes (the right-hand labels move
// left to make room for wider buttons).
struct CardColumns
{
    int countsLeft; // the location and the three counts
    int textWidth;  // the last tweet or description
    int dateLeft;   // its date
    int linkLeft;   // the link icon
};

struct RoleTraits
{
    const char *cardClass; // "titem", "fitem", "ritem", "uitem" or "bitem"
    std::vector<CardButton> buttons;
    CardColumns columns;
    // The redraw looks the shown user up in the whitelist (friends list) or in
    // the blacklist and `following` (follower lists) to grey buttons.
    bool whitelistLookup;
    bool followerLookups;
    // Whitelist / Follow Back / Black List take the user out of the list (True)
    // or grey buttons of the card (False).
    bool listEditRemoves;
};

const RoleTraits &roleTraits(ListRole role);
// The card button of `button` in `role`, or null when its cards have none.
const CardButton *cardButton(ListRole role, RowButton button);
