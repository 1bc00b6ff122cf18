// Hit testing, presses, hover and the events of the side-panel control.
#include "navrail/navrailcategoryimpl.h"
#include "navrail/navrailcontrol.h"
#include "navrail/navrailgeometry.h"
#include "navrail/navrailnodeimpl.h"
#include "navrail/navrailplatform.h"
#include "navrail/navrailscrollbar.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <utility>

namespace {
using namespace NavrailGeometry;
// Angle delta of one standard wheel notch, in eighths of a degree.
constexpr int wheelNotch = 120;

NavrailNodeImpl *nodeImpl(const std::shared_ptr<NavrailNode> &node)
{
    // Null when the node is null or of another implementation.
    return dynamic_cast<NavrailNodeImpl *>(node.get());
}

NavrailCategoryImpl *categoryImpl(const std::shared_ptr<NavrailCategory> &category)
{
    return dynamic_cast<NavrailCategoryImpl *>(category.get());
}
} // namespace

bool NavrailControl::headerButtonOnly() const
{
    // Uses the OS X mode on OS X and the OS9 mode on every other platform.
    return (navrailRunsOnOSX() ? m_osxHeaderHitTest : m_os9HeaderHitTest) == 1;
}

// y is the category's top; the heights are those of the last measuring pass.
bool NavrailControl::hitTestCategory(const std::shared_ptr<NavrailCategory> &category,
                                     NavrailCategoryImpl &impl, bool buttonOnly, const QPoint &point, int y,
                                     Hit &hit) const
{
    // Uses m_contentWidth from the last draw, so the button and the right edge move with the
    // scroll bar.
    const int w = m_contentWidth;
    // A point outside this box cannot hit the category, so the caller moves on to the next one.
    const Box box{frameInset, y + 2, w - frameInset, y + impl.Height()};
    if (!box.contains(point))
        return false;

    // With w = 171 the button spans x 141 to 158 and y + 5 to y + 22, since the right and bottom
    // edges are exclusive.
    const Box button{w - 30, y + 5, w - 12, y + 23};
    // The band test includes its bottom line although the recorded band ends
    // one pixel above it, so a press there starts but never toggles.
    const bool header = buttonOnly ? button.contains(point) : point.y() <= box.top + 20;
    if (header) {
        hit.category = category;
        hit.categoryImpl = &impl;
        // hit.rect is what mouseDrag and mouseUp later test the pointer against.
        hit.rect = buttonOnly ? button : Box{frameInset, y + 2, w - frameInset, y + headerBandBottom};
        return true;
    }
    // The header test has failed, so in a collapsed category the point lies below the header and
    // hits nothing.
    if (!impl.Expanded())
        return false;
    int top = y + firstNodeTop;
    for (const auto &[node, nodeImpl] : impl.nodes()) {
        // Each node's rect reaches one pixel below its height, while the walk advances by height
        // plus nodeGap. For example, two nodes of height 16 starting at y + 25: the first covers y
        // + 25 to y + 41, and the second starts at y + 44.
        const Box rect{nodeIndent, top, w - frameInset, top + nodeImpl->Height() + 1};
        // A disabled node is skipped but still advances top, so a point on it is a miss.
        if (nodeImpl->Enabled() && rect.contains(point)) {
            hit.node = node;
            hit.nodeImpl = nodeImpl;
            hit.rect = rect;
            return true;
        }
        top += nodeImpl->Height() + nodeGap;
    }
    return false;
}

NavrailControl::Hit NavrailControl::hitTest(const QPoint &point) const
{
    const bool buttonOnly = headerButtonOnly();
    Hit hit;
    // Walks the categories top down with the same tops as draw; the first category that reports a
    // hit wins.
    int y = firstCategoryTop - m_scrollPosition;
    for (const auto &[category, impl] : categories()) {
        if (hitTestCategory(category, *impl, buttonOnly, point, y, hit))
            return hit;
        y += impl->Height() + categoryGap;
    }
    return {};
}

void NavrailControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Every left press starts fresh, clearing any bar hold left from before.
    m_pressActive = true;
    m_barHoldsPress = false;
    m_pressWanted = mouseDown(event->position().toPoint());
}

void NavrailControl::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    // Without a press this is plain hover. During a press, the bar or the control gets the drag
    // only if it took the press.
    if (!m_pressActive) {
        mouseMoved(point);
    } else if (m_barHoldsPress) {
        m_scrollBar->HandleMouseDrag(point);
    } else if (m_pressWanted) {
        mouseDrag(point);
    }
}

void NavrailControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressActive)
        return;
    m_pressActive = false;
    if (m_barHoldsPress) {
        m_barHoldsPress = false;
        m_scrollBar->HandleMouseUp();
        return;
    }
    // A press the control did not ask for gets no release.
    if (std::exchange(m_pressWanted, false))
        mouseUp(event->position().toPoint());
}

void NavrailControl::leaveEvent(QEvent *)
{
    mouseExit();
}

// The wheel steps like the arrows, one step per notch.
void NavrailControl::wheelEvent(QWheelEvent *event)
{
    // Scrolling needs a visible bar and an enabled widget; otherwise the ignored event goes on to
    // the parent.
    if (!m_scrollBar || !m_scrollBar->isVisible() || !isEnabled()) {
        event->ignore();
        return;
    }
    // A positive delta calls scrollDecreaseOne once per notch. For example, +300 gives two steps
    // and leaves 60 for the next event.
    m_wheelRemainder += event->angleDelta().y();
    while (m_wheelRemainder >= wheelNotch) {
        m_wheelRemainder -= wheelNotch;
        scrollDecreaseOne();
    }
    while (m_wheelRemainder <= -wheelNotch) {
        m_wheelRemainder += wheelNotch;
        scrollIncreaseOne();
    }
    event->accept();
}

