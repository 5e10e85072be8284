#pragma once

#include "sqlext/Statement.h"

#include <QByteArray>
#include <QHash>
#include <QVariantHash>

#include <memory>
#include <utility>

struct sqlite3;

// The statements a document reads with, prepared once per connection and
// kept with the empty row each fills: a document is read by the same dozen
// queries every time, and preparing one costs about as much as reading a
// small table. The empty row holds every result column's camelCase name with
// the column's index as its value (a later column of the same name wins):
// the readers take the indexes from it (QueryRows), never hashing a name per
// row. When SQLite has prepared the statement again (a schema change:
// "SELECT *" may then give other columns) the empty row is made anew.
//
// A statement is handed out reset and must be reset again when its user is
// done (Use does both), so no kept statement holds a read open. SQLite
// prepares a kept statement again by itself after a schema change. At most
// maxKept texts are kept; others are prepared for each use and dropped.
// One use of a text at a time: a kept statement is not reentrant.
//
// Thread affinity: the thread of its connection.
class KeptQueries
{
public:
    static constexpr int maxKept = 32;

    struct Query
    {
        Statement statement;
        QVariantHash emptyRow;
        int prepares = 0; // SQLite's count of automatic prepares when emptyRow was made
    };

    // One use of a query; resets the statement when it goes.
    class Use
    {
    public:
        explicit Use(Query* query)
            : m_query(query)
        {
        }
        explicit Use(std::unique_ptr<Query> owned)
            : m_query(owned.get())
            , m_owned(std::move(owned))
        {
        }
        ~Use()
        {
            if (m_query)
                m_query->statement.reset();
        }
        Use(Use&& other) noexcept
            : m_query(std::exchange(other.m_query, nullptr))
            , m_owned(std::move(other.m_owned))
        {
        }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
        Use& operator=(Use&&) = delete;

        // Its handle is null when the text holds no statement.
        Statement& statement() const { return m_query->statement; }
        // The result columns' camelCase names with their indexes as values,
        // as the statement has them now (call after the first step: SQLite
        // prepares again inside it after a schema change).
        const QVariantHash& names() const;

    private:
        Query* m_query = nullptr;
        std::unique_ptr<Query> m_owned; // a text past maxKept
    };

    explicit KeptQueries(sqlite3* db);
    KeptQueries(const KeptQueries&) = delete;
    KeptQueries& operator=(const KeptQueries&) = delete;

    // The query for the text (UTF-8), prepared on first use; throws
    // Database::Exception when it cannot be prepared (nothing is kept then).
    Use use(const QByteArray& sql);
    // Finalises every kept statement; before the connection closes.
    void clear();

private:
    std::unique_ptr<Query> prepare(const QByteArray& sql) const;
    static void makeEmptyRow(Query& query);

    sqlite3* m_db;
    QHash<QByteArray, std::shared_ptr<Query>> m_kept;
};
