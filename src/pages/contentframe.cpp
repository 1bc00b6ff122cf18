#include "pages/contentframe.h"

#include "platform/database.h"
#include "platform/widgets/editmenu.h"
#include "platform/widgets/gridmenus.h"
#include "platform/widgets/stylegrid.h"
#include "platform/widgets/textfield.h"
#include "text/catalogue.h"

#include <QFile>
#include <QLabel>
#include <QSaveFile>

ContentFrame::ContentFrame(Controls controls, Content::TextTable table, QObject *parent)
    : QObject(parent), c(controls), m_table(std::move(table))
{
    GridMenus::fitColumnToWidth(c.grid);
    GridMenus::installCopyMenu(c.grid, [] { return QStringList{Text::get(u"Module1.Copy1")}; });
    connect(c.composer, &QLineEdit::textChanged, this,
            [this](const QString &text) { c.counter->setText(Content::charactersLeft(text)); });
    EditMenu::attach(c.composer);
}

bool ContentFrame::check(const DbStatus &status)
{
    if (status.ok())
        return true;
    if (tell)
        tell(status.error().message());
    return false;
}

void ContentFrame::showCount()
{
    if (c.count)
        c.count->setText(QString::number(c.grid->Rows()));
}

void ContentFrame::load()
{
    Database *db = database ? database() : nullptr;
    c.grid->SetLockDrawing(true);
    c.grid->DeleteAllRows();
    if (db) {
        const auto rows = m_table.all(*db);
        if (check(rows.status())) {
            for (const Content::TextRow &row : *rows)
                c.grid->SetRowTag(c.grid->AddRow({row.text}), row.rowid);
        }
    }
    c.grid->SetLockDrawing(false);
    showCount();
}

void ContentFrame::add()
{
    Database *db = database ? database() : nullptr;
    const QString text = c.composer->text().trimmed();
    if (!db || text.isEmpty())
        return;
    if (!check(m_table.add(*db, text)))
        return;
    c.composer->clear();
    load();
}

void ContentFrame::remove()
{
    Database *db = database ? database() : nullptr;
    const int row = c.grid->FirstSelectedRow();
    if (!db || row < 1)
        return;
    if (check(m_table.remove(*db, c.grid->RowTag(row).toLongLong())))
        load();
}

void ContentFrame::clear()
{
    Database *db = database ? database() : nullptr;
    if (db && check(m_table.clear(*db)))
        load();
}

void ContentFrame::importFile(const QString &path)
{
    Database *db = database ? database() : nullptr;
    if (!db)
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (tell)
            tell(file.errorString());
        return;
    }
    if (check(m_table.addAll(*db, Content::importLines(file.readAll()))))
        load();
}

void ContentFrame::exportFile(const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(Content::exportText(texts())) < 0 || !file.commit()) {
        if (tell)
            tell(file.errorString());
    }
}

void ContentFrame::randomize(std::mt19937 &random)
{
    Database *db = database ? database() : nullptr;
    if (db && m_table.shuffle && check(m_table.shuffle(*db, random)))
        load();
}

QStringList ContentFrame::texts() const
{
    QStringList out;
    for (int row = 1; row <= c.grid->Rows(); ++row)
        out << c.grid->CellText(1, row);
    return out;
}
