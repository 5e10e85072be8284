/*
 * Attaches the program's SQL functions and table-valued functions to SQLite connections. One call
 * puts an entry point on SQLite's auto-extension list; SQLite then runs it for each connection
 * opened later, and it leads to the same routine that serves a connection already open.
 */
#include "sqlext/KivoSqlExtension.h"

#include "sqlext/DecoderTables.h"
#include "sqlext/EventFormatData.h"
#include "sqlext/RulesFunctions.h"
#include "sqlext/RulesTables.h"
#include "sqlext/ScalarFunctions.h"
#include "sqlext/StoreSizeFunction.h"
#include "sqlext/TableFunction.h"

#include <sqlite3.h>

extern "C" int kivoSqlExtensionInit(sqlite3* db, char** error, const sqlite3_api_routines*)
{
    const int code = kivoSqlExtensionRegisterOn(db);
    if (code != SQLITE_OK && error)
        *error = sqlite3_mprintf("the Kivo SQL extension could not be registered: %s", sqlite3_errstr(code));
    return code;
}

int registerKivoSqlExtension()
{
    // sqlite3_auto_extension ignores an entry it already holds.
    return sqlite3_auto_extension(reinterpret_cast<void (*)()>(kivoSqlExtensionInit));
}

int kivoSqlExtensionRegisterOn(sqlite3* db)
{
    using namespace KivoSql;
    // The element type selects the one-argument registerEventFormatData, so payload statements are
    // not kept between calls here.
    int (*const functions[])(sqlite3*) = {
        registerScalarFunctions,
        registerEventFormatData,
        registerRulesFunctions,
        registerStoreSizeFunction,
    };
    for (auto* registerFunctions : functions) {
        // The first failure ends the registration; what was registered before it stays on the
        // connection.
        const int code = registerFunctions(db);
        if (code != SQLITE_OK)
            return code;
    }
    TableFunctionSpec (*const tables[])() = {
        napiVersionsTable, userNavigationTable, rulesMetadataTable, readResponseTable,
        rulesTable,        rulesTreeTable,      rulesPatternTable,
    };
    for (auto* table : tables) {
        const int code = registerTableFunction(db, table());
        if (code != SQLITE_OK)
            return code;
    }
    return SQLITE_OK;
}
