#include "sqlext/DecoderTables.h"

#include "sqlext/NapiTableCodec.h"
#include "sqlext/ReadResponseCodec.h"
#include "sqlext/RuleMetadataCodec.h"
#include "sqlext/SqlArguments.h"
#include "sqlext/SqlCallback.h"
#include "sqlext/UserNavigationCodec.h"

#include <sqlite3.h>

#include <vector>

namespace KivoSql {

namespace {

[[noreturn]] void malformed(const QString& message)
{
    throw SqlFailure(message, SQLITE_CORRUPT_VTAB);
}

// napi_versions ---------------------------------------------------------------

class NapiVersionsRows : public TableFunctionRows
{
public:
    struct Row
    {
        int vector;
        uint8_t napi;
        uint8_t version;
    };
    std::vector<Row> rows;

    size_t rowCount() const override { return rows.size(); }
    void column(sqlite3_context* context, size_t row, int column) const override
    {
        const Row& r = rows[row];
        sqlite3_result_int(context, column == 0 ? r.vector : column == 1 ? r.napi : r.version);
    }
};

std::unique_ptr<TableFunctionRows> openNapiVersions(sqlite3*, sqlite3_value** arguments)
{
    const ByteSpan blob = blobArgument(arguments[0]);
    if (blob.size == 0)
        malformed(QStringLiteral("the NAPI table blob is NULL or empty"));
    const CodecResult<NapiTable> table = NapiTableCodec::decode(blob);
    if (!table.ok())
        malformed(table.error);
    auto rows = std::make_unique<NapiVersionsRows>();
    for (size_t v = 0; v < table.value.vectors.size(); ++v)
        for (const NapiEntry& entry : table.value.vectors[v])
            rows->rows.push_back({int(v), entry.name, entry.version});
    return rows;
}

// user_navigation -------------------------------------------------------------

class UserNavigationRows : public TableFunctionRows
{
public:
    UserNavigationTable table;
    struct Row
    {
        size_t profile;
        int function; // -1 for the profile's own row
    };
    std::vector<Row> rows;

    size_t rowCount() const override { return rows.size(); }
    void column(sqlite3_context* context, size_t row, int column) const override
    {
        const Row& r = rows[row];
        const UserNavigationProfile& profile = table.profiles[r.profile];
        if (r.function < 0) {
            switch (column) {
            case 0:
                return sqlite3_result_int64(context, int64_t(r.profile));
            case 2:
                return sqlite3_result_int(context, profile.id);
            case 4:
                return sqlite3_result_int(context, profile.flags);
            default:
                return sqlite3_result_null(context);
            }
        }
        const UserNavigationFunction& function = profile.functions[size_t(r.function)];
        const int values[] = {int(r.profile), r.function,     profile.id,       function.id,
                              function.flags, function.input, function.purpose, function.prefix};
        sqlite3_result_int(context, values[column]);
    }
};

std::unique_ptr<TableFunctionRows> openUserNavigation(sqlite3*, sqlite3_value** arguments)
{
    CodecResult<UserNavigationTable> decoded = UserNavigationCodec::decode(blobArgument(arguments[0]));
    if (!decoded.ok())
        malformed(decoded.error);
    auto rows = std::make_unique<UserNavigationRows>();
    rows->table = std::move(decoded.value);
    for (size_t p = 0; p < rows->table.profiles.size(); ++p) {
        rows->rows.push_back({p, -1});
        for (size_t f = 0; f < rows->table.profiles[p].functions.size(); ++f)
            rows->rows.push_back({p, int(f)});
    }
    return rows;
}

// rules_metadata --------------------------------------------------------------

class RuleMetadataRows : public TableFunctionRows
{
public:
    std::vector<RuleMetadataEntry> entries;

