#pragma once

#include "sqlext/ByteReader.h"

#include <cstdint>
#include <optional>

struct sqlite3_value;

// Reading SQL function arguments. The readers throw SqlFailure for a value
// that does not fit, naming the argument.
namespace KivoSql {

// The bytes of a blob (or text) argument; NULL and empty give an empty span.
ByteSpan blobArgument(sqlite3_value* value);
bool isNullArgument(sqlite3_value* value);

// An integer argument (an integer, or text that reads as one); empty for NULL.
// Anything else (a fraction, a blob, other text) throws.
std::optional<int64_t> integerArgument(sqlite3_value* value, const char* what);

// A 16-bit virtual id; NULL or anything outside 0..65535 throws
// "<what> is not a valid virtual id".
uint16_t virtualIdArgument(sqlite3_value* value, const char* what);

} // namespace KivoSql
