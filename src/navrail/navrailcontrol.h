/*
 * Declares the side-panel widget that implements Navrail and keeps its appearance properties, the
 * shared category list, the hover and press state and an owned scroll bar. Each paint creates the
 * bar if it does not yet exist, then measures and draws. Mouse handling reads the content width,
 * scroll position and heights that this measuring pass leaves behind, so hit tests give the right
 * answer only after a paint. A left press goes either to the scroll bar or to the control's own
 * header and node handling, and the choice made at press time decides where the drag and the
 * release go. Any NavrailEvents handler is told of presses, hovers and expansions.
 */
#pragma once
// The side-panel control: a scrolling column of collapsible categories of
// clickable nodes, with hover and press feedback and its own scroll bar.
//
// Layout and drawing: every draw measures all categories again at the
// current width, decides whether the scroll bar is needed (content strictly
// taller than the control) and draws background, category wells, headers,
// nodes, border and scroll bar with the widget style. Mouse handling walks the
// categories with the heights of the last draw.
//
// Mouse events are handled whether or not the widget is enabled; only the
// scroll bar follows the enabled state.
//
// Thread: GUI thread only.

#include "navrail/navrailapi.h"
#include "navrail/navraillist.h"

#include <QWidget>
#include <memory>

class NavrailCategoryImpl;
class NavrailNodeImpl;
class NavrailScrollBar;
class NavrailText;

class NavrailControl final : public QWidget, public Navrail
{
    Q_OBJECT
    Q_INTERFACES(Navrail)
    Q_PROPERTY(int OSXCategoryStyle READ OSXCategoryStyle WRITE setOSXCategoryStyle)
    Q_PROPERTY(int OSXBackColorStyle READ OSXBackColorStyle WRITE setOSXBackColorStyle)
    Q_PROPERTY(int OS9BackColorStyle READ OS9BackColorStyle WRITE setOS9BackColorStyle)
    Q_PROPERTY(int WinBackColorStyle READ WinBackColorStyle WRITE setWinBackColorStyle)
    Q_PROPERTY(int LinuxBackColorStyle READ LinuxBackColorStyle WRITE setLinuxBackColorStyle)
    Q_PROPERTY(QColor OSXBackColor READ OSXBackColor WRITE setOSXBackColor)
    Q_PROPERTY(QColor OS9BackColor READ OS9BackColor WRITE setOS9BackColor)
    Q_PROPERTY(QColor WinBackColor READ WinBackColor WRITE setWinBackColor)
    Q_PROPERTY(QColor LinuxBackColor READ LinuxBackColor WRITE setLinuxBackColor)
    Q_PROPERTY(bool DrawBorder READ DrawBorder WRITE setDrawBorder)
    Q_PROPERTY(int OSXHeaderHitTest READ OSXHeaderHitTest WRITE setOSXHeaderHitTest)
    Q_PROPERTY(int OS9HeaderHitTest READ OS9HeaderHitTest WRITE setOS9HeaderHitTest)
    Q_PROPERTY(bool CancelEventAction READ CancelEventAction WRITE setCancelEventAction DESIGNABLE false)

public:
    // Preferred size in pixels, reported by sizeHint.
    static constexpr int defaultWidth = 171;
    static constexpr int defaultHeight = 300;

    explicit NavrailControl(QWidget *parent = nullptr);
    ~NavrailControl() override;

    // Lets code that holds only the Navrail interface reach the widget itself.
    QWidget *widget() override { return this; }
    QSize sizeHint() const override { return {defaultWidth, defaultHeight}; }

