#pragma once

#include "sqlext/Database.h"
#include "sqlext/ReadResponse.h"
#include "sqlext/Statement.h"

#include <QByteArray>

#include <memory>
#include <mutex>

// The process-wide in-memory SQL engine: a ":memory:" connection with the
// extension registered and extended result codes on, through which the chair
// link decodes bulk-read replies (the read_response table).
//
// Thread-safe: decodeReadResponse may be called from any thread; its one
// prepared statement is shared, so calls run one at a time under a mutex.
class KivoSqlite
{
public:
    // Created on first use; never null. Registers the extension itself.
    static KivoSqlite& instance();

    // Runs "SELECT type, status, key, value, napi, prefix FROM read_response(?);"
    // over the payload and sorts the rows into the four lists. error is set
    // when the statement cannot be prepared or bound or a step fails (a
    // malformed payload: 267); the lists keep what was read. Never throws.
    ReadResponse decodeReadResponse(const QByteArray& payload);

    // Collects rows of (type, status, key, value, napi, prefix) from any
    // statement; rows of other types than 1 to 4 are dropped. Sets error and
    // stops when a step fails.
    static ReadResponse collectReadResponse(Statement& statement);

    KivoSqlite(const KivoSqlite&) = delete;
    KivoSqlite& operator=(const KivoSqlite&) = delete;

private:
    KivoSqlite();

    std::mutex m_mutex;
    std::unique_ptr<Database> m_database;
    std::unique_ptr<Statement> m_readResponse; // declared after the database: finalised first
};
