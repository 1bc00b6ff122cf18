#include "navrail/navrailscrollbar.h"

#include "navrail/navrailgeometry.h"

#include <QPainter>
#include <QStyleOptionSlider>
#include <QWidget>
#include <algorithm>

namespace {

bool isArrow(QStyle::SubControl part)
{
    return part == QStyle::SC_ScrollBarSubLine || part == QStyle::SC_ScrollBarAddLine;
}

bool isPage(QStyle::SubControl part)
{
    return part == QStyle::SC_ScrollBarSubPage || part == QStyle::SC_ScrollBarAddPage;
}
} // namespace

NavrailScrollBar::NavrailScrollBar(QWidget *owner, const QRect &rect, bool visible, Callbacks callbacks)
    : m_owner(owner), m_rect(rect), m_visible(visible), m_callbacks(std::move(callbacks))
{
    m_repeatTimer.setSingleShot(false);
    QObject::connect(&m_repeatTimer, &QTimer::timeout, &m_repeatTimer, [this] { repeat(); });
}

void NavrailScrollBar::SetValue(int value)
{
    m_value = value < m_min ? m_min : std::min(value, m_max);
}

void NavrailScrollBar::SetMax(int max, int page)
{
    m_max = max;
    m_page = page;
}

QStyleOptionSlider NavrailScrollBar::option() const
{
    QStyleOptionSlider opt;
    opt.initFrom(m_owner);
    // The style lays a scroll bar out from its own origin.
    opt.rect = QRect(QPoint(0, 0), m_rect.size());
    opt.orientation = Qt::Vertical;
    opt.state = m_enabled ? QStyle::State_Enabled : QStyle::State_None;
    opt.subControls = QStyle::SC_All;
    opt.activeSubControls = m_pressedArrow;
    if (m_pressedArrow != QStyle::SC_None)
        opt.state |= QStyle::State_Sunken;
    opt.minimum = m_min;
    opt.maximum = std::max(m_max, m_min);
    opt.sliderPosition = std::clamp(m_value, opt.minimum, opt.maximum);
    opt.sliderValue = opt.sliderPosition;
    opt.pageStep = std::max(m_page, 1);
    opt.singleStep = NavrailGeometry::arrowStep;
    return opt;
}

QStyle::SubControl NavrailScrollBar::partAt(const QPoint &point) const
{
    // A disabled bar, like the theme's, takes no presses.
    if (!m_enabled || !m_rect.contains(point))
        return QStyle::SC_None;
    const QStyleOptionSlider opt = option();
    return m_owner->style()->hitTestComplexControl(QStyle::CC_ScrollBar, &opt, point - m_rect.topLeft(),
                                                   m_owner);
}

void NavrailScrollBar::Draw(QPainter &painter) const
{
    if (!m_visible)
        return;
    // Straight onto the control: the program's style keeps each look of a
    // scroll bar as drawn (ScrollBarStyle), so a bar that did not change is
    // a copy. Styles lay a scroll bar out from its own origin and may draw
    // a little past its edges, as a QScrollBar, which its own bounds clip,
    // lets them: the painter moves to the bar and is clipped to it.
    const QStyleOptionSlider opt = option();
    painter.save();
    painter.translate(m_rect.topLeft());
    painter.setClipRect(opt.rect, Qt::IntersectClip);
    m_owner->style()->drawComplexControl(QStyle::CC_ScrollBar, &opt, &painter, m_owner);
    painter.restore();
}

bool NavrailScrollBar::HandleMouseDown(const QPoint &point)
{
    const QStyle::SubControl part = partAt(point);
    if (isArrow(part)) {
        m_press = Press::Arrow;
        m_pointer = point;
        arrowStep(true);
    } else if (isPage(part) || part == QStyle::SC_ScrollBarSlider) {
        m_press = Press::Track;
        m_pressPoint = point;
        trackStep();
    } else {
        return false;
    }
    if (m_press == Press::Arrow || m_press == Press::Track) {
        m_repeatTimer.setInterval(firstRepeatMs);
        m_repeatTimer.start();
    }
    return true;
}

void NavrailScrollBar::arrowStep(bool first)
{
    const QStyle::SubControl part = partAt(m_pointer);
    if (isArrow(part)) {
        m_pressedArrow = part;
        const bool nothingLeft =
            part == QStyle::SC_ScrollBarSubLine ? m_callbacks.decreaseOne() : m_callbacks.increaseOne();
        if (first && !nothingLeft)
            m_callbacks.refresh();
    } else if (m_pressedArrow != QStyle::SC_None) {
        m_pressedArrow = QStyle::SC_None;
        m_callbacks.refresh();
    }
}

// Pages from the point of the press, which stays fixed; once the thumb has
// moved under it, the press becomes a thumb drag anchored there.
void NavrailScrollBar::trackStep()
{
    const QStyle::SubControl part = partAt(m_pressPoint);
    if (isPage(part)) {
        HandleScroll(part);
    } else if (part == QStyle::SC_ScrollBarSlider) {
        m_repeatTimer.stop();
        m_press = Press::Thumb;
        m_dragAnchor = m_pressPoint.y();
        m_dragAnchorValue = m_value;
    } else {
        m_repeatTimer.stop();
    }
}

void NavrailScrollBar::repeat()
{
    m_repeatTimer.setInterval(repeatMs);
    if (m_press == Press::Arrow)
        arrowStep(false);
    else if (m_press == Press::Track)
        trackStep();
    else
        m_repeatTimer.stop();
}

void NavrailScrollBar::HandleMouseDrag(const QPoint &point)
{
    if (m_press == Press::Arrow) {
        m_pointer = point;
        // The pressed look follows the pointer at once; steps follow the timer.
        if (!isArrow(partAt(point)) && m_pressedArrow != QStyle::SC_None) {
            m_pressedArrow = QStyle::SC_None;
            m_callbacks.refresh();
        }
    } else if (m_press == Press::Thumb) {
        dragThumb(point);
    }
}

void NavrailScrollBar::dragThumb(const QPoint &point)
{
    const QStyleOptionSlider opt = option();
    const QStyle *style = m_owner->style();
    const QRect groove =
        style->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarGroove, m_owner);
    const QRect thumb =
        style->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, m_owner);
    const int travel = groove.height() - thumb.height();
    const double range = double(m_max) - m_min + 1;
    int value = m_dragAnchorValue;
    // A bar too short to move its thumb keeps the value where the drag began.
    if (travel > 0)
        value += static_cast<int>(double(point.y() - m_dragAnchor) / travel * range);
    SetValue(value);
    m_callbacks.valueChanged(m_value);
}

void NavrailScrollBar::HandleMouseUp()
{
    m_repeatTimer.stop();
    const bool wasArrow = m_press == Press::Arrow;
    m_press = Press::None;
    if (wasArrow) {
        m_pressedArrow = QStyle::SC_None;
        m_callbacks.refresh();
    }
}

void NavrailScrollBar::HandleScroll(QStyle::SubControl part)
{
    if (part == QStyle::SC_ScrollBarSubPage && m_value > m_min) {
        SetValue(m_value - pageStep);
        m_callbacks.valueChanged(m_value);
    } else if (part == QStyle::SC_ScrollBarAddPage && m_value < m_max) {
        SetValue(m_value + pageStep);
        m_callbacks.valueChanged(m_value);
    }
}
