/*
 * Implements the error, status and value types and the prepared statement over SQLite's C
 * interface. The statement owns its sqlite3_stmt through a unique_ptr whose deleter finalizes it,
 * and keeps the first bind or step failure in m_error. Once that error is set, next() refuses to
 * step, so a single failed() check after the loop covers binding and every step. The usual order
 * is bind, then next() or exec(), then reset() to run again. Column readers answer only while
 * m_hasRow says a row is current and the index is in range; otherwise they return null, 0 or
 * empty.
 */
#include "platform/sqlstatement.h"

#include <QDebug>
#include <cstdlib>
#include <sqlcipher/sqlite3.h>

DbError::DbError(Kind kind, int code, const QString &message, const QString &sql)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_code(code), m_message(message), m_sql(sql)
{
}

bool DbError::isConstraint() const
{
    // An extended code keeps its primary code in the low byte, so SQLITE_CONSTRAINT_UNIQUE and
    // SQLITE_CONSTRAINT_NOTNULL both mask to SQLITE_CONSTRAINT.
    return (m_code & 0xff) == SQLITE_CONSTRAINT;
}

bool DbError::isDuplicate() const
{
    // Compares the whole extended code, so a bare SQLITE_CONSTRAINT without its extended part does
    // not count as a duplicate.
    return m_code == SQLITE_CONSTRAINT_UNIQUE || m_code == SQLITE_CONSTRAINT_PRIMARYKEY;
}

bool DbError::isBusy() const
{
    // Both the busy and the locked primary codes count, whatever their extended part.
    return (m_code & 0xff) == SQLITE_BUSY || (m_code & 0xff) == SQLITE_LOCKED;
}

void DbStatus::orThrow() const
{
    // Throws a copy of the stored DbError, so the status stays usable afterwards.
    if (!ok())
        throw m_error;
}

qint64 SqlValue::toInt64() const
{
    switch (type()) {
    case Type::Null:
        return 0;
    case Type::Integer:
        return std::get<qint64>(m_v);
    case Type::Real:
        // The cast truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
        return static_cast<qint64>(std::get<double>(m_v));
    case Type::Text:
    case Type::Blob:
        break;
    }
    // Text and bytes convert as SQLite converts them: the number they start with.
    const QByteArray utf8 = toByteArray();
    // Base-10 parsing stops at the first non-digit: "42abc" gives 42, and "abc" or an empty value
    // gives 0.
    return static_cast<qint64>(std::strtoll(utf8.constData(), nullptr, 10));
}

double SqlValue::toDouble() const
{
    switch (type()) {
    case Type::Null:
        return 0;
    case Type::Integer:
        return static_cast<double>(std::get<qint64>(m_v));
    case Type::Real:
        return std::get<double>(m_v);
    case Type::Text:
    case Type::Blob:
        break;
    }
    const QByteArray utf8 = toByteArray();
    // "3.5e2x" parses to 350; text with no leading number gives 0.
    return std::strtod(utf8.constData(), nullptr);
}

QString SqlValue::toString() const
{
    switch (type()) {
    case Type::Null:
        return QString();
    case Type::Integer:
        return QString::number(std::get<qint64>(m_v));
    case Type::Real:
        // Seventeen significant digits let the text read back as the same double; 0.1 prints as
        // 0.10000000000000001.
        return QString::number(std::get<double>(m_v), 'g', 17);
    case Type::Text:
        return std::get<QString>(m_v);
    case Type::Blob:
        // The blob's bytes are read as UTF-8.
        return QString::fromUtf8(std::get<QByteArray>(m_v));
    }
    return QString();
}

QByteArray SqlValue::toByteArray() const
{
    switch (type()) {
    case Type::Blob:
        return std::get<QByteArray>(m_v);
    case Type::Text:
        return std::get<QString>(m_v).toUtf8();
    default:
        // Null becomes empty, and numbers become the decimal text that toString() gives.
        return toString().toUtf8();
    }
}

void SqlStatement::Finalizer::operator()(sqlite3_stmt *stmt) const
{
    // Runs when the owning unique_ptr is destroyed or replaced by a move; unique_ptr skips the
    // deleter for a null handle.
    sqlite3_finalize(stmt);
}

// A statement with no handle that keeps the failure and its SQL, so next() returns false at once
// and failed() is true.
SqlStatement::SqlStatement(DbError error) : m_sql(error.sql()), m_error(std::move(error)) {}

