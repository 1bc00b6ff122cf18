// Layout and drawing of the side-panel control.
#include "navrail/navrailcategoryimpl.h"
#include "navrail/navrailcontrol.h"
#include "navrail/navrailgeometry.h"
#include "navrail/navrailnodeimpl.h"
#include "navrail/navrailplatform.h"
#include "navrail/navrailscrollbar.h"
#include "navrail/navrailtext.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionFrame>

namespace {
using namespace NavrailGeometry;
// Fills of the disclosure circle and colours of its arrow, written as 0xRRGGBB.
const QColor pressedCircleColor(0x737373);
const QColor hoverCircleColor(0x999999);
const QColor hoverArrowColor(0xFFFFFF);
const QColor idleArrowColor(0x595959);

// Coverage of the disclosure arrow of an expanded category, a triangle
// pointing up: 0x00 fully covered, 0xFF not at all. A collapsed category uses
// the rows in reverse order.
constexpr int arrowWidth = 10;
constexpr int arrowHeight = 8;
constexpr unsigned char arrowMask[arrowHeight][arrowWidth] = {
    {0xFF, 0xFF, 0xFF, 0xFF, 0xB1, 0xB1, 0xFF, 0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF, 0xF0, 0x20, 0x20, 0xF0, 0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF, 0x70, 0x00, 0x00, 0x70, 0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xD4, 0x00, 0x00, 0x00, 0x00, 0xD4, 0xFF, 0xFF},
    {0xFF, 0xFF, 0x30, 0x00, 0x00, 0x00, 0x00, 0x30, 0xFF, 0xFF},
    {0xFF, 0x90, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x90, 0xFF},
    {0xE0, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0F, 0xE0},
    {0x50, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x50},
};

// Builds a new image on each call. Every pixel is tinted with color, and its alpha is 255 minus
// the mask byte.
QImage createArrowWithMask(bool expanded, const QColor &color)
{
    QImage arrow(arrowWidth, arrowHeight, QImage::Format_ARGB32);
    for (int row = 0; row < arrowHeight; ++row) {
        const int maskRow = expanded ? row : arrowHeight - 1 - row;
        for (int column = 0; column < arrowWidth; ++column) {
            QColor pixel = color;
            pixel.setAlpha(255 - arrowMask[maskRow][column]);
            arrow.setPixel(column, row, pixel.rgba());
        }
    }
    return arrow;
}
} // namespace

int NavrailControl::calculateContentHeight(const NavrailText &text, int width) const
{
    // Remeasures every category at this width as a side effect. For example, two categories of 23
    // give 7 + 31 + 31 = 69.
    int total = contentBaseHeight;
    for (const auto &[category, impl] : categories())
        total += impl->recalculateDimensions(text, width) + categoryGap;
    return total;
}

void NavrailControl::calculateSizes(const NavrailText &text)
{
    const int w = width();
    const int h = height();
    m_contentHeight = calculateContentHeight(text, w);
    // Before the bar exists, the content uses the full width and the position stays at 0.
    if (!m_scrollBar) {
        m_scrollPosition = 0;
        m_scrollBarNeeded = false;
        m_contentWidth = w;
        return;
    }
    // Strictly greater, so content exactly as tall as the control shows no bar. Once narrowed, the
    // text can wrap into more lines, so SetMax receives the height from the second measure.
    if (m_contentHeight > h) {
        // Narrower by the bar: every text is wrapped again.
        m_contentWidth = w - scrollBarWidth;
        m_contentHeight = calculateContentHeight(text, m_contentWidth);
        m_scrollBar->SetMax(m_contentHeight - h, h);
        m_scrollBarNeeded = true;
    } else {
        m_scrollPosition = 0;
        m_scrollBarNeeded = false;
        m_contentWidth = w;
    }
    // Acts only when visibility changes. Showing the bar sets its value to 1 and the position to
    // 0.
    if (m_scrollBar->isVisible() != m_scrollBarNeeded) {
        if (m_scrollBarNeeded) {
            m_scrollBar->SetValue(1);
            m_scrollPosition = 0;
        }
        m_scrollBar->SetVisible(m_scrollBarNeeded);
    }
}

void NavrailControl::paintEvent(QPaintEvent *)
{
    // The bar is created on the first paint, before the first measuring pass needs it.
    if (!m_scrollBar)
        initScrollBar();
    m_painted = true;
    QPainter painter(this);
    draw(painter);
}

QColor NavrailControl::backColor() const
{
    // On OS X a non-zero style selects the custom colour; on every other platform the OS9 style
    // and colour decide.
    if (navrailRunsOnOSX())
        return m_osxBackColorStyle != 0 ? m_osxBackColor : QColor(defaultBackColor);
    return m_os9BackColorStyle != 0 ? m_os9BackColor : QColor(defaultBackColor);
}

