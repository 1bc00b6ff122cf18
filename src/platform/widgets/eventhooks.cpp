/*
 * Attaches mouse-press, enter, leave and focus callbacks to a control through one named HookFilter
 * child per control. of() creates the filter on first use, and find() looks it up by its object
 * name. The filter sees the control's own events and, for scroll areas, the viewport's too,
 * reporting presses in the control's coordinates. hasHandler() treats an event as handled when a
 * callback is set for it or it was marked.
 */
#include "platform/widgets/eventhooks.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QMouseEvent>
#include <QSet>
#include <QWidget>

namespace {
// One filter per control, holding whichever handlers were set.
class HookFilter final : public QObject
{
public:
    explicit HookFilter(QWidget *control) : QObject(control), m_control(control)
    {
        control->installEventFilter(this);
        // Presses on a scroll area land on its viewport, so the filter watches the viewport as
        // well.
        if (auto *area = qobject_cast<QAbstractScrollArea *>(control))
            area->viewport()->installEventFilter(this);
    }

    static HookFilter *find(const QWidget *control)
    {
        return control->findChild<HookFilter *>(QStringLiteral("plumora-hooks"), Qt::FindDirectChildrenOnly);
    }
    static HookFilter *of(QWidget *control)
    {
        auto *f = find(control);
        if (!f) {
            f = new HookFilter(control);
            f->setObjectName(QStringLiteral("plumora-hooks"));
        }
        return f;
    }

    EventHooks::MouseDown mouseDown;
    EventHooks::Notify enter, exit, gotFocus;
    QSet<QString> marked;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool onControl = watched == m_control;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (mouseDown) {
                auto *me = static_cast<QMouseEvent *>(event);
                QPoint p = me->position().toPoint();
                if (!onControl)
                    p = static_cast<QWidget *>(watched)->mapTo(m_control, p);
                // A handler that returns true swallows the press, and the control never sees it.
                if (mouseDown(p.x(), p.y(), EventHooks::isContextualClick(me)))
                    return true;
            }
            break;
        case QEvent::Enter:
            // Enter, leave and focus events count only on the control itself, not on its viewport.
            if (onControl && enter)
                enter();
            break;
        case QEvent::Leave:
            if (onControl && exit)
                exit();
            break;
        case QEvent::FocusIn:
            if (onControl && gotFocus)
                gotFocus();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_control;
};
} // namespace

void EventHooks::onMouseDown(QWidget *control, MouseDown handler)
{
    HookFilter::of(control)->mouseDown = std::move(handler);
}

void EventHooks::onMouseEnter(QWidget *control, Notify handler)
{
    HookFilter::of(control)->enter = std::move(handler);
}

void EventHooks::onMouseExit(QWidget *control, Notify handler)
{
    HookFilter::of(control)->exit = std::move(handler);
}

void EventHooks::onGotFocus(QWidget *control, Notify handler)
{
    HookFilter::of(control)->gotFocus = std::move(handler);
}

void EventHooks::markHandled(QWidget *control, const char *event)
{
    HookFilter::of(control)->marked.insert(QString::fromLatin1(event));
}

bool EventHooks::hasHandler(const QWidget *control, const QString &event)
{
    const HookFilter *f = HookFilter::find(control);
    if (!f)
        return false;
    // A marked event counts as handled even when no callback is set.
    if (f->marked.contains(event))
        return true;
    if (event == QLatin1String("MouseDown"))
        return bool(f->mouseDown);
    if (event == QLatin1String("MouseEnter"))
        return bool(f->enter);
    if (event == QLatin1String("MouseExit"))
        return bool(f->exit);
    if (event == QLatin1String("GotFocus"))
        return bool(f->gotFocus);
    return false;
}

bool EventHooks::isContextualClick(const QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        return true;
    // A left press with Control held also counts as contextual.
    return event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier);
}
