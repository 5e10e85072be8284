#pragma once

#include "KivoCommon/NapiData.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

namespace KivoComms::Blobs {

// A system's NAPI table: a leading byte (the table's format, 1 for a usable
// table) and one NAPI vector per module. The blob form is the one the chair
// stores, documents carry and napi_versions(?) reads (see
// sqlext/NapiTableCodec.h for the byte layout); it depends only on the
// content and order, so it also serves as a cache key.
//
// Value type, reentrant.
struct NapiTableData
{
    uint8_t version = 0;
    std::vector<std::vector<NapiData>> vectors;

    QByteArray encode() const;
    // None when the bytes are not a well-formed table.
    static std::optional<NapiTableData> decode(const QByteArray& bytes);

    bool operator==(const NapiTableData& other) const
    {
        return version == other.version && vectors == other.vectors;
    }
    bool operator!=(const NapiTableData& other) const { return !(*this == other); }
};

} // namespace KivoComms::Blobs
