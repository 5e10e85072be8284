#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

// An eponymous table-valued function ("select * from napi_versions(?)"): a
// virtual table whose arguments are hidden columns after the visible ones, in
// declaration order. Every argument is required: a query that does not give
// all of them has no plan (xBestIndex answers SQLITE_CONSTRAINT).
//
// The rows are computed at once, in xFilter, by the table's open function, so
// a blob that does not decode gives an error and no rows at all. The open
// function reports failure by throwing SqlFailure (code and message, e.g. 267
// for a malformed blob); any other exception becomes an SQL error.
//
// Thread affinity: a registered table belongs to its connection; its TableFunctionSpec is
// immutable and the rows belong to one cursor.
namespace KivoSql {

// The rows of one query, read column by column.
class TableFunctionRows
{
public:
    virtual ~TableFunctionRows() = default;
    virtual size_t rowCount() const = 0;
    // Sets the value of a visible column of a row with sqlite3_result_*.
    virtual void column(sqlite3_context* context, size_t row, int column) const = 0;
};

struct TableFunctionSpec
{
    using Open = std::function<std::unique_ptr<TableFunctionRows>(sqlite3* db, sqlite3_value** arguments)>;

    std::string name;
    std::string columns;   // visible columns: "vector, napi, version"
    std::string arguments; // hidden argument columns: "blob" or "blob, napi"
    bool innocuous = true; // usable from views and triggers (a pure decoder)
    Open open;
};

// Registers the table on a connection; returns SQLite's code.
int registerTableFunction(sqlite3* db, TableFunctionSpec spec);

} // namespace KivoSql
