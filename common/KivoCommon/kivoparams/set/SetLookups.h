#pragma once

#include "KivoCommon/kivoparams/values/PId.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Kivo {

class Parameter;
class ParameterSet_ParameterInterface;

// Small questions that the applicability rules and the enum-item providers
// ask of a parameter set about the other parameters in it.
//
// Free functions; they run on the thread of the parameter set, whose own
// operations take its lock.

// The word value, read as unsigned, of the set's parameter with exactly that
// PId; none when the set has no such parameter.
std::optional<uint32_t> parameterValue(const ParameterSet_ParameterInterface& set, PId id);

// The first parameter of the list at that channel prefix; null when none.
std::shared_ptr<Parameter> firstAtPrefix(const std::vector<std::shared_ptr<Parameter>>& parameters, uint8_t prefix);

// The stored base ids of the control-input rules blob, its metadata and the
// user profile table, each held at prefix 1.
constexpr uint32_t rulesBlobId = 0x800008;
constexpr uint32_t ruleMetadataBlobId = 0x800009;
constexpr uint32_t userProfileTableBlobId = 0x80002A;

// Blobs a set never holds: the chair's own NAPI table (both families) and
// central directory. A set is populated without them and writes them itself.
constexpr bool isStoreOwnBlob(uint32_t baseId)
{
    return baseId == 0x3FF082 || baseId == 0x800006 || baseId == 0x80002F || baseId == 0x800030;
}

// The set's (0x800008, 1, stored) parameter; null when it has none.
std::shared_ptr<Parameter> rulesBlobParameter(const ParameterSet_ParameterInterface& set);

// The virtual base id of a control-I/O channel's input type.
constexpr uint32_t controlInputTypeId = 100036;

// The input type of the channel at the prefix; none when the set has none.
std::optional<uint32_t> inputTypeAt(const ParameterSet_ParameterInterface& set, uint8_t prefix);

// The channel prefixes of the set's control-input types (virtual 100036),
// ascending, duplicates kept.
std::vector<uint8_t> inputTypePrefixes(const ParameterSet_ParameterInterface& set);

// The parameter a resolved constraint id names: a full id at its prefix, an
// id below 0x1000000 at prefix 1; virtual when the metadata calls its base id
// derived.
PId constraintSource(uint32_t constraint);

} // namespace Kivo
