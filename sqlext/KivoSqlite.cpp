/*
 * Decodes bulk-read replies by running them through a SQL table function on one private in-memory
 * connection. The constructor registers the extension, opens the connection and prepares a single
 * statement; each decode then binds its payload, steps through the rows and sorts them by type. A
 * mutex serialises the decodes because they share that statement, and SQL failures come back in
 * the error flag.
 */
#include "sqlext/KivoSqlite.h"

#include "sqlext/KivoSqlExtension.h"

#include <sqlite3.h>

KivoSqlite& KivoSqlite::instance()
{
    static KivoSqlite engine;
    return engine;
}

KivoSqlite::KivoSqlite()
{
    // Must come before the open: only connections opened afterwards get read_response, and without
    // it the statement below would not prepare.
    registerKivoSqlExtension();
    try {
        m_database = std::make_unique<Database>(
            Database::open(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY));
        m_readResponse = std::make_unique<Statement>(
            *m_database, QStringLiteral("SELECT type, status, key, value, napi, prefix FROM read_response(?);"));
    } catch (const Database::Exception&) {
        // Without a statement every decode reports an error.
        m_readResponse.reset();
    }
}

ReadResponse KivoSqlite::collectReadResponse(Statement& statement)
{
    ReadResponse response;
    try {
        while (statement.step()) {
            switch (statement.columnInt64(0)) {
            case 1:
                // The casts keep the low 32 bits, so a column value of -1 is stored as 4294967295.
                response.scalars.push_back(
                    {uint32_t(statement.columnInt64(2)), uint32_t(statement.columnInt64(3))});
                break;
            case 2:
                response.blobs.push_back({uint32_t(statement.columnInt64(2)), statement.columnBlob(3)});
                break;
            case 3:
                response.failedObjects.push_back(
                    {uint8_t(statement.columnInt64(1)), uint32_t(statement.columnInt64(2))});
                break;
            case 4:
                response.failedNapiGroups.push_back({uint8_t(statement.columnInt64(1)),
                                                     uint8_t(statement.columnInt64(4)),
                                                     uint8_t(statement.columnInt64(5))});
                break;
            default:
                break;
            }
        }
    } catch (const Database::Exception&) {
        response.error = true;
    } catch (const std::bad_alloc&) {
        response.error = true;
    }
    return response;
}

ReadResponse KivoSqlite::decodeReadResponse(const QByteArray& payload)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_readResponse) {
        ReadResponse failed;
        failed.error = true;
        return failed;
    }
    Statement& statement = *m_readResponse;
    ReadResponse response;
    try {
        statement.reset();
        statement.bindBlobStatic(1, payload.constData(), payload.size());
        response = collectReadResponse(statement);
    } catch (const Database::Exception&) {
        response.error = true;
    } catch (const std::bad_alloc&) {
        response.error = true;
    }
    // Runs after success and failure alike, so the shared statement keeps no reference to the
    // caller's payload once this returns.
    statement.reset();
    statement.clearBindings();
    return response;
}
