/*
 * Shows the activity log in a one-column grid whose row 1 is the newest line. addLine inserts a
 * line there, and addLines rebuilds the whole row list in one replacement. A contextual press with
 * a row selected pops up a menu that copies, when chosen, either that line or every line to the
 * clipboard.
 */
#include "pages/activity.h"

#include "pages/pagelist.h"
#include "platform/widgets/eventhooks.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/stylegrid.h"
#include "text/catalogue.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>

#include <iterator>

ActivityPage::ActivityPage(const PageSetup &setup) : Page(setup)
{
    build(rows());
    c.bind(controls());
    c.logGrid->onMouseDown = [this](int x, int y, bool contextual) { return showCopyMenu(x, y, contextual); };
    EventHooks::onMouseDown(c.titleLabel, [this](int x, int y, bool) { return showRawReply(x, y); });
    connect(c.doneButton, &PictureButton::Action, this, &ActivityPage::showOverview);
}

bool ActivityPage::showRawReply(int, int)
{
    // Any button: the raw reply screen, which has no way back but the toolbar.
    showScreen(Screen::RawReply);
    return false;
}

void ActivityPage::showOverview()
{
    showScreen(Screen::Overview);
}

void ActivityPage::addLine(const QString &line)
{
    c.logGrid->InsertRow(1, {line});
}

void ActivityPage::addLines(const QStringList &lines)
{
    StyleGrid::GridRows rows;
    rows.reserve(static_cast<size_t>(lines.size()) + static_cast<size_t>(c.logGrid->Rows()));
    // Walked backwards so the batch's last line lands on top: a, b, c gives rows c, b, a above the
    // lines already shown.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        rows.push_back({{*it}, {}, {}});
    // Empties the grid and takes its rows, which are then moved below the new ones.
    StyleGrid::GridRows shown = c.logGrid->ReplaceRows({});
    std::move(shown.begin(), shown.end(), std::back_inserter(rows));
    c.logGrid->ReplaceRows(std::move(rows));
}

bool ActivityPage::showCopyMenu(int, int, bool contextual)
{
    // Rows count from 1, so a result below 1 means no line is selected and no menu opens.
    if (!contextual || c.logGrid->FirstSelectedRow() < 1)
        return false;
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("copyMenu"));
    // The menu deletes itself once closed, so menus from repeated presses do not pile up under the
    // page.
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
    // Checked again because the selection can change while the menu is open.
    if (const int row = c.logGrid->FirstSelectedRow(); row >= 1)
        QGuiApplication::clipboard()->setText(c.logGrid->CellText(1, row));
}

void ActivityPage::copyLog()
{
    // One snapshot on the GUI thread: lines that arrive meanwhile wait in the
    // event queue, so none is copied twice or left out.
    QString text;
    // Each line ends with a newline, so the text ends with one; an empty log copies an empty text.
    for (int row = 1; row <= c.logGrid->Rows(); ++row)
        text += c.logGrid->CellText(1, row) + QLatin1Char('\n');
    QGuiApplication::clipboard()->setText(text);
}
