#pragma once

struct sqlite3;

// The plain scalar functions of the extension:
//
//   tr(key [, fallback])  the text of key in preferredLanguage(), else in
//                         fallback ("en" when absent), else the key itself;
//                         reads translatable_text of the calling connection,
//                         which must also offer preferredLanguage(). Not
//                         deterministic (the language can change).
//   paramKey(prefix, id)  (prefix << 24) | (id & 0xFFFFFF) as a 64-bit
//                         integer; NULL when either is NULL. The prefix is not
//                         masked.
//   isLink(id)            1 for a virtual link 0xF800..0xFBFF, else 0; NULL for
//                         NULL; an id outside 0..65535 fails with "not a valid
//                         virtual id".
namespace KivoSql {

// Returns SQLite's code of the first registration that failed.
int registerScalarFunctions(sqlite3* db);

} // namespace KivoSql