    int OSXCategoryStyle() const override { return m_osxCategoryStyle; }
    // Each appearance setter goes through setAppearance, which stores the value and schedules a
    // repaint.
    void setOSXCategoryStyle(int style) override { setAppearance(m_osxCategoryStyle, style); }
    int OSXBackColorStyle() const override { return m_osxBackColorStyle; }
    void setOSXBackColorStyle(int style) override { setAppearance(m_osxBackColorStyle, style); }
    int OS9BackColorStyle() const override { return m_os9BackColorStyle; }
    void setOS9BackColorStyle(int style) override { setAppearance(m_os9BackColorStyle, style); }
    int WinBackColorStyle() const override { return m_winBackColorStyle; }
    void setWinBackColorStyle(int style) override { setAppearance(m_winBackColorStyle, style); }
    int LinuxBackColorStyle() const override { return m_linuxBackColorStyle; }
    void setLinuxBackColorStyle(int style) override { setAppearance(m_linuxBackColorStyle, style); }
    QColor OSXBackColor() const override { return m_osxBackColor; }
    void setOSXBackColor(const QColor &color) override { setAppearance(m_osxBackColor, color); }
    QColor OS9BackColor() const override { return m_os9BackColor; }
    void setOS9BackColor(const QColor &color) override { setAppearance(m_os9BackColor, color); }
    QColor WinBackColor() const override { return m_winBackColor; }
    void setWinBackColor(const QColor &color) override { setAppearance(m_winBackColor, color); }
    QColor LinuxBackColor() const override { return m_linuxBackColor; }
    void setLinuxBackColor(const QColor &color) override { setAppearance(m_linuxBackColor, color); }
    bool DrawBorder() const override { return m_drawBorder; }
    void setDrawBorder(bool drawBorder) override { setAppearance(m_drawBorder, drawBorder); }
    int OSXHeaderHitTest() const override { return m_osxHeaderHitTest; }
    // Mode 1 makes only the disclosure button count as a header hit; any other value makes the
    // whole header band count. The setter only stores the value, because only the next mouse event
    // reads it.
    void setOSXHeaderHitTest(int mode) override { m_osxHeaderHitTest = mode; }
    int OS9HeaderHitTest() const override { return m_os9HeaderHitTest; }
    void setOS9HeaderHitTest(int mode) override { m_os9HeaderHitTest = mode; }
    bool CancelEventAction() const override { return m_cancelEventAction; }
    // A handler sets this during a MouseDown or CategoryMouseDown callback to stop the control's
    // own handling of that press; mouseDown resets it to false before the first of these
    // callbacks.
    void setCancelEventAction(bool cancel) override { m_cancelEventAction = cancel; }

    void AddCategory(std::shared_ptr<NavrailCategory> item) override
    {
        // NavrailList::Append drops a null item, so a null category never enters the list.
        m_categories->Append(std::move(item));
    }
    // Returns the live list, not a copy, so a caller that changes it changes what later paints
    // show.
    std::shared_ptr<NavrailArray<NavrailCategory>> Categories() override { return m_categories; }
    void Refresh() override { flickerFreeUpdate(); }
    // Held as a plain pointer; null means no callbacks, since every call site checks it.
    void setEventHandler(NavrailEvents *handler) override { m_events = handler; }

