#include "pages/contentlist.h"

#include "platform/widgets/stylegrid.h"
#include "text/catalogue.h"

#include <QElapsedTimer>
#include <QTimer>

ContentList::ContentList(StyleGrid *grid, QObject *parent) : QObject(parent), m_grid(grid) {}

quint64 ContentList::enqueue()
{
    m_ops.push_back({++m_nextOp, {}, {}});
    return m_nextOp;
}

void ContentList::arrived(quint64 id, std::function<void()> apply, std::function<void()> untold)
{
    for (Op &op : m_ops)
        if (op.id == id) {
            op.apply = std::move(apply);
            op.untold = std::move(untold);
            pump();
            return;
        }
}

void ContentList::pump()
{
    if (m_pumping)
        return;
    m_pumping = true;
    while (!m_filling && !m_stepping && !m_ops.empty() && m_ops.front().apply) {
        const std::function<void()> apply = std::move(m_ops.front().apply);
        m_ops.pop_front();
        apply();
    }
    m_pumping = false;
    if (!busy())
        emit settled();
}

void ContentList::tellFailure(const QString &login, const DbError &error, bool shown)
{
    tellFailure(login, error.message(), shown);
}

void ContentList::tellFailure(const QString &login, const QString &text, bool shown)
{
    UserMessages::showModal(this, shown ? text : login + QLatin1String(": ") + text);
}

bool ContentList::runOnGui(std::function<void(std::function<void()> done)> step)
{
    if (!tasks)
        return false;
    const quint64 id = enqueue();
    arrived(id, [this, step = std::move(step)] {
        m_stepping = true;
        step([this, done = std::make_shared<bool>(false)] {
            if (*done)
                return;
            *done = true;
            m_stepping = false;
            pump();
        });
    });
    return true;
}

void ContentList::load(std::function<DbResult<Rows>(Database &db)> read)
{
    AccountSession *on = current();
    const bool same = m_shownSet && on == m_shownAt && (!on || m_shownFor);
    // The old account's results that were back but waited behind a fill:
    // told once the switch is done, as those still to come are.
    std::vector<std::function<void()>> untold;
    if (!same) {
        // Another account (or none): nothing of the old one stays or comes.
        // Its operations go on on its own path; only their results are no
        // longer shown here.
        for (Op &op : m_ops)
            if (op.apply && op.untold)
                untold.push_back(std::move(op.untold));
        m_ops.clear();
        if (m_filling) {
            m_filling = false;
            ++m_fillToken;
        }
        m_shownAt = on;
        m_shownFor = on;
        m_shownSet = true;
        // The old rows go as an operation of their own (after a step of
        // the grid that goes on); from now on they can be neither selected
        // nor removed.
        if (m_grid) {
            m_grid->clearSelection();
            m_grid->setEnabled(false);
        }
        runOnGrid([this] { show({}); });
    }
    (void)run<Rows>([read = std::move(read)](Database &db) { return read(db); },
                    [this](Rows &rows) { show(std::move(rows)); }, {}, true);
    pump();
    for (const std::function<void()> &tell : untold)
        tell();
}

bool ContentList::add(std::function<DbResult<qint64>(Database &db)> insert, QStringList cells,
                      std::function<void()> added)
{
    // A failed add says that nothing was added, then the database's reason
    // (the text stays in its field for another try).
    return run<qint64>(
        [insert = std::move(insert)](Database &db) -> DbResult<qint64> {
            DbResult<qint64> rowid = insert(db);
            if (rowid)
                return rowid;
            const DbError &e = rowid.error();
            return DbError(e.kind(), e.code(), Text::get(u"App.kNot_added").arg(e.message()), e.sql());
        },
        [this, cells = std::move(cells)](qint64 &rowid) {
            append({cells, rowid, {}});
        },
        std::move(added));
}

