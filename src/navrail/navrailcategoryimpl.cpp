/*
 * Measures a category for the side panel: collapsed or empty, it is one header band high;
 * expanded, its nodes are stacked below the header and their heights summed. Only nodes made by
 * this plug-in are measured and drawn; nodes() filters the live list by dynamic_cast and pairs
 * each with its shared pointer, which keeps the node alive while the list is in use.
 */
#include "navrail/navrailcategoryimpl.h"

#include "navrail/navrailgeometry.h"
#include "navrail/navrailnodeimpl.h"

namespace {
using namespace NavrailGeometry;
} // namespace

NavrailCategoryImpl::NavrailCategoryImpl(const QString &text, bool isExpanded, const QVariant &itemData)
    : m_text(text), m_expanded(isExpanded), m_itemData(itemData)
{
}

std::vector<std::pair<std::shared_ptr<NavrailNode>, NavrailNodeImpl *>> NavrailCategoryImpl::nodes() const
{
    std::vector<std::pair<std::shared_ptr<NavrailNode>, NavrailNodeImpl *>> result;
    for (const auto &node : m_nodes->items()) {
        if (auto *impl = dynamic_cast<NavrailNodeImpl *>(node.get()))
            result.emplace_back(node, impl);
    }
    return result;
}

int NavrailCategoryImpl::recalculateDimensions(const NavrailText &text, int w)
{
    if (!m_expanded) {
        m_height = collapsedHeight;
        return m_height;
    }
    const auto list = nodes();
    // With two nodes measured at 20 and 30 pixels the height is firstNodeTop + 20 + nodeGap + 30 +
    // nodeGap; each node also gets a gap after it, the last one included.
    int height = list.empty() ? collapsedHeight : firstNodeTop;
    for (const auto &[node, impl] : list)
        height += impl->recalculateDimensions(text, nodeIndent, w) + nodeGap;
    m_height = height;
    return m_height;
}
