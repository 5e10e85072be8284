#pragma once

struct sqlite3;
struct sqlite3_api_routines;

// The program's SQL extension: every scalar function, the store_size
// aggregate and the table-valued functions (napi_versions, user_navigation,
// rules_metadata, read_response, rules, rules_tree, rules_pattern) on one
// connection.
//
// The extension keeps no mutable global state; the one per-connection state
// (eventFormatData's nesting depth) lives in that function's user data and
// goes with the connection.
//
// Thread-safe: registration may run from any thread.

// The extension entry, in the form sqlite3_auto_extension takes. Returns
// SQLite's code; on failure *error holds a message from sqlite3_mprintf.
extern "C" int kivoSqlExtensionInit(sqlite3* db, char** error, const sqlite3_api_routines* api);

// Hands the entry to sqlite3_auto_extension, so every connection opened
// afterwards in the process has the extension. Repeating it changes nothing.
// Returns SQLite's code.
int registerKivoSqlExtension();

// Registers the extension on a connection that is already open.
int kivoSqlExtensionRegisterOn(sqlite3* db);
