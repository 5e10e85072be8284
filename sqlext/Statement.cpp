/*
 * Wraps a prepared SQLite statement so that failures to prepare, bind or step arrive as exceptions
 * and the statement is finalised with its owner. A caller binds parameters counted from 1, steps
 * until false, reads columns counted from 0 while there is a row, and resets before binding again.
 * The connection pointer is borrowed and serves for the error texts.
 */
#include "sqlext/Statement.h"

#include <sqlite3.h>

#include <utility>

Statement::Statement(sqlite3* db, const QByteArray& sql, Reprepare reprepare)
    : m_db(db)
    , m_reprepare(reprepare)
{
    const char* tail = nullptr;
    // The legacy interface is the only one whose statements SQLite does not reprepare.
    const int code = reprepare == Reprepare::Never
                         ? sqlite3_prepare(db, sql.constData(), sql.size(), &m_statement, &tail)
                         : sqlite3_prepare_v2(db, sql.constData(), sql.size(), &m_statement, &tail);
    // The destructor does not run when a constructor throws, so the handle is released here. The
    // message is read first, because later calls on the connection can replace it.
    if (code != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        throw Database::Exception(code, message);
    }
    // The tail points into the caller's buffer, so the rest is copied: "select 1; select 2" has 18
    // bytes and its tail at 9, which keeps the 9 bytes " select 2".
    if (tail)
        m_tail = QByteArray(tail, static_cast<int>(sql.constData() + sql.size() - tail));
}

Statement::Statement(const Database& db, const QString& sql)
    : Statement(db.handle(), sql.toUtf8())
{
}

Statement::~Statement()
{
    sqlite3_finalize(m_statement);
}

Statement::Statement(Statement&& other) noexcept
    : m_db(other.m_db)
    , m_statement(std::exchange(other.m_statement, nullptr))
    , m_tail(std::move(other.m_tail))
    , m_reprepare(other.m_reprepare)
{
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    // On self-assignment, finalising first would leave the object holding a dead handle.
    if (this != &other) {
        sqlite3_finalize(m_statement);
        m_db = other.m_db;
        m_statement = std::exchange(other.m_statement, nullptr);
        m_tail = std::move(other.m_tail);
        m_reprepare = other.m_reprepare;
    }
    return *this;
}

bool Statement::isReadOnly() const
{
    return sqlite3_stmt_readonly(m_statement) != 0;
}

// Gives the largest parameter index, not the number of placeholders: a lone ?5 makes 5.
int Statement::parameterCount() const
{
    return sqlite3_bind_parameter_count(m_statement);
}

void Statement::bindCheck(int code, int index)
{
    if (code != SQLITE_OK)
        throw Database::Exception(code, QStringLiteral("cannot bind parameter %1: %2")
                                            .arg(index)
                                            .arg(QString::fromUtf8(sqlite3_errmsg(m_db))));
}

void Statement::bindNull(int index)
{
    bindCheck(sqlite3_bind_null(m_statement, index), index);
}

void Statement::bindInt64(int index, int64_t value)
{
    bindCheck(sqlite3_bind_int64(m_statement, index, value), index);
}

void Statement::bindText(int index, const QString& value)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes before utf8 goes out of scope. A null QString
    // binds empty text, not NULL.
    const QByteArray utf8 = value.toUtf8();
    bindCheck(sqlite3_bind_text(m_statement, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT), index);
}

void Statement::bindBlob(int index, const QByteArray& value)
{
    if (value.isNull())
        bindNull(index);
    else
        bindCheck(sqlite3_bind_blob(m_statement, index, value.constData(), value.size(), SQLITE_TRANSIENT), index);
}

void Statement::bindBlobStatic(int index, const void* data, int size)
{
    // A null pointer would bind NULL; an empty payload is still a (zero-length) blob.
    static const char empty = 0;
    bindCheck(sqlite3_bind_blob(m_statement, index, data ? data : &empty, size, SQLITE_STATIC), index);
}

void Statement::bindValue(int index, const sqlite3_value* value)
{
    bindCheck(sqlite3_bind_value(m_statement, index, value), index);
}

void Statement::clearBindings()
{
    sqlite3_clear_bindings(m_statement);
}

bool Statement::step()
{
    int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    // A legacy statement reports its own code and message only at the reset.
    if (m_reprepare == Reprepare::Never)
        code = sqlite3_reset(m_statement);
    throw Database::Exception(code, QString::fromUtf8(sqlite3_errmsg(m_db)));
}

void Statement::reset()
{
    // The code returned repeats the failure of the last step, which step() has already thrown, so
    // it is dropped. Bindings survive a reset; clearBindings() removes them.
    sqlite3_reset(m_statement);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

int Statement::columnType(int column) const
{
    return sqlite3_column_type(m_statement, column);
}

// Ask before reading the column as another type: SQLite leaves the type undefined after a
// conversion.
bool Statement::isNull(int column) const
{
    return columnType(column) == SQLITE_NULL;
}

int64_t Statement::columnInt64(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

QString Statement::columnText(int column) const
{
    // The text is fetched before the length, as this call may convert the value and change its
    // byte count. SQL NULL gives a null QString.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column));
}

QByteArray Statement::columnBlob(int column) const
{
    // SQLite returns a null pointer for a zero-length blob too, so both it and NULL become a null
    // QByteArray; isNull() tells them apart.
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
    return QByteArray(data, sqlite3_column_bytes(m_statement, column));
}
