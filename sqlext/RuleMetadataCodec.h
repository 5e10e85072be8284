#pragma once

#include "sqlext/ByteReader.h"
#include "sqlext/CodecResult.h"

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
//   other kinds are skipped by their length.
//
// Decoding outcomes (errors carry the offset of the fault):
//   1 or 2 bytes, or a first byte other than 0    -> error
//   a record header or its data past the end       -> error
//   a kind-0 record whose length is not 9          -> error
//   bytes after the last counted record            -> error
// On error the value holds the kind-0 entries before the fault.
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
};

} // namespace KivoSql
