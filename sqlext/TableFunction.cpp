/*
 * Turns a TableFunctionSpec into an SQLite virtual table. Registration stores the spec in a module
 * that SQLite owns and hands to xConnect; tables point to it, and cursors reach it through their
 * table. Planning maps each argument to a position in argv, xFilter computes the whole result from
 * those values, and xNext, xEof and xColumn walk it by row number. Column numbers below
 * visibleCount go to the rows object, the rest to the stored arguments.
 */
#include "sqlext/TableFunction.h"

#include "sqlext/SqlCallback.h"

#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace KivoSql {

namespace {

struct TableFunctionModule
{
    TableFunctionSpec spec;
    int visibleCount = 0;
    int argumentCount = 0;
};

struct Table
{
    sqlite3_vtab base{}; // first, so SQLite's pointer is ours
    const TableFunctionModule* module = nullptr;
    sqlite3* db = nullptr;
};

struct Cursor
{
    // First here as well, for the casts in the cursor callbacks.
    sqlite3_vtab_cursor base{};
    std::unique_ptr<TableFunctionRows> rows;
    std::vector<sqlite3_value*> arguments; // copies, for the hidden columns
    size_t row = 0;

    // Ends the previous scan. The argument copies belong to the cursor and nothing else frees
    // them, so this must run before a new scan stores its own or the cursor is deleted.
    void clear()
    {
        for (sqlite3_value* value : arguments)
            sqlite3_value_free(value);
        arguments.clear();
        rows.reset();
        row = 0;
    }
};

// Counts commas: "vector, napi, version" has two, hence 3. A declaration must not hold a comma of
// its own.
int countNames(const std::string& names)
{
    return names.empty() ? 0 : int(std::count(names.begin(), names.end(), ',')) + 1;
}

std::string hiddenColumns(const std::string& names)
{
    std::string out;
    if (names.empty())
        return out;
    size_t start = 0;
    // "blob, napi" becomes ", blob HIDDEN,  napi HIDDEN", ready to follow the visible columns; the
    // space after the comma is kept and means nothing in SQL.
    while (start <= names.size()) {
        size_t end = names.find(',', start);
        if (end == std::string::npos)
            end = names.size();
        out += ", " + names.substr(start, end - start) + " HIDDEN";
        start = end + 1;
    }
    return out;
}

int connect(sqlite3* db, void* aux, sqlite3_vtab** vtab, char** error)
{
    const auto* module = static_cast<const TableFunctionModule*>(aux);
    const std::string schema = "CREATE TABLE x(" + module->spec.columns + hiddenColumns(module->spec.arguments) + ")";
    int code = sqlite3_declare_vtab(db, schema.c_str());
    // SQLite frees the error text with sqlite3_free, so it has to come from sqlite3_mprintf.
    if (code != SQLITE_OK) {
        *error = sqlite3_mprintf("%s: %s", module->spec.name.c_str(), sqlite3_errmsg(db));
        return code;
    }
    // May be set only while connecting. Without it SQLite refuses the table in views and triggers
    // when trusted_schema is off.
    if (module->spec.innocuous)
        sqlite3_vtab_config(db, SQLITE_VTAB_INNOCUOUS);
    auto* table = new (std::nothrow) Table;
    if (!table)
        return SQLITE_NOMEM;
    table->module = module;
    table->db = db;
    *vtab = &table->base;
    return SQLITE_OK;
}

int xConnect(sqlite3* db, void* aux, int, const char* const*, sqlite3_vtab** vtab, char** error)
{
    try {
        return connect(db, aux, vtab, error);
    } catch (...) {
        return SQLITE_NOMEM; // the schema text could not be built
    }
}

int xDisconnect(sqlite3_vtab* vtab)
{
    delete reinterpret_cast<Table*>(vtab);
    return SQLITE_OK;
}

int xBestIndex(sqlite3_vtab* vtab, sqlite3_index_info* info)
{
    const TableFunctionModule& module = *reinterpret_cast<Table*>(vtab)->module;
    constexpr int kMaxArguments = 8;
    if (module.argumentCount > kMaxArguments)
        return SQLITE_ERROR;
    int constraintOfArgument[kMaxArguments];
    std::fill(std::begin(constraintOfArgument), std::end(constraintOfArgument), -1);
    // Hidden columns start at visibleCount: with 3 visible columns, column 3 is argument 0. The
    // rowid has column -1 and drops out as negative. Of two usable equalities on one argument the
    // later is passed on, and SQLite checks the other against xColumn.
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& constraint = info->aConstraint[i];
        const int argument = constraint.iColumn - module.visibleCount;
        if (argument < 0 || argument >= module.argumentCount || constraint.op != SQLITE_INDEX_CONSTRAINT_EQ)
            continue;
        if (constraint.usable)
            constraintOfArgument[argument] = i;
    }
    for (int argument = 0; argument < module.argumentCount; ++argument) {
        const int i = constraintOfArgument[argument];
        if (i < 0)
            return SQLITE_CONSTRAINT; // every argument must be given
        // argvIndex counts from 1, so argument 0 arrives as argv[0] in xFilter. With omit set,
        // SQLite need not test the equality again.
        info->aConstraintUsage[i].argvIndex = argument + 1;
        info->aConstraintUsage[i].omit = 1;
    }
    info->estimatedCost = 10;
    info->estimatedRows = 100;
    return SQLITE_OK;
}

