#include "pages/activity.h"

#include "pages/pagelist.h"
#include "platform/widgets/eventhooks.h"
#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/stylegrid.h"
#include "text/catalogue.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>

void ActivityPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND(StyleGrid2);
    BIND(StaticText1);
    BIND(PictureButton23);
}

ActivityPage::ActivityPage(const PageSetup &setup) : Page(setup)
{
    build(rows());
    c.bind(controls());
    c.StyleGrid2->onMouseDown = [this](int x, int y, bool contextual) { return StyleGrid2_MouseDown(x, y, contextual); };
    EventHooks::onMouseDown(c.StaticText1, [this](int x, int y, bool) { return StaticText1_MouseDown(x, y); });
    connect(c.PictureButton23, &PictureButton::Action, this, &ActivityPage::PictureButton23_Action);
}

bool ActivityPage::StaticText1_MouseDown(int, int)
{
    // Any button: the raw reply screen, which has no way back but the toolbar.
    showScreen(Screen::RawReply);
    return false;
}

void ActivityPage::PictureButton23_Action()
{
    showScreen(Screen::Overview);
}

void ActivityPage::addLine(const QString &line)
{
    c.StyleGrid2->InsertRow(1, {line});
}

bool ActivityPage::StyleGrid2_MouseDown(int, int, bool contextual)
{
    if (!contextual || c.StyleGrid2->FirstSelectedRow() < 1)
        return false;
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("StyleGrid2Menu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addAction(Text::get(u"Module1.Copy_Line_To_Clipboard")), &QAction::triggered, this,
            &ActivityPage::copyLine);
    connect(menu->addAction(Text::get(u"Module1.Copy_Entire_Log_To_Clipb")), &QAction::triggered, this,
            &ActivityPage::copyLog);
    menu->popup(QCursor::pos());
    return false;
}

void ActivityPage::copyLine()
{
    if (const int row = c.StyleGrid2->FirstSelectedRow(); row >= 1)
        QGuiApplication::clipboard()->setText(c.StyleGrid2->CellText(1, row));
}

void ActivityPage::copyLog()
{
    // One snapshot on the GUI thread: lines that arrive meanwhile wait in the
    // event queue, so none is copied twice or left out.
    QString text;
    for (int row = 1; row <= c.StyleGrid2->Rows(); ++row)
        text += c.StyleGrid2->CellText(1, row) + QLatin1Char('\n');
    QGuiApplication::clipboard()->setText(text);
}
