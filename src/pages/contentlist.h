#pragma once
// The grid of a content list (the tweet queue, the thank-you and direct
// message texts, the RSS feeds, the re-tweet users) and the operations on its
// table, none of which runs its statements on the GUI thread:
// - each operation is queued at once, at the click, on the shown account's
//   ordered path (AccountSession::write), behind every write of the account
//   asked for before; it is stored there even when the user shows another
//   account, removes one or quits meanwhile;
// - its result comes back to the GUI thread, which changes only the rows it
//   concerns (an added row is appended, a removed row is taken out), in the
//   order the operations were asked for (a Remove waits for the load before
//   it);
// - a load hands every row over at once and the grid takes them in one
//   reset of its model, showing them a batch at a time between the events of
//   the GUI thread (each batch one insertion, none longer than a few
//   milliseconds); the results that arrive meanwhile wait for its end; the
//   old rows the grid gives back are freed off the GUI thread when they are
//   many;
// - a result is shown only while the grid still shows the account it ran
//   for (after a switch the old account's rows never appear); a failed
//   write is told all the same, with its account's name when that is no
//   longer shown.
//
// Thread: GUI thread only (the work runs on the account's queue).
#include "account/dbresult.h"
#include "platform/task.h"
#include "platform/usermessages.h"
#include "platform/widgets/stylegridmodel.h"
#include "worker/accountsession.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class StyleGrid;

class ContentList final : public QObject
{
    Q_OBJECT
public:
    // One row of the grid (cells from column 1 on) with the rowid of its
    // table row as the row's tag; the grid takes the rows as they are.
    using Row = StyleGridModel::Row;
    using Rows = StyleGridModel::Rows;

    // The longest a batch of a fill or of reading the grid's texts may keep
    // the GUI thread, in milliseconds.
    static constexpr int kBatchMs = 6;
    // The rows a fill shows with one insertion.
    static constexpr int kFillStep = 16384;

    ContentList(StyleGrid *grid, QObject *parent);

    // The shown account's session (null: none shown: operations do nothing)
    // and the tasks for the work that is not the account's (an export's
    // file; null: runOnGui() does nothing).
    std::function<AccountSession *()> session;
    TaskList *tasks = nullptr;

    // Queues `work` on the shown account's ordered path, then runs `then`
    // with its result on the GUI thread while the grid still shows that
    // account (a failure is told instead, and the grid stays as it is), and
    // `stored` (may be empty) on success whatever is shown. `then` may change
    // the grid through append(), removeTagged(), clearRows() and show().
    // False when nothing runs (no account shown, or it could not be opened).
    // A `read` whose account could not be opened is not told again (the
    // account's failed opening is). `what` names a long job for the closing
    // window. `failedPartWay` (may be empty) gives the failure a success
    // carries (an import whose file stopped being readable after some of it
    // was stored), empty when none: a result that is not shown tells it as a
    // failure, after its account's name; `then` tells it of a shown one.
    template <typename T>
    bool run(std::function<DbResult<T>(Database &db)> work, std::function<void(T &value)> then,
             std::function<void()> stored = {}, bool read = false, QString what = QString(),
             std::function<QString(const T &value)> failedPartWay = {});

    // Empties the grid at once when it showed another account (a switch to
    // another account shows none of the old rows; what the old account's
    // operations deliver from now on is not shown), and shows the rows
    // `read` returns.
    void load(std::function<DbResult<Rows>(Database &db)> read);
    // A module's rows as the grid's: the cells `cellsOf` makes of each, with
    // its rowid; the read's error when it failed.
    template <typename R, typename CellsOf>
    static DbResult<Rows> rowsOf(const DbResult<std::vector<R>> &read, CellsOf cellsOf);

    // Stores a row with `insert` (the new row's rowid) and appends it with
    // `cells`; `added` (may be empty) follows once it is stored, also when
    // another account is shown by then. A failure is told as "not added"
    // with the database's message. False when nothing runs.
    bool add(std::function<DbResult<qint64>(Database &db)> insert, QStringList cells,
             std::function<void()> added = {});
    // Deletes the table row of the grid's first selected row with `remove`
    // and takes that one row out. False when no row is selected or nothing
    // runs.
    bool removeSelected(std::function<DbStatus(Database &db, qint64 rowid)> remove);

    // Runs `step` on the GUI thread once the results of the operations asked
    // for before are shown; the operation ends when `step` calls the function
    // it is given (once). False when nothing runs (no tasks).
    bool runOnGui(std::function<void(std::function<void()> done)> step);

