/*
 * Keeps a parent's registered children at fixed distances from its edges as the parent resizes.
 * The manager is a child object of the parent and filters its resize events. add() records a
 * child's distances from a design rectangle against the design size (capture) and places it
 * (place). On each resize, relayout() first re-captures any child whose geometry differs from what
 * the manager last set, measuring against m_lastSize, the size it was placed for. It then places
 * every child for the new size.
 */
#include "platform/widgets/anchorlayout.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

AnchorLayout::AnchorLayout(QWidget *parent, QSize designSize)
    : QObject(parent), m_parent(parent), m_designSize(designSize), m_lastSize(designSize)
{
    // Being a QObject child of the parent is what lets find() locate this manager later through
    // findChild.
    parent->installEventFilter(this);
}

AnchorLayout *AnchorLayout::find(const QWidget *parent)
{
    if (!parent)
        return nullptr;
    return parent->findChild<AnchorLayout *>(QString(), Qt::FindDirectChildrenOnly);
}

AnchorLayout *AnchorLayout::of(QWidget *parent, QSize designSize)
{
    if (AnchorLayout *existing = find(parent))
        return existing;
    if (!designSize.isValid())
        designSize = parent->size();
    return new AnchorLayout(parent, designSize);
}

void AnchorLayout::capture(Item &item, const QRect &rect, QSize parentSize)
{
    item.left = rect.x();
    item.top = rect.y();
    item.width = rect.width();
    item.height = rect.height();
    // Example: with a parent of 400x300 and a rect at (10, 20) sized 100x30, right = 400 - 110 =
    // 290 and bottom = 300 - 50 = 250.
    item.right = parentSize.width() - (rect.x() + rect.width());
    item.bottom = parentSize.height() - (rect.y() + rect.height());
}

void AnchorLayout::place(Item &item, QSize parentSize)
{
    const bool l = item.anchors & AnchorLeft, r = item.anchors & AnchorRight;
    const bool t = item.anchors & AnchorTop, b = item.anchors & AnchorBottom;
    int x = item.left, w = item.width;
    // A stretched width never goes negative. With left 10 and right 290, a parent 500 wide gives
    // 200, and one 250 wide gives 0 instead of -50.
    if (l && r)
        w = std::max(0, parentSize.width() - item.left - item.right);
    else if (r)
        x = parentSize.width() - item.right - item.width;
    int y = item.top, h = item.height;
    if (t && b)
        h = std::max(0, parentSize.height() - item.top - item.bottom);
    else if (b)
        y = parentSize.height() - item.bottom - item.height;
    item.widget->setGeometry(x, y, w, h);
    // The geometry is read back rather than taken from (x, y, w, h), because the widget may bound
    // the size it takes; relayout() compares against this value.
    item.lastSet = item.widget->geometry();
}

AnchorLayout::Item *AnchorLayout::itemOf(const QWidget *child)
{
    for (Item &item : m_items)
        if (item.widget == child)
            return &item;
    return nullptr;
}

void AnchorLayout::add(QWidget *child, Anchors anchors, const QRect &designRect)
{
    // The other children are brought up to the current size first, because m_lastSize is set to it
    // below and later captures are measured against it.
    if (m_parent->size() != m_lastSize)
        relayout();
    Item *item = itemOf(child);
    if (!item) {
        m_items.push_back({});
        item = &m_items.back();
        item->widget = child;
    }
    item->anchors = anchors;
    capture(*item, designRect, m_designSize);
    place(*item, m_parent->size());
    m_lastSize = m_parent->size();
}

void AnchorLayout::remove(QWidget *child)
{
    // This also drops entries whose widget has been destroyed.
    std::erase_if(m_items, [child](const Item &i) { return i.widget == child || i.widget.isNull(); });
}

Anchors AnchorLayout::anchorsOf(const QWidget *child) const
{
    for (const Item &item : m_items)
        if (item.widget == child)
            return item.anchors;
    return AnchorNone;
}

void AnchorLayout::setAnchors(QWidget *child, Anchors anchors)
{
    if (Item *item = itemOf(child)) {
        // The child is re-captured so the new anchors act from where it stands now; it is not
        // moved until the next relayout().
        if (item->widget->geometry() != item->lastSet)
            capture(*item, item->widget->geometry(), m_lastSize);
        item->anchors = anchors;
    }
}

void AnchorLayout::relayout()
{
    // Destroyed children are dropped first, because place() dereferences the widget.
    std::erase_if(m_items, [](const Item &i) { return i.widget.isNull(); });
    const QSize size = m_parent->size();
    for (Item &item : m_items) {
        // Moved or resized by code since we placed it: that place is its design now.
        if (item.widget->geometry() != item.lastSet)
            capture(item, item.widget->geometry(), m_lastSize);
        place(item, size);
    }
    m_lastSize = size;
}

bool AnchorLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_parent && event->type() == QEvent::Resize && m_parent->size() != m_lastSize)
        relayout();
    // The event is never swallowed, so the parent still handles its own resize.
    return QObject::eventFilter(watched, event);
}
