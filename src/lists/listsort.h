#pragma once
#include "lists/itemdata.h"

#include <QString>
#include <QStringView>

#include <vector>

// The orders of a user list's Order By menu and the sort routines behind them.
//
// Each routine computes one key per record, once, sorts the keys ascending
// with a stable sort that carries the records along, and for the descending
// orders reverses the whole result; so records with equal keys come out of a
// descending order in the reverse of their ascending order.
//
// Keys: text orders compare the text with letter case folded (ties keep their
// order); the date orders compare the stored SQL date-time text as it stands,
// which is time order, an empty date counting smallest (so it comes last, the
// orders being newest first); the count orders read the text's leading decimal
// number as a 32-bit signed integer (an empty or non-numeric text counts 0,
// a number beyond the range counts as the nearest end of it).
//
// Thread: any; works on the array it is given.
enum class SortOrder {
    None = 0,      // "- Order By -": order unchanged
    Name,          // name, ascending
    ScreenName,    // screen name, ascending
    Followers,     // followers, most first
    Friends,       // friends, most first
    Updates,       // tweets, most first
    LastTweetDate, // newest tweet first
    Joined,        // newest account first
    Location,      // location, ascending
};
constexpr int kSortOrderCount = 9;

// The count key of a count text.
qint32 countKey(QStringView text);

// Sorts in place by `order`; None leaves the array as it is.
void listsort(std::vector<ItemPtr> &items, SortOrder order);
// The same sort as a permutation: the positions of `items` in their sorted
// order (None: unchanged). It only reads the records, so a list's copy can
// be sorted on another thread while the list goes on showing its own.
std::vector<quint32> sortPermutation(const std::vector<ItemPtr> &items, SortOrder order);
// Reorders `items` by a permutation of their positions.
void applyPermutation(std::vector<ItemPtr> &items, const std::vector<quint32> &permutation);

// The eight routines of the Order By menu.
void SortByName(std::vector<ItemPtr> &items);
void SortByScreenName(std::vector<ItemPtr> &items);
void SortByFollowers(std::vector<ItemPtr> &items);
void SortByFriends(std::vector<ItemPtr> &items);
void SortByUpdates(std::vector<ItemPtr> &items);
void SortByLastTweetDate(std::vector<ItemPtr> &items);
void SortByJoined(std::vector<ItemPtr> &items);
void SortByLocation(std::vector<ItemPtr> &items);
