/*
 * Makes the counting of StoreSizeCounter available to SQL as an aggregate. The step function
 * checks each row and files it in a counter kept for the group; the final function takes that
 * counter over, finds the NAPI table and the metadata, and returns the report as JSON. The lookups
 * run on the calling connection, and not at all when the rows hold no scalar.
 */
#include "sqlext/StoreSizeFunction.h"

#include "sqlext/SqlArguments.h"
#include "sqlext/SqlCallback.h"
#include "sqlext/Statement.h"
#include "sqlext/StoreSizeCounter.h"

#include <sqlite3.h>

#include <memory>

namespace KivoSql {

namespace {

// The aggregate context holds only a pointer; the counter lives on the heap
// and is deleted in the final step, which SQLite runs once per context.
StoreSizeCounter** counterSlot(sqlite3_context* context, bool create)
{
    // SQLite zeroes the slot on the first call and gives the same memory afterwards. Size 0
    // allocates nothing and yields null for a group without rows.
    return static_cast<StoreSizeCounter**>(sqlite3_aggregate_context(context, create ? sizeof(StoreSizeCounter*) : 0));
}

bool fitsInByte(int64_t value)
{
    // Tested before narrowing, as uint8_t(256) would become 0 and pass for another type or
    // version.
    return value >= 0 && value <= 0xFF;
}

NapiTable defaultNapiTable(sqlite3* db)
{
    NapiTable table;
    table.format = 1;
    std::vector<NapiEntry> vector;
    Statement query(db, QByteArrayLiteral("select type, max(version) from napi group by type order by type;"));
    // A type whose highest version does not fit is dropped; no lower version takes its place.
    while (query.step())
        if (fitsInByte(query.columnInt64(0)) && fitsInByte(query.columnInt64(1)))
            vector.push_back({uint8_t(query.columnInt64(0)), uint8_t(query.columnInt64(1))});
    table.vectors.push_back(std::move(vector));
    return table;
}

std::unordered_map<uint32_t, StoreParameterInfo> parameterMetadata(sqlite3* db, const std::set<uint32_t>& baseIds)
{
    std::unordered_map<uint32_t, StoreParameterInfo> metadata;
    // The left joins keep parameters without a NAPI, as a row with NULLs. A parameter with three
    // NAPIs comes in three rows, which add to one entry.
    Statement query(db, QByteArrayLiteral(
                            "select metaparameter.parameter_id, metaparameter.profiled, napi.type, napi.version "
                            "from metaparameter left join param_napi on param_napi.parameter_id = "
                            "metaparameter.parameter_id left join napi on napi.id = param_napi.napi_id;"));
    while (query.step()) {
        const int64_t id = query.columnInt64(0);
        if (id < 0 || id > 0xFFFFFF || !baseIds.count(uint32_t(id)))
            continue;
        StoreParameterInfo& info = metadata[uint32_t(id)];
        info.profiled = query.columnInt64(1) != 0;
        // NULL would read as 0, which fits in a byte, so it has to be ruled out first.
        if (!query.isNull(2) && fitsInByte(query.columnInt64(2)) && fitsInByte(query.columnInt64(3)))
            info.napis.push_back({uint8_t(query.columnInt64(2)), uint8_t(query.columnInt64(3))});
    }
    return metadata;
}

void storeSizeStep(sqlite3_context* context, int, sqlite3_value** argv)
{
    guardFunction(context, "store_size", [&] {
        StoreSizeCounter** slot = counterSlot(context, true);
        if (!slot)
            throw std::bad_alloc();
        if (!*slot)
            *slot = new StoreSizeCounter;
        const std::optional<int64_t> id = integerArgument(argv[0], "the id");
        if (!id || *id < 0 || *id > int64_t(0xFFFFFFFF))
            throw SqlFailure(QStringLiteral("the id is not a 32-bit parameter id"));
        const auto fullId = static_cast<uint32_t>(*id);
        const int type = sqlite3_value_type(argv[1]);
        // The type of the value decides, and the id matters just for NULL: (0x01800006, NULL) is
        // an empty blob, while NULL at 0x01000010 is a scalar. Integers, reals and text count as
        // scalars, their values unread.
        if (type == SQLITE_BLOB || (type == SQLITE_NULL && StoreSizeCounter::isBlobId(fullId))) {
            const ByteSpan bytes = blobArgument(argv[1]);
            (*slot)->addBlob(fullId, QByteArray(reinterpret_cast<const char*>(bytes.data), int(bytes.size)));
        } else {
            (*slot)->addScalar(fullId);
        }
    });
}

void storeSizeFinal(sqlite3_context* context)
{
    StoreSizeCounter** slot = counterSlot(context, false);
    // Takes ownership before the work that can throw, so the counter is deleted on the failure
    // paths too.
    const std::unique_ptr<StoreSizeCounter> counter(slot ? *slot : nullptr);
    guardFunction(context, "store_size", [&] {
        StoreSizeReport report;
        if (counter && !counter->isEmpty()) {
            sqlite3* db = sqlite3_context_db_handle(context);
            const std::set<uint32_t> baseIds = counter->scalarBaseIds();
            NapiTable table;
            std::unordered_map<uint32_t, StoreParameterInfo> metadata;
            // A non-empty table row is decoded even without scalars, so a malformed one is still
            // reported. With blobs alone the default table and the metadata are not needed, since
            // count() consults them per scalar.
            if (counter->hasNapiTable() && !counter->napiTableBlob().isEmpty()) {
                CodecResult<NapiTable> decoded = NapiTableCodec::decode(counter->napiTableBlob());
                if (!decoded.ok())
                    throw SqlFailure(QStringLiteral("the NAPI table row 0x01800006: ") + decoded.error);
                table = std::move(decoded.value);
            } else if (!baseIds.empty()) {
                table = defaultNapiTable(db);
            }
            if (!baseIds.empty())
                metadata = parameterMetadata(db, baseIds);
            report = counter->count(table, metadata);
        }
        const QByteArray json = report.toJson();
        sqlite3_result_text(context, json.constData(), json.size(), SQLITE_TRANSIENT);
    });
}

} // namespace

int registerStoreSizeFunction(sqlite3* db)
{
    // A step and a final function without a scalar callback make this an aggregate. Its state
    // lives in the aggregate context, so no user data is passed.
    return sqlite3_create_function_v2(db, "store_size", 2, SQLITE_UTF8, nullptr, nullptr, storeSizeStep, storeSizeFinal,
                                      nullptr);
}

} // namespace KivoSql
