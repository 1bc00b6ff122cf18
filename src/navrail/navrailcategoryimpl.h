#pragma once
// The plug-in's NavrailCategory: a titled, collapsible group that owns its
// node list, with the state the control keeps on it (pressed, hover, height).

#include "navrail/navraillist.h"

class NavrailNodeImpl;
class NavrailText;
class QPainter;

class NavrailCategoryImpl final : public NavrailCategory
{
public:
    NavrailCategoryImpl(const QString &text, bool isExpanded, const QVariant &itemData = {});

    QString Text() const override { return m_text; }
    void setText(const QString &text) override { m_text = text; }
    QVariant ItemData() const override { return m_itemData; }
    void setItemData(const QVariant &itemData) override { m_itemData = itemData; }
    bool Expanded() const override { return m_expanded; }
    void setExpanded(bool expanded) override { m_expanded = expanded; }
    void AddNode(std::shared_ptr<NavrailNode> node) override { m_nodes->Append(std::move(node)); }
    std::shared_ptr<NavrailArray<NavrailNode>> Nodes() override { return m_nodes; }
    int Height() const override { return m_height; }

    bool pressed() const { return m_pressed; }
    void setPressed(bool pressed) { m_pressed = pressed; }
    bool mouseOver() const { return m_mouseOver; }
    void setMouseOver(bool mouseOver) { m_mouseOver = mouseOver; }

    // The nodes made by this plug-in, in display order (others are skipped).
    std::vector<std::pair<std::shared_ptr<NavrailNode>, NavrailNodeImpl *>> nodes() const;

    // Measures the category (and, when expanded, its nodes) for content width
    // w; stores and returns the height.
    int recalculateDimensions(const NavrailText &text, int w);

private:
    QString m_text;
    bool m_pressed = false;
    bool m_expanded = false;
    bool m_mouseOver = false;
    std::shared_ptr<NavrailList<NavrailNode>> m_nodes = std::make_shared<NavrailList<NavrailNode>>();
    QVariant m_itemData;
    int m_height = 0;
};
