/*
 * The side panel's widget: it holds the category list, the per-platform colours and styles, the
 * content size and the scroll position. The scroll bar made by initScrollBar() reports through
 * callbacks that all end in scrollToBarValue(), which copies the bar's value into m_scrollPosition
 * and asks for a redraw. Redraws go through flickerFreeUpdate(), which does nothing before the
 * first paint or while hidden. Once the scroll bar exists, resize, show, hide and enable changes
 * are passed on to it, and mouse events are handled in event() itself so they arrive in either
 * enabled state.
 */
#include "navrail/navrailcontrol.h"

#include "navrail/navrailcategoryimpl.h"
#include "navrail/navrailgeometry.h"
#include "navrail/navrailnodeimpl.h"
#include "navrail/navrailscrollbar.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QResizeEvent>

namespace {
using namespace NavrailGeometry;
const QColor defaultWinBackColor(0x677ED9);
} // namespace

// Mouse tracking is on, so moves arrive without a button held, which hover needs; the inactive
// text colour comes from the application palette at construction.
NavrailControl::NavrailControl(QWidget *parent)
    : QWidget(parent), m_osxBackColor(defaultBackColor), m_os9BackColor(defaultBackColor),
      m_winBackColor(defaultWinBackColor), m_linuxBackColor(defaultWinBackColor),
      m_categories(std::make_shared<NavrailList<NavrailCategory>>()),
      m_inactiveTextColor(QApplication::palette().color(QPalette::Disabled, QPalette::Text))
{
    resize(defaultWidth, defaultHeight);
    m_contentWidth = width();
    setMouseTracking(true);
}

NavrailControl::~NavrailControl() = default;

NavrailControl::CategoryList NavrailControl::categories() const
{
    CategoryList result;
    // Categories not made by this plug-in are skipped; each impl pointer is paired with its shared
    // pointer so it stays alive while the list is held.
    for (const auto &category : m_categories->items()) {
        if (auto *impl = dynamic_cast<NavrailCategoryImpl *>(category.get()))
            result.emplace_back(category, impl);
    }
    return result;
}

// Redraws after a change of state; nothing before the first paint or while
// the control is not shown. Qt merges the requests of one pass of the event
// loop into one draw.
void NavrailControl::flickerFreeUpdate()
{
    if (!m_painted || !isVisible())
        return;
    update();
}

void NavrailControl::initScrollBar()
{
    NavrailScrollBar::Callbacks callbacks;
    // A value change and a refresh both end in scrollToBarValue().
    callbacks.valueChanged = [this](int) { scrollToBarValue(); };
    callbacks.increaseOne = [this] { return scrollIncreaseOne(); };
    callbacks.decreaseOne = [this] { return scrollDecreaseOne(); };
    callbacks.refresh = [this] { scrollToBarValue(); };
    m_scrollBar = std::make_unique<NavrailScrollBar>(this, scrollBarRect(), true, std::move(callbacks));
    m_scrollBar->SetValue(1);
    m_scrollBar->SetEnabled(isEnabled());
}

// A strip scrollBarWidth wide down the full height of the right edge.
QRect NavrailControl::scrollBarRect() const
{
    return {width() - scrollBarWidth, 0, scrollBarWidth, height()};
}

bool NavrailControl::scrollDecreaseOne()
{
    m_scrollBar->SetValue(m_scrollBar->GetValue() - arrowStep);
    scrollToBarValue();
    return false;
}

// Returns true only when the bar is already at its maximum, and then leaves the position as it is;
// scrollDecreaseOne always returns false.
bool NavrailControl::scrollIncreaseOne()
{
    if (m_scrollBar->GetValue() >= m_scrollBar->GetMax())
        return true;
    m_scrollBar->SetValue(m_scrollBar->GetValue() + arrowStep);
    scrollToBarValue();
    return false;
}

void NavrailControl::scrollToBarValue()
{
    m_scrollPosition = m_scrollBar->GetValue();
    flickerFreeUpdate();
}

// Qt withholds mouse events from a disabled widget; the control takes them
// in either state.
bool NavrailControl::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        mousePressEvent(static_cast<QMouseEvent *>(event));
        return true;
    case QEvent::MouseButtonDblClick:
        // Some platforms send it in place of the second press, others after
        // it: a press only when no press is under way.
        if (!m_pressActive)
            mousePressEvent(static_cast<QMouseEvent *>(event));
        return true;
    case QEvent::MouseMove:
        mouseMoveEvent(static_cast<QMouseEvent *>(event));
        return true;
    case QEvent::MouseButtonRelease:
        mouseReleaseEvent(static_cast<QMouseEvent *>(event));
        return true;
    default:
        // All other events, paint among them, take the normal QWidget path.
        return QWidget::event(event);
    }
}

void NavrailControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_scrollBar) {
        m_contentWidth = width();
        return;
    }
    // With content 500 high in a control 300 high, overflow is 200; a scroll position of 250 is
    // pulled back to 200, and the position is read back from the bar, so it matches what the bar
    // holds.
    const int overflow = m_contentHeight - height();
    if (m_scrollPosition > overflow) {
        m_scrollBar->SetValue(overflow);
        m_scrollPosition = m_scrollBar->GetValue();
    }
    m_scrollBar->SetMax(overflow, height());
    m_scrollBar->SetBounds(scrollBarRect());
}

void NavrailControl::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The scroll bar follows the control's visibility only when it is needed.
    if (m_scrollBar && m_scrollBarNeeded)
        m_scrollBar->SetVisible(true);
}

void NavrailControl::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_scrollBar && m_scrollBarNeeded)
        m_scrollBar->SetVisible(false);
}

void NavrailControl::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && m_scrollBar)
        m_scrollBar->SetEnabled(isEnabled());
}