int xOpen(sqlite3_vtab*, sqlite3_vtab_cursor** cursor)
{
    auto* c = new (std::nothrow) Cursor;
    if (!c)
        return SQLITE_NOMEM;
    *cursor = &c->base;
    return SQLITE_OK;
}

int xClose(sqlite3_vtab_cursor* cursor)
{
    auto* c = reinterpret_cast<Cursor*>(cursor);
    c->clear();
    delete c;
    return SQLITE_OK;
}

int xFilter(sqlite3_vtab_cursor* cursor, int, const char*, int argc, sqlite3_value** argv)
{
    auto* c = reinterpret_cast<Cursor*>(cursor);
    auto* table = reinterpret_cast<Table*>(cursor->pVtab);
    // One cursor can be filtered many times, as on the inner side of a join, so the old scan goes
    // first. This also leaves rows null, so xEof reports the end if a step below throws.
    c->clear();
    return guardTable(cursor->pVtab, table->module->spec.name.c_str(), [&] {
        if (argc != table->module->argumentCount)
            throw SqlFailure(QStringLiteral("expects %1 arguments").arg(table->module->argumentCount), SQLITE_CONSTRAINT);
        for (int i = 0; i < argc; ++i) {
            // The values in argv last just for this call, while xColumn may need them later.
            sqlite3_value* copy = sqlite3_value_dup(argv[i]);
            if (!copy)
                throw std::bad_alloc();
            c->arguments.push_back(copy);
        }
        c->rows = table->module->spec.open(table->db, argv);
        return SQLITE_OK;
    });
}

int xNext(sqlite3_vtab_cursor* cursor)
{
    ++reinterpret_cast<Cursor*>(cursor)->row;
    return SQLITE_OK;
}

int xEof(sqlite3_vtab_cursor* cursor)
{
    const auto* c = reinterpret_cast<Cursor*>(cursor);
    return !c->rows || c->row >= c->rows->rowCount();
}

int xColumn(sqlite3_vtab_cursor* cursor, sqlite3_context* context, int column)
{
    const auto* c = reinterpret_cast<Cursor*>(cursor);
    const TableFunctionModule& module = *reinterpret_cast<Table*>(cursor->pVtab)->module;
    if (column >= module.visibleCount) {
        const size_t argument = size_t(column - module.visibleCount);
        if (argument < c->arguments.size())
            sqlite3_result_value(context, c->arguments[argument]);
        return SQLITE_OK;
    }
    guardFunction(context, module.spec.name.c_str(), [&] { c->rows->column(context, c->row, column); });
    return SQLITE_OK;
}

// The position in the current scan, so it identifies a row within that scan only.
int xRowid(sqlite3_vtab_cursor* cursor, sqlite3_int64* rowid)
{
    *rowid = static_cast<sqlite3_int64>(reinterpret_cast<Cursor*>(cursor)->row);
    return SQLITE_OK;
}

sqlite3_module makeModule()
{
    // Members not set stay null; without xUpdate the table is read-only.
    sqlite3_module module{};
    module.iVersion = 0;
    module.xCreate = nullptr; // eponymous only
    module.xConnect = xConnect;
    module.xBestIndex = xBestIndex;
    module.xDisconnect = xDisconnect;
    module.xDestroy = xDisconnect;
    module.xOpen = xOpen;
    module.xClose = xClose;
    module.xFilter = xFilter;
    module.xNext = xNext;
    module.xEof = xEof;
    module.xColumn = xColumn;
    module.xRowid = xRowid;
    return module;
}

// SQLite keeps a pointer to this, not a copy, so it must outlive the connections.
const sqlite3_module kModule = makeModule();

void destroyModule(void* aux)
{
    delete static_cast<TableFunctionModule*>(aux);
}

} // namespace

int registerTableFunction(sqlite3* db, TableFunctionSpec spec)
{
    auto* module = new (std::nothrow) TableFunctionModule;
    if (!module)
        return SQLITE_NOMEM;
    // Counted before the move below, after which spec must not be read; that is why the name comes
    // from the module.
    module->visibleCount = countNames(spec.columns);
    module->argumentCount = countNames(spec.arguments);
    module->spec = std::move(spec);
    // SQLite calls destroyModule also when the registration fails.
    return sqlite3_create_module_v2(db, module->spec.name.c_str(), &kModule, module, destroyModule);
}

} // namespace KivoSql
