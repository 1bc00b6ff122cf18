#pragma once
// The plug-in's implementation of the live object lists.

#include "navrail/navrailapi.h"

#include <algorithm>
#include <vector>

template <class T> class NavrailList final : public NavrailArray<T>
{
public:
    int Count() const override { return static_cast<int>(m_items.size()); }
    std::shared_ptr<T> GetAt(int index) const override
    {
        if (index < 0 || index >= Count())
            return {};
        return m_items[static_cast<size_t>(index)];
    }
    void Append(std::shared_ptr<T> item) override
    {
        if (item)
            m_items.push_back(std::move(item));
    }
    void Insert(int index, std::shared_ptr<T> item) override
    {
        if (!item)
            return;
        index = std::clamp(index, 0, Count());
        m_items.insert(m_items.begin() + index, std::move(item));
    }
    void Remove(int index) override
    {
        if (index >= 0 && index < Count())
            m_items.erase(m_items.begin() + index);
    }

    // A snapshot to walk, so that a handler changing the list during a walk
    // cannot invalidate it.
    std::vector<std::shared_ptr<T>> items() const { return m_items; }

private:
    std::vector<std::shared_ptr<T>> m_items;
};
