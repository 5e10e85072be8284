#pragma once

struct sqlite3;

// store_size(id, value): the aggregate over one row per stored parameter (the
// full id, and an integer for a scalar or a blob for a blob; NULL at a blob id
// counts as an empty blob). Its result is the JSON text of StoreSizeReport,
// counted as StoreSizeCounter describes; no rows give zeros and an empty
// detail.
//
// The NAPI table is the blob row 0x01800006; without it, or when it is empty,
// the default is every NAPI type of the connection's `napi` table at its
// highest version. A NAPI table that does not decode fails the statement.
// Parameter metadata comes from `metaparameter`, `param_napi` and `napi` of
// the calling connection, read once per aggregate in its final step.
namespace KivoSql {

int registerStoreSizeFunction(sqlite3* db);

} // namespace KivoSql
