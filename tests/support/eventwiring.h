#pragma once
// Whether an event that a layout row lists reaches a handler on the control as
// its window built it: a signal that carries the event has a receiver, a mouse
// hook or a grid's own handler is set, or the window's code marked the event
// handled (EventHooks::markHandled).
#include "platform/widgets/eventhooks.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/stylegrid.h"
#include "platform/widgets/textfield.h"

#include <QMetaMethod>
#include <QWidget>

#include <algorithm>
#include <iterator>

namespace EventWiring {

// QObject::isSignalConnected is protected; a pointer to it taken through a
// class derived from QObject may be called on any object.
struct SignalProbe : QObject
{
    static bool connected(const QObject *o, const QMetaMethod &signal)
    {
        return (o->*(&SignalProbe::isSignalConnected))(signal);
    }
};

// Whether `o` has a signal named `name` (any overload), and whether one of
// them has a receiver.
inline bool hasSignal(const QObject *o, const char *name, bool connected = false)
{
    const QMetaObject *meta = o->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.methodType() == QMetaMethod::Signal && m.name() == QByteArrayView(name) &&
            (!connected || SignalProbe::connected(o, m)))
            return true;
    }
    return false;
}
inline bool signalConnected(const QObject *o, const char *name)
{
    return hasSignal(o, name, true);
}

inline bool known(const QString &event)
{
    return std::any_of(std::begin(EventHooks::kEvents), std::end(EventHooks::kEvents),
                       [&](const char *e) { return event == QLatin1String(e); });
}

// The signals that carry an event, whatever the kind of control: a control
// has only some of them.
inline QList<QByteArray> signalsOf(const QString &event)
{
    if (event == QLatin1String("Action"))
        return {"Action", "clicked", "toggled", "triggered"};
    if (event == QLatin1String("Change"))
        return {"Change",  "currentIndexChanged", "currentTextChanged", "activated",
                "toggled", "stateChanged",        "valueChanged",       "timeChanged"};
    if (event == QLatin1String("TextChange"))
        return {"textChanged", "textEdited"};
    if (event == QLatin1String("ValueChanged"))
        return {"valueChanged"};
    if (event == QLatin1String("DoubleClick"))
        return {"doubleClicked", "itemDoubleClicked"};
    // A grid's own events are its signals of the same name.
    return {event.toLatin1()};
}

inline bool wired(const QWidget *w, const QString &event)
{
    if (EventHooks::hasHandler(w, event))
        return true;
    if (event == QLatin1String("MouseDown"))
        if (auto *grid = qobject_cast<const StyleGrid *>(w); grid && grid->onMouseDown)
            return true;
    if (event == QLatin1String("CellBackgroundPaint"))
        if (auto *list = qobject_cast<const ListBox *>(w); list && list->onCellBackgroundPaint)
            return true;
    if (event == QLatin1String("KeyDown"))
        if (auto *field = qobject_cast<const TextField *>(w); field && field->onKeyDown)
            return true;
    // A control with a signal of the event's own name raises the event
    // through it alone (a picture button's Action follows its clicked).
    if (const QByteArray own = event.toLatin1(); hasSignal(w, own.constData()))
        return signalConnected(w, own.constData());
    const QList<QByteArray> names = signalsOf(event);
    return std::any_of(names.begin(), names.end(),
                       [&](const QByteArray &name) { return signalConnected(w, name.constData()); });
}

} // namespace EventWiring
