#pragma once
// The side panel's vertical scroll bar. It is not a widget of its own: the
// control draws it with the widget style's scroll-bar primitives, hands it the
// presses that land on it, and learns of every change through callbacks.
//
// Values run from 1 (never 0) to the maximum the owner sets. Arrow presses
// repeat while the button is held: one step at once, the next 5 ticks
// (1/60 s) after the press, then one per tick; a press on the track pages
// until the thumb reaches the press point and then drags the thumb. The
// repeat runs on a timer, so the event loop keeps running meanwhile.
//
// Thread: GUI thread only. Coordinates: the owner widget's.

#include <QRect>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <functional>

class QPainter;
class QWidget;

class NavrailScrollBar final
{
public:
    struct Callbacks
    {
        // After the value changed through the track or the thumb.
        std::function<void(int value)> valueChanged;
        // One arrow step down or up; true when there was nothing to scroll.
        std::function<bool()> increaseOne;
        std::function<bool()> decreaseOne;
        // Redraw for a changed press state.
        std::function<void()> refresh;
    };

    static constexpr int pageStep = 30;
    static constexpr int firstRepeatMs = 83; // 5 ticks
    static constexpr int repeatMs = 17;      // 1 tick

    NavrailScrollBar(QWidget *owner, const QRect &rect, bool visible, Callbacks callbacks);

    int GetMin() const { return m_min; }
    int GetMax() const { return m_max; }
    int GetValue() const { return m_value; }
    // Clamps to the minimum first, then to the maximum.
    void SetValue(int value);
    // Sets maximum and page size; the value is not clamped again.
    void SetMax(int max, int page);
    void SetBounds(const QRect &rect) { m_rect = rect; }
    QRect bounds() const { return m_rect; }
    void SetVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    void Draw(QPainter &painter) const;
    bool HitTest(const QPoint &point) const { return m_rect.contains(point); }

    // Offers a press to the bar; true when the press is the bar's. It then
    // holds the press until HandleMouseUp.
    bool HandleMouseDown(const QPoint &point);
    // The pointer moved while the bar holds the press.
    void HandleMouseDrag(const QPoint &point);
    // The release: ends the arrow repeat, the paging or the thumb drag.
    void HandleMouseUp();
    // A press of the bar is in progress.
    bool holdsPress() const { return m_press != Press::None; }
    // The thumb is being dragged.
    bool tracking() const { return m_press == Press::Thumb; }
    // One page step for a page part (page up or page down).
    void HandleScroll(QStyle::SubControl part);

private:
    enum class Press { None, Arrow, Track, Thumb };

    QStyleOptionSlider option() const;
    QStyle::SubControl partAt(const QPoint &point) const;
    void arrowStep(bool first);
    void trackStep();
    void repeat();
    void dragThumb(const QPoint &point);

    QWidget *m_owner;
    QRect m_rect;
    bool m_visible;
    bool m_enabled = true;
    int m_min = 1;
    int m_max = 20;
    int m_value = 1;
    int m_page = 1;
    Callbacks m_callbacks;

    Press m_press = Press::None;
    QStyle::SubControl m_pressedArrow = QStyle::SC_None;
    QPoint m_pressPoint;
    QPoint m_pointer;
    int m_dragAnchor = 0;
    int m_dragAnchorValue = 0;
    QTimer m_repeatTimer;
};
