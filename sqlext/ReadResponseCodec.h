#pragma once

#include "sqlext/ByteReader.h"
#include "sqlext/CodecResult.h"
#include "sqlext/ReadResponse.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

// Read-response payload: the payload of the bulk-read replies 0x56 and 0x61.
// A sequence of items, each led by a type byte, like the items of a register
// write request; big-endian; no count, the items run to the end.
//
//   type  item               fields after the type byte          size
//   0x00  scalar             id u32, value u32                    9
//   0x01  blob               id u32, length u16, length bytes     7 + length
//   0x02  failed object      status u8, id u32                    6
//   0x03  failed NAPI group  status u8, NAPI name u8, prefix u8   4
//
// Decoding outcomes (errors carry the item index and offset):
//   empty payload                 -> ok, no items
//   an item cut short by the end  -> error
//   any other type byte           -> error: its length is unknown, so nothing
//                                    after it can be read
// On error the value holds the items before the fault.
//
// The read_response table lists one row per item with type = item type + 1
// (1 scalar, 2 blob, 3 failed object, 4 failed NAPI group).
namespace KivoSql {

enum class ReadResponseItemType : uint8_t {
    Scalar = 0x00,
    Blob = 0x01,
    FailedObject = 0x02,
    FailedNapiGroup = 0x03,
};

// One decoded item; a blob's data points into the decoded bytes.
struct ReadResponseItem
{
    ReadResponseItemType type = ReadResponseItemType::Scalar;
    uint8_t status = 0;
    uint32_t key = 0;
    uint32_t value = 0;
    uint8_t napi = 0;
    uint8_t prefix = 0;
    ByteSpan data;
};

// Stateless; reentrant.
class ReadResponseCodec
{
public:
    static constexpr size_t kMaxBlobBytes = 0xFFFF;

    // Items in payload order; blob data spans the caller's bytes.
    static CodecResult<std::vector<ReadResponseItem>> decodeItems(ByteSpan payload);
    // The items sorted into the four lists (blob data copied).
    static CodecResult<ReadResponse> decode(ByteSpan payload);
    // Scalars, then blobs, then failed objects, then failed NAPI groups.
    // A blob longer than 65535 bytes cannot be sent: error, no bytes.
    static CodecResult<QByteArray> encode(const ReadResponse& response);
};

} // namespace KivoSql
