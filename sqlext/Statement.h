#pragma once

#include "sqlext/Database.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

// One prepared statement, finalised when the object goes. Prepare, bind and
// step failures throw Database::Exception. The text after the first
// statement is kept, so callers can refuse SQL that holds more than one.
//
// Thread affinity: one thread at a time. Move-only.
class Statement
{
public:
    // Automatic: SQLite prepares the statement again by itself after a
    // schema change. Never: such a step fails with SQLITE_SCHEMA instead, so
    // a statement checked when it was prepared is never compiled anew unchecked.
    enum class Reprepare { Automatic, Never };

    Statement(sqlite3* db, const QByteArray& sql, Reprepare reprepare = Reprepare::Automatic);
    Statement(const Database& db, const QString& sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Null when the text holds no statement (only blanks or comments).
    sqlite3_stmt* handle() const { return m_statement; }
    bool isEmpty() const { return m_statement == nullptr; }
    // The text after the first statement.
    const QByteArray& tail() const { return m_tail; }
    bool isReadOnly() const;
    int parameterCount() const;

    void bindNull(int index);
    void bindInt64(int index, int64_t value);
    void bindText(int index, const QString& value);
    // Copies the bytes; a null QByteArray binds NULL.
    void bindBlob(int index, const QByteArray& value);
    // Binds without copying: the bytes must outlive the statement's use of them.
    void bindBlobStatic(int index, const void* data, int size);
    void bindValue(int index, const sqlite3_value* value);
    void clearBindings();

    // True while rows come; false when done; throws on an error.
    bool step();
    void reset();

    int columnCount() const;
    int columnType(int column) const;
    bool isNull(int column) const;
    int64_t columnInt64(int column) const;
    QString columnText(int column) const;
    QByteArray columnBlob(int column) const;

private:
    void bindCheck(int code, int index);

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    QByteArray m_tail;
    Reprepare m_reprepare = Reprepare::Automatic;
};
