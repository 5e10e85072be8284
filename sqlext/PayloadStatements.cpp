/*
 * Prepares payload queries under a restricting authorizer and keeps the checked statements by
 * event key for reuse. A caller first tries find; when that yields nothing it reads the query text
 * itself and passes it to prepareKept, or to prepare if it keeps nothing. Both cache paths first
 * compare a snapshot of the connection's data state and empty the cache when it has changed.
 */
#include "sqlext/PayloadStatements.h"

#include "sqlext/SqlCallback.h"

#include <sqlite3.h>

#include <exception>

namespace {

int authorizePayload(void*, int action, const char*, const char*, const char*, const char*)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

// Installs the authorizer for the life of the scope.
class AuthorizerScope
{
public:
    explicit AuthorizerScope(sqlite3* db)
        : m_db(db)
    {
        sqlite3_set_authorizer(m_db, authorizePayload, nullptr);
    }
    ~AuthorizerScope() { sqlite3_set_authorizer(m_db, nullptr, nullptr); }
    AuthorizerScope(const AuthorizerScope&) = delete;
    AuthorizerScope& operator=(const AuthorizerScope&) = delete;

private:
    sqlite3* m_db;
};

// Prepares under the authorizer that the caller installed.
PayloadStatements::Handle checkedStatement(sqlite3* db, const QByteArray& query)
{
    // Without automatic re-preparing, an expired statement fails with SQLITE_SCHEMA instead of
    // being compiled again while no authorizer is installed; eventFormatData then drops it and
    // starts over.
    Statement statement(db, query, Statement::Reprepare::Never);
    bool oneStatement = true;
    try {
        // The rest of the text must compile to nothing: "select 1; -- note" passes, while "select
        // 1; select 2" fails, as does a rest that does not compile.
        oneStatement = Statement(db, statement.tail()).isEmpty();
    } catch (const Database::Exception&) {
        oneStatement = false;
    }
    if (!oneStatement)
        throw KivoSql::SqlFailure(QStringLiteral("the payload query holds more than one statement"));
    if (statement.isEmpty())
        return nullptr;
    if (!statement.isReadOnly())
        throw KivoSql::SqlFailure(QStringLiteral("the payload query is not read-only"));
    return std::make_shared<Statement>(std::move(statement));
}

// Holds this connection's count of changed rows, then one data version per database, or -1 where
// there is none to read. Changing one row turns {12, 3, -1} into a vector starting with 13, and
// attaching a database makes it longer, so either empties the cache.
std::vector<int64_t> dataState(sqlite3* db)
{
    std::vector<int64_t> state{sqlite3_total_changes64(db)};
    for (int i = 0; const char* name = sqlite3_db_name(db, i); ++i) {
        unsigned version = 0;
        state.push_back(sqlite3_file_control(db, name, SQLITE_FCNTL_DATA_VERSION, &version) == SQLITE_OK
                            ? int64_t(version)
                            : -1);
    }
    return state;
}

// Inside a write transaction the event table may change without a row count
// (DDL) or go back (rollback), so nothing is kept or taken from the cache.
bool writing(sqlite3* db)
{
    return sqlite3_txn_state(db, nullptr) == SQLITE_TXN_WRITE;
}

} // namespace

PayloadStatements::Handle PayloadStatements::prepare(sqlite3* db, const QByteArray& query)
{
    const AuthorizerScope authorizer(db);
    return checkedStatement(db, query);
}

PayloadStatements::Handle PayloadStatements::find(sqlite3* db, const Key& key)
{
    if (writing(db))
        return nullptr;
    forgetChangedData(db);
    const auto kept = m_kept.find(key);
    // A busy statement is still running further up the call stack, as when a payload query calls
    // eventFormatData for its own event, so it cannot be run again here.
    if (kept == m_kept.end() || sqlite3_stmt_busy(kept->second.statement->handle()))
        return nullptr;
    return kept->second.statement;
}

PayloadStatements::Handle PayloadStatements::prepareKept(sqlite3* db, const Key& key, const QByteArray& query)
{
    if (writing(db))
        return prepare(db, query);
    forgetChangedData(db);
    m_kept.erase(key);
    const AuthorizerScope authorizer(db); // expires every statement kept so far
    // The kept queries are prepared again now, under the same authorizer, so that their next use
    // does not fail as expired. One that no longer passes the checks is removed without failing
    // this call. A caller still running an old statement holds its own handle to it.
    for (auto kept = m_kept.begin(); kept != m_kept.end();) {
        try {
            kept->second.statement = checkedStatement(db, kept->second.query);
        } catch (const std::exception&) {
            kept->second.statement = nullptr;
        }
        kept = kept->second.statement ? std::next(kept) : m_kept.erase(kept);
    }
    Handle statement = checkedStatement(db, query);
    // A query of only blanks or comments gives no statement and is not kept.
    if (statement)
        m_kept.emplace(key, Kept{query, statement});
    return statement;
}

void PayloadStatements::forgetChangedData(sqlite3* db)
{
    std::vector<int64_t> state = dataState(db);
    if (state == m_dataState)
        return;
    m_kept.clear();
    m_dataState = std::move(state);
}
