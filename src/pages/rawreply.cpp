/*
 * Builds the raw reply page, gives its text area an edit menu, and shows reply bodies decoded as
 * UTF-8.
 */
#include "pages/rawreply.h"

#include "platform/widgets/editmenu.h"

#include <QPlainTextEdit>

RawReplyPage::RawReplyPage(const PageSetup &setup) : Page(setup)
{
    build(rows());
    c.bind(controls());
    EditMenu::attach(c.replyArea);
}

void RawReplyPage::showReply(const QByteArray &body)
{
    c.replyArea->setPlainText(QString::fromUtf8(body));
}
