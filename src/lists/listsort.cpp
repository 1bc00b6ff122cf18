#include "lists/listsort.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

// Sorts `items` by the keys (one per record, in the same order) ascending,
// stably, then reverses everything for a descending order.
template <typename Key> void sortByKeys(std::vector<ItemPtr> &items, std::vector<Key> &&keys, bool descending)
{
    std::vector<quint32> order(items.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&keys](quint32 a, quint32 b) { return keys[a] < keys[b]; });
    std::vector<ItemPtr> sorted;
    sorted.reserve(items.size());
    for (const quint32 i : order)
        sorted.push_back(std::move(items[i]));
    if (descending)
        std::reverse(sorted.begin(), sorted.end());
    items = std::move(sorted);
}

void sortByText(std::vector<ItemPtr> &items, itemdata::Column column, bool foldCase, bool descending)
{
    std::vector<QString> keys;
    keys.reserve(items.size());
    for (const ItemPtr &item : items)
        keys.push_back(foldCase ? item->field(column).toCaseFolded() : item->field(column));
    sortByKeys(items, std::move(keys), descending);
}

void sortByCount(std::vector<ItemPtr> &items, itemdata::Column column)
{
    std::vector<qint32> keys;
    keys.reserve(items.size());
    for (const ItemPtr &item : items)
        keys.push_back(countKey(item->field(column)));
    sortByKeys(items, std::move(keys), true);
}

} // namespace

qint32 countKey(QStringView text)
{
    qsizetype i = 0;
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
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1)
            value = qint64(std::numeric_limits<qint32>::max()) + 1; // saturates; the rest cannot lower it
    }
    if (negative)
        value = -value;
    return qint32(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

void SortByName(std::vector<ItemPtr> &items)
{
    sortByText(items, itemdata::Name, true, false);
}
void SortByScreenName(std::vector<ItemPtr> &items)
{
    sortByText(items, itemdata::ScreenName, true, false);
}
void SortByFollowers(std::vector<ItemPtr> &items)
{
    sortByCount(items, itemdata::Followers);
}
void SortByFriends(std::vector<ItemPtr> &items)
{
    sortByCount(items, itemdata::Friends);
}
void SortByUpdates(std::vector<ItemPtr> &items)
{
    sortByCount(items, itemdata::Updates);
}
void SortByLastTweetDate(std::vector<ItemPtr> &items)
{
    sortByText(items, itemdata::LastTweetDate, false, true);
}
void SortByJoined(std::vector<ItemPtr> &items)
{
    sortByText(items, itemdata::Joined, false, true);
}
void SortByLocation(std::vector<ItemPtr> &items)
{
    sortByText(items, itemdata::Location, true, false);
}

void listsort(std::vector<ItemPtr> &items, SortOrder order)
{
    switch (order) {
    case SortOrder::None:
        return;
    case SortOrder::Name:
        return SortByName(items);
    case SortOrder::ScreenName:
        return SortByScreenName(items);
    case SortOrder::Followers:
        return SortByFollowers(items);
    case SortOrder::Friends:
        return SortByFriends(items);
    case SortOrder::Updates:
        return SortByUpdates(items);
    case SortOrder::LastTweetDate:
        return SortByLastTweetDate(items);
    case SortOrder::Joined:
        return SortByJoined(items);
    case SortOrder::Location:
        return SortByLocation(items);
    }
}
