#pragma once
// The grid of a content list (the tweet queue, the thank-you and direct
// message texts, the RSS feeds, the re-tweet users) and the operations on its
// table, none of which runs its statements on the GUI thread:
// - each operation runs on a task, on the shown account's page connection,
//   and hands its result to the GUI thread, which changes only the rows it
//   concerns (an added row is appended, a removed row is taken out);
// - operations run one at a time, in the order they were asked for, so the
//   grid and the table change in the same order (two quick Adds keep their
//   order, a Remove waits for the load before it);
// - a load hands every row over at once and the grid takes them in batches
//   between the events of the GUI thread, none longer than a few
//   milliseconds (the old rows go the same way first); the operations asked
//   for meanwhile wait for its end;
// - an operation's result is shown only while the grid still shows the
//   account it ran for (after a switch the old account's rows never appear).
//
// Thread: GUI thread only (the work runs on its task's thread).
#include "account/dbresult.h"
#include "account/pageconnection.h"
#include "pages/peopleaccess.h"
#include "platform/task.h"
#include "platform/usermessages.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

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
    // table row, which the grid keeps as the row's tag.
    struct Row
    {
        QStringList cells;
        qint64 rowid = 0;
    };
    using Rows = std::vector<Row>;

    // The longest a batch of a fill may keep the GUI thread, in milliseconds.
    static constexpr int kBatchMs = 6;

    ContentList(StyleGrid *grid, QObject *parent);

    // The shown account's page connection (null: no account shown, or not
    // open yet: operations do nothing) and the tasks that run the work (null:
    // operations do nothing).
    std::function<std::shared_ptr<PageConnection>()> connection;
    TaskList *tasks = nullptr;

    // Runs `work` on the page connection after the operations asked for
    // before, then `then` with its result on the GUI thread (a failure is
    // told instead, and the grid stays as it is). `then` may change the grid
    // through append(), removeTagged(), clearRows() and show(). False when
    // nothing runs (no account shown).
    template <typename T>
    bool run(std::function<DbResult<T>(Database &db, Task &task)> work, std::function<void(T &value)> then);

    // Empties the grid at once (a switch to another account shows none of
    // the old rows), drops the operations of another account still waiting,
    // and shows the rows `read` returns.
    void load(std::function<DbResult<Rows>(Database &db)> read);
    // A module's rows as the grid's: the cells `cellsOf` makes of each, with
    // its rowid; the read's error when it failed.
    template <typename R, typename CellsOf>
    static DbResult<Rows> rowsOf(const DbResult<std::vector<R>> &read, CellsOf cellsOf);

    // Stores a row with `insert` (the new row's rowid) and appends it with
    // `cells`, then calls `added` (may be empty). False when nothing runs.
    bool add(std::function<DbResult<qint64>(Database &db)> insert, QStringList cells,
             std::function<void()> added = {});
    // Deletes the table row of the grid's first selected row with `remove`
    // and takes that one row out. False when no row is selected or nothing
    // runs.
    bool removeSelected(std::function<DbStatus(Database &db, qint64 rowid)> remove);

    // Runs `step` on the GUI thread after the operations asked for before;
    // the operation ends when `step` calls the function it is given (once).
    // False when nothing runs (no tasks).
    bool runOnGui(std::function<void(std::function<void()> done)> step);

    // For `then`: the grid's own changes.
    void append(const Row &row);
    // Removes the row tagged `rowid`, looked for at `hint` first; false when
    // no row has that tag.
    bool removeTagged(qint64 rowid, int hint);
    // Replaces the rows with `rows`, in batches: the old rows go, then the
    // new ones come, and the operation ends once the last batch is in. The
    // grid takes no clicks until the old rows are gone.
    void show(Rows rows);
    // Takes every row out, in batches as show() does.
    void clearRows();
    // For runOnGui(): the texts of `column`, top to bottom, read in batches
    // and handed to `then`.
    void collect(int column, std::function<void(QStringList texts)> then);

    // True while an operation waits or runs, or a fill goes on.
    bool busy() const { return m_running || !m_waiting.empty(); }

signals:
    // Rows were added or taken out (the page's count follows).
    void rowsChanged();
    // No operation waits or runs any more; the grid shows the last result.
    void settled();

private:
    struct Waiting
    {
        std::shared_ptr<PageConnection> connection;
        std::function<void()> start;
    };
    void enqueue(std::shared_ptr<PageConnection> connection, std::function<void()> start);
    // A change of the grid alone, in turn with the operations.
    void runOnGrid(std::function<void()> change);
    void next();
    // The operation `op` ended (its grid change is made); nothing when it
    // ended before (a fill that was done at once ends it from inside).
    void finish(quint64 op);
    void fillBatch();
    void collectBatch(int column, std::shared_ptr<QStringList> texts,
                      std::function<void(QStringList texts)> then);
    std::shared_ptr<PageConnection> current() const { return connection ? connection() : nullptr; }

    QPointer<StyleGrid> m_grid;
    std::deque<Waiting> m_waiting;
    std::shared_ptr<PageConnection> m_runningFor; // the running operation's account
    std::shared_ptr<PageConnection> m_shownFor;   // the account whose rows the grid shows
    bool m_running = false;
    quint64 m_op = 0;        // the running operation (counts up as each starts)
    quint64 m_fillOp = 0;    // the operation whose fill goes on
    bool m_filling = false;  // the running operation's fill goes on
    Rows m_fill;             // the rows of the fill
    size_t m_filled = 0;     // how many of m_fill are in the grid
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
        out.push_back({cellsOf(row), row.rowid});
    return out;
}

template <typename T>
bool ContentList::run(std::function<DbResult<T>(Database &db, Task &task)> work,
                      std::function<void(T &value)> then)
{
    std::shared_ptr<PageConnection> on = current();
    if (!on || !tasks)
        return false;
    enqueue(on, [this, on, work = std::move(work), then = std::move(then)] {
        const quint64 op = m_op;
        PeopleAccess::onConnection<T>(*tasks, QString(), this, on, work,
                                      [this, on, then, op](DbResult<T> result) {
                                          if (current() == on) {
                                              if (!result) {
                                                  UserMessages::showModal(this, result.error().message());
                                              } else {
                                                  T value = result.take();
                                                  then(value);
                                              }
                                          }
                                          finish(op);
                                      });
    });
    return true;
}
