#pragma once
#include <QObject>
#include <functional>

class QMouseEvent;
class QWidget;

// Mouse events of any control handed to a plain function, the way the page
// handlers take them: MouseDown gets the press position in the control's own
// coordinates and whether it is a contextual click, and returns true when it
// handled the press (the control then skips its own handling); MouseEnter and
// MouseExit get nothing. For scroll areas (text areas, lists) the hook listens
// on the viewport and still reports positions relative to the control.
//
// A hook lives as long as its control. Thread: GUI thread only.
namespace EventHooks {
using MouseDown = std::function<bool(int x, int y, bool contextual)>;
using Notify = std::function<void()>;

void onMouseDown(QWidget *control, MouseDown handler);
void onMouseEnter(QWidget *control, Notify handler);
void onMouseExit(QWidget *control, Notify handler);

// A press with the secondary button, or with the primary button while Control
// is held.
bool isContextualClick(const QMouseEvent *event);
} // namespace EventHooks
