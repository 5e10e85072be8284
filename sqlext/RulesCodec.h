#pragma once

#include "sqlext/ByteReader.h"
#include "sqlext/CodecResult.h"
#include "sqlext/RulesModel.h"

#include <QByteArray>

// The one place that knows how the control-input rules blob (base id 0x800008
// at prefix 1) is laid out. The SQL functions, the engine and the simulated
// chair reach the bytes only through rulesCodec(); swapping the format is a
// change of this class alone.
//
// Rules blob, big-endian:
//
//   a zero-length blob means "no rules". Otherwise:
//   offset  size  field
//   0       1     format, 1
//   1       2     rule count N
//   3       ...   N rule records, back to back, nothing after the last one
//
//   rule record (4 + 3n bytes):
//   +0      1     operation (0 AND, 1 OR, 2 NOT, 3 BUFFER; others kept as they are)
//   +1      2     output virtual id
//   +3      1     input count n, 1..255
//   +4      3n    inputs: virtual id (2), flags (1: bit 0 guarded, bits 1-7 zero)
//
// Example: one rule "35 <- AND(12, NOT 767)" is
//   01 0001 | 00 0023 02 000C00 02FF01
//
// Decoding outcomes (errors name the rule and its offset):
//   NULL or empty                 -> ok, no rules
//   1 or 2 bytes                  -> error (header cut short)
//   format other than 1           -> error
//   a record cut short            -> error
//   a rule without inputs         -> error
//   reserved flag bits set        -> error
//   bytes after the N-th record   -> error
// On error the value holds the rules before the fault.
//
// Encoding always writes the header, so a rule set emptied by an edit is the
// 3 bytes 01 0000 (also "no rules"), never an empty blob: callers tell a
// failed edit by its empty result.
namespace KivoSql {

// The codec interface the rules functions are written against. Reentrant.
class RulesCodec
{
public:
    virtual ~RulesCodec() = default;
    virtual CodecResult<RulesModel> decode(ByteSpan bytes) const = 0;
    // Fails (no bytes) for a model the format cannot hold: more than 65535
    // rules, or a rule with no inputs or more than 255.
    virtual CodecResult<QByteArray> encode(const RulesModel& model) const = 0;
};

// The format above. Stateless; reentrant.
class RulesBlobCodec : public RulesCodec
{
public:
    static constexpr uint8_t kFormat = 1;
    static constexpr size_t kMaxRules = 0xFFFF;
    static constexpr size_t kMaxInputs = 0xFF;

    CodecResult<RulesModel> decode(ByteSpan bytes) const override;
    CodecResult<QByteArray> encode(const RulesModel& model) const override;
};

// The codec in use.
const RulesCodec& rulesCodec();

} // namespace KivoSql
