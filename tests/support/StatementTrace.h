#pragma once

#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <vector>

// The statements that start on a connection while it lives (SQLite's
// statement trace): their texts, a statement run inside an SQL function
// marked "-- ", the statement objects and how often SQLite had prepared each
// again by then. Replaces the connection's trace
// callback. Thread of the statements only.
class StatementTrace
{
public:
    explicit StatementTrace(sqlite3* db)
        : m_db(db)
    {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &record, this);
    }
    ~StatementTrace() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

    const QStringList& texts() const { return m_texts; }
    const std::vector<sqlite3_stmt*>& statements() const { return m_statements; }
    const std::vector<int>& reprepares() const { return m_reprepares; }
    void clear()
    {
        m_texts.clear();
        m_statements.clear();
        m_reprepares.clear();
    }

private:
    static int record(unsigned, void* self, void* statement, void* sql)
    {
        auto* trace = static_cast<StatementTrace*>(self);
        trace->m_texts.append(QString::fromUtf8(static_cast<const char*>(sql)));
        auto* handle = static_cast<sqlite3_stmt*>(statement);
        trace->m_statements.push_back(handle);
        trace->m_reprepares.push_back(sqlite3_stmt_status(handle, SQLITE_STMTSTATUS_REPREPARE, 0));
        return 0;
    }

    sqlite3* m_db;
    QStringList m_texts;
    std::vector<sqlite3_stmt*> m_statements;
    std::vector<int> m_reprepares;
};