    // For `then`: the grid's own changes.
    void append(Row row);
    // Removes the row tagged `rowid`, looked for at `hint` first; false when
    // no row has that tag.
    bool removeTagged(qint64 rowid, int hint);
    // Replaces the rows with `rows` in one reset (the selection goes), then
    // shows them in batches; the operation ends once the last batch shows.
    void show(Rows rows);
    // Takes every row out, as show() does.
    void clearRows();
    // For runOnGui(): the texts of `column`, top to bottom, read in batches
    // and handed to `then`.
    void collect(int column, std::function<void(QStringList texts)> then);

    // True while an operation waits or its result is being shown.
    bool busy() const { return !m_ops.empty() || m_filling || m_stepping; }

signals:
    // Rows were added or taken out (the page's count follows).
    void rowsChanged();
    // No operation waits or runs any more; the grid shows the last result.
    void settled();

private:
    // An operation of the shown account, in the order asked; `apply` is set
    // once its result is back (it shows it), with `untold` (may be empty):
    // what the result tells if a switch drops it before it showed.
    struct Op
    {
        quint64 id = 0;
        std::function<void()> apply;
        std::function<void()> untold;
    };
    // Appends an operation; its id.
    quint64 enqueue();
    // The result of operation `id` is back; nothing when it was dropped.
    void arrived(quint64 id, std::function<void()> apply, std::function<void()> untold = {});
    // Shows the results that are back, in order, until one is missing or a
    // fill or a GUI step goes on.
    void pump();
    // Tells a failure: the database's message, after the account's name when
    // another account is shown now.
    void tellFailure(const QString &login, const DbError &error, bool shown);
    void tellFailure(const QString &login, const QString &text, bool shown);
    // A change of the grid alone, in turn with the operations.
    void runOnGrid(std::function<void()> change);
    void nextFillBatch();
    void fillBatch();
    // Frees the rows the grid gave back.
    void release(Rows rows);
    void collectBatch(int column, std::shared_ptr<QStringList> texts,
                      std::function<void(QStringList texts)> then);
    AccountSession *current() const { return session ? session() : nullptr; }

    QPointer<StyleGrid> m_grid;
    std::deque<Op> m_ops; // the shown account's, in order
    quint64 m_nextOp = 0; // the last operation's id
    // The account whose rows the grid shows: the pointer, and a guard that
    // tells a session that is gone from a new one made at its address.
    AccountSession *m_shownAt = nullptr;
    QPointer<AccountSession> m_shownFor;
    bool m_shownSet = false; // a load ran (the two mean something)
    bool m_pumping = false;  // pump() runs
    bool m_stepping = false; // a runOnGui() step goes on
    bool m_filling = false;  // a fill goes on
    quint64 m_fillToken = 0; // the fill that the next batch belongs to
};

template <typename R, typename CellsOf>
DbResult<ContentList::Rows> ContentList::rowsOf(const DbResult<std::vector<R>> &read, CellsOf cellsOf)
{
    if (!read)
        return read.error();
    Rows out;
    out.reserve(read->size());
    for (const R &row : *read)
        out.push_back({cellsOf(row), row.rowid, {}});
    return out;
}

template <typename T>
bool ContentList::run(std::function<DbResult<T>(Database &db)> work, std::function<void(T &value)> then,
                      std::function<void()> stored, bool read, QString what,
                      std::function<QString(const T &value)> failedPartWay)
{
    AccountSession *on = current();
    if (!on)
        return false;
    const quint64 id = enqueue();
    const bool queued = on->template write<T>(
        std::move(work), this,
        [this, id, read, login = on->login(), then = std::move(then), stored = std::move(stored),
         failedPartWay = std::move(failedPartWay)](DbResult<T> result) {
            if (result && stored)
                stored();
            if (!result && read && result.error().kind() == DbError::Kind::CannotOpen)
                result = DbResult<T>(T());
            const bool shown =
                std::any_of(m_ops.begin(), m_ops.end(), [id](const Op &op) { return op.id == id; });
            auto box = std::make_shared<DbResult<T>>(std::move(result));
            // A result that is not shown tells its failure all the same,
            // after its account's name.
            auto untold = [this, box, login, read, failedPartWay] {
                if (!*box && !read)
                    tellFailure(login, box->error(), false);
                else if (const QString failed = *box && failedPartWay ? failedPartWay(**box) : QString();
                         !failed.isEmpty())
                    tellFailure(login, failed, false);
            };
            if (!shown)
                return untold();
            arrived(
                id,
                [this, box, login, then] {
                    if (!*box) {
                        tellFailure(login, box->error(), true);
                        return;
                    }
                    T value = box->take();
                    then(value);
                },
                std::move(untold));
        },
        std::move(what));
    if (!queued) {
        std::erase_if(m_ops, [id](const Op &op) { return op.id == id; });
        pump();
        return false;
    }
    return true;
}
