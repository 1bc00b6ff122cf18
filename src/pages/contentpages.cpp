/*
 * Shared helpers of the content pages: file dialogs that hand a chosen path to a ContentFrame,
 * grid headers and widths with a copy menu for each column, and the side-panel marking that
 * follows a saved automation switch. automationNodes() pairs each switchable work page with its
 * setting key. switched() joins markNode() with an Idle status line for the account.
 */
#include "pages/contentpages.h"

#include "pages/contentaccess.h"
#include "pages/contentframe.h"
#include "pages/navigation.h"
#include "pages/page.h"
#include "platform/widgets/gridmenus.h"
#include "platform/widgets/stylegrid.h"
#include "text/catalogue.h"

#include <QFileDialog>

namespace ContentPages {
namespace {

QString textFilter()
{
    return QFileDialog::tr("Text files (*.txt);;All files (*)");
}

} // namespace

// A cancelled dialog returns an empty path, so the frame is left as it was.
void importInto(QWidget *parent, ContentFrame &frame)
{
    const QString path = QFileDialog::getOpenFileName(parent, QString(), QString(), textFilter());
    if (!path.isEmpty())
        frame.importFile(path);
}

void exportFrom(QWidget *parent, ContentFrame &frame)
{
    const QString path = QFileDialog::getSaveFileName(parent, QString(), QString(), textFilter());
    if (!path.isEmpty())
        frame.exportFile(path);
}

void setUpColumns(StyleGrid *grid, std::span<const GridColumn> columns)
{
    // Headers and widths start at grid column 1: the first entry of `columns` lands in column 1,
    // and column 0 is not touched here.
    int column = 1;
    for (const GridColumn &col : columns) {
        grid->SetHeaderText(column, Text::get(QString::fromLatin1(col.key)));
        grid->SetColumnWidth(column, col.width);
        ++column;
    }
    // The lambda keeps the span, not a copy of the columns, so their storage must outlive the
    // grid's copy menu.
    GridMenus::installCopyMenu(grid, [columns] {
        QStringList items;
        for (const GridColumn &col : columns)
            items << Text::get(u"Module1.Copy1") + Text::get(QString::fromLatin1(col.key));
        return items;
    });
}

void switched(const PageContext &context, AccountSession *session, int page, bool on)
{
    markNode(context, page, on);
    ContentAccess::showStatus(context.tasks, session, QStringLiteral("Idle"));
}

std::span<const AutomationNode> automationNodes()
{
    static constexpr AutomationNode nodes[] = {
        {Nav::ThankYou, "autothanks"},
        {Nav::TweetQueue, "autotweet"},
        {Nav::RssFeeds, "autorss"},
        {Nav::ReTweets, "autoretweet"},
    };
    return nodes;
}

void markNode(const PageContext &context, int page, bool on)
{
    if (!context.changeicon)
        return;
    for (const Nav::Node &node : Nav::nodes()) {
        if (node.page != page)
            continue;
        int index = 0;
        for (const Nav::Node *sibling : Nav::nodesOf(node.category)) {
            if (sibling == &node)
                context.changeicon(node.category, index, on ? QStringLiteral("on") : QStringLiteral("off"));
            ++index;
        }
    }
}

} // namespace ContentPages
