#include "pages/rawreply.h"

#include "platform/widgets/editmenu.h"
#include "platform/widgets/layouttable.h"

#include <QPlainTextEdit>

void RawReplyPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND(TextArea1);
}

RawReplyPage::RawReplyPage(const PageSetup &setup) : Page(setup)
{
    build(rows());
    c.bind(controls());
    EditMenu::attach(c.TextArea1);
}

void RawReplyPage::showReply(const QByteArray &body)
{
    c.TextArea1->setPlainText(QString::fromUtf8(body));
}
