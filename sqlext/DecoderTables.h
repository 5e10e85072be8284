#pragma once

#include "sqlext/TableFunction.h"

// The table-valued functions over single blobs with fixed layouts. Each one
// decodes its whole blob in xFilter; a blob that does not decode fails the
// step with 267 (SQLITE_CORRUPT_VTAB) and the decoder's message, no rows.
//
//   napi_versions(blob)   vector, napi, version
//       one row per (NAPI name, version) of every vector, in blob order;
//       vector is the 0-based vector index. NULL or empty -> 267.
//   user_navigation(blob) profileIndex, functionIndex, profileId, functionId,
//                         flags, input, purpose, prefix
//       per profile its own row (functionIndex, functionId, input, purpose,
//       prefix NULL; flags the profile flags), then one row per function
//       (profileId the containing profile's id, flags the function's).
//   rules_metadata(blob)  prefix, input_type, input_mode
//       one row per kind-0 record; the two words as signed 32-bit integers.
//       NULL or empty fails the statement with a plain error (1), not 267.
//   read_response(blob)   type, status, key, value, napi, prefix
//       one row per item: 1 scalar (key, value), 2 blob (key, value = bytes),
//       3 failed object (status, key), 4 failed NAPI group (status, napi,
//       prefix); unused columns NULL. NULL or empty -> no rows.
namespace KivoSql {

// The code rules_metadata fails with for a NULL or empty blob.
int rulesMetadataMissingBlobCode();

TableFunctionSpec napiVersionsTable();
TableFunctionSpec userNavigationTable();
TableFunctionSpec rulesMetadataTable();
TableFunctionSpec readResponseTable();

} // namespace KivoSql
