/*
 * Builds the closing window from its layout table, binds the named controls, makes a click on the
 * logo open the web-service address, and centres the window on the primary screen's free area. The
 * opener is a replaceable member, so a click calls whatever it holds at that moment.
 */
#include "app/frmclosing.h"

#include "platform/endpoints.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/eventhooks.h"
#include "text/catalogue.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

frmclosing::frmclosing(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      openUrl([](const QUrl &url) { QDesktopServices::openUrl(url); }), m_controls(this, kDesignSize)
{
    setObjectName(QStringLiteral("frmclosing"));
    setWindowTitle(QStringLiteral("Plumora4"));
    setFixedSize(kDesignSize);
    m_controls.setTextResolver([](const QString &key) { return Text::displayText(key); });
    m_controls.build(rows());
    c.bind(m_controls);
    // The click opens the site and is not taken: the shutdown goes on.
    EventHooks::onMouseDown(c.logoIcon, [this](int, int, bool) {
        if (openUrl)
            openUrl(website());
        return false;
    });
    // Without a primary screen, the window stays where Qt placed it.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

QUrl frmclosing::website()
{
    return QUrl(Endpoints::get().webService + QLatin1Char('/'));
}
