#pragma once
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

// The edges of its parent that a control is locked to.
enum Anchor : unsigned {
    AnchorNone = 0,
    AnchorLeft = 1,
    AnchorTop = 2,
    AnchorRight = 4,
    AnchorBottom = 8,
};
using Anchors = unsigned;

// Short forms for control tables (`using namespace AnchorSet;`): LT, LTR, RB, LTRB ...
namespace AnchorSet {
inline constexpr Anchors L = AnchorLeft, T = AnchorTop, R = AnchorRight, B = AnchorBottom;
inline constexpr Anchors LT = L | T, LTR = L | T | R, LTB = L | T | B, LTRB = L | T | R | B, TR = T | R,
                         RB = R | B, LB = L | B, LRB = L | R | B, TB = T | B, LR = L | R, TRB = T | R | B;
} // namespace AnchorSet

// Keeps the children of one parent widget at their distances to the parent's
// edges as the parent changes size:
//   - left and right locked: the control stretches horizontally;
//   - right locked only: it moves with the right edge and keeps its width;
//   - left only, or neither: it keeps its distance to the left edge;
//   and the same vertically with top and bottom.
// The distances are taken from the control's design rectangle against the
// parent's design size, so growing and shrinking back is exact. When code moves
// or resizes a control itself (a panel that grows upwards, say), the control's
// new place becomes its design: its distances are taken again from where it
// stands, against the parent size it was placed for.
//
// The manager is a child object of the parent and listens to the parent's
// resize events; a parent that changes size while hidden lays its children out
// when it is shown. Thread: GUI thread only.
class AnchorLayout final : public QObject
{
    Q_OBJECT
public:
    // The manager of `parent`, created on first use with the given design size
    // (the parent's current size when none is given).
    static AnchorLayout *of(QWidget *parent, QSize designSize = {});
    // The manager of `parent` if it has one.
    static AnchorLayout *find(const QWidget *parent);

    QSize designSize() const { return m_designSize; }

    // Puts `child` (a child of the parent) under the manager. `designRect` is the
    // child's place in the parent's coordinates at the parent's design size; the
    // child is placed at once for the parent's current size.
    void add(QWidget *child, Anchors anchors, const QRect &designRect);
    void remove(QWidget *child);
    Anchors anchorsOf(const QWidget *child) const;
    void setAnchors(QWidget *child, Anchors anchors);

    // Places every child for the parent's current size. Runs by itself on resize.
    void relayout();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AnchorLayout(QWidget *parent, QSize designSize);

    struct Item
    {
        QPointer<QWidget> widget;
        Anchors anchors = 0;
        int left = 0, top = 0, right = 0, bottom = 0; // distances to the parent's edges
        int width = 0, height = 0;                    // size kept on unlocked axes
        QRect lastSet;                                // the geometry this manager gave it
    };
    void capture(Item &item, const QRect &rect, QSize parentSize);
    void place(Item &item, QSize parentSize);
    Item *itemOf(const QWidget *child);

    QWidget *m_parent;
    QSize m_designSize;
    QSize m_lastSize; // the parent size the children were last placed for
    std::vector<Item> m_items;
};
