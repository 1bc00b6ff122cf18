#include "app/frmclosing.h"

#include "text/catalogue.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

frmclosing::frmclosing(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmclosing"));
    setWindowTitle(QStringLiteral("Plumora4"));
    setFixedSize(600, 101);

    StaticText33 = new QLabel(Text::get(u"Module1.Twitter_Marketing_Softwa"), this);
    StaticText33->setObjectName(QStringLiteral("StaticText33"));
    StaticText33->setGeometry(43, 37, 150, 20);
    StaticText33->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Label1 = new QLabel(
        QStringLiteral("Please wait while Plumora saves settings and finishes current tasks before closing."),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(208, 6, 372, 50);
    Label1->setWordWrap(true);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(22, 59, 524, 31);

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}
