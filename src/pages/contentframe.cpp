/*
 * Implements the message-list frame. Each list operation hands the ContentList a statement to run
 * on the shown account's ordered path, plus a GUI-thread step that puts its result into the grid.
 * Reads go through readAll, which turns every table row into a one-cell row. The frame creates its
 * ContentList with itself as parent. Signal connections made in the constructor keep the
 * composer's counter and the count label in step.
 */
#include "pages/contentframe.h"

#include "pages/contentlist.h"
#include "platform/database.h"
#include "platform/task.h"
#include "platform/transaction.h"
#include "platform/usermessages.h"
#include "platform/widgets/editmenu.h"
#include "platform/widgets/gridmenus.h"
#include "platform/widgets/stylegrid.h"
#include "platform/widgets/textfield.h"
#include "text/catalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSaveFile>

namespace {

// The table's rows for the grid. On the account's ordered queue the making
// of a large table's rows counts as the job's progress: a quit waits for it
// as for the statements before it.
DbResult<ContentList::Rows> readAll(const Content::TextTable &table, Database &db)
{
    // noteProgress is called once per row as rowsOf maps it, so a quit can see a large read
    // advancing. Each row becomes a one-cell list holding its text.
    return ContentList::rowsOf(table.all(db), [&db](const Content::TextRow &row) {
        db.noteProgress();
        return QStringList{row.text};
    });
}

} // namespace

ContentFrame::ContentFrame(Controls controls, Content::TextTable table, QObject *parent)
    : QObject(parent), c(controls), m_table(std::move(table)), m_list(new ContentList(c.grid, this)),
      m_openFile([](const QString &path) {
          // The default opener ignores the result of open, so a file that fails to open is
          // returned unopened; importFile then checks isOpen and reports errorString.
          auto file = std::make_unique<QFile>(path);
          (void)file->open(QIODevice::ReadOnly);
          return file;
      })
{
    GridMenus::fitColumnToWidth(c.grid);
    GridMenus::installCopyMenu(c.grid, [] { return QStringList{Text::get(u"Module1.Copy1")}; });
    // Each edit recomputes the counter from the whole composer text, so pasting or clearing
    // updates it as typing does.
    connect(c.composer, &QLineEdit::textChanged, this,
            [this](const QString &text) { c.counter->setText(Content::charactersLeft(text)); });
    EditMenu::attach(c.composer);
    // The count label follows every change of the grid's rows, and the list's settled signal is
    // forwarded as the frame's own.
    connect(m_list, &ContentList::rowsChanged, this, &ContentFrame::showCount);
    connect(m_list, &ContentList::settled, this, &ContentFrame::settled);
}

void ContentFrame::attach(TaskList *tasks, std::function<AccountSession *()> session)
{
    m_list->tasks = tasks;
    m_list->session = std::move(session);
}

bool ContentFrame::busy() const
{
    return m_list->busy();
}

void ContentFrame::showCount()
{
    // The label is optional, and the count is the grid's row count, not a query of the table.
    if (c.count)
        c.count->setText(QString::number(c.grid->Rows()));
}

void ContentFrame::load()
{
    // The lambda captures a copy of the table, so the read on the other thread does not use the
    // frame's member.
    m_list->load([table = m_table](Database &db) { return readAll(table, db); });
}

void ContentFrame::add()
{
    // Whitespace-only input trims to empty and nothing is queued; for example, "  hi " is stored
    // as "hi".
    const QString text = c.composer->text().trimmed();
    if (text.isEmpty())
        return;
    m_list->add([table = m_table, text](Database &db) { return table.add(db, text); }, {text},
                [this, text] {
                    // Emptied unless the user typed another text meanwhile.
                    if (c.composer->text().trimmed() == text)
                        c.composer->clear();
                });
}

void ContentFrame::remove()
{
    m_list->removeSelected([table = m_table](Database &db, qint64 rowid) { return table.remove(db, rowid); });
}

void ContentFrame::clear()
{
    m_list->run<bool>(
        [table = m_table](Database &db) -> DbResult<bool> {
            // A failed clear returns its error, so only a successful one reaches clearRows.
            if (DbStatus st = table.clear(db); !st)
                return st.error();
            return true;
        },
        [this](bool &) { m_list->clearRows(); });
}