    // These four report the state left by the last measuring pass in draw, so they hold their
    // initial values until the control has painted once.
    int ScrollPosition() const override { return m_scrollPosition; }
    int ContentWidth() const override { return m_contentWidth; }
    int ContentHeight() const override { return m_contentHeight; }
    bool ScrollBarNeeded() const override { return m_scrollBarNeeded; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    // A rectangle with exclusive right and bottom edges.
    struct Box
    {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool contains(const QPoint &p) const
        {
            return left <= p.x() && p.x() < right && top <= p.y() && p.y() < bottom;
        }
    };
    // What a point hits: a category header or a node, and its rectangle.
    struct Hit
    {
        // For a hit, exactly one of category and node is set, with its impl pointer from the pairs
        // of categories() or nodes(); both empty means a miss.
        std::shared_ptr<NavrailCategory> category;
        NavrailCategoryImpl *categoryImpl = nullptr;
        std::shared_ptr<NavrailNode> node;
        NavrailNodeImpl *nodeImpl = nullptr;
        Box rect;
    };
    using CategoryList = std::vector<std::pair<std::shared_ptr<NavrailCategory>, NavrailCategoryImpl *>>;

    // Assigns and calls update() even when the value is unchanged.
    template <class T, class V> void setAppearance(T &field, const V &value)
    {
        field = value;
        update();
    }

    CategoryList categories() const;
    void flickerFreeUpdate();

    // Layout and drawing.
    int calculateContentHeight(const NavrailText &text, int width) const;
    void calculateSizes(const NavrailText &text);
    void draw(QPainter &painter);
    // Returns the category's measured height; the caller adds categoryGap to reach the next
    // category's top.
    int drawCategory(QPainter &painter, const NavrailText &text, NavrailCategoryImpl &category, int y) const;
    void drawCategoryFrame(QPainter &painter, QRect frame) const;
    void drawDisclosure(QPainter &painter, const NavrailCategoryImpl &category, int y) const;
    void drawListBoxFrame(QPainter &painter) const;
    QColor backColor() const;

    // Scroll bar.
    void initScrollBar();
    QRect scrollBarRect() const;
    bool scrollDecreaseOne();
    bool scrollIncreaseOne();
    void scrollToBarValue();

    // Mouse handling.
    bool headerButtonOnly() const;
    // Returns an empty Hit when the point misses every header and every enabled node.
    Hit hitTest(const QPoint &point) const;
    bool hitTestCategory(const std::shared_ptr<NavrailCategory> &category, NavrailCategoryImpl &impl,
                         bool buttonOnly, const QPoint &point, int y, Hit &hit) const;
    // Returns whether the control wants the drag and release of this press.
    bool mouseDown(const QPoint &point);
    void mouseDrag(const QPoint &point);
    void mouseUp(const QPoint &point);
    void mouseMoved(const QPoint &point);
    void mouseExit();

    int m_osxCategoryStyle = 0;
    // On OS X, style 2 makes draw skip the background fill; backColor picks the custom colour for
    // any non-zero style.
    int m_osxBackColorStyle = 2;
    int m_os9BackColorStyle = 0;
    int m_winBackColorStyle = 0;
    int m_linuxBackColorStyle = 0;
    QColor m_osxBackColor;
    QColor m_os9BackColor;
    QColor m_winBackColor;
    QColor m_linuxBackColor;
    bool m_drawBorder = false;
    int m_osxHeaderHitTest = 0;
    int m_os9HeaderHitTest = 0;
    bool m_cancelEventAction = false;

    bool m_painted = false;
    // Pixels the content is scrolled up. Every category walk subtracts it from firstCategoryTop,
    // and it is reset to 0 whenever no bar is needed.
    int m_scrollPosition = 0;
    // Width the categories are laid out at: the control's width, less scrollBarWidth while the bar
    // is needed.
    int m_contentWidth = 0;
    int m_contentHeight = 0;
    std::shared_ptr<NavrailList<NavrailCategory>> m_categories;
    // The node and the category under the pointer; their impls carry the mouseOver flag that draw
    // reads.
    std::shared_ptr<NavrailNode> m_hoveredNode;
    // The target of the current press, set by mouseDown and taken and cleared by mouseUp.
    std::shared_ptr<NavrailNode> m_pressedNode;
    std::shared_ptr<NavrailCategory> m_hoveredCategory;
    std::shared_ptr<NavrailCategory> m_pressedCategory;
    // Rectangle of the pressed header or node. Drag and release test the pointer against it
    // instead of hit testing again.
    Box m_hitRect;
    // Created on the first paint, so it is null before then; the wheel and press paths check for
    // that.
    std::unique_ptr<NavrailScrollBar> m_scrollBar;
    bool m_scrollBarNeeded = false;
    NavrailEvents *m_events = nullptr;
    // Passed to node drawing as the text colour of disabled nodes.
    QColor m_inactiveTextColor;

    // The current left-button press: whether the control asked for its drag
    // and release, and whether the scroll bar holds it.
    bool m_pressActive = false;
    bool m_pressWanted = false;
    bool m_barHoldsPress = false;
    // Wheel delta not yet turned into steps. It is kept between events so that small deltas add up
    // to whole notches.
    int m_wheelRemainder = 0;
};
