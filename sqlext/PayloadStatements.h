#pragma once

#include "sqlext/Statement.h"

#include <QByteArray>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

struct sqlite3;

// The payload queries of eventFormatData as checked statements: prepared
// under an authorizer that allows only SELECT, reading, functions and
// recursive CTEs, holding exactly one statement, read-only, and never
// reprepared by SQLite on its own (a schema change fails their step with
// SQLITE_SCHEMA instead).
//
// An object given to one connection's eventFormatData keeps the statements of
// the events already formatted, by event code and subcode, so a repeated
// event needs no lookup and no prepare. They are dropped when the
// connection's data change (a row change of its own, or a new data version
// of one of its files, which the connection sees from its next transaction
// on); inside a write transaction nothing is kept or taken. Its owner clears it before closing the connection, which SQLite
// refuses while statements remain.
//
// Installing an authorizer expires every prepared statement of the
// connection, so each checked prepare renews all kept statements under the
// same authorizer; otherwise events would expire each other's statements.
//
// Thread affinity: used inside eventFormatData, which SQLite runs under the
// connection's mutex, and cleared by its owner while no statement runs.
class PayloadStatements
{
public:
    using Key = std::pair<int64_t, int64_t>; // event code, subcode
    using Handle = std::shared_ptr<Statement>; // a running holder outlives a drop

    // One checked statement, not kept; null when the text holds no statement.
    // Throws KivoSql::SqlFailure or Database::Exception when it is refused.
    static Handle prepare(sqlite3* db, const QByteArray& query);

    // The kept statement of the event; null when there is none, when the data
    // changed since it was kept, inside a write transaction, or while it runs (a nested call of the same
    // event needs a statement of its own).
    Handle find(sqlite3* db, const Key& key);
    // prepare(), keeping the statement for the event (not inside a write transaction).
    Handle prepareKept(sqlite3* db, const Key& key, const QByteArray& query);
    void drop(const Key& key) { m_kept.erase(key); }
    // Finalizes the kept statements (a running one when its run ends).
    void clear() { m_kept.clear(); }

private:
    struct Kept
    {
        QByteArray query;
        Handle statement;
    };
    // Drops everything when the data changed since the statements were kept.
    void forgetChangedData(sqlite3* db);

    std::map<Key, Kept> m_kept;
    std::vector<int64_t> m_dataState; // total changes, then each file's data version
};
