/*
 * Shows and edits the account's link history through the session. loadlist reads all rows,
 * removeLink deletes one by rowid, and the static remember adds one. Each of these passes a
 * function to session write and handles the answer in a callback. Every list row carries its
 * database rowid as row data, which removeLink reads back to know which record to delete.
 */
#include "windows/frmurlhistory.h"

#include "account/urlhistory.h"
#include "platform/usermessages.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/picturebutton.h"
#include "text/catalogue.h"
#include "worker/accountsession.h"

#include <QPointer>

frmurlhistory::frmurlhistory(AccountSession *session, QWidget *parent)
    : ToolWindow(parent, QStringLiteral("frmurlhistory"), Text::get(u"Module1.URL_History"), kDesignSize),
      m_session(session)
{
    build(rows());
    c.bind(controls());
    connect(c.linkList, &ListBox::doubleClicked, this, [this] { appendlink(); });
    connect(c.cancelButton, &PictureButton::Action, this, &frmurlhistory::close);
    connect(c.insertButton, &PictureButton::Action, this, &frmurlhistory::appendlink);
    connect(c.removeButton, &PictureButton::Action, this, &frmurlhistory::removeLink);
    loadlist();
}

void frmurlhistory::loadlist()
{
    // The headings are set at once, so a window with no session or an empty history still shows
    // both columns.
    c.linkList->deleteAllRows();
    c.linkList->setHeading(0, Text::get(u"Module1.Long_URL"));
    c.linkList->setHeading(1, Text::get(u"Module1.Short_URL"));
    if (!m_session)
        return;
    using Links = std::vector<UrlHistory::Link>;
    m_session->write<Links>([](Database &db) { return UrlHistory::all(db); }, this,
                            [this](DbResult<Links> links) {
                                if (!links) {
                                    UserMessages::show(this, links.error().message());
                                    return;
                                }
                                // The list is cleared again in the callback: if loadlist runs
                                // twice before the first read answers, each result replaces the
                                // list instead of adding to it.
                                c.linkList->deleteAllRows();
                                for (const UrlHistory::Link &link : *links) {
                                    c.linkList->addRow({link.longurl, link.shorturl});
                                    // The new row is the last one, at rowCount() - 1; its rowid is
                                    // kept for removeLink.
                                    c.linkList->setRowData(c.linkList->rowCount() - 1, link.rowid);
                                }
                            });
}

void frmurlhistory::remember(AccountSession &session, QWidget *parent, const QString &longurl,
                             const QString &shorturl)
{
    // The QPointer becomes null if the parent is destroyed before the write answers, so the
    // callback never holds a dangling widget pointer.
    const QPointer<QWidget> over(parent);
    session.write(
        [longurl, shorturl](Database &db) { return UrlHistory::add(db, longurl, shorturl); }, parent,
        [over](const DbStatus &stored) {
            if (!stored)
                UserMessages::show(over, Text::get(u"Windows.History_not_stored") + stored.error().message());
        });
}

void frmurlhistory::appendlink()
{
    const int row = c.linkList->listIndex();
    if (row < 0)
        return;
    // Column 1 holds the short link, which is the one inserted.
    target.append(c.linkList->cell(row, 1));
    close();
}

void frmurlhistory::removeLink()
{
    const int row = c.linkList->listIndex();
    if (row < 0 || !m_session)
        return;
    // The rowid is captured now, because the selection and the row's position may change before
    // the delete answers.
    const qint64 rowid = c.linkList->rowData(row).toLongLong();
    m_session->write([rowid](Database &db) { return UrlHistory::remove(db, rowid); }, this,
                     [this, rowid](const DbStatus &removed) {
                         if (!removed) {
                             UserMessages::show(this, removed.error().message());
                             return;
                         }
                         // The row is looked for again: the list may have moved meanwhile.
                         for (int r = 0; r < c.linkList->rowCount(); ++r)
                             if (c.linkList->rowData(r).toLongLong() == rowid) {
                                 c.linkList->removeRow(r);
                                 break;
                             }
                     });
}
