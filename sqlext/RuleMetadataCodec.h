#pragma once

#include "sqlext/ByteReader.h"
#include "sqlext/CodecResult.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

// Rule-metadata blob (base id 0x800009): per channel prefix, the port mode and
// input type that a disabled control input had. Big-endian.
//
//   empty blob: well-formed, no entries. Otherwise:
//   offset  size  field
//   0       1     first byte, always 0
//   1       2     record count (unsigned)
//   3       ...   the records, back to back, nothing after the last one
//
//   record: kind (1), data length L (1), L data bytes.
//   kind 0 has L = 9:  prefix (1), input type (4, raw Q15.16 word),
//                      port mode (4, raw Q15.16 word)
//   other kinds are skipped by their length (and kept by the edits).
//
// Decoding outcomes (errors carry the offset of the fault):
//   1 or 2 bytes, or a first byte other than 0    -> error
//   a record header or its data past the end       -> error
//   a kind-0 record whose length is not 9          -> error
//   bytes after the last counted record            -> error
// On error the value holds the kind-0 entries before the fault.
//
// Edits work on well-formed blobs only: a malformed one is refused and left
// as it is (the result's value is the input). They touch nothing but the
// record concerned and the count, so records of other kinds survive.
namespace KivoSql {

struct RuleMetadataEntry
{
    uint8_t prefix = 0;
    int32_t inputType = 0; // raw word at record offset 3
    int32_t portMode = 0;  // raw word at record offset 7
};

// Stateless; reentrant.
class RuleMetadataCodec
{
public:
    // The kind-0 entries in blob order.
    static CodecResult<std::vector<RuleMetadataEntry>> decode(ByteSpan bytes);

    // The 11-byte kind-0 record: 00 09, prefix, input type, port mode.
    static QByteArray encodeEntry(const RuleMetadataEntry& entry);

    // The blob with the first kind-0 record of the entry's prefix
    // overwritten, or with the record appended and the count raised (an
    // empty blob first becomes the header 00 00 00). Refused when the blob
    // is malformed or already counts 65535 records.
    static CodecResult<QByteArray> withEntry(ByteSpan bytes, const RuleMetadataEntry& entry);

    // The blob without the first kind-0 record of the prefix, the count
    // lowered; the same bytes when there is none. Refused when malformed.
    static CodecResult<QByteArray> withoutEntry(ByteSpan bytes, uint8_t prefix);
};

} // namespace KivoSql
