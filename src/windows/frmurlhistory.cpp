#include "windows/frmurlhistory.h"

#include "account/urlhistory.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/picturebutton.h"
#include "text/catalogue.h"
#include "platform/usermessages.h"

namespace {
constexpr int kRowidRole = Qt::UserRole + 1;
}

frmurlhistory::frmurlhistory(Database &db, QWidget *parent)
    : ToolWindow(parent, QStringLiteral("frmurlhistory"), Text::get(u"Module1.URL_History"), kDesignSize),
      m_db(db)
{
    build(rows());
    c.bind(controls());
    connect(c.linkList, &QTreeWidget::itemDoubleClicked, this, [this] { appendlink(); });
    connect(c.cancelButton, &PictureButton::Action, this, &frmurlhistory::close);
    connect(c.insertButton, &PictureButton::Action, this, &frmurlhistory::appendlink);
    connect(c.removeButton, &PictureButton::Action, this, &frmurlhistory::removeLink);
    loadlist();
}

void frmurlhistory::loadlist()
{
    c.linkList->deleteAllRows();
    c.linkList->setHeading(0, Text::get(u"Module1.Long_URL"));
    c.linkList->setHeading(1, Text::get(u"Module1.Short_URL"));
    const DbResult<std::vector<UrlHistory::Link>> links = UrlHistory::all(m_db);
    if (!links) {
        UserMessages::show(this, links.error().message());
        return;
    }
    for (const UrlHistory::Link &link : *links) {
        c.linkList->addRow({link.longurl, link.shorturl});
        c.linkList->topLevelItem(c.linkList->rowCount() - 1)->setData(0, kRowidRole, link.rowid);
    }
}

void frmurlhistory::appendlink()
{
    const int row = c.linkList->listIndex();
    if (row < 0)
        return;
    target.append(c.linkList->cell(row, 1));
    close();
}

void frmurlhistory::removeLink()
{
    const int row = c.linkList->listIndex();
    if (row < 0)
        return;
    const qint64 rowid = c.linkList->topLevelItem(row)->data(0, kRowidRole).toLongLong();
    if (const DbStatus removed = UrlHistory::remove(m_db, rowid); !removed) {
        UserMessages::show(this, removed.error().message());
        return;
    }
    c.linkList->removeRow(row);
}
