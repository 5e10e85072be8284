#pragma once

#include "sqlext/NapiTableCodec.h"

#include <QByteArray>

#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

// How much of a chair's parameter store a set of parameters would take. This
// is the program's own counting model; the engine compares its two totals
// with the chair's limits (294 directory entries, 446 blocks).
//
// Directory entries, after the entry kinds of the central directory:
//   1 version entry (when there is any row at all)
//   + one blob object per blob row, the NAPI table row (0x01800006) included
//   + one ID object per (NAPI name, version, kind) of the NAPI table that
//     holds parameters among the scalar rows; kind 1 = not profiled, 2 = profiled
//   + one value object per (NAPI name, prefix) with scalar values; the prefix
//     is the row's channel prefix for a profiled parameter, 0 otherwise.
// A scalar counts under every NAPI of its parameter (param_napi) that the
// NAPI table holds; one that the table does not carry takes no room, as the
// write does not store it.
//
// Store records and blocks: every object but the version entry is a record of
// kRecordHeaderBytes plus its data (a blob: its bytes; an ID object: 4 bytes
// per parameter id; a value object: 4 bytes per value) and takes
// ceil(record / kBlockBytes) blocks.
//
// The report's detail lists every entry in central-directory order: version,
// blobs by id, ID objects by (name, version, kind), value objects by (name,
// prefix); "blobKey" is the entry's directory word (the blob's full id,
// 0x0101nnvv / 0x0102nnvv for ID objects, 0x0103nnpp for value objects,
// 0x01100000 for the version).
//
// Value type; reentrant.
namespace KivoSql {

struct StoreParameterInfo
{
    bool profiled = false;
    std::vector<NapiEntry> napis;
};

struct StoreRecord
{
    const char* recordType = ""; // "version", "blob", "idObject", "valueObject"
    uint32_t blobKey = 0;
    uint32_t entryCount = 0;
    uint32_t size = 0;
    uint32_t blocks = 0;
};

struct StoreSizeReport
{
    uint32_t centralDirectoryCount = 0;
    uint32_t storeBlockCount = 0;
    std::vector<StoreRecord> storeDetail;

    // {"centralDirectoryCount": n, "storeBlockCount": n, "storeDetail": [...]}
    QByteArray toJson() const;
};

class StoreSizeCounter
{
public:
    static constexpr uint32_t kNapiTableId = 0x01800006;
    static constexpr uint32_t kBlockBytes = 128;
    static constexpr uint32_t kRecordHeaderBytes = 8;
    static constexpr uint32_t kIdBytes = 4;
    static constexpr uint32_t kValueBytes = 4;

    // A blob id by its base id: bit 23 set, or 0x3FF080..0x3FF0FF, 0x3FF480..0x3FF4FF.
    static bool isBlobId(uint32_t fullId);
    static uint32_t blocksFor(uint32_t recordBytes);

    // A later row with the same id replaces an earlier one.
    void addScalar(uint32_t fullId);
    void addBlob(uint32_t fullId, const QByteArray& bytes);

    bool isEmpty() const { return m_scalars.empty() && m_blobSizes.empty(); }
    bool hasNapiTable() const { return m_blobSizes.count(kNapiTableId) != 0; }
    const QByteArray& napiTableBlob() const { return m_napiTable; }
    // The base ids whose metadata count() needs.
    std::set<uint32_t> scalarBaseIds() const;

    StoreSizeReport count(const NapiTable& table, const std::unordered_map<uint32_t, StoreParameterInfo>& metadata) const;

private:
    std::set<uint32_t> m_scalars;
    std::map<uint32_t, uint32_t> m_blobSizes;
    QByteArray m_napiTable;
};

} // namespace KivoSql