void NavrailControl::draw(QPainter &painter)
{
    // Measuring runs inside every draw, so sizes always follow the current width and font.
    const NavrailText text(font(), this);
    painter.setFont(text.font());
    calculateSizes(text);

    // On OS X the "None" background draws straight onto whatever lies behind
    // the control; everywhere else the content area is filled first and the
    // strip under the scroll bar is left to the bar.
    const bool transparent = navrailRunsOnOSX() && m_osxBackColorStyle == 2;
    painter.save();
    if (!transparent) {
        painter.setClipRect(0, 0, m_contentWidth, height());
        painter.fillRect(0, 0, m_contentWidth, height(), backColor());
    }
    painter.setPen(Qt::black);
    int y = firstCategoryTop - m_scrollPosition;
    // Every category is drawn, including ones wholly outside the visible area.
    for (const auto &[category, impl] : categories())
        y += drawCategory(painter, text, *impl, y) + categoryGap;
    if (m_drawBorder)
        drawListBoxFrame(painter);
    painter.restore();

    // Drawn after restore, so the content clip does not cut off the bar.
    if (m_scrollBar)
        m_scrollBar->Draw(painter);
}

int NavrailControl::drawCategory(QPainter &painter, const NavrailText &text, NavrailCategoryImpl &category,
                                 int y) const
{
    const int height = category.Height();
    const int w = m_contentWidth;
    // The frame starts 2 below the category top, matching the hit box of hitTestCategory.
    drawCategoryFrame(painter, QRect(frameInset, y + 2, w - 2 * frameInset, height - 2));

    drawDisclosure(painter, category, y);
    // The title uses text.font(true); the plain font is set back before the nodes are drawn.
    painter.setFont(text.font(true));
    painter.setPen(Qt::black);
    NavrailText::drawLine(painter, titleX, y + titleBaseline, category.Text());
    painter.setFont(text.font());

    // A collapsed category draws only its frame, arrow and title.
    if (category.Expanded()) {
        int nodeY = y + firstNodeDrawTop;
        for (const auto &[node, impl] : category.nodes()) {
            impl->draw(painter, text, nodeIndent, nodeY, w, m_inactiveTextColor);
            nodeY += impl->Height() + nodeGap;
        }
    }
    return height;
}

// frame: left, top and right of the category's box, with the bottom at the
// category's measured bottom; each style adds its own margin below.
void NavrailControl::drawCategoryFrame(QPainter &painter, QRect frame) const
{
    QStyleOptionFrame option;
    option.initFrom(this);
    option.state |= QStyle::State_Sunken;
    option.lineWidth = 1;
    option.frameShape = QFrame::StyledPanel;
    // Off OS X style 2 is always used; a style outside 0 to 2 draws no frame.
    const int categoryStyle = navrailRunsOnOSX() ? m_osxCategoryStyle : 2;
    switch (categoryStyle) {
    case 0:
    case 1:
        // Primary and secondary group boxes; the secondary one is filled.
        option.rect = frame.adjusted(0, 0, 0, 3);
        if (categoryStyle == 1)
            painter.fillRect(option.rect, palette().color(QPalette::Midlight));
        style()->drawPrimitive(QStyle::PE_FrameGroupBox, &option, &painter, this);
        break;
    case 2:
        // The well, its centre filled.
        option.rect = frame.adjusted(0, 0, 0, 2);
        painter.fillRect(option.rect, palette().color(QPalette::Base));
        style()->drawPrimitive(QStyle::PE_Frame, &option, &painter, this);
        break;
    default:
        break;
    }
}

void NavrailControl::drawDisclosure(QPainter &painter, const NavrailCategoryImpl &category, int y) const
{
    const int w = m_contentWidth;
    if (category.pressed() || category.mouseOver()) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(category.pressed() ? pressedCircleColor : hoverCircleColor);
        // For example, w = 171 puts the circle at x 140 to 157.
        painter.drawEllipse(QRect(w - 31, y + 5, 18, 18));
        painter.restore();
    }
    const QColor arrowColor = category.mouseOver() ? hoverArrowColor : idleArrowColor;
    // The arrow is drawn two pixels higher when expanded, at w - 27 inside the circle.
    const int arrowTop = category.Expanded() ? y + 9 : y + 11;
    painter.drawImage(w - 27, arrowTop, createArrowWithMask(category.Expanded(), arrowColor));
    // Leaves the pen black for the title drawn next.
    painter.setPen(Qt::black);
}

void NavrailControl::drawListBoxFrame(QPainter &painter) const
{
    QStyleOptionFrame option;
    option.initFrom(this);
    option.rect = rect();
    option.state |= QStyle::State_Sunken;
    option.lineWidth = 1;
    option.frameShape = QFrame::StyledPanel;
    style()->drawPrimitive(QStyle::PE_Frame, &option, &painter, this);
}