bool ContentList::removeSelected(std::function<DbStatus(Database &db, qint64 rowid)> remove)
{
    const int row = m_grid ? m_grid->FirstSelectedRow() : 0;
    if (row < 1)
        return false;
    const qint64 rowid = m_grid->RowTag(row).toLongLong();
    return run<qint64>(
        [remove = std::move(remove), rowid](Database &db) -> DbResult<qint64> {
            if (DbStatus st = remove(db, rowid); !st)
                return st.error();
            return rowid;
        },
        [this, row](qint64 &rowid) { removeTagged(rowid, row); });
}

void ContentList::runOnGrid(std::function<void()> change)
{
    const quint64 id = enqueue();
    arrived(id, std::move(change));
}

void ContentList::append(Row row)
{
    if (!m_grid)
        return;
    Rows one;
    one.push_back(std::move(row));
    m_grid->AppendRows(std::move(one));
    emit rowsChanged();
}

bool ContentList::removeTagged(qint64 rowid, int hint)
{
    if (!m_grid)
        return false;
    int row = hint;
    if (m_grid->RowTag(row).toLongLong() != rowid || row < 1 || row > m_grid->Rows()) {
        row = 0;
        for (int r = 1; r <= m_grid->Rows() && !row; ++r)
            if (m_grid->RowTag(r).toLongLong() == rowid)
                row = r;
    }
    if (!row)
        return false;
    m_grid->RemoveRow(row);
    emit rowsChanged();
    return true;
}

void ContentList::clearRows()
{
    show({});
}

void ContentList::show(Rows rows)
{
    if (!m_grid)
        return;
    Rows old = m_grid->ReplaceRows(std::move(rows), kFillStep);
    ++m_fillToken;
    m_filling = m_grid->RowsHeldBack() > 0;
    m_grid->setEnabled(true);
    emit rowsChanged();
    release(std::move(old));
    if (m_filling)
        nextFillBatch();
}

void ContentList::collect(int column, std::function<void(QStringList texts)> then)
{
    auto texts = std::make_shared<QStringList>();
    texts->reserve(m_grid ? m_grid->Rows() : 0);
    collectBatch(column, std::move(texts), std::move(then));
}

void ContentList::collectBatch(int column, std::shared_ptr<QStringList> texts,
                               std::function<void(QStringList texts)> then)
{
    if (!m_grid)
        return then({});
    QElapsedTimer spent;
    spent.start();
    for (int row = int(texts->size()) + 1; row <= m_grid->Rows() && spent.elapsed() < kBatchMs;) {
        for (const int end = std::min(m_grid->Rows(), row + 255); row <= end; ++row)
            texts->append(m_grid->CellText(column, row));
    }
    if (texts->size() < m_grid->Rows()) {
        QTimer::singleShot(0, this, [this, column, texts, then = std::move(then)]() mutable {
            collectBatch(column, std::move(texts), std::move(then));
        });
        return;
    }
    then(std::move(*texts));
}

void ContentList::nextFillBatch()
{
    QTimer::singleShot(0, this, [this, token = m_fillToken] {
        if (token == m_fillToken)
            fillBatch();
    });
}

void ContentList::fillBatch()
{
    if (!m_filling || !m_grid)
        return;
    // Each insertion costs a pass over the grid's rows in its row heading,
    // so the batch ends when the next insertion, as long as the longest so
    // far, would overrun its time.
    QElapsedTimer spent;
    spent.start();
    qint64 longest = 0;
    for (qint64 at = 0; m_grid->ShowMoreRows(kFillStep) > 0; at = spent.nsecsElapsed()) {
        longest = std::max(longest, spent.nsecsElapsed() - at);
        if (spent.nsecsElapsed() + longest >= kBatchMs * qint64(1000000))
            break;
    }
    emit rowsChanged();
    if (m_grid->RowsHeldBack() > 0) {
        nextFillBatch();
        return;
    }
    m_filling = false;
    pump();
}

void ContentList::release(Rows rows)
{
    // A million rows take longer to free than a step of the GUI thread may
    // last (the strings, then the one large block of the rows): they are
    // freed on a thread of their own.
    if (rows.size() <= size_t(kFillStep) || !tasks)
        return;
    tasks->start(
        QString(), nullptr, [rows = std::move(rows)](Task &) mutable { Rows().swap(rows); }, [] {});
}
