#include "windows/frmurlhistory.h"

#include "account/urlhistory.h"
#include "platform/widgets/layouttable.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/picturebutton.h"
#include "text/catalogue.h"
#include "windows/windowmessages.h"

namespace {
constexpr int kRowidRole = Qt::UserRole + 1;
}

void frmurlhistory::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND(ListBox1);
    BIND(PictureButton1);
    BIND(PictureButton2);
    BIND(PictureButton3);
}

frmurlhistory::frmurlhistory(Database &db, QWidget *parent)
    : ToolWindow(parent, QStringLiteral("frmurlhistory"), Text::get(u"Module1.URL_History"), kDesignSize),
      m_db(db)
{
    build(rows());
    c.bind(controls());
    connect(c.ListBox1, &QTreeWidget::itemDoubleClicked, this, [this] { appendlink(); });
    connect(c.PictureButton1, &PictureButton::Action, this, &frmurlhistory::PictureButton1_Action);
    connect(c.PictureButton2, &PictureButton::Action, this, &frmurlhistory::PictureButton2_Action);
    connect(c.PictureButton3, &PictureButton::Action, this, &frmurlhistory::PictureButton3_Action);
    loadlist();
}

void frmurlhistory::loadlist()
{
    c.ListBox1->deleteAllRows();
    c.ListBox1->setHeading(0, Text::get(u"Module1.Long_URL"));
    c.ListBox1->setHeading(1, Text::get(u"Module1.Short_URL"));
    const DbResult<std::vector<UrlHistory::Link>> links = UrlHistory::all(m_db);
    if (!links) {
        WindowMessages::show(this, links.error().message());
        return;
    }
    for (const UrlHistory::Link &link : *links) {
        c.ListBox1->addRow({link.longurl, link.shorturl});
        c.ListBox1->topLevelItem(c.ListBox1->rowCount() - 1)->setData(0, kRowidRole, link.rowid);
    }
}

void frmurlhistory::appendlink()
{
    const int row = c.ListBox1->listIndex();
    if (row < 0)
        return;
    target.append(c.ListBox1->cell(row, 1));
    close();
}

void frmurlhistory::PictureButton1_Action()
{
    close();
}

void frmurlhistory::PictureButton2_Action()
{
    appendlink();
}

void frmurlhistory::PictureButton3_Action()
{
    const int row = c.ListBox1->listIndex();
    if (row < 0)
        return;
    const qint64 rowid = c.ListBox1->topLevelItem(row)->data(0, kRowidRole).toLongLong();
    if (const DbStatus removed = UrlHistory::remove(m_db, rowid); !removed) {
        WindowMessages::show(this, removed.error().message());
        return;
    }
    c.ListBox1->removeRow(row);
}