void ContentFrame::importFile(const QString &path)
{
    struct Imported
    {
        Content::ImportCounts counts;
        ContentList::Rows rows;
    };
    m_list->run<Imported>(
        [table = m_table, path, open = m_openFile](Database &db) -> DbResult<Imported> {
            // The file is opened inside the statement, on the account's path, not on the GUI
            // thread.
            const std::unique_ptr<QIODevice> file = open(path);
            // A file that cannot be read fails the import as a failed
            // statement does: it is told whatever account is shown by then,
            // after its account's name when another one is.
            if (!file->isOpen())
                return DbError(DbError::Kind::CannotOpen, 0,
                               Text::get(u"App.kFile_not_read") + QLatin1Char(' ') +
                                   QDir::toNativeSeparators(path) + QLatin1String(": ") +
                                   file->errorString());
            // The whole import is one transaction; returning an error before commit leaves none of
            // the file's texts stored.
            Transaction txn(db);
            if (!txn.ok())
                return txn.status().error();
            const DbResult<Content::ImportCounts> counts =
                Content::importTexts(*file, table.adder(db), [] { return false; });
            if (!counts)
                return counts.error();
            if (DbStatus st = txn.commit(); !st)
                return st.error();
            Imported out;
            out.counts = *counts;
            // After the commit, the table is read again in the same job, so the grid gets the
            // whole table as the import left it.
            DbResult<ContentList::Rows> rows = readAll(table, db);
            if (!rows)
                return rows.error();
            out.rows = rows.take();
            return out;
        },
        [this](Imported &imported) {
            // The report is shown only when importReport returns text; an empty text shows
            // nothing.
            if (const QString told = Content::importReport(imported.counts); !told.isEmpty())
                UserMessages::showModal(this, told);
            m_list->show(std::move(imported.rows));
        },
        {}, false, Text::get(u"App.kClosing_import").arg(QFileInfo(path).fileName()),
        // A read that failed part-way stored the texts before it: told as a
        // failure with their count also once another account is shown.
        [](const Imported &imported) {
            return imported.counts.readFailed ? Content::importReport(imported.counts) : QString();
        });
}

void ContentFrame::exportFile(const QString &path)
{
    // The texts the grid shows once the operations asked for before ended.
    m_list->runOnGui([this, path](std::function<void()> done) {
        // The texts are collected from the grid inside runOnGui, after the operations asked for
        // before this one.
        m_list->collect(1, [this, path, done](QStringList texts) {
            // The file is written on tasks, not on the account's path. done is called after any
            // error has been shown, whether or not the write failed.
            m_list->tasks->start(
                QString(), this,
                [path, texts = std::move(texts)](Task &) {
                    // QSaveFile writes to a temporary file and replaces the target only on commit,
                    // so a failed write leaves an existing file as it was.
                    QSaveFile file(path);
                    if (!file.open(QIODevice::WriteOnly) || file.write(Content::exportText(texts)) < 0 ||
                        !file.commit())
                        return file.errorString();
                    return QString();
                },
                [this, done](const QString &error) {
                    if (!error.isEmpty())
                        UserMessages::showModal(this, error);
                    done();
                });
        });
    });
}

void ContentFrame::randomize(std::mt19937 &random)
{
    // Only a table with a shuffle operation is randomized; for any other, the call does nothing
    // and the page's generator is not advanced.
    if (!m_table.shuffle)
        return;
    // The task draws from a generator of its own, seeded from the page's.
    const std::mt19937::result_type seed = random();
    m_list->run<ContentList::Rows>(
        [table = m_table, seed](Database &db) -> DbResult<ContentList::Rows> {
            std::mt19937 own(seed);
            if (DbStatus st = table.shuffle(db, own); !st)
                return st.error();
            return readAll(table, db);
        },
        [this](ContentList::Rows &rows) { m_list->show(std::move(rows)); });
}

QStringList ContentFrame::texts() const
{
    QStringList out;
    // Grid rows and columns count from 1: row 1 is the top and column 1 is the only text column.
    // An empty grid gives an empty list.
    out.reserve(c.grid->Rows());
    for (int row = 1; row <= c.grid->Rows(); ++row)
        out << c.grid->CellText(1, row);
    return out;
}
