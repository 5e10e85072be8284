/*
 * Converts SQLite argument values to C++ types, with SqlFailure thrown for misfits, so callers
 * need a guard around them.
 */
#include "sqlext/SqlArguments.h"

#include "sqlext/RulesModel.h"
#include "sqlext/SqlCallback.h"

#include <sqlite3.h>

namespace KivoSql {

ByteSpan blobArgument(sqlite3_value* value)
{
    // The blob is fetched before its size, since fetching can convert the value and change the
    // byte count.
    const void* data = sqlite3_value_blob(value);
    const int size = sqlite3_value_bytes(value);
    return ByteSpan(data, data && size > 0 ? static_cast<size_t>(size) : 0);
}

bool isNullArgument(sqlite3_value* value)
{
    return sqlite3_value_type(value) == SQLITE_NULL;
}

std::optional<int64_t> integerArgument(sqlite3_value* value, const char* what)
{
    // Numeric text counts by its content: '12' is read as 12, while '1.5' becomes a float and is
    // refused.
    switch (sqlite3_value_numeric_type(value)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
        return sqlite3_value_int64(value);
    default:
        throw SqlFailure(QStringLiteral("%1 is not an integer").arg(QLatin1String(what)));
    }
}

uint16_t virtualIdArgument(sqlite3_value* value, const char* what)
{
    std::optional<int64_t> id;
    try {
        id = integerArgument(value, what);
    } catch (const SqlFailure&) {
    }
    if (!id || *id < 0 || *id > int64_t(kMaxVirtualId))
        throw SqlFailure(QStringLiteral("%1 is not a valid virtual id").arg(QLatin1String(what)));
    return static_cast<uint16_t>(*id);
}

} // namespace KivoSql
