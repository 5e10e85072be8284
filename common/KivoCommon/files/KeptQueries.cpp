/*
 * Keeps prepared statements by their exact SQL text, each with a map from column name to index.
 * use() looks the text up, prepares it on a miss, and hands out a Use that resets the statement
 * when it ends.
 */
#include "KivoCommon/files/KeptQueries.h"

#include "KivoCommon/files/DocumentValues.h"

#include <sqlite3.h>

KeptQueries::KeptQueries(sqlite3* db)
    : m_db(db)
{
}

namespace {

int automaticPrepares(sqlite3_stmt* statement)
{
    // The last argument 0 reads the counter without resetting it, so it only grows and a
    // difference reveals a new prepare.
    return statement ? sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_REPREPARE, 0) : 0;
}

} // namespace

void KeptQueries::makeEmptyRow(Query& query)
{
    sqlite3_stmt* handle = query.statement.handle();
    query.emptyRow.clear();
    query.prepares = automaticPrepares(handle);
    for (int c = 0; handle && c < query.statement.columnCount(); ++c)
        query.emptyRow.insert(DocumentValues::camelCase(QString::fromUtf8(sqlite3_column_name(handle, c))), c);
}

std::unique_ptr<KeptQueries::Query> KeptQueries::prepare(const QByteArray& sql) const
{
    auto query = std::make_unique<Query>(Query{Statement(m_db, sql), QVariantHash(), 0});
    makeEmptyRow(*query);
    return query;
}

KeptQueries::Use KeptQueries::use(const QByteArray& sql)
{
    const auto found = m_kept.constFind(sql);
    if (found != m_kept.cend())
        return Use(found.value().get());
    std::unique_ptr<Query> query = prepare(sql);
    // Nothing is evicted: once 32 texts are kept, a further one belongs to its Use and is
    // finalised with it.
    if (m_kept.size() >= maxKept)
        return Use(std::move(query));
    const std::shared_ptr<Query>& kept = *m_kept.insert(sql, std::shared_ptr<Query>(std::move(query)));
    return Use(kept.get());
}

void KeptQueries::clear()
{
    // A Use of a kept query holds a bare pointer into this hash, so none may outlive this call.
    m_kept.clear();
}

const QVariantHash& KeptQueries::Use::names() const
{
    // SQLite prepares again inside the first step after a schema change.
    if (automaticPrepares(m_query->statement.handle()) != m_query->prepares)
        makeEmptyRow(*m_query);
    return m_query->emptyRow;
}
