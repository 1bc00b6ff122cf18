/*
 * Sorts a list's shared records by a chosen order. Each order yields one key per record, and a
 * stable sort of the positions by those keys gives a permutation. applyPermutation then moves the
 * pointers into that order. sortPermutation only reads, so it can run apart from the reorder.
 * listsort and the SortBy routines join the two steps.
 */
#include "lists/listsort.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

// The positions of `items` ordered by the keys (one per record, in the same
// order) ascending, stably; reversed as a whole for a descending order.
template <typename Key> std::vector<quint32> permutationByKeys(std::vector<Key> &&keys, bool descending)
{
    std::vector<quint32> order(keys.size());
    std::iota(order.begin(), order.end(), 0u);
    // Sorting indices instead of records compares keys computed once. stable_sort keeps equal keys
    // in their earlier order: keys {2, 1, 2} give {1, 0, 2}, which reversed is {2, 0, 1}.
    std::stable_sort(order.begin(), order.end(), [&keys](quint32 a, quint32 b) { return keys[a] < keys[b]; });
    if (descending)
        std::reverse(order.begin(), order.end());
    return order;
}

std::vector<quint32> byText(const std::vector<ItemPtr> &items, itemdata::Column column, bool foldCase,
                            bool descending)
{
    std::vector<QString> keys;
    keys.reserve(items.size());
    for (const ItemPtr &item : items)
        keys.push_back(foldCase ? item->field(column).toCaseFolded() : item->field(column));
    return permutationByKeys(std::move(keys), descending);
}

std::vector<quint32> byCount(const std::vector<ItemPtr> &items, itemdata::Column column)
{
    std::vector<qint32> keys;
    keys.reserve(items.size());
    for (const ItemPtr &item : items)
        keys.push_back(countKey(item->field(column)));
    // Count orders are always descending (most first), while the text orders take their direction
    // from the caller.
    return permutationByKeys(std::move(keys), true);
}

} // namespace

qint32 countKey(QStringView text)
{
    qsizetype i = 0;
    // Leading blanks and tabs are skipped, and reading stops at the first non-digit. So "  -12abc"
    // gives -12, and "" or "abc" gives 0.
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    qint64 value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        // Capping at 2^31 rather than 2^31 − 1 lets "-2147483648" reach the 32-bit minimum
        // exactly. "2147483648" or anything longer is clamped below to 2147483647.
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1)
            value = qint64(std::numeric_limits<qint32>::max()) + 1; // saturates; the rest cannot lower it
    }
    if (negative)
        value = -value;
    return qint32(
        std::clamp<qint64>(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

std::vector<quint32> sortPermutation(const std::vector<ItemPtr> &items, SortOrder order)
{
    switch (order) {
    case SortOrder::None:
        // None falls through to the identity permutation, as does any value outside the
        // enumerators.
        break;
    case SortOrder::Name:
        return byText(items, itemdata::Name, true, false);
    case SortOrder::ScreenName:
        return byText(items, itemdata::ScreenName, true, false);
    case SortOrder::Followers:
        return byCount(items, itemdata::Followers);
    case SortOrder::Friends:
        return byCount(items, itemdata::Friends);
    case SortOrder::Updates:
        return byCount(items, itemdata::Updates);
    case SortOrder::LastTweetDate:
        return byText(items, itemdata::LastTweetDate, false, true);
    case SortOrder::Joined:
        return byText(items, itemdata::Joined, false, true);
    case SortOrder::Location:
        return byText(items, itemdata::Location, true, false);
    }
    std::vector<quint32> same(items.size());
    std::iota(same.begin(), same.end(), 0u);
    return same;
}

void applyPermutation(std::vector<ItemPtr> &items, const std::vector<quint32> &permutation)
{
    // Precondition: the permutation holds each position of items exactly once. The moved-from
    // pointers are dropped with the old array.
    std::vector<ItemPtr> sorted;
    sorted.reserve(items.size());
    for (const quint32 i : permutation)
        sorted.push_back(std::move(items[i]));
    items = std::move(sorted);
}

void listsort(std::vector<ItemPtr> &items, SortOrder order)
{
    // None skips building and moving into a new array.
    if (order != SortOrder::None)
        applyPermutation(items, sortPermutation(items, order));
}

void SortByName(std::vector<ItemPtr> &items)
{
    listsort(items, SortOrder::Name);
}
void SortByScreenName(std::vector<ItemPtr> &items)
{
    listsort(items, SortOrder::ScreenName);
}
void SortByFollowers(std::vector<ItemPtr> &items)
{
    listsort(items, SortOrder::Followers);
}
void SortByFriends(std::vector<ItemPtr> &items)
{
    listsort(items, SortOrder::Friends);
}
void SortByUpdates(std::vector<ItemPtr> &items)
{
    listsort(items, SortOrder::Updates);
}
void SortByLastTweetDate(std::vector<ItemPtr> &items)
{
    listsort(items, SortOrder::LastTweetDate);
}
void SortByJoined(std::vector<ItemPtr> &items)
{
    listsort(items, SortOrder::Joined);
}
void SortByLocation(std::vector<ItemPtr> &items)
{
    listsort(items, SortOrder::Location);
}