bool NavrailControl::mouseDown(const QPoint &point)
{
    // A press taken by the visible bar belongs to the bar; the control wants the drag and release
    // only while the bar is tracking.
    if (m_scrollBar && m_scrollBar->isVisible() && m_scrollBar->HandleMouseDown(point)) {
        m_barHoldsPress = true;
        return m_scrollBar->tracking();
    }

    // Cleared before the handler runs, so only a handler that sets it during this press cancels. A
    // cancelled press skips hit testing and returns the handler's answer.
    m_cancelEventAction = false;
    const bool result = m_events ? m_events->MouseDown(point.x(), point.y()) : false;
    if (m_cancelEventAction)
        return result;

    const Hit hit = hitTest(point);
    if (hit.category) {
        m_hitRect = hit.rect;
        if (m_events)
            m_events->CategoryMouseDown(hit.category);
        // A CategoryMouseDown handler can stop the pressed look. The press is still wanted, but
        // mouseUp then finds no pressed category and does nothing.
        if (!m_cancelEventAction) {
            m_pressedCategory = hit.category;
            hit.categoryImpl->setPressed(true);
            flickerFreeUpdate();
        }
        return true;
    }
    if (hit.node) {
        m_hitRect = hit.rect;
        // A type 1 node takes no press; the handler's answer decides whether the drag and release
        // follow.
        if (hit.nodeImpl->NodeType() == 1)
            return result;
        m_pressedNode = hit.node;
        if (m_events)
            m_events->NodeMouseDown(hit.node);
        return true;
    }
    // A point that misses every header and node counts as a press on the body.
    if (m_events)
        m_events->BodyMouseDown(point.x(), point.y());
    return result;
}

void NavrailControl::mouseDrag(const QPoint &point)
{
    // While a header is pressed, its pressed look follows the pointer in and out of m_hitRect and
    // its hover is cleared; no hover tracking runs.
    if (auto *category = categoryImpl(m_pressedCategory)) {
        const bool inside = m_hitRect.contains(point);
        if (inside != category->pressed()) {
            category->setPressed(inside);
            category->setMouseOver(false);
            flickerFreeUpdate();
        }
        return;
    }
    // Hover tracking goes on during a node press.
    mouseMoved(point);
}

void NavrailControl::mouseUp(const QPoint &point)
{
    if (m_pressedCategory) {
        // The category is taken out of the field before any handler runs.
        const std::shared_ptr<NavrailCategory> category = std::exchange(m_pressedCategory, nullptr);
        auto *impl = categoryImpl(category);
        // Toggles only when the pressed look is still on and the release lands inside the press
        // rectangle.
        if (impl->pressed()) {
            impl->setPressed(false);
            if (m_hitRect.contains(point)) {
                impl->setMouseOver(true);
                impl->setExpanded(!impl->Expanded());
                if (m_events)
                    m_events->CategoryExpanded(category);
            }
        }
        flickerFreeUpdate();
        return;
    }
    if (m_pressedNode) {
        const std::shared_ptr<NavrailNode> node = std::exchange(m_pressedNode, nullptr);
        // A node release reports NodeMouseUp only inside the press rectangle, and no repaint
        // follows.
        if (m_hitRect.contains(point) && m_events)
            m_events->NodeMouseUp(node);
    }
}

void NavrailControl::mouseMoved(const QPoint &point)
{
    const Hit hit = hitTest(point);
    // A node of type 1 is never hovered.
    const std::shared_ptr<NavrailNode> node =
        hit.nodeImpl && hit.nodeImpl->NodeType() != 1 ? hit.node : nullptr;

    bool changed = false;
    // The old target's exit is reported before the new one's enter, first for nodes and then for
    // categories; a single repaint covers both.
    if (node != m_hoveredNode) {
        if (const std::shared_ptr<NavrailNode> old = std::exchange(m_hoveredNode, nullptr)) {
            nodeImpl(old)->setMouseOver(false);
            if (m_events)
                m_events->NodeMouseExit(old);
        }
        m_hoveredNode = node;
        if (node) {
            hit.nodeImpl->setMouseOver(true);
            if (m_events)
                m_events->NodeMouseEnter(node);
        }
        changed = true;
    }
    if (hit.category != m_hoveredCategory) {
        if (const std::shared_ptr<NavrailCategory> old = std::exchange(m_hoveredCategory, nullptr)) {
            categoryImpl(old)->setMouseOver(false);
            if (m_events)
                m_events->CategoryMouseExit(old);
        }
        m_hoveredCategory = hit.category;
        if (hit.category) {
            hit.categoryImpl->setMouseOver(true);
            if (m_events)
                m_events->CategoryMouseEnter(hit.category);
        }
        changed = true;
    }
    if (changed)
        flickerFreeUpdate();
}

void NavrailControl::mouseExit()
{
    // Clears both hovers, repainting after each, and reports MouseExit to the handler even when
    // nothing was hovered.
    if (const std::shared_ptr<NavrailNode> node = std::exchange(m_hoveredNode, nullptr)) {
        nodeImpl(node)->setMouseOver(false);
        if (m_events)
            m_events->NodeMouseExit(node);
        flickerFreeUpdate();
    }
    if (const std::shared_ptr<NavrailCategory> category = std::exchange(m_hoveredCategory, nullptr)) {
        categoryImpl(category)->setMouseOver(false);
        if (m_events)
            m_events->CategoryMouseExit(category);
        flickerFreeUpdate();
    }
    if (m_events)
        m_events->MouseExit();
}
