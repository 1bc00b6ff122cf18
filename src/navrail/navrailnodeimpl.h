#pragma once
// The plug-in's NavrailNode: an entry of a category, with the state the
// control keeps on it (hover flag, measured height).

#include "navrail/navrailapi.h"

class NavrailText;
class QPainter;

class NavrailNodeImpl final : public NavrailNode
{
public:
    // NavrailNode(text, image[, itemData]): node type 0, enabled, black text.
    NavrailNodeImpl(const QString &text, const QPixmap &image, const QVariant &itemData = {});
    // NavrailNode(text, nodeType): no icon and no icon space.
    NavrailNodeImpl(const QString &text, int nodeType);

    int NodeType() const override { return m_nodeType; }
    QString Text() const override { return m_text; }
    void setText(const QString &text) override { m_text = text; }
    QVariant ItemData() const override { return m_itemData; }
    void setItemData(const QVariant &itemData) override { m_itemData = itemData; }
    QPixmap Image() const override { return m_image; }
    void setImage(const QPixmap &image) override;
    bool Enabled() const override { return m_enabled; }
    void setEnabled(bool enabled) override;
    QColor TextColor() const override { return m_textColor; }
    void setTextColor(const QColor &color) override { m_textColor = color; }
    bool HasTextColor() const override { return m_hasTextColor; }
    void setHasTextColor(bool hasTextColor) override { m_hasTextColor = hasTextColor; }
    bool FontBold() const override { return m_fontFlags & fontBoldBit; }
    void setFontBold(bool bold) override;
    int Height() const override { return m_height; }

    int imageWidth() const { return m_imageWidth; }
    bool mouseOver() const { return m_mouseOver; }
    void setMouseOver(bool mouseOver) { m_mouseOver = mouseOver; }

    // Measures the node for content width w at the given indent; stores and
    // returns the height.
    int recalculateDimensions(const NavrailText &text, int indent, int w);
    // Draws the node with its top at y; the painter's font is the plain one.
    void draw(QPainter &painter, const NavrailText &text, int x, int y, int w,
              const QColor &inactiveTextColor) const;

private:
    static constexpr unsigned fontBoldBit = 0x01;
    static constexpr int noImageSize = 16;

    int m_nodeType = 0;
    QString m_text;
    QVariant m_itemData;
    QPixmap m_image;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    bool m_mouseOver = false;
    bool m_enabled = false;
    int m_height = 0;
    QColor m_textColor = Qt::black;
    bool m_hasTextColor = false;
    unsigned m_fontFlags = 0;
};
