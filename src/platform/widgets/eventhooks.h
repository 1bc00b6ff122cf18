#pragma once
#include <QObject>
#include <QString>
#include <functional>

class QMouseEvent;
class QWidget;

// Mouse events of any control handed to a plain function, the way the page
// handlers take them: MouseDown gets the press position in the control's own
// coordinates and whether it is a contextual click, and returns true when it
// handled the press (the control then skips its own handling); MouseEnter,
// MouseExit and GotFocus get nothing. For scroll areas (text areas, lists) the hook listens
// on the viewport and still reports positions relative to the control.
//
// The hooks set on a control can be asked for (hasHandler), so that a check
// can tell that every event a layout row lists reaches a handler.
//
// A hook lives as long as its control. Thread: GUI thread only.
namespace EventHooks {
// The events a layout row may list. Those a signal carries are wired when
// the signal has a receiver; the mouse events when a hook (or a grid's own
// handler) is set; the rest when the window's code marks them handled.
inline constexpr const char *kEvents[] = {
    "Action",
    "Change",
    "TextChange",
    "ValueChanged",
    "KeyDown",
    "KeyUp",
    "MouseDown",
    "MouseUp",
    "MouseEnter",
    "MouseExit",
    "MouseDrag",
    "MouseMove",
    "MouseWheel",
    "DoubleClick",
    "CellDblClick",
    "AfterMouseDown",
    "ControlResized",
    "ColumnHeaderClick",
    "CornerBtnClick",
    "Open",
    "Close",
    "Paint",
    "CellBackgroundPaint",
    "ControlCreated",
    "Resized",
    "GotFocus",
    "LostFocus",
};

using MouseDown = std::function<bool(int x, int y, bool contextual)>;
using Notify = std::function<void()>;

void onMouseDown(QWidget *control, MouseDown handler);
void onMouseEnter(QWidget *control, Notify handler);
void onMouseExit(QWidget *control, Notify handler);
// GotFocus: the control received the keyboard focus.
void onGotFocus(QWidget *control, Notify handler);

// Records that code of the control or of its window handles `event` where no
// hook or signal shows it: a picture that follows the pointer, a pop-up
// menu's Open handler run as the window opens, a paint override.
void markHandled(QWidget *control, const char *event);
// Whether a hook above or markHandled gave `control` a handler for `event`.
bool hasHandler(const QWidget *control, const QString &event);

// A press with the secondary button, or with the primary button while Control
// is held.
bool isContextualClick(const QMouseEvent *event);
} // namespace EventHooks
