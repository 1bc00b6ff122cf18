#pragma once
#include "platform/database.h"
#include "platform/sqlstatement.h"

#include <QStringList>

#include <optional>
#include <utility>

// The outcome of a read in the account query modules: the value the query
// gave, or the error that kept it from running. A read that may find no row
// returns DbResult<std::optional<Row>>, so "no row" and "failed" stay apart.
//
//     const DbResult<std::optional<QueuedTweet>> next = TweetQueue::next(db, random);
//     if (!next) return report(next.error());
//     if (!*next) return nothingQueued();
//
// Thread: any; a value.
template <typename T> class [[nodiscard]] DbResult final
{
public:
    DbResult(T value) : m_value(std::move(value)) {}
    DbResult(DbError error) : m_error(std::move(error)) {}

    bool ok() const { return !m_error.isError(); }
    explicit operator bool() const { return ok(); }
    const DbError &error() const { return m_error; }
    DbStatus status() const { return m_error; }

    // The value; only meaningful when ok().
    const T &value() const { return m_value; }
    const T &operator*() const { return m_value; }
    const T *operator->() const { return &m_value; }
    // Moves the value out (a large one handed on without a copy).
    T take() { return std::move(m_value); }
    // The value, or the error thrown (for callers that report through a catch).
    const T &valueOrThrow() const
    {
        status().orThrow();
        return m_value;
    }

private:
    T m_value{};
    DbError m_error;
};

// The first column of every row of `st` as text, in the order read: the
// error of the statement when it failed.
inline DbResult<QStringList> firstColumnOf(SqlStatement st)
{
    QStringList out;
    while (st.next())
        out.append(st.text(0));
    if (st.failed())
        return st.error();
    return out;
}

// The first column of the first row of `st` as an integer count: the error
// of the statement when it failed. For the count queries of the modules.
inline DbResult<qint64> countOf(SqlStatement st)
{
    if (st.next())
        return st.integer(0);
    if (st.failed())
        return st.error();
    return qint64(0);
}

// The rowid of the row that `insert`, just run on `db`, added: the insert's
// error when it failed.
inline DbResult<qint64> insertedRow(const Database &db, const DbStatus &insert)
{
    if (!insert)
        return insert.error();
    return db.lastInsertRowId();
}

// Runs the prepared `st` again with `params`, to its end: a statement that
// writes many rows (an import's insert) is prepared once and bound again for
// each row. A statement that failed to prepare gives that error every time.
inline DbStatus execAgain(SqlStatement &st, const SqlParams &params)
{
    (void)st.reset();
    if (DbStatus bound = st.bindAll(params); !bound)
        return bound;
    return st.exec();
}
