#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <concepts>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <variant>
#include <vector>

struct sqlite3_stmt;

// Building blocks of the database layer: the error type, the status that
// fallible calls return, the value type for bound parameters and result
// columns, and the prepared statement.
//
// Errors: every fallible call returns a DbStatus (or, for stepping, a bool with
// the error kept on the statement). A DbStatus tests false when the call
// failed and carries the DbError with the database's own message;
// `status.orThrow()` throws that DbError instead, for code that prefers
// exceptions. Nothing in this layer throws unless orThrow() is called.

// One failure of the database layer; a value (kind None means "no error") and
// the exception type that DbStatus::orThrow() throws.
class DbError : public std::runtime_error
{
public:
    enum class Kind {
        None,       // no error
        NotOpen,    // the connection is closed or was never opened
        CannotOpen, // the file could not be opened or created
        WrongKey,   // the file opened, but the key does not decrypt it (or it is no database)
        Sql,        // a statement failed to prepare, bind or run
        Usage,      // the caller asked for something impossible (bad index, empty key)
    };

    DbError() : std::runtime_error(std::string()) {}
    // `code` is SQLite's extended result code (0 where SQLite gave none).
    DbError(Kind kind, int code, const QString &message, const QString &sql = QString());

    Kind kind() const { return m_kind; }
    bool isError() const { return m_kind != Kind::None; }
    int code() const { return m_code; }
    // The database's own message (sqlite3_errmsg), or ours for NotOpen/Usage.
    const QString &message() const { return m_message; }
    // The SQL text of the failed statement, where there was one. It never holds
    // values: every value is bound.
    const QString &sql() const { return m_sql; }
    bool isConstraint() const; // UNIQUE, PRIMARY KEY, NOT NULL, ... violated
    bool isDuplicate() const;  // a UNIQUE or PRIMARY KEY constraint refused the row
    bool isBusy() const;       // locked by another connection beyond the busy time-out

private:
    Kind m_kind = Kind::None;
    int m_code = 0;
    QString m_message;
    QString m_sql;
};

// The outcome of a fallible call. Tests true on success.
class [[nodiscard]] DbStatus final
{
public:
    DbStatus() = default;
    DbStatus(DbError error) : m_error(std::move(error)) {}

    bool ok() const { return !m_error.isError(); }
    explicit operator bool() const { return ok(); }
    const DbError &error() const { return m_error; }
    // Throws the error when the call failed; does nothing otherwise.
    void orThrow() const;

private:
    DbError m_error;
};

// A value bound to a `?` or read from a column: null, integer, real, text or
// bytes (blob). Booleans and every integer type become integers; const char*
// is UTF-8 text; QByteArray is bound as a blob (convert to QString for text).
class SqlValue final
{
public:
    enum class Type { Null, Integer, Real, Text, Blob };

    SqlValue() = default;
    SqlValue(std::nullptr_t) {}
    template <std::integral T> SqlValue(T v) : m_v(static_cast<qint64>(v)) {}
    template <std::floating_point T> SqlValue(T v) : m_v(static_cast<double>(v)) {}
    SqlValue(const QString &v) : m_v(v) {}
    SqlValue(const char *utf8) : m_v(QString::fromUtf8(utf8)) {}
    SqlValue(const QByteArray &v) : m_v(v) {}

    Type type() const { return static_cast<Type>(m_v.index()); }
    bool isNull() const { return type() == Type::Null; }
    // Conversions as SQLite makes them: null reads as 0 or empty, text as
    // its number where it starts with one, numbers as their decimal text.
    qint64 toInt64() const;
    double toDouble() const;
    QString toString() const;
    QByteArray toByteArray() const;

    bool operator==(const SqlValue &) const = default;

private:
    std::variant<std::monostate, qint64, double, QString, QByteArray> m_v;
};

// The values for the `?` of one statement, in order.
using SqlParams = std::vector<SqlValue>;

// A prepared statement; made by Database::prepare() or Database::query().
// Movable, not copyable; finalized when destroyed. It must not outlive the
// Database's use on its thread (the same one-thread-at-a-time rule applies).
//
// A statement that failed to prepare or bind keeps that error: next() then
// returns false at once and failed() is true, so one check after the loop
// covers every step:
//     SqlStatement st = db.query("select id, message from t where id > ?", {5});
//     while (st.next()) use(st.integer(0), st.text("message"));
//     if (st.failed()) report(st.error());
class SqlStatement final
{
public:
    SqlStatement() = default;
    // `error` set: a statement that failed before it could run.
    explicit SqlStatement(DbError error);
    SqlStatement(sqlite3_stmt *stmt, const QString &sql);
    SqlStatement(SqlStatement &&) noexcept = default;
    SqlStatement &operator=(SqlStatement &&) noexcept = default;
    ~SqlStatement();

    bool isValid() const { return m_stmt != nullptr; }
    bool failed() const { return m_error.isError(); }
    const DbError &error() const { return m_error; }
    DbStatus status() const { return m_error; }

    // Binds one value to the `?` at `index` (from 1) or every value in order.
    DbStatus bind(int index, const SqlValue &value);
    DbStatus bindAll(const SqlParams &values);
    int parameterCount() const;

    // Steps to the next row: true when a row is ready, false when the rows are
    // done or the step failed (see failed()).
    bool next();
    // Steps to the end, for statements without rows.
    DbStatus exec();
    // Makes the statement ready to run again, keeping the bound values (bind
    // again to change them). Clears a step error.
    DbStatus reset();

    // Columns of the current row. `index` counts from 0; `name` is the result
    // column's name as the SELECT gives it. An unknown index or name reads as
    // null (and is logged: it is a fault in the calling code).
    int columnCount() const;
    QString columnName(int index) const;
    int columnIndex(const QString &name) const; // -1 when unknown
    bool isNull(int index) const;
    // The class of the column's value (null for an unknown index).
    SqlValue::Type type(int index) const;
    SqlValue value(int index) const;
    QString text(int index) const;
    qint64 integer(int index) const;
    double real(int index) const;
    QByteArray bytes(int index) const;
    // The column as UTF-8 text without a copy (numbers as their decimal
    // text, null as empty); valid until the next step, reset or bind.
    QByteArrayView utf8(int index) const;
    bool isNull(const QString &name) const { return isNull(namedIndex(name)); }
    SqlValue value(const QString &name) const { return value(namedIndex(name)); }
    QString text(const QString &name) const { return text(namedIndex(name)); }
    qint64 integer(const QString &name) const { return integer(namedIndex(name)); }
    double real(const QString &name) const { return real(namedIndex(name)); }
    QByteArray bytes(const QString &name) const { return bytes(namedIndex(name)); }

    const QString &sql() const { return m_sql; }

private:
    struct Finalizer
    {
        void operator()(sqlite3_stmt *stmt) const;
    };
    DbError errorFromDb(int rc) const;
    bool columnReadable(int index) const;
    int namedIndex(const QString &name) const;

    std::unique_ptr<sqlite3_stmt, Finalizer> m_stmt;
    QString m_sql;
    DbError m_error;
    bool m_hasRow = false;
};
