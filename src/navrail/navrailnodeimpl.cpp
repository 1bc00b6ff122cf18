/*
 * Holds one node's text, optional image, item data and flags, measures its height for a given
 * width and draws it. recalculateDimensions stores the larger of the wrapped text height and the
 * image height. Draw picks a colour and underline from the hover, enabled and custom-colour state.
 */
#include "navrail/navrailnodeimpl.h"

#include "navrail/navrailtext.h"

#include <QPainter>
#include <algorithm>

namespace {
// Space kept right of the text: the wrap width is w - indent - image - 16.
constexpr int measureMargin = 16;
// Gap between icon and text when drawing.
constexpr int iconGap = 2;
// Margin right of the text when drawing (iconGap + textRightMargin = measureMargin).
constexpr int textRightMargin = 14;
constexpr int iconTopOffset = 4;
constexpr int baselineOffset = 11;
const QColor hoverColor(0x0000FF);
} // namespace

NavrailNodeImpl::NavrailNodeImpl(const QString &text, const QPixmap &image, const QVariant &itemData)
    : m_text(text), m_itemData(itemData), m_enabled(true)
{
    setImage(image);
}

NavrailNodeImpl::NavrailNodeImpl(const QString &text, int nodeType)
    : m_nodeType(nodeType), m_text(text), m_enabled(true)
{
}

void NavrailNodeImpl::setImage(const QPixmap &image)
{
    m_image = image;
    // A null pixmap counts as noImageSize in both directions.
    m_imageWidth = image.isNull() ? noImageSize : image.width();
    m_imageHeight = image.isNull() ? noImageSize : image.height();
}

void NavrailNodeImpl::setEnabled(bool enabled)
{
    m_enabled = enabled;
    // Disabling also clears hover, so a disabled node cannot keep the hover look.
    if (!enabled)
        m_mouseOver = false;
}

void NavrailNodeImpl::setFontBold(bool bold)
{
    if (bold)
        m_fontFlags |= fontBoldBit;
    else
        m_fontFlags &= ~fontBoldBit;
}

int NavrailNodeImpl::recalculateDimensions(const NavrailText &text, int indent, int w)
{
    // For example, w = 155, indent 25 and an image 16 wide give a wrap width of 98.
    const int wrap = w - indent - m_imageWidth - measureMargin;
    m_height = std::max(text.wrappedHeight(m_text, wrap), m_imageHeight);
    return m_height;
}

void NavrailNodeImpl::draw(QPainter &painter, const NavrailText &text, int x, int y, int w,
                           const QColor &inactiveTextColor) const
{
    QColor color = m_hasTextColor ? m_textColor : QColor(Qt::black);
    bool underline = false;
    int textX = x + iconGap;
    // Only type 0 draws the image and reacts to hover or the disabled state; other types draw only
    // text, starting at x + iconGap.
    if (m_nodeType == 0) {
        if (!m_image.isNull())
            painter.drawPixmap(x, y + iconTopOffset, m_image);
        if (m_mouseOver) {
            color = hoverColor;
            underline = true;
        } else if (!m_enabled) {
            color = inactiveTextColor;
        }
        textX = x + m_imageWidth + iconGap;
    }
    painter.save();
    painter.setPen(color);
    painter.setFont(text.font(FontBold(), underline));
    const int baseline = y + text.ascent() / 2 + baselineOffset;
    NavrailText::drawWrapped(painter, textX, baseline, w - textX - textRightMargin, m_text);
    painter.restore();
}