    size_t rowCount() const override { return entries.size(); }
    void column(sqlite3_context* context, size_t row, int column) const override
    {
        const RuleMetadataEntry& e = entries[row];
        sqlite3_result_int(context, column == 0 ? e.prefix : column == 1 ? e.inputType : e.portMode);
    }
};

std::unique_ptr<TableFunctionRows> openRuleMetadata(sqlite3*, sqlite3_value** arguments)
{
    const ByteSpan blob = blobArgument(arguments[0]);
    if (blob.size == 0)
        throw SqlFailure(QStringLiteral("the rule-metadata blob is NULL or empty"), rulesMetadataMissingBlobCode());
    CodecResult<std::vector<RuleMetadataEntry>> decoded = RuleMetadataCodec::decode(blob);
    if (!decoded.ok())
        malformed(decoded.error);
    auto rows = std::make_unique<RuleMetadataRows>();
    rows->entries = std::move(decoded.value);
    return rows;
}

// read_response ---------------------------------------------------------------

class ReadResponseRows : public TableFunctionRows
{
public:
    QByteArray payload; // the items' blob data point into it
    std::vector<ReadResponseItem> items;

    size_t rowCount() const override { return items.size(); }
    void column(sqlite3_context* context, size_t row, int column) const override
    {
        const ReadResponseItem& item = items[row];
        const ReadResponseItemType type = item.type;
        switch (column) {
        case 0:
            return sqlite3_result_int(context, int(type) + 1);
        case 1:
            if (type == ReadResponseItemType::FailedObject || type == ReadResponseItemType::FailedNapiGroup)
                return sqlite3_result_int(context, item.status);
            break;
        case 2:
            if (type != ReadResponseItemType::FailedNapiGroup)
                return sqlite3_result_int64(context, item.key);
            break;
        case 3:
            if (type == ReadResponseItemType::Scalar)
                return sqlite3_result_int64(context, item.value);
            if (type == ReadResponseItemType::Blob)
                return sqlite3_result_blob(context, item.data.size ? item.data.data : reinterpret_cast<const uint8_t*>(""),
                                           int(item.data.size), SQLITE_TRANSIENT);
            break;
        case 4:
            if (type == ReadResponseItemType::FailedNapiGroup)
                return sqlite3_result_int(context, item.napi);
            break;
        case 5:
            if (type == ReadResponseItemType::FailedNapiGroup)
                return sqlite3_result_int(context, item.prefix);
            break;
        }
        sqlite3_result_null(context);
    }
};

std::unique_ptr<TableFunctionRows> openReadResponse(sqlite3*, sqlite3_value** arguments)
{
    const ByteSpan blob = blobArgument(arguments[0]);
    auto rows = std::make_unique<ReadResponseRows>();
    rows->payload = QByteArray(reinterpret_cast<const char*>(blob.data), int(blob.size));
    CodecResult<std::vector<ReadResponseItem>> decoded = ReadResponseCodec::decodeItems(rows->payload);
    if (!decoded.ok())
        malformed(decoded.error);
    rows->items = std::move(decoded.value);
    return rows;
}

} // namespace

int rulesMetadataMissingBlobCode()
{
    // Not SQLITE_NOMEM: an out-of-memory code makes SQLite roll back the
    // connection's open transaction, which would lose a document's pending
    // writes. A plain error fails the statement alone.
    return SQLITE_ERROR;
}

TableFunctionSpec napiVersionsTable()
{
    return {"napi_versions", "vector, napi, version", "blob", true, openNapiVersions};
}

TableFunctionSpec userNavigationTable()
{
    return {"user_navigation", "profileIndex, functionIndex, profileId, functionId, flags, input, purpose, prefix", "blob",
            true, openUserNavigation};
}

TableFunctionSpec rulesMetadataTable()
{
    return {"rules_metadata", "prefix, input_type, input_mode", "blob", true, openRuleMetadata};
}

TableFunctionSpec readResponseTable()
{
    return {"read_response", "type, status, key, value, napi, prefix", "blob", true, openReadResponse};
}

} // namespace KivoSql
