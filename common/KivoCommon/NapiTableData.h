#pragma once

#include "KivoCommon/NapiData.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// A system's NAPI table: the NAPI versions (feature-set versions) its
// configuration was built for, one vector per module. The chair keeps it as
// the blob 0x01800006; documents, the metadata database and napi_versions(?)
// carry the same bytes:
//
//   offset  size  meaning
//   0       1     version: the table's format byte (usable only when it is 1)
//   1       1     number of vectors (low 8 bits; not compared when decoding)
//   2       ...   the vectors, one after another, to the end of the data
//   vector: n (1..255), then n entries of 2 bytes: NAPI name (low 8 bits),
//           version; 2n + 1 bytes
//
// The one decoder of this layout is the SQL extension's NAPI table codec
// (sqlext/NapiTableCodec.h); these functions convert its result, so the chair
// link, the documents and the SQL functions agree on every edge case. The
// blob form depends only on the content and order, so it also serves as a
// cache key.
//
// Value type, reentrant.
namespace KivoComms::Blobs {

using NapiVector = std::vector<NapiData>;

struct NapiTableData
{
    // The full id of the table in a chair's parameter store.
    static constexpr uint32_t ParameterId = 0x01800006;
    static constexpr uint8_t UsableVersion = 1;

    uint8_t version = 0;
    std::vector<NapiVector> vectors;

    // Counts as their low 8 bits; neither sorts nor checks.
    QByteArray encode() const;
    // The bytes to write to a chair or a document: none when they would not
    // decode back to this table (an empty vector, more than 255 vectors or
    // more than 255 entries in a vector). Writers use this, not encode().
    std::optional<QByteArray> writableBytes() const;

    // None when the bytes are not a well-formed table.
    static std::optional<NapiTableData> decode(const QByteArray& bytes);
    static std::optional<NapiTableData> decode(const uint8_t* bytes, std::size_t size);
};

// Same version, same number of vectors, and the vectors pairwise equal in
// list order, each compared as a multiset.
bool operator==(const NapiTableData& a, const NapiTableData& b);
bool operator!=(const NapiTableData& a, const NapiTableData& b);

// One vector on its own: more than 1 byte, an odd length and exactly 2n + 1
// bytes for its first byte n; otherwise none.
std::optional<NapiVector> decodeNapiVector(const uint8_t* bytes, std::size_t size);

} // namespace KivoComms::Blobs
