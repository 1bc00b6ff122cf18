#include "pages/contentlist.h"

#include "platform/widgets/stylegrid.h"
#include "text/catalogue.h"

#include <QElapsedTimer>
#include <QTimer>

ContentList::ContentList(StyleGrid *grid, QObject *parent) : QObject(parent), m_grid(grid) {}

quint64 ContentList::enqueue()
{
    m_ops.push_back({++m_nextOp, {}});
    return m_nextOp;
}

void ContentList::arrived(quint64 id, std::function<void()> apply)
{
    for (Op &op : m_ops)
        if (op.id == id) {
            op.apply = std::move(apply);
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
    UserMessages::showModal(this, shown ? error.message() : login + QLatin1String(": ") + error.message());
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
    if (!same) {
        // Another account (or none): nothing of the old one stays or comes.
        // Its operations go on on its own path; only their results are no
        // longer shown here.
        m_ops.clear();
        if (m_filling) {
            m_filling = false;
            ++m_fillToken;
            m_fill.clear();
        }
        m_shownAt = on;
        m_shownFor = on;
        m_shownSet = true;
        // The old rows go in batches, as an operation of their own; from
        // now on they can be neither selected nor removed.
        if (m_grid) {
            m_grid->clearSelection();
            m_grid->setEnabled(false);
        }
        runOnGrid([this] { show({}); });
    }
    (void)run<Rows>([read = std::move(read)](Database &db) { return read(db); },
                    [this](Rows &rows) { show(std::move(rows)); }, {}, true);
    pump();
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
            append({cells, rowid});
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

void ContentList::append(const Row &row)
{
    if (!m_grid)
        return;
    m_grid->SetRowTag(m_grid->AddRow(row.cells), row.rowid);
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
    m_fill = std::move(rows);
    m_filled = 0;
    m_filling = true;
    ++m_fillToken;
    m_grid->clearSelection();
    m_grid->setEnabled(false);
    fillBatch();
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

void ContentList::fillBatch()
{
    if (!m_filling || !m_grid)
        return;
    QElapsedTimer spent;
    spent.start();
    m_grid->SetLockDrawing(true);
    // The old rows go first, from the end (a grid's rows go fastest so), a
    // few thousand at a time; then the new rows come, a few at a time, until
    // the batch's time is up. Drawing stays suspended until the old rows are
    // gone, so the grid never shows them half removed.
    constexpr int kRemoveStep = 2048;
    constexpr size_t kAddStep = 64;
    while (m_grid->Rows() > int(m_filled) && spent.elapsed() < kBatchMs)
        m_grid->SetRows(std::max(int(m_filled), m_grid->Rows() - kRemoveStep));
    const bool oldRowsGone = m_grid->Rows() == int(m_filled);
    while (oldRowsGone && m_filled < m_fill.size() && spent.elapsed() < kBatchMs) {
        const size_t end = std::min(m_fill.size(), m_filled + kAddStep);
        for (; m_filled < end; ++m_filled) {
            Row &row = m_fill[m_filled];
            m_grid->SetRowTag(m_grid->AddRow(row.cells), row.rowid);
            // Let go here, so the end of the fill has no 100,000 rows to free.
            row.cells = QStringList();
        }
    }
    if (oldRowsGone) {
        m_grid->setEnabled(true);
        m_grid->SetLockDrawing(false);
        emit rowsChanged();
    }
    if (!oldRowsGone || m_filled < m_fill.size()) {
        QTimer::singleShot(0, this, [this, token = m_fillToken] {
            if (token == m_fillToken)
                fillBatch();
        });
        return;
    }
    m_fill = Rows();
    m_filling = false;
    pump();
}
