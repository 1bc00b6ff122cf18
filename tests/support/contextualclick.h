#pragma once
// What a contextual click on a control pops up: a right-button press, and
// when that shows nothing, the context-menu request that follows it. The
// popup is closed again before the press is released.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>
#include <QWidget>

inline QWidget *popupAfterContextualClick(QWidget *control)
{
    QWidget *target = control;
    if (auto *area = qobject_cast<QAbstractScrollArea *>(control))
        target = area->viewport();
    const QPoint at(4, 4);
    QTest::mousePress(target, Qt::RightButton, {}, at);
    QWidget *popup = QApplication::activePopupWidget();
    if (!popup) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
        popup = QApplication::activePopupWidget();
    }
    if (popup)
        popup->close();
    QTest::mouseRelease(target, Qt::RightButton, {}, at);
    return popup;
}
