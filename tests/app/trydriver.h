#pragma once
// What the walks of the real window under a virtual display share: a
// screenshot of what the display shows, a toolbar press and a click.
#include "mainwindow/frmmain.h"

#include <QAction>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QToolBar>
#include <QWidget>

namespace TryDriver {

// The whole screen as the display shows it (the window alone where the
// platform has no screen to grab), saved to `file`; false when not saved.
inline bool saveScreen(QWidget &window, const QString &file)
{
    QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(0);
    if (picture.isNull() || QGuiApplication::platformName() == u"offscreen")
        picture = window.grab();
    return picture.save(file);
}

// Presses the toolbar button of the action named `name`.
inline void pressTool(frmmain &w, const char *name)
{
    QAction *action = w.toolbar()->findChild<QAction *>(QString::fromLatin1(name));
    QTest::mouseClick(w.toolbar()->widgetForAction(action), Qt::LeftButton);
}

// A left click in the middle of `widget`.
inline void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace TryDriver