SqlStatement::SqlStatement(sqlite3_stmt *stmt, const QString &sql) : m_stmt(stmt), m_sql(sql) {}

SqlStatement::~SqlStatement() = default;

DbError SqlStatement::errorFromDb(int rc) const
{
    // The connection's extended code and message describe its last failure more closely than rc
    // does; without a handle, rc and SQLite's generic text for it are used instead.
    sqlite3 *db = m_stmt ? sqlite3_db_handle(m_stmt.get()) : nullptr;
    const int code = db ? sqlite3_extended_errcode(db) : rc;
    const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return DbError(DbError::Kind::Sql, code, message, m_sql);
}

DbStatus SqlStatement::bind(int index, const SqlValue &value)
{
    // Without a handle, the stored prepare error is returned, or else a misuse error that is not
    // stored.
    if (!m_stmt)
        return m_error.isError() ? m_error : DbError(DbError::Kind::Usage, SQLITE_MISUSE, "no statement");
    sqlite3_stmt *st = m_stmt.get();
    int rc = SQLITE_OK;
    switch (value.type()) {
    case SqlValue::Type::Null:
        rc = sqlite3_bind_null(st, index);
        break;
    case SqlValue::Type::Integer:
        rc = sqlite3_bind_int64(st, index, value.toInt64());
        break;
    case SqlValue::Type::Real:
        rc = sqlite3_bind_double(st, index, value.toDouble());
        break;
    case SqlValue::Type::Text: {
        const QByteArray utf8 = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed
        // when this case ends.
        rc = sqlite3_bind_text(st, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        break;
    }
    case SqlValue::Type::Blob: {
        const QByteArray bytes = value.toByteArray();
        // An empty blob is bound as a zero-length blob, not as null.
        rc = bytes.isEmpty() ? sqlite3_bind_zeroblob(st, index, 0)
                             : sqlite3_bind_blob(st, index, bytes.constData(), static_cast<int>(bytes.size()),
                                                 SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK) {
        // A range error is stored as Usage, so reset() keeps it. Binding index 3 on a
        // two-parameter statement gives "no parameter 3 (the statement has 2)".
        if (rc == SQLITE_RANGE)
            m_error = DbError(
                DbError::Kind::Usage, rc,
                QStringLiteral("no parameter %1 (the statement has %2)").arg(index).arg(parameterCount()),
                m_sql);
        else
            m_error = errorFromDb(rc);
        return m_error;
    }
    return {};
}

DbStatus SqlStatement::bindAll(const SqlParams &values)
{
    // A count mismatch fails before anything is bound: two values for three parameters gives "2
    // values for 3 parameters".
    if (m_stmt && static_cast<int>(values.size()) != parameterCount()) {
        m_error = DbError(
            DbError::Kind::Usage, SQLITE_RANGE,
            QStringLiteral("%1 values for %2 parameters").arg(values.size()).arg(parameterCount()), m_sql);
        return m_error;
    }
    for (size_t i = 0; i < values.size(); ++i) {
        // Stops at the first failing bind; the parameters already bound keep their values.
        if (auto st = bind(static_cast<int>(i) + 1, values[i]); !st)
            return st;
    }
    return {};
}

int SqlStatement::parameterCount() const
{
    return m_stmt ? sqlite3_bind_parameter_count(m_stmt.get()) : 0;
}

bool SqlStatement::next()
{
    // Cleared first, so a finished or failed step leaves no row for the column readers.
    m_hasRow = false;
    // Any stored error, including a bind or usage error, stops stepping.
    if (!m_stmt || m_error.isError())
        return false;
    const int rc = sqlite3_step(m_stmt.get());
    if (rc == SQLITE_ROW) {
        m_hasRow = true;
        return true;
    }
    // SQLITE_DONE ends the rows without an error; any other code is kept as the statement's error.
    if (rc != SQLITE_DONE)
        m_error = errorFromDb(rc);
    return false;
}

DbStatus SqlStatement::exec()
{
    // Steps until next() returns false, discarding any rows.
    while (next()) {
    }
    // A default-constructed statement has neither a handle nor an error, so it reports misuse
    // here.
    if (!m_stmt && !m_error.isError())
        m_error = DbError(DbError::Kind::Usage, SQLITE_MISUSE, QStringLiteral("no statement"));
    return m_error;
}

DbStatus SqlStatement::reset()
{
    m_hasRow = false;
    if (!m_stmt)
        return m_error;
    // The result of sqlite3_reset is not used, and the bound values stay, since reset does not
    // clear bindings.
    sqlite3_reset(m_stmt.get());
    // A reset statement can run again; only errors of the steps are cleared.
    if (m_error.kind() == DbError::Kind::Sql)
        m_error = DbError();
    return m_error;
}

int SqlStatement::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt.get()) : 0;
}

QString SqlStatement::columnName(int index) const
{
    if (!m_stmt || index < 0 || index >= columnCount())
        return QString();
    return QString::fromUtf8(sqlite3_column_name(m_stmt.get(), index));
}

int SqlStatement::columnIndex(const QString &name) const
{
    const int n = columnCount();
    for (int i = 0; i < n; ++i) {
        // The search is linear and case-insensitive; when two result columns share a name, the
        // first wins.
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int SqlStatement::namedIndex(const QString &name) const
{
    const int index = columnIndex(name);
    // The -1 is passed on to the reader, which then returns null without warning a second time.
    if (index < 0)
        qWarning() << "SqlStatement: no result column" << name << "in" << m_sql;
    return index;
}

bool SqlStatement::columnReadable(int index) const
{
    if (!m_stmt || !m_hasRow)
        return false;
    if (index < 0 || index >= columnCount()) {
        // A negative index is not logged here, because it comes from namedIndex, which has already
        // warned.
        if (index >= 0)
            qWarning() << "SqlStatement: no result column" << index << "in" << m_sql;
        return false;
    }
    return true;
}

bool SqlStatement::isNull(int index) const
{
    // An unreadable column counts as null.
    return !columnReadable(index) || sqlite3_column_type(m_stmt.get(), index) == SQLITE_NULL;
}

SqlValue::Type SqlStatement::type(int index) const
{
    if (!columnReadable(index))
        return SqlValue::Type::Null;
    switch (sqlite3_column_type(m_stmt.get(), index)) {
    case SQLITE_INTEGER:
        return SqlValue::Type::Integer;
    case SQLITE_FLOAT:
        return SqlValue::Type::Real;
    case SQLITE_TEXT:
        return SqlValue::Type::Text;
    case SQLITE_BLOB:
        return SqlValue::Type::Blob;
    default:
        return SqlValue::Type::Null;
    }
}

SqlValue SqlStatement::value(int index) const
{
    // Dispatches on the column's storage class, so the SqlValue keeps the type SQLite stored.
    switch (type(index)) {
    case SqlValue::Type::Integer:
        return integer(index);
    case SqlValue::Type::Real:
        return real(index);
    case SqlValue::Type::Text:
        return text(index);
    case SqlValue::Type::Blob:
        return bytes(index);
    case SqlValue::Type::Null:
        break;
    }
    return {};
}

QString SqlStatement::text(int index) const
{
    if (!columnReadable(index))
        return QString();
    // Asking for the text before its byte count makes SQLite convert a number or blob first, so
    // the size matches the text returned.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt.get(), index));
    const int size = sqlite3_column_bytes(m_stmt.get(), index);
    return QString::fromUtf8(data, size);
}

qint64 SqlStatement::integer(int index) const
{
    return columnReadable(index) ? sqlite3_column_int64(m_stmt.get(), index) : 0;
}

double SqlStatement::real(int index) const
{
    return columnReadable(index) ? sqlite3_column_double(m_stmt.get(), index) : 0.0;
}

QByteArrayView SqlStatement::utf8(int index) const
{
    if (!columnReadable(index))
        return QByteArrayView();
    const unsigned char *text = sqlite3_column_text(m_stmt.get(), index);
    const int size = sqlite3_column_bytes(m_stmt.get(), index);
    // A NULL column gives a null pointer and so an empty view; otherwise the view points into
    // SQLite's own buffer.
    return text ? QByteArrayView(reinterpret_cast<const char *>(text), size) : QByteArrayView();
}

QByteArray SqlStatement::bytes(int index) const
{
    if (!columnReadable(index))
        return QByteArray();
    // A zero-length blob gives a null pointer with size 0, which yields an empty array.
    const void *data = sqlite3_column_blob(m_stmt.get(), index);
    const int size = sqlite3_column_bytes(m_stmt.get(), index);
    return QByteArray(static_cast<const char *>(data), size);
}
